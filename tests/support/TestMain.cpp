// Entry point of every test executable. No box may wait for a person: until a test installs its own
// cBoxRecorder, every box is answered with its safe button and printed; file dialogs and the folder
// browser are cancelled and printed until a test installs a cDialogRecorder. Tests run in a fresh
// temporary current folder, so files written relative to it never litter the tree.
#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "common/UiSeam.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {
int UnexpectedBox(HWND, const char* lpText, const char* lpCaption, UINT uType)
{
    std::fprintf(stderr, "[box answered by the test harness] %s: %s\n", lpCaption, lpText);
    return cBoxRecorder::SafeAnswer(uType);
}

BOOL UnexpectedFileDialog(FileDialogKind, OPENFILENAMEA* lpOfn)
{
    std::fprintf(stderr, "[file dialog cancelled by the test harness] %s\n",
                 lpOfn->lpstrTitle ? lpOfn->lpstrTitle : "");
    return FALSE;
}

int UnexpectedFolderBrowser(const BROWSEINFOA* lpInfo, char*)
{
    std::fprintf(stderr, "[folder browser cancelled by the test harness] %s\n",
                 lpInfo->lpszTitle ? lpInfo->lpszTitle : "");
    return 0;
}

BOOL UnexpectedPopupMenu(HMENU, UINT, int, int, HWND)
{
    std::fprintf(stderr, "[popup menu dismissed by the test harness]\n");
    return FALSE;
}
} // namespace

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    SetMessageBoxHook(&UnexpectedBox);
    SetFileDialogHook(&UnexpectedFileDialog);
    SetBrowseFolderHook(&UnexpectedFolderBrowser);
    SetPopupMenuHook(&UnexpectedPopupMenu);
    SetErrorLog(0, "EC_Test.txt");
    int rc;
    {
        cScopedCurrentDir cwd;
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
