/*
 * Turns each file dialog or folder browser call into a RecordedDialog, then answers it from the
 * queue. Both hooks are static and reach their object through s_Current, the newest recorder; an
 * older one sees no dialogs until the newer is gone. Recorders must be destroyed in reverse order
 * of creation, as each destructor restores what its constructor found.
 */
#include "tests/support/DialogRecorder.h"

#include <shlwapi.h>

#include <cstring>
#include <mutex>

namespace {
std::mutex s_Lock;
cDialogRecorder* s_Current = nullptr;

// Copies each entry with its NUL but leaves out the empty string that ends the list:
// "Text\0*.txt\0\0" gives 11 characters, 5 for the label and 6 for the pattern.
std::string FilterList(const char* lpFilter)
{
    std::string list;
    if (!lpFilter)
        return list;
    const char* p = lpFilter;
    while (*p) {
        std::size_t n = std::strlen(p);
        list.append(p, n + 1);
        p += n + 1;
    }
    return list;
}
} // namespace

std::set<std::string> ListedByDialog(const RecordedDialog& dialog)
{
    std::set<std::string> names;
    const std::size_t nLabelEnd = dialog.filter.find('\0');
    if (nLabelEnd == std::string::npos)
        return names;
    // The conversion from c_str() stops at the next NUL, so only the first pattern is taken: with
    // the label "Text", nLabelEnd is 4 and the pattern starts at index 5.
    const std::string pattern = dialog.filter.c_str() + nLabelEnd + 1;
    std::string folder = dialog.initialDir;
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    WIN32_FIND_DATAA find;
    HANDLE hFind = FindFirstFileA((folder + "*").c_str(), &find);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && PathMatchSpecA(find.cFileName, pattern.c_str()))
            names.insert(find.cFileName);
    } while (FindNextFileA(hFind, &find));
    FindClose(hFind);
    return names;
}

cDialogRecorder::cDialogRecorder()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    m_lpPrev = s_Current;
    s_Current = this;
    m_PrevFileHook = SetFileDialogHook(&cDialogRecorder::FileHook);
    m_PrevFolderHook = SetBrowseFolderHook(&cDialogRecorder::FolderHook);
}

cDialogRecorder::~cDialogRecorder()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Current = m_lpPrev;
    SetFileDialogHook(m_PrevFileHook);
    SetBrowseFolderHook(m_PrevFolderHook);
}

// False stands for an empty queue and for a queued cancel alike; the cancel is still used up.
bool cDialogRecorder::NextAnswer(Answer& answer)
{
    if (m_Answers.empty())
        return false;
    answer = m_Answers.front();
    m_Answers.pop_front();
    return answer.bChoose;
}

BOOL cDialogRecorder::FileHook(FileDialogKind kind, OPENFILENAMEA* lpOfn)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    cDialogRecorder* self = s_Current;
    if (!self)
        return FALSE;
    RecordedDialog d{};
    d.bFolder = false;
    d.kind = kind;
    d.hOwner = lpOfn->hwndOwner;
    d.title = lpOfn->lpstrTitle ? lpOfn->lpstrTitle : "";
    d.initialDir = lpOfn->lpstrInitialDir ? lpOfn->lpstrInitialDir : "";
    d.filter = FilterList(lpOfn->lpstrFilter);
    d.defExt = lpOfn->lpstrDefExt ? lpOfn->lpstrDefExt : "";
    d.proposed = std::string(lpOfn->lpstrFile, strnlen(lpOfn->lpstrFile, lpOfn->nMaxFile));
    d.dwStructSize = lpOfn->lStructSize;
    d.dwFlags = lpOfn->Flags;
    d.bHookProc = (lpOfn->Flags & OFN_ENABLEHOOK) && lpOfn->lpfnHook;
    self->m_Dialogs.push_back(d);

    Answer a;
    if (!self->NextAnswer(a))
        return FALSE;
    // The system's form: a single path, or folder NUL name NUL ... NUL NUL.
    std::string out = a.path;
    out += '\0';
    for (const std::string& name : a.names) {
        out += name;
        out += '\0';
    }
    out += '\0';
    // The size counts the NULs: folder "C:\a" with names "x" and "y" takes 4+1+2+2+1 = 10 bytes.
    // An answer that does not fit is used up, leaves the buffer untouched and counts as a cancel.
    if (out.size() > lpOfn->nMaxFile)
        return FALSE;
    std::memcpy(lpOfn->lpstrFile, out.data(), out.size());
    return TRUE;
}

int cDialogRecorder::FolderHook(const BROWSEINFOA* lpInfo, char* lpPath)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    cDialogRecorder* self = s_Current;
    if (!self)
        return 0;
    RecordedDialog d{};
    d.bFolder = true;
    d.hOwner = lpInfo->hwndOwner;
    d.title = lpInfo->lpszTitle ? lpInfo->lpszTitle : "";
    d.initialDir = lpInfo->lParam ? reinterpret_cast<const char*>(lpInfo->lParam) : "";
    d.dwFlags = lpInfo->ulFlags;
    self->m_Dialogs.push_back(d);

    Answer a;
    // NextAnswer runs first, so a path too long for MAX_PATH with its NUL is used up too.
    if (!self->NextAnswer(a) || a.path.size() >= MAX_PATH)
        return 0;
    std::memcpy(lpPath, a.path.c_str(), a.path.size() + 1);
    return 1;
}
