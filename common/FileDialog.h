#pragma once
// The open-file, save-file and folder dialogs of the system. They reach the system through the
// blocking-UI seam (common/UiSeam.h), so tests answer them.
//
// Every file dialog carries a hook procedure of ours (which makes the system show its explorer
// dialog of the older kind, the one that also shows over the game's display) that stands between
// the dialog's OK (its button, or Enter in its name field) and the system: a name that the system
// cannot take is refused there with a message, and the dialog stays as it was. The system's dialog
// joins its current folder and the typed name into a buffer of MAX_PATH characters without looking
// at their length (Wine's writes past it and fails at the dialog's end), a path that does not fit
// the caller's buffer ends the dialog as a cancel, and several quoted names where one file is chosen
// come back as the folder alone. Esc cancels every file dialog and the folder browser
// (LetEscapeCancel, common/Hook.h).
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

// A filter list of one description and one pattern, ending in two NULs.
std::string FileDialogFilter(const std::string& description, const std::string& pattern);

// Why the name field of a file dialog cannot be taken as it stands.
enum class FileNameRefusal
{
    None,    // the system may take it
    TooLong, // a name whose whole path reaches MAX_PATH bytes (the default extension counted when the
             // name has none), or does not fit the buffer of a single choice
    TooMany, // names of a multiple choice whose list does not fit the buffer
    Several, // several names where one file is chosen (the system would give the folder as the file)
};

// The rule of the OK: folder is the dialog's current folder, text its name field (one name, or
// several each in double quotes, as the system reads them), nBufBytes the size of the caller's
// buffer, bMulti whether several files may be chosen. A name starting with a backslash lies on the
// folder's drive, one with a drive stands alone; every other name is joined to the folder. Lengths
// are bytes of the program's code page (a double-byte character counts 2).
FileNameRefusal CheckFileNameField(const std::string& folder, const std::string& text, const char* lpDefExt,
                                   std::size_t nBufBytes, bool bMulti);

// The message that refuses it.
const char* FileNameRefusalText(FileNameRefusal refusal);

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
// this): lpBeforeShow and lpAfterShow run around every dialog, chosen or not (the 8-bit display
// darkens palette entry 0 meanwhile). Either member may be null.
struct FileDialogDisplay
{
    void (*lpBeforeShow)();
    void (*lpAfterShow)();
};

// Sets the adaptation (copied); null removes it.
void SetFileDialogDisplay(const FileDialogDisplay* lpDisplay);
