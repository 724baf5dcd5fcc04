#pragma once
// Folders of the build as the tests find them, and a copy of a folder tree (the sample project
// that the build writes into <build>\sample\ is copied before a test changes it).
#include <windows.h>

#include <string>

// A folder of the build, found from a test executable three levels below it
// (<build>\tests\<subsystem>\<folder>\).
inline std::string BuildFolder(const std::string& relative)
{
    char szSelf[MAX_PATH];
    GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
    std::string path = szSelf;
    return path.substr(0, path.rfind('\\')) + "\\..\\..\\..\\" + relative;
}

// Copies a folder with everything below it; false when anything could not be copied.
inline bool CopyTree(const std::string& from, const std::string& to)
{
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
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            bOk = CopyTree(from + "\\" + name, to + "\\" + name) && bOk;
        else
            bOk = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && bOk;
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    return bOk;
}

