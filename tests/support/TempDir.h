#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <set>
#include <string>
#include <vector>

class cTempDir
{
public:
    cTempDir();
    ~cTempDir();
    cTempDir(const cTempDir&) = delete;
    cTempDir& operator=(const cTempDir&) = delete;

    // The folder, with a trailing backslash.
    const std::string& Path() const { return m_Path; }
    // Path() + name.
    std::string File(const std::string& name) const { return m_Path + name; }

private:
    std::string m_Path;
};

// Reads a whole file as bytes ("" when it is missing).
std::string ReadFileBytes(const std::string& path);
// Writes bytes to a file, replacing it; false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The names of the files and folders matching a pattern ("data\\stgk\\*.stgk_*"), as the programs'
// file lists and open dialogs offer them.
std::set<std::string> ListedNames(const std::string& pattern);
// The lines of a text file written in text mode ("\r\n" line ends), without their line ends.
std::vector<std::string> ReadFileLines(const std::string& path);
// Removes a folder and everything below it; a link to another folder is removed, not followed.
// An empty path removes nothing.
void RemoveTree(const std::string& path);

// Makes the current folder a fresh temporary folder for the life of the object, then restores it.
class cScopedCurrentDir
{
public:
    cScopedCurrentDir();
    ~cScopedCurrentDir();
    const std::string& Path() const { return m_Dir.Path(); }

private:
    cTempDir m_Dir;
    std::string m_Previous;
};
