#pragma once
// Paths, file listing and the wait cursor. Every path is a MAX_PATH (260-byte) buffer or a standard
// string of Shift-JIS text; the paths the programs store are relative to the current folder. The
// in-place variants take a string, run the buffer variant on a copy and assign the result back.
// A real separator is a backslash that is not the second byte of a double-byte character: scans go
// from the start of the text and step over every lead/trail pair (IsDbcsPair).
#include <string>
#include <vector>

// Makes an absolute path relative to the current folder ("." forms as PathRelativePathToA gives
// them, e.g. ".\data\a.dat"); a relative path stays. 1, or 0 when the current folder cannot be read
// or no relative path exists (another drive); the buffer is then unchanged.
int MakeRelativePath(char* lpPath);
int MakeRelativePathInPlace(std::string& path);
// The one form in which the editor shows and keeps a path inside the project folder: relative to
// the current folder without a leading ".\" ("data\stgk\a.stgk_890", as the sample and the
// template name their files). MakeProjectPathInPlace is MakeRelativePathInPlace followed by
// DropCurrentFolderPrefix (same result); DropCurrentFolderPrefix removes every leading ".\" and
// leaves any other text as it is.
void DropCurrentFolderPrefix(std::string& path);
int MakeProjectPathInPlace(std::string& path);
// Makes a relative path absolute (GetFullPathNameA); an absolute path stays. 1, or 0 when it cannot
// be made absolute within MAX_PATH; the buffer is then unchanged.
int MakeAbsolutePath(char* lpPath);
int MakeAbsolutePathInPlace(std::string& path);
// One key for every spelling of a file's path, for tables of files: absolute, with ASCII letters in
// lower case (the second byte of a double-byte character kept as it is). A path that cannot be made
// absolute is its own key.
std::string FileKey(const std::string& path);

// Keeps the part after the last real separator; a backslash in the last position does not count.
// A text shorter than 2 bytes or without a separator stays.
void StripToFileName(char* lpPath);
void StripToFileNameInPlace(std::string& path);
// Whether a path read from a file names a place at or below the current folder, as the relative
// paths the programs store do: no drive or other colon, no root or server at its start, no step of
// dots only but "." (".." and the like climb out) and no device name (CON, NUL, COM1, ...) as a
// step. An empty path names nothing and passes. Every backslash and slash counts as a separator,
// the second byte of a double-byte character too: under any code page the test is then at least as
// strict as Windows' reading of the path.
bool StaysInCurrentFolder(const std::string& path);
// Cuts the text after the last real separator, which stays; without one the text becomes empty.
void StripFileName(char* lpPath);
void StripFileNameInPlace(std::string& path);

// Copies lpPath to lpOut (MAX_PATH bytes) with the text after its last dot (anywhere in the path,
// also in a folder name) replaced by lpExt; a null lpExt cuts the dot too. 1, or 0 when the path has
// no dot or the result does not fit (lpOut then holds the unchanged copy, cut to the buffer).
int ChangeExtension(char* lpOut, const char* lpPath, const char* lpExt);
// Cuts the last dot and what follows; 1, or 0 when there is no dot.
int RemoveExtension(char* lpPath);
int RemoveExtensionInPlace(std::string& path);
// Copies the text after the last dot to lpOut (MAX_PATH bytes); 1, or 0 when there is no dot (lpOut
// is then unchanged).
int GetExtension(char* lpOut, const char* lpPath);
// 1 when the path's extension equals lpExt (case-sensitive), else 0.
int HasExtension(const char* lpPath, const char* lpExt);

// Appends "<folder>\<name>" for every entry of the folder matching "*.<ext>", in the order of the
// file system, folders included ("." and ".." never). 1, or 0 when nothing matches (the list is
// then unchanged).
int ListFiles(std::vector<std::string>& files, const char* lpFolder, const char* lpExt);
// Copies a folder with everything below it (both paths without a trailing backslash; the target
// may exist); false when anything could not be copied.
bool CopyTree(const std::string& from, const std::string& to);

void SetWaitCursor();
void SetArrowCursor();
