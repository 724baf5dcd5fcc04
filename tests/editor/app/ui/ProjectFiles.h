#pragma once
// The files of a project folder as bytes, for tests that check that work in the editor left every
// file of the project as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using FileMap = std::map<std::string, std::string>;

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
            std::string bytes;
            if (hFile != INVALID_HANDLE_VALUE) {
                bytes.resize(GetFileSize(hFile, nullptr));
                DWORD nRead = 0;
                if (!bytes.empty())
                    ReadFile(hFile, &bytes[0], static_cast<DWORD>(bytes.size()), &nRead, nullptr);
                bytes.resize(nRead);
                CloseHandle(hFile);
            }
            (*lpFiles)[path] = bytes;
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

// A failure for each file that went, came or holds other bytes, except the one named (may be null).
[[maybe_unused]] void ExpectSameFiles(const FileMap& before, const FileMap& after, const char* lpExcept = nullptr)
{
    for (const auto& file : before) {
        if (lpExcept && file.first == lpExcept)
            continue;
        const auto it = after.find(file.first);
        if (it == after.end())
            ADD_FAILURE() << file.first << " is gone";
        else if (it->second != file.second)
            ADD_FAILURE() << file.first << " rewritten differently: " << Difference(file.second, it->second);
    }
    for (const auto& file : after) {
        if (!before.count(file.first))
            ADD_FAILURE() << file.first << " is new";
    }
}

} // namespace
