#pragma once
// The files the editor holds in memory, each with what it last read or wrote there, so that it
// writes a file only with a change of its own and never writes over a change that another program,
// or a second editor on the same folder, made since.
//
// A file is held once the editor has read it into its records (NoteHeldFile, with the stored values
// of the record as they then are: the project's files and the open stage); it is noted again after
// every write. What is remembered: the file's stamp (FileStamp: its size and last write time, or
// that there was none) and a hash of the record's stored values.
//
// The check lies in the one writing path (common/DataFile): OpenDataFileWrite and
// WriteFileReplacing first ask HeldFileMayBeReplaced. A held file whose stamp is no longer the one
// noted was changed on disk since the editor read or wrote it; it is replaced only when the question
// the editor installed (SetChangedFileQuestion) is answered yes. Without a question installed, such
// a file is kept. A held file that is gone since is written without a question (nothing of anyone
// is written over). After a successful replacement the target's stamp is noted anew: the editor's
// own write is nobody else's change. CopyFileReplacing does not check: it serves the safety copy and
// the repair of a damaged stage from it, which replace no one's work.
//
// One lock guards the memory: the stage's reading thread may repair a held file while the window
// thread works.
#include <cstdint>
#include <string>

// A file on disk at one moment: none, or its size and last write time (100 ns units).
struct FileStamp
{
    bool bExists = false;
    std::uint64_t nSize = 0;
    std::uint64_t nWritten = 0;

    // The file at the path now; a folder counts as no file.
    static FileStamp Of(const char* lpPath);
    bool operator==(const FileStamp& other) const
    {
        return bExists == other.bExists && nSize == other.nSize && nWritten == other.nWritten;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// Notes the file at lpPath as held, read or written just now: its stamp now and the stored values
// the editor's record holds for it (StoredBytes: the file's bytes after the version header).
void NoteHeldFile(const char* lpPath, const std::string& values);
// The same with the stamp the file had when the record was read from it.
void NoteHeldFile(const char* lpPath, const std::string& values, const FileStamp& stamp);
bool IsHeldFile(const char* lpPath);
// True when the values differ from those noted for the held file: the editor has a change of its
// own to write there. Also true for a file that is not held.
bool HeldValuesDiffer(const char* lpPath, const std::string& values);
// True when the file is held and is there now, but is not the file the editor last read or wrote
// there: another program wrote it since.
bool HeldFileChangedOnDisk(const char* lpPath);
// Forgets every file (a new start of the editor in the same process).
void ForgetHeldFiles();

// The question before a held file that was changed on disk is written over: true to write the
// editor's change over the other one, false to keep the file on disk.
typedef bool (*ChangedFileQuestion)(const char* lpPath);
// Installs the question (null: such a file is always kept) and returns the previous one.
ChangedFileQuestion SetChangedFileQuestion(ChangedFileQuestion question);

// While one lives no question is installed: a held file changed on disk is kept. For the writes the
// editor makes as a window goes or as it ends, where no box belongs: the maker has answered the
// question before the end already, or the end asked nothing (and the system may end the editor
// while a box waits), or the change stays in memory for the next write that may ask.
class cChangedFilesKept
{
public:
    cChangedFilesKept() : m_Previous(SetChangedFileQuestion(nullptr)) {}
    ~cChangedFilesKept() { SetChangedFileQuestion(m_Previous); }
    cChangedFilesKept(const cChangedFilesKept&) = delete;
    cChangedFilesKept& operator=(const cChangedFilesKept&) = delete;

private:
    ChangedFileQuestion m_Previous;
};

// The check of every replacing write: true when the file at lpPath may be replaced now (it is not
// held, is what the editor last read or wrote there, is gone, or the question was answered yes;
// the file as it is then counts as the one the editor read, so the write that follows is not asked
// about again); false when the question kept the file on disk (HeldFileKept then tells, until the
// next check of the file or its next note).
bool HeldFileMayBeReplaced(const char* lpPath);
// True when the last check of the file kept it on disk at the question: a write that failed that
// way is not a failure of the system to tell (the change stays unsaved in the editor).
bool HeldFileKept(const char* lpPath);
// A held file as it is on disk now counts as the one the editor last read or wrote (its stamp is
// noted anew; a file not held stays so): after the write path replaced it, as the editor's own
// write is nobody else's change; and before a save as that the maker chose to write over it (its
// dialog asked before replacing the file), so that the write is not asked about again and the file
// stays held should it fail.
void AcceptHeldFileOnDisk(const char* lpPath);
