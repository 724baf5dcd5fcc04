#pragma once
// Answers the program's file dialogs and folder browser in a test and records what they were asked.
// While a recorder lives it replaces both hooks; answers are taken from the queue in order; with an
// empty queue a dialog is cancelled.
#include <windows.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "common/UiSeam.h"

// What one file dialog or folder browser was asked with.
struct RecordedDialog
{
    bool bFolder;            // folder browser
    FileDialogKind kind;     // file dialogs only
    HWND hOwner;
    std::string title;
    std::string initialDir;  // file dialogs: lpstrInitialDir; browser: the start folder it selects
    std::string filter;      // the whole double-NUL list
    std::string defExt;
    std::string proposed;    // the buffer's text when the dialog opened
    DWORD dwStructSize;
    DWORD dwFlags;           // OPENFILENAMEA::Flags or BROWSEINFOA::ulFlags
    bool bHookProc;          // an OFN hook procedure was given
};

// The files of a file dialog's folder (its initial folder, relative to the current one) that the
// first pattern of its filter offers, matched as the system's file dialog matches them
// (PathMatchSpec): the names a person would see listed.
std::set<std::string> ListedByDialog(const RecordedDialog& dialog);

class cDialogRecorder
{
public:
    cDialogRecorder();
    ~cDialogRecorder();
    cDialogRecorder(const cDialogRecorder&) = delete;
    cDialogRecorder& operator=(const cDialogRecorder&) = delete;

    // The next dialog chooses this path (a file, or a folder for the browser).
    void Choose(const std::string& path) { m_Answers.push_back({true, path, {}}); }
    // The next dialog chooses several files of one folder (the multiple-selection form).
    void ChooseMany(const std::string& folder, const std::vector<std::string>& names)
    {
        m_Answers.push_back({true, folder, names});
    }
    void Cancel() { m_Answers.push_back({false, {}, {}}); }

    const std::vector<RecordedDialog>& Dialogs() const { return m_Dialogs; }
    const RecordedDialog& Last() const { return m_Dialogs.back(); }

private:
    struct Answer
    {
        bool bChoose;
        std::string path;
        std::vector<std::string> names;
    };
    static BOOL FileHook(FileDialogKind kind, OPENFILENAMEA* lpOfn);
    static int FolderHook(const BROWSEINFOA* lpInfo, char* lpPath);
    bool NextAnswer(Answer& answer);

    std::vector<RecordedDialog> m_Dialogs;
    std::deque<Answer> m_Answers;
    FileDialogHook m_PrevFileHook;
    BrowseFolderHook m_PrevFolderHook;
    cDialogRecorder* m_lpPrev;
};
