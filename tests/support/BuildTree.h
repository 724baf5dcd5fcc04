#pragma once
// Folders of the build as the tests find them, and a copy of a folder tree (the sample project
// that the build writes into <build>\sample\ is copied before a test changes it).
#include <windows.h>

#include <string>

#include "common/Path.h" // CopyTree

// A folder of the build, found from a test executable three levels below it
// (<build>\tests\<subsystem>\<folder>\).
inline std::string BuildFolder(const std::string& relative)
{
    char szSelf[MAX_PATH];
    GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
    std::string path = szSelf;
    return path.substr(0, path.rfind('\\')) + "\\..\\..\\..\\" + relative;
}


