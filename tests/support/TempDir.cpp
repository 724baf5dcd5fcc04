/*
 * Gives tests temporary folders of their own and small helpers to read, write, list and remove
 * files. A folder lives as long as its object, whose destructor removes the whole tree. The
 * current-folder guard builds on this: its member creates the folder before the constructor body
 * switches to it. Process-wide state is the name counter and the current folder.
 */
#include "tests/support/TempDir.h"

#include <windows.h>

#include <cstdio>

namespace {
LONG s_Counter = 0;
}

cTempDir::cTempDir()
{
    char base[MAX_PATH];
    DWORD n = GetTempPathA(sizeof(base), base);
    if (n > 0 && n < sizeof(base)) {
        for (;;) {
            char name[MAX_PATH];
            // The process id keeps test programs running at once apart, the counter the folders
            // within one; each try takes a new number, so a taken name is not tried twice.
            snprintf(name, sizeof(name), "%skestrel_%lu_%ld\\", base, GetCurrentProcessId(),
                     InterlockedIncrement(&s_Counter));
            if (CreateDirectoryA(name, nullptr)) {
                m_Path = name;
                return;
            }
            // Only a name taken by another folder is worth another try.
            if (GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    // Without a folder of its own a test would write into, and clean up, some other folder: end the
    // run instead of retrying for ever.
    std::fprintf(stderr, "cTempDir: cannot create a temporary folder (error %lu)\n", GetLastError());
    std::fflush(stderr);
    ExitProcess(3);
}

cTempDir::~cTempDir()
{
    RemoveTree(m_Path);
}

void RemoveTree(const std::string& path)
{
    // An empty path would name the current folder's contents.
    if (path.empty())
        return;
    std::string dir = path;
    if (dir.back() != '\\')
        dir += '\\';
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string full = dir + name;
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                // A link to a folder elsewhere: the link goes, never what it points at.
                RemoveDirectoryA(full.c_str());
            } else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                // DeleteFileA refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(h, &fd));
        // The open search holds the folder, so it is closed before the removal below, which works
        // only on an empty folder.
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return bytes;
    char buf[4096];
    size_t n;
    // Appending by count keeps NUL bytes in the data.
    while ((n = std::fread(buf, 1, sizeof(buf), fp)) > 0)
        bytes.append(buf, n);
    std::fclose(fp);
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports a
    // failure to flush buffered bytes.
    return std::fclose(fp) == 0 && ok;
}

std::vector<std::string> ReadFileLines(const std::string& path)
{
    std::vector<std::string> lines;
    const std::string text = ReadFileBytes(path);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // For "a\r\nb" the first line ends at 1 and the next starts at 3; the last one, without a
        // line end, moves start past the text and ends the loop. A closing "\r\n" adds no empty
        // line.
        start = end + 2;
    }
    return lines;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::set<std::string> ListedNames(const std::string& pattern)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.insert(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

cScopedCurrentDir::cScopedCurrentDir()
{
    char prev[MAX_PATH];
    GetCurrentDirectoryA(sizeof(prev), prev);
    m_Previous = prev;
    SetCurrentDirectoryA(m_Dir.Path().c_str());
}

cScopedCurrentDir::~cScopedCurrentDir()
{
    // This runs before m_Dir is destroyed: Windows does not remove a folder that is a process's
    // current one.
    SetCurrentDirectoryA(m_Previous.c_str());
}
