#include "common/DataFile.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "common/HeldFiles.h"
#include "common/Log.h"
#include "common/Path.h"
#include "common/StrUtil.h"

std::uint32_t g_DataVersion = kDataVersion;
std::uint32_t g_FileDataVersion = 0;
int g_TooNewFlag = 0;
int g_StripCR = 0;

void SetDataVersion(std::uint32_t nVersion, int bStripCR)
{
    g_DataVersion = nVersion;
    g_StripCR = bStripCR;
    g_TooNewFlag = 0;
}

std::string g_ObsoleteStr;

namespace {

const char kAsideSuffix[] = ".tmp~";
// Bytes read or written with one call of the system.
constexpr std::size_t kBlockBytes = 1 << 20;

WriteStepHook s_WriteStepHook = nullptr;

// The system's error of a call that just failed, never 0.
DWORD SystemError()
{
    const DWORD nError = GetLastError();
    return nError != ERROR_SUCCESS ? nError : ERROR_WRITE_FAULT;
}

// A step of a replacing write; on false nError holds the system error the write fails with (what
// the hook set, as a failing call of the system would).
bool StepPasses(WriteStep step, const std::string& target, DWORD& nError)
{
    SetLastError(ERROR_SUCCESS);
    if (WriteStepPasses(step, target.c_str()))
        return true;
    nError = SystemError();
    return false;
}

// The outcome of the last write of each target in this run that failed: its full path and the
// system error. A write that succeeds takes its target off.
std::vector<std::pair<std::string, DWORD>> s_WriteErrors;

std::string FullPathOf(const char* lpPath)
{
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(lpPath, MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? std::string(full) : std::string(lpPath);
}

std::vector<std::pair<std::string, DWORD>>::iterator FindWriteError(const std::string& full)
{
    return std::find_if(s_WriteErrors.begin(), s_WriteErrors.end(),
                        [&](const auto& entry) { return lstrcmpiA(entry.first.c_str(), full.c_str()) == 0; });
}

// Notes the outcome of a write of the target: 0 for success, else the system error it failed with.
// Returns 1 for success, 0 for failure, as the writers do.
int NoteWrite(const char* lpTarget, DWORD nError)
{
    if (!lpTarget || !lpTarget[0])
        return nError == ERROR_SUCCESS ? 1 : 0;
    const std::string full = FullPathOf(lpTarget);
    const auto it = FindWriteError(full);
    if (nError == ERROR_SUCCESS) {
        if (it != s_WriteErrors.end())
            s_WriteErrors.erase(it);
        return 1;
    }
    if (it != s_WriteErrors.end())
        it->second = nError;
    else
        s_WriteErrors.push_back({full, nError});
    return 0;
}

// Why a target is not to be replaced at all: ERROR_FILE_READ_ONLY for one marked read-only, else 0.
DWORD RefusalOf(const char* lpTarget)
{
    return MayReplaceFile(lpTarget) ? ERROR_SUCCESS : ERROR_FILE_READ_ONLY;
}

// The aside name of the target (AsidePathOf), or, when that does not fit a path buffer, a fresh
// temporary name in the target's folder. False when neither fits.
bool AsideName(const std::string& target, std::string& aside)
{
    if (target.size() >= MAX_PATH)
        return false;
    aside = AsidePathOf(target);
    if (aside.size() < MAX_PATH)
        return true;
    char folder[MAX_PATH];
    std::strcpy(folder, target.c_str());
    StripFileName(folder);
    char name[MAX_PATH];
    if (!GetTempFileNameA(folder[0] ? folder : ".", "kst", 0, name))
        return false;
    aside = name;
    return true;
}

// Renames the source over the target in one step. A target that another program has open (a
// second editor or the game reading it, a virus scanner, a backup) refuses the rename for as long as
// it holds the file: the rename is tried again until kHeldTargetWaitMs have passed, and only then
// does the failure stand, with the system's error in nError.
bool RenameOver(const char* lpSource, const char* lpTarget, DWORD& nError)
{
    const DWORD nStart = GetTickCount();
    for (;;) {
        if (MoveFileExA(lpSource, lpTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            nError = ERROR_SUCCESS;
            return true;
        }
        nError = SystemError();
        const bool bHeld =
            nError == ERROR_ACCESS_DENIED || nError == ERROR_SHARING_VIOLATION || nError == ERROR_LOCK_VIOLATION;
        if (!bHeld || !MayReplaceFile(lpTarget) || GetTickCount() - nStart >= kHeldTargetWaitMs)
            return false;
        Sleep(20);
    }
}

// Puts the closed aside file, which holds every byte, in place of the target in one step; on
// failure the aside file is deleted, the target stays as it was and nError holds the system error.
bool ReplaceWithAside(const std::string& aside, const std::string& target, DWORD& nError)
{
    bool bReplaced = StepPasses(WriteStep::AsideWritten, target, nError);
    if (bReplaced && !RenameOver(aside.c_str(), target.c_str(), nError))
        bReplaced = false;
    if (!bReplaced) {
        WriteErrorLogF("data file: cannot replace %s (error %lu)", target.c_str(), static_cast<unsigned long>(nError));
        DeleteFileA(aside.c_str());
        return false;
    }
    AcceptHeldFileOnDisk(target.c_str());
    DWORD nIgnored = ERROR_SUCCESS;
    StepPasses(WriteStep::Replaced, target, nIgnored);
    return true;
}

} // namespace

cDataFile::cDataFile(std::FILE* fp, bool bReading) : m_fp(fp), m_bReading(bReading)
{
}

cDataFile::~cDataFile()
{
    if (m_fp)
        std::fclose(m_fp);
    if (m_hWrite)
        CloseHandle(m_hWrite);
    if (!m_AsidePath.empty())
        DeleteFileA(m_AsidePath.c_str());
}

bool cDataFile::Fill(std::size_t nBytes)
{
    std::size_t nHave = m_nBufEnd - m_nBufPos;
    if (nHave >= nBytes || m_lpView)
        return nHave >= nBytes;
    const std::uint64_t nUnbuffered = Remaining() - nHave;
    std::size_t nWant = nBytes > kBlockBytes ? nBytes : kBlockBytes;
    if (nWant > nHave + nUnbuffered)
        nWant = static_cast<std::size_t>(nHave + nUnbuffered);
    if (nWant > m_nBufCap) {
        std::unique_ptr<unsigned char[]> lpNew(new unsigned char[nWant]);
        if (nHave)
            std::memcpy(lpNew.get(), m_lpBuffer.get() + m_nBufPos, nHave);
        m_lpBuffer = std::move(lpNew);
        m_nBufCap = nWant;
    } else if (nHave) {
        std::memmove(m_lpBuffer.get(), m_lpBuffer.get() + m_nBufPos, nHave);
    }
    m_nBufPos = 0;
    m_nBufEnd = nHave;
    const std::size_t nRead = nWant - nHave;
    const std::size_t nGot = nRead ? std::fread(m_lpBuffer.get() + nHave, 1, nRead, m_fp) : 0;
    m_nBufEnd += nGot;
    // The file changed under us or could not be read.
    return nGot == nRead && m_nBufEnd >= nBytes;
}

const unsigned char* cDataFile::Peek(std::size_t nBytes)
{
    if (m_bFailed || !m_bReading || nBytes > Remaining())
        return nullptr;
    if (!Fill(nBytes)) {
        m_bFailed = true;
        return nullptr;
    }
    return ReadBase() + m_nBufPos;
}

void cDataFile::Skip(std::size_t nBytes)
{
    m_nBufPos += nBytes;
    m_nPos += nBytes;
}

void cDataFile::SkipKeeping(std::size_t nBytes, std::unique_ptr<unsigned char[]>& lpKeep, std::size_t& nKeepCap)
{
    if (m_lpView) {
        Skip(nBytes);
        return;
    }
    // The bytes after the skipped ones move to the start of the other buffer.
    const std::size_t nRest = m_nBufEnd - m_nBufPos - nBytes;
    if (!lpKeep || nKeepCap < m_nBufCap) {
        lpKeep.reset(new unsigned char[m_nBufCap]);
        nKeepCap = m_nBufCap;
    }
    if (nRest)
        std::memcpy(lpKeep.get(), m_lpBuffer.get() + m_nBufPos + nBytes, nRest);
    m_lpBuffer.swap(lpKeep);
    std::swap(m_nBufCap, nKeepCap);
    m_nBufPos = 0;
    m_nBufEnd = nRest;
    m_nPos += nBytes;
}

int cDataFile::Read(void* lpDst, std::size_t nBytes)
{
    if (m_bFailed || !m_bReading || nBytes > Remaining()) {
        m_bFailed = true;
        return 0;
    }
    if (nBytes == 0)
        return 1;
    const std::size_t nHave = m_nBufEnd - m_nBufPos;
    if (nBytes > kBlockBytes && nBytes > nHave && !m_lpView) {
        // A large read goes straight to its target after the buffered bytes.
        if (nHave)
            std::memcpy(lpDst, m_lpBuffer.get() + m_nBufPos, nHave);
        m_nBufPos = m_nBufEnd = 0;
        m_nPos += nHave;
        const std::size_t nRest = nBytes - nHave;
        if (std::fread(static_cast<unsigned char*>(lpDst) + nHave, 1, nRest, m_fp) != nRest) {
            // The file changed under us or could not be read: the bytes in lpDst are not to be
            // trusted, but they stayed inside lpDst.
            m_bFailed = true;
            return 0;
        }
        m_nPos += nRest;
        return 1;
    }
    if (!Fill(nBytes)) {
        // The bytes in lpDst were not touched.
        m_bFailed = true;
        return 0;
    }
    std::memcpy(lpDst, ReadBase() + m_nBufPos, nBytes);
    Skip(nBytes);
    return 1;
}

int cDataFile::ReadU32(std::uint32_t& nValue)
{
    if (m_bReading && !m_bFailed && m_nBufEnd - m_nBufPos >= 4) {
        nValue = GetLE32(ReadBase() + m_nBufPos);
        Skip(4);
        return 1;
    }
    unsigned char b[4];
    if (!Read(b, sizeof(b)))
        return 0;
    nValue = GetLE32(b);
    return 1;
}

int cDataFile::ReadI32(std::int32_t& nValue)
{
    std::uint32_t n;
    if (!ReadU32(n))
        return 0;
    nValue = static_cast<std::int32_t>(n);
    return 1;
}

int cDataFile::ReadCount(std::uint32_t& nCount, std::size_t nMinBytesEach)
{
    std::uint32_t n;
    if (!ReadU32(n))
        return 0;
    std::uint64_t each = nMinBytesEach ? nMinBytesEach : 1;
    if (static_cast<std::int32_t>(n) < 0 || n > Remaining() / each) {
        WriteErrorLogF("data file: count %d does not fit the %llu bytes left", static_cast<int>(n),
                       static_cast<unsigned long long>(Remaining()));
        m_bFailed = true;
        return 0;
    }
    nCount = n;
    return 1;
}

int cDataFile::ReadString(std::string& text, bool bZeroIsEmpty)
{
    std::uint32_t len;
    if (!ReadU32(len))
        return 0;
    if (len == 1 || (len == 0 && bZeroIsEmpty)) {
        text.clear();
        return 1;
    }
    if (len == 0 || len > kMaxStoredTextSize) {
        WriteErrorLogF("data file: bad text length %u", len);
        m_bFailed = true;
        return 0;
    }
    const unsigned char* p = Peek(len);
    if (!p) {
        m_bFailed = true;
        return 0;
    }
    const void* nul = std::memchr(p, '\0', len);
    std::size_t n = nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - p) : len;
    if (n + 1 != len)
        ++m_nLooseTexts;
    text.assign(reinterpret_cast<const char*>(p), n);
    Skip(len);
    return 1;
}

bool cDataFile::Flush()
{
    if (m_bToMemory) {
        if (m_nBufEnd)
            m_Written.append(reinterpret_cast<const char*>(m_lpBuffer.get()), m_nBufEnd);
        m_nBufEnd = 0;
        return true;
    }
    bool bOk = true;
    for (std::size_t nDone = 0; bOk && nDone < m_nBufEnd;) {
        const DWORD nChunk = static_cast<DWORD>(std::min<std::size_t>(m_nBufEnd - nDone, kBlockBytes));
        DWORD nWritten = 0;
        if (!WriteFile(m_hWrite, m_lpBuffer.get() + nDone, nChunk, &nWritten, nullptr) || nWritten != nChunk) {
            m_nError = SystemError();
            bOk = false;
        }
        nDone += nWritten;
    }
    DWORD nError = ERROR_SUCCESS;
    if (bOk && m_nBufEnd && !StepPasses(WriteStep::BlockWritten, m_TargetPath, nError)) {
        m_nError = nError;
        bOk = false;
    }
    m_nBufEnd = 0;
    if (!bOk)
        m_bFailed = true;
    return bOk;
}

unsigned char* cDataFile::Reserve(std::size_t nBytes)
{
    if (m_bFailed || m_bReading) {
        m_bFailed = true;
        return nullptr;
    }
    if (m_nBufEnd + nBytes > m_nBufCap) {
        if (!Flush())
            return nullptr;
        if (nBytes > m_nBufCap) {
            const std::size_t nCap = nBytes > kBlockBytes ? nBytes : kBlockBytes;
            m_lpBuffer.reset(new unsigned char[nCap]);
            m_nBufCap = nCap;
        }
    }
    unsigned char* p = m_lpBuffer.get() + m_nBufEnd;
    m_nBufEnd += nBytes;
    m_nPos += nBytes;
    return p;
}

int cDataFile::Write(const void* lpSrc, std::size_t nBytes)
{
    if (m_bFailed || m_bReading) {
        m_bFailed = true;
        return 0;
    }
    if (nBytes == 0)
        return 1;
    unsigned char* p = Reserve(nBytes);
    if (!p)
        return 0;
    std::memcpy(p, lpSrc, nBytes);
    return 1;
}

int cDataFile::WriteU32(std::uint32_t nValue)
{
    unsigned char* p = Reserve(4);
    if (!p)
        return 0;
    PutLE32(p, nValue);
    return 1;
}

int cDataFile::WriteI32(std::int32_t nValue)
{
    return WriteU32(static_cast<std::uint32_t>(nValue));
}

int cDataFile::WriteString(const std::string& text)
{
    std::size_t n = StoredTextLength(text);
    if (!WriteU32(static_cast<std::uint32_t>(n + 1)))
        return 0;
    if (n == 0)
        return 1;
    unsigned char* p = Reserve(n + 1);
    if (!p)
        return 0;
    std::memcpy(p, text.data(), n);
    p[n] = 0;
    return 1;
}

std::size_t StoredTextLength(const std::string& text)
{
    std::size_t n = std::strlen(text.c_str());
    const std::size_t limit = kMaxStoredTextSize - 1;
    if (n <= limit)
        return n;
    // Cut at the limit, stepping back over a lead byte whose trail byte would fall outside it.
    std::size_t i = 0;
    while (i < limit) {
        std::size_t step = IsDbcsPair(text.c_str() + i) ? 2 : 1;
        if (i + step > limit)
            break;
        i += step;
    }
    return i;
}

std::unique_ptr<cDataFile> cDataFile::OpenMemory(const unsigned char* lpBytes, std::size_t nBytes,
                                                 std::uint32_t nVersion)
{
    std::unique_ptr<cDataFile> file(new cDataFile(nullptr, true));
    file->m_lpView = lpBytes;
    file->m_nBufEnd = nBytes;
    file->m_nBufCap = nBytes;
    file->m_nSize = nBytes;
    file->m_nVersion = nVersion;
    return file;
}

std::unique_ptr<cDataFile> cDataFile::OpenMemoryWrite()
{
    std::unique_ptr<cDataFile> file(new cDataFile(nullptr, false));
    file->m_bToMemory = true;
    file->m_nVersion = g_DataVersion;
    return file;
}

std::string cDataFile::TakeWritten()
{
    std::string bytes;
    if (m_bToMemory && !m_bFailed && Flush())
        bytes.swap(m_Written);
    m_Written.clear();
    return bytes;
}

cDataFile* OpenDataFileRead(const char* lpPath)
{
    g_TooNewFlag = 0;
    const char* path = (lpPath && lpPath[0]) ? lpPath : "err";
    char name[MAX_PATH];
    if (std::strlen(path) >= sizeof(name))
        return nullptr;
    std::strcpy(name, path);

    std::FILE* fp = std::fopen(name, "rb");
    if (!fp)
        return nullptr;
    // The blocks go to and from the buffer of cDataFile, not a second one of the C library.
    std::setvbuf(fp, nullptr, _IONBF, 0);
    long long size = _filelengthi64(_fileno(fp));
    unsigned char header[4];
    if (size < 4 || std::fread(header, 1, sizeof(header), fp) != sizeof(header)) {
        std::fclose(fp);
        return nullptr;
    }
    g_FileDataVersion = GetLE32(header);
    if (g_FileDataVersion > g_DataVersion) {
        // Only a plausible version followed by a count that the rest can hold (one byte each at
        // least) makes a newer file; random bytes or a damaged header make a damaged one.
        unsigned char count[4];
        const bool bNewer = g_FileDataVersion <= kMaxDataVersion && size >= 8 &&
                            std::fread(count, 1, sizeof(count), fp) == sizeof(count) &&
                            GetLE32(count) <= static_cast<std::uint64_t>(size - 8);
        std::fclose(fp);
        if (!bNewer)
            WriteErrorLogF("data file: %s: %u is no data version, the file is damaged", name, g_FileDataVersion);
        g_TooNewFlag = bNewer ? 1 : 0;
        return nullptr;
    }
    cDataFile* file = new cDataFile(fp, true);
    file->m_TargetPath = name;
    file->m_nVersion = g_FileDataVersion;
    file->m_nSize = static_cast<std::uint64_t>(size);
    file->m_nPos = sizeof(header);
    return file;
}

cDataFile* OpenDataFileWrite(const char* lpPath)
{
    if (!lpPath || !lpPath[0])
        return nullptr;
    if (const DWORD nRefusal = RefusalOf(lpPath)) {
        NoteWrite(lpPath, nRefusal);
        return nullptr;
    }
    // Kept at its question: not a failed write (HeldFileKept tells it).
    if (!HeldFileMayBeReplaced(lpPath))
        return nullptr;
    std::string target = lpPath;
    std::string aside;
    if (!AsideName(target, aside)) {
        NoteWrite(lpPath, ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    DWORD nError = ERROR_SUCCESS;
    HANDLE h = CreateFileA(aside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        nError = SystemError();
    } else if (!StepPasses(WriteStep::AsideOpened, target, nError)) {
        CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(aside.c_str());
        NoteWrite(lpPath, nError);
        return nullptr;
    }
    cDataFile* file = new cDataFile(nullptr, false);
    file->m_hWrite = h;
    file->m_AsidePath = aside;
    file->m_TargetPath = target;
    file->m_nVersion = g_DataVersion;
    // The header waits in the buffer with the first bytes of the record.
    file->WriteU32(g_DataVersion);
    return file;
}

int CloseDataFile(cDataFile* lpFile)
{
    if (!lpFile)
        return 0;
    int ok = lpFile->m_bFailed ? 0 : 1;
    if (lpFile->IsWriting() && !lpFile->m_bToMemory) {
        if (!lpFile->m_bFailed)
            lpFile->Flush();
        if (!CloseHandle(lpFile->m_hWrite) && !lpFile->m_bFailed) {
            lpFile->m_nError = SystemError();
            lpFile->m_bFailed = true;
        }
        lpFile->m_hWrite = nullptr;
        DWORD nError = lpFile->m_bFailed ? (lpFile->m_nError ? lpFile->m_nError : ERROR_WRITE_FAULT) : ERROR_SUCCESS;
        if (!lpFile->m_bFailed && !lpFile->m_AsidePath.empty()) {
            ReplaceWithAside(lpFile->m_AsidePath, lpFile->m_TargetPath, nError);
            lpFile->m_AsidePath.clear();
        }
        // A failed write leaves its aside file behind for the destructor to delete.
        ok = NoteWrite(lpFile->m_TargetPath.c_str(), nError);
    }
    delete lpFile;
    return ok;
}

int FindLatestNumbered(char* lpOut, const char* lpPath, const char* lpExt)
{
    if (!lpOut || !lpPath)
        return 0;
    char base[MAX_PATH];
    ChangeExtension(base, lpPath, lpExt);
    for (int n = 999; n >= 0; --n) {
        char name[MAX_PATH];
        int len = std::snprintf(name, sizeof(name), "%s_%d%d%d", base, n / 100, n / 10 % 10, n % 10);
        if (len < 0 || static_cast<std::size_t>(len) >= sizeof(name))
            return 0;
        if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) {
            std::memcpy(lpOut, name, static_cast<std::size_t>(len) + 1);
            return 1;
        }
    }
    return 0;
}

int FindLatestNumberedInPlace(std::string& path, const char* lpExt)
{
    char found[MAX_PATH];
    if (!FindLatestNumbered(found, path.c_str(), lpExt))
        return 0;
    path = found;
    return 1;
}

std::string AsidePathOf(const std::string& target)
{
    char folder[MAX_PATH] = "";
    std::string name = target;
    if (target.size() < MAX_PATH) {
        std::strcpy(folder, target.c_str());
        StripFileName(folder);
        name = target.substr(std::strlen(folder));
    }
    // A dot is never the second byte of a double-byte character.
    std::replace(name.begin(), name.end(), '.', '_');
    return folder + name + kAsideSuffix;
}

bool MayReplaceFile(const char* lpPath)
{
    const DWORD nAttrs = GetFileAttributesA(lpPath ? lpPath : "");
    return nAttrs == INVALID_FILE_ATTRIBUTES || !(nAttrs & FILE_ATTRIBUTE_READONLY);
}

WriteStepHook SetWriteStepHook(WriteStepHook hook)
{
    const WriteStepHook previous = s_WriteStepHook;
    s_WriteStepHook = hook;
    return previous;
}

bool WriteStepPasses(WriteStep step, const char* lpTarget)
{
    return !s_WriteStepHook || s_WriteStepHook(step, lpTarget);
}

int WriteFileReplacing(const char* lpPath, const void* lpData, std::size_t nBytes)
{
    if (!lpPath || !lpPath[0] || (!lpData && nBytes))
        return 0;
    if (const DWORD nRefusal = RefusalOf(lpPath))
        return NoteWrite(lpPath, nRefusal);
    if (!HeldFileMayBeReplaced(lpPath))
        return 0;
    const std::string target = lpPath;
    std::string aside;
    if (!AsideName(target, aside))
        return NoteWrite(lpPath, ERROR_FILENAME_EXCED_RANGE);
    HANDLE h = CreateFileA(aside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return NoteWrite(lpPath, SystemError());
    DWORD nError = ERROR_SUCCESS;
    bool ok = StepPasses(WriteStep::AsideOpened, target, nError);
    const unsigned char* p = static_cast<const unsigned char*>(lpData);
    for (std::size_t done = 0; ok && done < nBytes;) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(nBytes - done, kBlockBytes));
        DWORD written = 0;
        if (!WriteFile(h, p + done, chunk, &written, nullptr) || written != chunk) {
            nError = SystemError();
            ok = false;
        } else {
            ok = StepPasses(WriteStep::BlockWritten, target, nError);
        }
        done += written;
    }
    if (!CloseHandle(h) && ok) {
        nError = SystemError();
        ok = false;
    }
    if (!ok) {
        DeleteFileA(aside.c_str());
        return NoteWrite(lpPath, nError);
    }
    ReplaceWithAside(aside, target, nError);
    return NoteWrite(lpPath, nError);
}

int CopyFileReplacing(const char* lpSource, const char* lpTarget)
{
    if (!lpSource || !lpSource[0] || !lpTarget || !lpTarget[0])
        return 0;
    if (const DWORD nRefusal = RefusalOf(lpTarget))
        return NoteWrite(lpTarget, nRefusal);
    const std::string target = lpTarget;
    std::string aside;
    if (!AsideName(target, aside))
        return NoteWrite(lpTarget, ERROR_FILENAME_EXCED_RANGE);
    if (!CopyFileA(lpSource, aside.c_str(), FALSE)) {
        const DWORD nError = SystemError();
        DeleteFileA(aside.c_str());
        return NoteWrite(lpTarget, nError);
    }
    DWORD nError = ERROR_SUCCESS;
    ReplaceWithAside(aside, target, nError);
    return NoteWrite(lpTarget, nError);
}

int MoveFileReplacing(const char* lpSource, const char* lpTarget)
{
    if (!lpSource || !lpSource[0] || !lpTarget || !lpTarget[0])
        return 0;
    if (const DWORD nRefusal = RefusalOf(lpTarget))
        return NoteWrite(lpTarget, nRefusal);
    // One rename within a volume puts the whole file under the name at once; across volumes the file
    // is copied aside and takes the name in one step, and only then does the source go.
    const std::string target = lpTarget;
    DWORD nError = ERROR_SUCCESS;
    if (!StepPasses(WriteStep::AsideWritten, target, nError))
        return NoteWrite(lpTarget, nError);
    if (RenameOver(lpSource, lpTarget, nError)) {
        StepPasses(WriteStep::Replaced, target, nError);
        return NoteWrite(lpTarget, ERROR_SUCCESS);
    }
    if (nError != ERROR_NOT_SAME_DEVICE)
        return NoteWrite(lpTarget, nError);
    if (!CopyFileReplacing(lpSource, lpTarget))
        return 0;
    if (!DeleteFileA(lpSource))
        WriteErrorLogF("data file: %s was copied to %s but stays", lpSource, lpTarget);
    return 1;
}

std::uint32_t LastWriteError(const char* lpPath)
{
    if (!lpPath || !lpPath[0])
        return ERROR_SUCCESS;
    const auto it = FindWriteError(FullPathOf(lpPath));
    return it != s_WriteErrors.end() ? it->second : ERROR_SUCCESS;
}
