#pragma once
// The open-file, save-file and folder dialogs of the system. They reach the system through the
// blocking-UI seam (common/UiSeam.h), so tests answer them.
#include <windows.h>

#include <string>
#include <vector>

// A filter list of one description and one pattern, ending in two NULs.
std::string FileDialogFilter(const std::string& description, const std::string& pattern);

// Runs the open-file dialog (explorer style, no network button, existing files only, current folder
// unchanged, read-only box hidden; several files when bMulti is set). The buffer (nSize bytes) is
// cleared first and receives what the dialog returns. With a list (empty on entry), each chosen file
// is appended as a full path. lpFilter is a list of description/pattern pairs ending in two NULs.
// Returns 1 when a file was chosen, 0 on Cancel.
int OpenFileDialog(HWND hOwner, char* lpBuf, int nSize, const char* lpInitialDir, const char* lpTitle,
                   const char* lpFilter, const char* lpDefExt, int bMulti, std::vector<std::string>* lpFiles);

// Runs the save-file dialog (asks before overwriting). lpBuf holds MAX_PATH bytes; it is cleared
// first unless bKeep is set, in which case its text is the proposed name. Returns 1 when a name was
// chosen, 0 on Cancel.
int SaveFileDialog(HWND hOwner, char* lpBuf, const char* lpInitialDir, const char* lpTitle, const char* lpFilter,
                   const char* lpDefExt, int bKeep);

// Runs the folder browser (file-system folders only), starting at lpStartDir made absolute; the
// chosen folder's path goes to lpBuf (MAX_PATH bytes, cleared first). Returns 1, or 0 on Cancel.
int BrowseFolder(HWND hOwner, char* lpBuf, const char* lpStartDir, const char* lpTitle);

// While the game's display device exists it adapts the two file dialogs (the editor never sets
// this): when lpNeedsOldStyle returns non-zero the dialog gets an empty hook procedure, which makes
// the system use its older dialog that shows over the game's display; lpBeforeShow and lpAfterShow
// run around every dialog, chosen or not (the 8-bit display darkens palette entry 0 meanwhile).
// Any member may be null.
struct FileDialogDisplay
{
    int (*lpNeedsOldStyle)();
    void (*lpBeforeShow)();
    void (*lpAfterShow)();
};

// Sets the adaptation (copied); null removes it.
void SetFileDialogDisplay(const FileDialogDisplay* lpDisplay);
