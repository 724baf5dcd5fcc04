/*
 * Remembers in one map, keyed by FileKey of the path, a disk stamp and a digest of the stored
 * values for each noted file, and compares them later with the disk or with new values.
 * NoteHeldFile creates the entries; the lookups go through Find, which adds none. Stamps are taken
 * and values hashed before s_Lock is acquired, and the lock is open while the question is asked.
 */
#include "common/HeldFiles.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "common/Path.h"

namespace {

// The stored values of a record, as far as a comparison needs them: their length and a 64-bit
// FNV-1a hash.
struct ValuesDigest
{
    std::uint64_t nSize = 0;
    std::uint64_t nHash = 0;

    static ValuesDigest Of(const std::string& values)
    {
        ValuesDigest digest;
        digest.nSize = values.size();
        std::uint64_t h = 14695981039346656037ull;
        // The unsigned char keeps a byte such as 0xE9 from being sign-extended, which would flip
        // the upper bits of h as well.
        for (unsigned char c : values) {
            h ^= c;
            h *= 1099511628211ull;
        }
        digest.nHash = h;
        return digest;
    }
    bool operator==(const ValuesDigest& other) const { return nSize == other.nSize && nHash == other.nHash; }
};

// What the editor last read or wrote at one held file.
struct HeldFile
{
    FileStamp stamp;
    ValuesDigest values;
    // The last check kept the file on disk at the question.
    bool bKept = false;
};

std::mutex s_Lock;
std::map<std::string, HeldFile> s_Held;
// Guarded by s_Lock, like the map.
ChangedFileQuestion s_Question = nullptr;

// The held file at the path, or null. Called with s_Lock held.
HeldFile* Find(const char* lpPath)
{
    const auto it = s_Held.find(FileKey(lpPath ? lpPath : ""));
    return it == s_Held.end() ? nullptr : &it->second;
}

} // namespace

FileStamp FileStamp::Of(const char* lpPath)
{
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A null path, a failed query and a folder all give the default stamp, so two such results
    // compare equal.
    if (!lpPath || !GetFileAttributesExA(lpPath, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return stamp;
    stamp.bExists = true;
    // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
    stamp.nSize = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.nWritten = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                     data.ftLastWriteTime.dwLowDateTime;
    return stamp;
}

void NoteHeldFile(const char* lpPath, const std::string& values)
{
    NoteHeldFile(lpPath, values, FileStamp::Of(lpPath));
}

void NoteHeldFile(const char* lpPath, const std::string& values, const FileStamp& stamp)
{
    const ValuesDigest digest = ValuesDigest::Of(values);
    std::lock_guard<std::mutex> lock(s_Lock);
    // Creates the entry or reuses the old one; as every field is set below, nothing of an earlier
    // note remains.
    HeldFile& held = s_Held[FileKey(lpPath ? lpPath : "")];
    held.stamp = stamp;
    held.values = digest;
    held.bKept = false;
}

bool IsHeldFile(const char* lpPath)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return Find(lpPath) != nullptr;
}

bool HeldValuesDiffer(const char* lpPath, const std::string& values)
{
    const ValuesDigest digest = ValuesDigest::Of(values);
    std::lock_guard<std::mutex> lock(s_Lock);
    const HeldFile* lpHeld = Find(lpPath);
    return !lpHeld || !(lpHeld->values == digest);
}

bool HeldFileChangedOnDisk(const char* lpPath)
{
    const FileStamp now = FileStamp::Of(lpPath);
    std::lock_guard<std::mutex> lock(s_Lock);
    const HeldFile* lpHeld = Find(lpPath);
    // A file noted as absent that exists now counts as changed; one that has vanished does not.
    return lpHeld && now.bExists && now != lpHeld->stamp;
}

void ForgetHeldFiles()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Held.clear();
}

ChangedFileQuestion SetChangedFileQuestion(ChangedFileQuestion question)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    const ChangedFileQuestion previous = s_Question;
    s_Question = question;
    return previous;
}

bool HeldFileMayBeReplaced(const char* lpPath)
{
    ChangedFileQuestion question = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        HeldFile* lpHeld = Find(lpPath);
        if (!lpHeld)
            return true;
        // Cleared first, so that an earlier refusal does not outlast a check that lets the write
        // through.
        lpHeld->bKept = false;
        question = s_Question;
    }
    // HeldFileChangedOnDisk takes s_Lock itself and the mutex is not recursive, so the block above
    // must have ended.
    if (!HeldFileChangedOnDisk(lpPath))
        return true;
    // The question is asked without the lock: its box runs the window thread's messages.
    const bool bReplace = question && question(lpPath);
    const FileStamp now = FileStamp::Of(lpPath);
    std::lock_guard<std::mutex> lock(s_Lock);
    // Looked up again, as the entry may have been forgotten or noted anew while the lock was open;
    // the earlier pointer must not be reused.
    if (HeldFile* lpHeld = Find(lpPath)) {
        if (bReplace)
            lpHeld->stamp = now;
        lpHeld->bKept = !bReplace;
    }
    return bReplace;
}

bool HeldFileKept(const char* lpPath)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    const HeldFile* lpHeld = Find(lpPath);
    return lpHeld && lpHeld->bKept;
}

void AcceptHeldFileOnDisk(const char* lpPath)
{
    const FileStamp stamp = FileStamp::Of(lpPath);
    std::lock_guard<std::mutex> lock(s_Lock);
    if (HeldFile* lpHeld = Find(lpPath)) {
        lpHeld->stamp = stamp;
        lpHeld->bKept = false;
    }
}
