#pragma once
// The files of a project folder as bytes and write times, for tests that check that work in the
// editor left every file of the project as it was: not rewritten, not even with the same bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/DataFile.h"

namespace {

// One file: its bytes and its last write time (100 ns units).
struct ProjectFile
{
    std::string bytes;
    std::uint64_t nWritten = 0;
};
[[maybe_unused]] bool operator==(const ProjectFile& a, const ProjectFile& b)
{
    return a.bytes == b.bytes && a.nWritten == b.nWritten;
}
[[maybe_unused]] bool operator!=(const ProjectFile& a, const ProjectFile& b)
{
    return !(a == b);
}

using FileMap = std::map<std::string, ProjectFile>;

// Every file under folder + relative (relative path -> bytes), the editor's own settings (e_data\)
// and logs left out: they record windows and runs, not the project.
[[maybe_unused]] void ReadTree(const std::string& folder, const std::string& relative, FileMap* lpFiles)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + relative + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string path = relative + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (lstrcmpiA(path.c_str(), "e_data") != 0)
                ReadTree(folder, path + "\\", lpFiles);
        } else if (lstrcmpiA(name.c_str(), "Report_Editor.txt") != 0 && lstrcmpiA(name.c_str(), "EC_Editor.txt") != 0) {
            HANDLE hFile = CreateFileA((folder + path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
            ProjectFile file;
            if (hFile != INVALID_HANDLE_VALUE) {
                file.bytes.resize(GetFileSize(hFile, nullptr));
                DWORD nRead = 0;
                if (!file.bytes.empty())
                    ReadFile(hFile, &file.bytes[0], static_cast<DWORD>(file.bytes.size()), &nRead, nullptr);
                file.bytes.resize(nRead);
                FILETIME written = {};
                GetFileTime(hFile, nullptr, nullptr, &written);
                file.nWritten = (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
                CloseHandle(hFile);
            }
            (*lpFiles)[path] = file;
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

[[maybe_unused]] FileMap ProjectFiles(const std::string& folder)
{
    FileMap files;
    ReadTree(folder, "", &files);
    return files;
}

// The first byte that differs, for the message.
[[maybe_unused]] std::string Difference(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "size " + std::to_string(a.size()) + " -> " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(i);
}

// A failure for each file that went, came, holds other bytes or was written again, except the one
// named (may be null).
[[maybe_unused]] void ExpectSameFiles(const FileMap& before, const FileMap& after, const char* lpExcept = nullptr)
{
    for (const auto& file : before) {
        if (lpExcept && file.first == lpExcept)
            continue;
        const auto it = after.find(file.first);
        if (it == after.end())
            ADD_FAILURE() << file.first << " is gone";
        else if (it->second.bytes != file.second.bytes)
            ADD_FAILURE() << file.first << " rewritten differently: " << Difference(file.second.bytes, it->second.bytes);
        else if (it->second.nWritten != file.second.nWritten)
            ADD_FAILURE() << file.first << " rewritten with the same bytes";
    }
    for (const auto& file : after) {
        if (!before.count(file.first))
            ADD_FAILURE() << file.first << " is new";
    }
}

// Makes every file of the project older, as a project last saved by an earlier version of the
// editor: each data file (its header the data version of this build) is given nOlderVersion, a
// version the editor still reads as it is, and every file a write time in the past, so that a
// rewrite shows in the bytes or the time. The relative paths of the data files are returned.
[[maybe_unused]] std::vector<std::string> AgeProjectFiles(const std::string& folder, std::uint32_t nOlderVersion)
{
    std::vector<std::string> dataFiles;
    SYSTEMTIME past = {};
    past.wYear = 2001;
    past.wMonth = 2;
    past.wDay = 3;
    FILETIME written = {};
    SystemTimeToFileTime(&past, &written);
    for (const auto& file : ProjectFiles(folder)) {
        const std::string path = folder + file.first;
        std::string bytes = file.second.bytes;
        if (bytes.size() >= 4 && GetLE32(reinterpret_cast<const unsigned char*>(bytes.data())) == g_DataVersion) {
            PutLE32(reinterpret_cast<unsigned char*>(&bytes[0]), nOlderVersion);
            EXPECT_TRUE(WriteFileReplacing(path.c_str(), bytes.data(), bytes.size())) << file.first;
            dataFiles.push_back(file.first);
        }
        HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << file.first;
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &written)) << file.first;
            CloseHandle(h);
        }
    }
    return dataFiles;
}

} // namespace
