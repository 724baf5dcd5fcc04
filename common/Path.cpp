/*
 * Converts, splits and checks Windows paths held as Shift-JIS bytes, and lists or copies folders.
 * The char* functions edit a caller's buffer, and most of the std::string forms run them through
 * InPlace, which copies the text into a MAX_PATH buffer and back. Relative and full paths are
 * worked out against the process's current directory, so the same input gives another result once
 * that directory changes. Scans for a backslash step over two-byte characters; scans for a dot
 * need not.
 */
#include "common/Path.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/StrUtil.h"

namespace {

// Copies at most nSize - 1 bytes and terminates; returns false when the text was cut.
bool CopyBounded(char* lpOut, std::size_t nSize, const char* lpText)
{
    std::size_t n = std::strlen(lpText);
    bool fits = n < nSize;
    if (!fits)
        n = nSize - 1;
    std::memmove(lpOut, lpText, n);
    lpOut[n] = '\0';
    return fits;
}

} // namespace

namespace {

// Index of the last real separator, or -1.
int LastSeparator(const char* lpPath)
{
    int last = -1;
    for (int i = 0; lpPath[i];) {
        // The second byte of a Shift-JIS character can be 0x5C, the backslash, so pairs are
        // skipped whole.
        if (IsDbcsPair(lpPath + i)) {
            i += 2;
            continue;
        }
        if (lpPath[i] == '\\')
            last = i;
        ++i;
    }
    return last;
}

template <class Fn>
auto InPlace(std::string& path, Fn fn)
{
    char buf[MAX_PATH];
    // Text beyond 259 bytes is cut here, so the relative and absolute conversions test the length
    // before they call InPlace.
    CopyBounded(buf, sizeof(buf), path.c_str());
    auto result = fn(buf);
    path = buf;
    return result;
}

} // namespace

int MakeRelativePath(char* lpPath)
{
    if (!lpPath)
        return 0;
    if (PathIsRelativeA(lpPath))
        return 1;
    char current[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof(current), current);
    if (n == 0 || n >= sizeof(current))
        return 0;
    char relative[MAX_PATH];
    // Fails when the two paths have no common root, such as different drives; lpPath is then
    // unchanged.
    if (!PathRelativePathToA(relative, current, FILE_ATTRIBUTE_DIRECTORY, lpPath, FILE_ATTRIBUTE_NORMAL))
        return 0;
    std::strcpy(lpPath, relative);
    return 1;
}

int MakeRelativePathInPlace(std::string& path)
{
    if (path.size() >= MAX_PATH)
        return 0;
    return InPlace(path, MakeRelativePath);
}

void DropCurrentFolderPrefix(std::string& path)
{
    std::size_t n = 0;
    // Repeated prefixes go too: ".\.\a.txt" stops at n = 4 and leaves "a.txt". At the end of the
    // text compare sees a shorter string and the loop ends.
    while (path.compare(n, 2, ".\\") == 0)
        n += 2;
    path.erase(0, n);
}

int MakeProjectPathInPlace(std::string& path)
{
    const int bRelative = MakeRelativePathInPlace(path);
    // The relative form of a file in the current folder starts with ".\", which is dropped here.
    // This runs even when the conversion failed, and the result returned is still that of the
    // conversion.
    DropCurrentFolderPrefix(path);
    return bRelative;
}

int MakeAbsolutePath(char* lpPath)
{
    if (!lpPath)
        return 0;
    if (!PathIsRelativeA(lpPath))
        return 1;
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(lpPath, sizeof(full), full, nullptr);
    // When the buffer is too small the call returns the size it needs, so n >= sizeof(full) means
    // that nothing usable was written.
    if (n == 0 || n >= sizeof(full))
        return 0;
    std::memcpy(lpPath, full, n + 1);
    return 1;
}

std::string FileKey(const std::string& path)
{
    char szFull[MAX_PATH * 2];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof(szFull), szFull, nullptr);
    // Without a full path the key is built from the path as given, still lowercased.
    std::string key = n > 0 && n < sizeof(szFull) ? std::string(szFull, n) : path;
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        // The second byte of a pair may fall in the range A to Z; lowercasing it would turn it
        // into another character, so it is skipped.
        if (IsDbcsLeadByte932(c))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            key[i] = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

int MakeAbsolutePathInPlace(std::string& path)
{
    if (path.size() >= MAX_PATH)
        return 0;
    return InPlace(path, MakeAbsolutePath);
}

void StripToFileName(char* lpPath)
{
    if (!lpPath)
        return;
    std::size_t len = std::strlen(lpPath);
    if (len < 2)
        return;
    int last = -1;
    for (std::size_t i = 0; i < len;) {
        if (IsDbcsPair(lpPath + i)) {
            i += 2;
            continue;
        }
        // A backslash at the very end does not count, so "a\b\" becomes "b\" and not an empty
        // name.
        if (lpPath[i] == '\\' && i + 1 < len)
            last = static_cast<int>(i);
        ++i;
    }
    // The count includes the terminator: for "a\b.txt", len is 7 and last is 1, so 6 bytes move,
    // "b.txt" and its zero.
    if (last >= 0)
        std::memmove(lpPath, lpPath + last + 1, len - static_cast<std::size_t>(last));
}

void StripToFileNameInPlace(std::string& path)
{
    InPlace(path, [](char* p) {
        StripToFileName(p);
        return 0;
    });
}

bool StaysInCurrentFolder(const std::string& path)
{
    if (path.empty())
        return true;
    // A leading separator or a drive colon makes the path independent of the current folder; a
    // colon anywhere is refused.
    if (path[0] == '\\' || path[0] == '/' || path.find(':') != std::string::npos)
        return false;
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (size_t nStart = 0; nStart <= path.size();) {
        // find_first_of gives npos after the last separator, and min turns that into the end of
        // the text, so the last step is checked as well.
        const size_t nEnd = std::min(path.find_first_of("\\/", nStart), path.size());
        const std::string step = path.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        // Refuses steps made of dots and spaces alone, such as "..", "..." or ".. ", but lets a
        // plain "." through.
        if (step.find_first_not_of(". ") == std::string::npos && step.find('.') != std::string::npos &&
            step != ".")
            return false;
        // A device is named by its name alone, or followed by spaces or an extension.
        std::string name = step.substr(0, step.find('.'));
        // "nul .txt" is first cut to "nul " and then to "nul". For a name of spaces alone npos + 1
        // is 0, so the whole name is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const char* lpDevice : kDevices)
            if (name == lpDevice)
                return false;
        // Matches exactly one digit after COM or LPT: "com1.txt" is refused, "COM10" has five
        // characters and passes.
        if (name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) &&
            std::isdigit(static_cast<unsigned char>(name[3])))
            return false;
    }
    return true;
}

void StripFileName(char* lpPath)
{
    if (!lpPath)
        return;
    // The separator stays: "data\a.txt" becomes "data\". With none, -1 + 1 is 0 and the path
    // becomes empty.
    lpPath[LastSeparator(lpPath) + 1] = '\0';
}

void StripFileNameInPlace(std::string& path)
{
    InPlace(path, [](char* p) {
        StripFileName(p);
        return 0;
    });
}

int ChangeExtension(char* lpOut, const char* lpPath, const char* lpExt)
{
    if (!lpOut)
        return 0;
    if (!lpPath) {
        lpOut[0] = '\0';
        return 0;
    }
    const char* dot = std::strrchr(lpPath, '.');
    if (!dot) {
        CopyBounded(lpOut, MAX_PATH, lpPath);
        return 0;
    }
    // Built in a separate string, so lpOut may be the same buffer as lpPath. A null lpExt drops
    // the dot too, while an empty one keeps it: "a.txt" gives "a" or "a.".
    std::string result(lpPath, static_cast<std::size_t>(dot - lpPath));
    if (lpExt) {
        result += '.';
        result += lpExt;
    }
    // Too long a result returns 0 and leaves the original path in lpOut, not a cut one.
    if (result.size() >= MAX_PATH) {
        CopyBounded(lpOut, MAX_PATH, lpPath);
        return 0;
    }
    std::memcpy(lpOut, result.c_str(), result.size() + 1);
    return 1;
}

int RemoveExtension(char* lpPath)
{
    if (!lpPath)
        return 0;
    char* dot = std::strrchr(lpPath, '.');
    if (!dot)
        return 0;
    *dot = '\0';
    return 1;
}

int RemoveExtensionInPlace(std::string& path)
{
    return InPlace(path, RemoveExtension);
}

int GetExtension(char* lpOut, const char* lpPath)
{
    if (!lpOut || !lpPath)
        return 0;
    const char* dot = std::strrchr(lpPath, '.');
    if (!dot)
        return 0;
    CopyBounded(lpOut, MAX_PATH, dot + 1);
    return 1;
}

int HasExtension(const char* lpPath, const char* lpExt)
{
    char ext[MAX_PATH];
    if (!GetExtension(ext, lpPath))
        return 0;
    // The comparison is case-sensitive: "TXT" does not match "txt". A null lpExt matches only a
    // path that ends in its last dot.
    return lstrcmpA(ext, lpExt ? lpExt : "") == 0 ? 1 : 0;
}

int ListFiles(std::vector<std::string>& files, const char* lpFolder, const char* lpExt)
{
    std::string folder = lpFolder ? lpFolder : "";
    std::string pattern = folder + "\\*." + (lpExt ? lpExt : "");
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    std::size_t before = files.size();
    do {
        if (std::strcmp(fd.cFileName, ".") == 0 || std::strcmp(fd.cFileName, "..") == 0)
            continue;
        files.push_back(folder + "\\" + fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    // New names are appended to what files already held, so success is judged by growth, not by
    // the vector being non-empty.
    return files.size() > before ? 1 : 0;
}

bool CopyTree(const std::string& from, const std::string& to)
{
    // An existing target folder is accepted, so a copy can be merged into it.
    if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((from + "\\*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = true;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        // The copy stands before && bOk, so after one failure the remaining entries are still
        // copied and only the result turns false. FALSE lets CopyFileA overwrite existing files.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            bOk = CopyTree(from + "\\" + name, to + "\\" + name) && bOk;
        else
            bOk = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && bOk;
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    return bOk;
}

void SetWaitCursor()
{
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

void SetArrowCursor()
{
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}
