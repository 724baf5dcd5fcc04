#pragma once
// Data files: the version header every project file starts with, and a bounded reader/writer.
//
// Layout of every data file (little-endian):
//   offset 0  u32  data version of the writing program (890)
//   offset 4  ...  one record (see common/SerialObj.h), or a vector of records: u32 count N and N
//                  record encodings
// Version rule: a file whose version is above g_DataVersion is refused; an older file is read with
// the registrations of its own version and converted by the records' Load overrides. A refused file
// counts as one of a newer version only when it plausibly is one: its version is at most
// kMaxDataVersion and the u32 after it, the count that starts every record (its plain members) and
// every vector (its elements), is one that the bytes after it can hold. Anything else is damaged.
//
// Reading is bounded against the file: every count and length is checked against the bytes that are
// left before anything is allocated or written, and the first failure is sticky, so a damaged file
// ends its load with a result of 0 instead of reading or writing out of bounds. The file is read in
// large blocks into a buffer that the reads parse from; writes collect in a buffer that goes out in
// large blocks (and at the close).
// Writing goes aside: OpenDataFileWrite writes to the target's aside file (AsidePathOf) and
// CloseDataFile puts that file in place of the target in one step (a rename over it) only when
// every write succeeded. At every moment the target's name holds a whole file, the old one or the
// new one: a failed save, or a program killed in the middle of one, never leaves a cut file or no
// file under the name. A target marked read-only is never replaced (WriteFileReplacing,
// CopyFileReplacing and MoveFileReplacing follow the same rules). A failed write notes the system's
// reason for it (LastWriteError), so that the report of it can say why. A file the editor holds
// (common/HeldFiles.h) that was changed on disk since the editor read or wrote it is replaced only
// after its question (not by CopyFileReplacing or MoveFileReplacing), and every replacement notes
// what the editor wrote there.
//
// A reader of something a record appends after its registered part, e.g. a vector of i32:
//   std::uint32_t n;
//   if (!file.ReadCount(n, 4))               // bounded by the bytes left
//       return 0;
//   std::vector<std::int32_t> values(n);
//   if (n && !file.Read(values.data(), n * 4))
//       return 0;
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// The data version this program writes and converts to.
constexpr std::uint32_t kDataVersion = 890;
// The highest data version a file can carry: stage files name their version with three digits.
constexpr std::uint32_t kMaxDataVersion = 999;
// Longest stored text length, terminating NUL included (the u32 length of a string never exceeds it).
constexpr std::uint32_t kMaxStoredTextSize = 5120;
// Fewest bytes one record encoding takes (its two u32 counts); bounds the count of a record vector.
constexpr std::size_t kMinRecordBytes = 8;

// Process-wide state of the record layer; shared by all threads without a lock (only one data file
// is read or written at a time).
// Data version this program writes and converts to; already kDataVersion during static
// initialisation, so global records constructed before the entry point register with it.
extern std::uint32_t g_DataVersion;
// Version of the data file most recently opened for reading; every Load registers with it.
extern std::uint32_t g_FileDataVersion;
// Set when the last OpenDataFileRead refused a file of a newer version; cleared by every other
// outcome. Loaders read it right after a failed open to pick their message.
extern int g_TooNewFlag;
// When set, every string read by cSerialObj::Load loses its carriage returns (the game sets it).
extern int g_StripCR;
// Sets the data version, the carriage-return switch and clears the too-new flag; each program calls
// it once at start-up (the editor keeps carriage returns, the game strips them).
void SetDataVersion(std::uint32_t nVersion, int bStripCR);
// Scratch string that registrations of older versions use for strings the current version dropped.
extern std::string g_ObsoleteStr;

class cDataFile
{
public:
    ~cDataFile();
    cDataFile(const cDataFile&) = delete;
    cDataFile& operator=(const cDataFile&) = delete;

    bool IsReading() const { return m_bReading; }
    bool IsWriting() const { return !m_bReading; }
    // The path the file was opened with (for reading too), for reports that name it; empty for a
    // reader over memory.
    const std::string& Path() const { return m_TargetPath; }
    // The version in the header (read) or the version written (g_DataVersion at the open).
    std::uint32_t Version() const { return m_nVersion; }
    // True after the first failed read or write; every later read or write then fails too.
    bool Failed() const { return m_bFailed; }
    // Marks the file as failed: a reader found a value it cannot accept, or a writer gave up. A
    // failed file opened for writing is discarded by CloseDataFile.
    void Fail() { m_bFailed = true; }
    // Bytes left to read (0 for a file opened for writing).
    std::uint64_t Remaining() const { return m_nSize - m_nPos; }
    // How deep the reader of a recursive structure (flows inside commands inside flows) now is in
    // this file; the reader counts it up and down and refuses a file nested beyond its bound, so that
    // a hostile file cannot exhaust the stack. 0 at the open.
    int& NestingDepth() { return m_nNestingDepth; }

    // Reads exactly nBytes into lpDst; 0 (and nothing written to lpDst) when fewer bytes are left.
    int Read(void* lpDst, std::size_t nBytes);
    int ReadU32(std::uint32_t& nValue);
    int ReadI32(std::int32_t& nValue);
    // Reads a u32 count of elements that take at least nMinBytesEach bytes each in the file; 0, and
    // the file marked failed, when the count is negative as a signed number or the rest of the file
    // cannot hold that many (so a damaged count never drives an allocation).
    int ReadCount(std::uint32_t& nCount, std::size_t nMinBytesEach);
    // Reads a stored text: u32 L (length + 1), then L bytes holding the text and its NUL when L is
    // not 1. The text becomes the bytes before the first NUL. L = 0 and L above kMaxStoredTextSize
    // are damage (0), unless bZeroIsEmpty accepts L = 0 as the empty text. The target is unchanged
    // on failure.
    int ReadString(std::string& text, bool bZeroIsEmpty = false);
    // Texts read so far whose stored bytes did not end in their one NUL (none, or one before the
    // last byte). This layer never writes such a text; a reader that refuses them compares the
    // count before and after its record.
    std::uint32_t LooseTexts() const { return m_nLooseTexts; }
    // Counts one such text (for readers that parse texts from Peek themselves).
    void NoteLooseText() { ++m_nLooseTexts; }

    // The next nBytes of the file, in the read buffer, without consuming them; null (and the file
    // not marked failed) when fewer bytes are left or the file cannot be read. The pointer is valid
    // until the next read, peek or skip.
    const unsigned char* Peek(std::size_t nBytes);
    // Consumes nBytes that a Peek of at least that many returned.
    void Skip(std::size_t nBytes);
    // Skip, but the bytes the Peek returned stay where they are, unchanged, while the file reads
    // on: the read buffer that holds them goes to lpKeep (nKeepCap bytes) and the file reads on
    // into the buffer lpKeep held before (or a new one when it holds none or a smaller one). The
    // caller frees lpKeep or hands it back by the next call. A reader over memory only skips (its
    // bytes stay in place anyway). Throws std::bad_alloc when a new buffer cannot be had.
    void SkipKeeping(std::size_t nBytes, std::unique_ptr<unsigned char[]>& lpKeep, std::size_t& nKeepCap);
    // The last nBytes read, while they still lie in the read buffer (the pointer is valid until
    // the next read, peek or skip); null when they do not (a refill or a large read came between).
    const unsigned char* Consumed(std::size_t nBytes) const
    {
        return m_bReading && nBytes <= m_nBufPos ? ReadBase() + m_nBufPos - nBytes : nullptr;
    }

    // Writing: bytes written so far, header included (0 for a file opened for reading).
    std::uint64_t Written() const { return m_bReading ? 0 : m_nPos; }
    // The last nBytes written, while they still wait in the write buffer (the pointer is valid
    // until the next write or reserve); null when they do not (a block went out between).
    const unsigned char* WrittenBytes(std::size_t nBytes) const
    {
        return !m_bReading && nBytes <= m_nBufEnd ? m_lpBuffer.get() + m_nBufEnd - nBytes : nullptr;
    }

    // Scratch that a reader or writer keeps for as long as the file is open (freed by
    // CloseDataFile), e.g. records it parsed or wrote, to share them with later records stored with
    // the same bytes.
    struct cReadCache
    {
        virtual ~cReadCache() = default;
    };
    std::unique_ptr<cReadCache>& ReadCache() { return m_lpReadCache; }

    // Writes all bytes; 0 when the file has failed. The bytes go out in large blocks: an error of
    // the system shows in a later write or in CloseDataFile, which then reports failure.
    int Write(const void* lpSrc, std::size_t nBytes);
    // Room for nBytes in the write buffer, to be filled completely by the caller before the next
    // write; null when the file has failed.
    unsigned char* Reserve(std::size_t nBytes);
    int WriteU32(std::uint32_t nValue);
    int WriteI32(std::int32_t nValue);
    // Writes a text in the stored form: the text up to its first NUL, cut to StoredTextLength.
    int WriteString(const std::string& text);

    // A reader over bytes in memory that stand for part of a data file of the given version (the
    // version is not read from them): the reads above work on them as on the file, and the end of
    // the bytes is the end of the file. The bytes are not copied; they must stay in place and
    // unchanged until the reader is freed. Several such readers may work on different threads.
    static std::unique_ptr<cDataFile> OpenMemory(const unsigned char* lpBytes, std::size_t nBytes,
                                                 std::uint32_t nVersion);
    // A writer into memory: the writes above collect in the writer, without a version header and
    // without a file, until TakeWritten hands them over. A record's bytes written here are the
    // bytes its file would hold after the header, so two states of a record compare by them.
    static std::unique_ptr<cDataFile> OpenMemoryWrite();
    // A writer into memory: every byte written so far, which the writer then forgets; empty after
    // a failed write.
    std::string TakeWritten();

private:
    friend cDataFile* OpenDataFileRead(const char* lpPath);
    friend cDataFile* OpenDataFileWrite(const char* lpPath);
    friend int CloseDataFile(cDataFile* lpFile);

    cDataFile(std::FILE* fp, bool bReading);
    // Reading: makes at least nBytes (no more than are left) lie in the buffer from m_nBufPos.
    bool Fill(std::size_t nBytes);
    // Writing: sends the buffered bytes to the file; false on a short write.
    bool Flush();
    // The bytes that reads parse: the read buffer, or the bytes of a reader over memory.
    const unsigned char* ReadBase() const { return m_lpView ? m_lpView : m_lpBuffer.get(); }

    // Reading: the file. Writing: the handle of the aside file (null once closed), and the system
    // error of the first failed write (0 for none, or when a writer gave up by Fail).
    std::FILE* m_fp;
    void* m_hWrite = nullptr;
    std::uint32_t m_nError = 0;
    // Read buffer: bytes m_nBufPos to m_nBufEnd are the next ones of the file. Write buffer: bytes
    // 0 to m_nBufEnd wait to be written.
    std::unique_ptr<unsigned char[]> m_lpBuffer;
    // A reader over memory: the whole of its bytes, lying from m_nBufPos to m_nBufEnd (no file).
    const unsigned char* m_lpView = nullptr;
    std::size_t m_nBufCap = 0;
    std::size_t m_nBufPos = 0;
    std::size_t m_nBufEnd = 0;
    bool m_bReading;
    bool m_bFailed = false;
    std::uint32_t m_nVersion = 0;
    std::uint64_t m_nSize = 0;
    std::uint64_t m_nPos = 0;
    int m_nNestingDepth = 0;
    std::uint32_t m_nLooseTexts = 0;
    std::unique_ptr<cReadCache> m_lpReadCache;
    // A writer into memory: the bytes that went out of the write buffer.
    bool m_bToMemory = false;
    std::string m_Written;
    // Writing: the file being written and the target it replaces on a successful close.
    std::string m_AsidePath;
    std::string m_TargetPath;
};

// Little-endian u32 at p.
inline std::uint32_t GetLE32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void PutLE32(unsigned char* p, std::uint32_t n)
{
    p[0] = static_cast<unsigned char>(n);
    p[1] = static_cast<unsigned char>(n >> 8);
    p[2] = static_cast<unsigned char>(n >> 16);
    p[3] = static_cast<unsigned char>(n >> 24);
}

// The length a text is stored with: up to its first NUL, at most kMaxStoredTextSize - 1 bytes, never
// ending in the first byte of a Shift-JIS double-byte character.
std::size_t StoredTextLength(const std::string& text);

// Opens a data file for reading, positioned after its header; null when it cannot be opened, is
// shorter than its header, or is refused for a version above g_DataVersion. g_TooNewFlag is set
// only for a refused file that is plausibly of a newer version (see the version rule above); every
// other outcome clears it, so a file that is there but refused without the flag is damaged. A null
// or empty path opens the name "err", which normally does not exist; a path of 260 bytes or more is
// not opened. The header goes to g_FileDataVersion.
cDataFile* OpenDataFileRead(const char* lpPath);
// Opens a data file for writing and writes g_DataVersion as its header; null when the file cannot be
// created, is marked read-only, is a held file changed on disk that the question kept
// (HeldFileMayBeReplaced), or the path is null or empty. The bytes go aside until CloseDataFile.
cDataFile* OpenDataFileWrite(const char* lpPath);
// Closes and frees a file (null is allowed and gives 0). For a file opened for writing, the written
// file replaces the target only when every write and the close succeeded; otherwise it is deleted
// and the previous target stays. Returns 1 on success, 0 on any failure.
int CloseDataFile(cDataFile* lpFile);

// The file a write puts its bytes into before it replaces the target: in the target's folder, the
// target's file name with its dots made underscores and ".tmp~" after it ("data\stgk\A.stgk_890"
// gives "data\stgk\A_stgk_890.tmp~"), so that no list that offers files by their extension
// ("*.stgk_*", "*.rplk_*", "*.pltk", "*.bmp") ever shows one, and the next write of the same target
// writes over one that a killed program left. A target whose aside name does not fit MAX_PATH is
// written through a fresh temporary name in its folder instead.
std::string AsidePathOf(const std::string& target);
// False when the file at lpPath exists and is marked read-only: such a file is never replaced
// (Windows refuses to rename over it; Wine would not).
bool MayReplaceFile(const char* lpPath);
// How long a write waits for a target that another program holds open (a second editor or the game
// reading it, a virus scanner, a backup) before its failure stands: the aside file takes the
// target's name as soon as the other program lets go of it.
constexpr unsigned long kHeldTargetWaitMs = 2000;

// Writes the bytes as the whole content of the file: they go to an aside file first, which replaces
// the target only once every byte is written; on any failure the aside file is deleted and the
// previous target stays. 1 on success, 0 on failure (also for a null or empty path, a read-only
// target or a held one the question kept).
int WriteFileReplacing(const char* lpPath, const void* lpData, std::size_t nBytes);
// Copies the file lpSource into the place of lpTarget the same way: the copy goes aside and replaces
// the target in one step. 1 on success, 0 on failure (lpTarget then stays as it was).
int CopyFileReplacing(const char* lpSource, const char* lpTarget);
// Moves the file lpSource to lpTarget, replacing a file there unless it is read-only: one rename
// within a volume; across volumes a copy that replaces the target in one step (CopyFileReplacing),
// after which lpSource is deleted. 1 on success, 0 on failure (both files then stay as they were).
int MoveFileReplacing(const char* lpSource, const char* lpTarget);

// Why the last write of the file in this run failed, as the system's error code:
// ERROR_FILE_READ_ONLY for a target marked read-only (never replaced), ERROR_DISK_FULL or
// ERROR_HANDLE_DISK_FULL for a full disk, whatever else the system answered the write, and
// ERROR_WRITE_FAULT for a write given up without an answer of the system. 0 when the last write of
// the file succeeded or none was tried. Every writer above, OpenDataFileWrite and CloseDataFile note
// it; files are told apart by their full paths, case aside.
std::uint32_t LastWriteError(const char* lpPath);

// The moments of a replacing write at which a program could be killed, for a test seam.
enum class WriteStep
{
    AsideOpened,  // the aside file was made, empty
    BlockWritten, // a block of bytes went to the aside file
    AsideWritten, // the aside file holds every byte and is closed; the target is not replaced yet
    Replaced,     // the aside file has become the target
};
// Told every step of every replacing write with the target's path; it returns false to make the write
// fail at that step as a failure of the system would (ignored for Replaced: nothing fails after it),
// with the system error it sets (SetLastError; none set: ERROR_WRITE_FAULT), which the write then
// reports (LastWriteError). Null (the default) lets every step pass.
typedef bool (*WriteStepHook)(WriteStep step, const char* lpTarget);
// Installs a hook and returns the previous one.
WriteStepHook SetWriteStepHook(WriteStepHook hook);
// Tells the installed hook of a step of a replacing write made elsewhere (a folder copied aside and
// renamed into place); false when the write is to fail at that step.
bool WriteStepPasses(WriteStep step, const char* lpTarget);

// Finds the newest numbered copy of a file: the path with its extension replaced by lpExt (a null
// lpExt cuts the dot; a path without a dot stays whole) followed by "_999" down to "_000"; the first
// name that exists (file or folder) is copied to lpOut (MAX_PATH bytes) and 1 is returned; 0 when
// none exists, and lpOut is then unchanged.
int FindLatestNumbered(char* lpOut, const char* lpPath, const char* lpExt);
// The same on a path held in a string, which is replaced by the name found.
int FindLatestNumberedInPlace(std::string& path, const char* lpExt);
