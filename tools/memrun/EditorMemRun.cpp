// kestrel_memrun_editor: the editor kept open through a long session, in one process.
//
//   kestrel_memrun_editor.exe WORK_FOLDER [--rounds N] [--size N]
//       the sample project written into WORK_FOLDER\editor, a stage of N x N (default 512) with
//       every cell used written beside its stages; then N rounds (default 30) of: the stage opened
//       through the main window's open command and closed by its close command, and the database
//       window opened, each of its pages shown, and closed. Prints what the process holds after
//       each round.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "common/DataFile.h"
#include "common/Dlg.h"
#include "common/DlgManager.h"
#include "common/Hook.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/UiSeam.h"
#include "editor/app/EditorApp.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/DataWindows.h"
#include "editor/database/DatabaseRules.h"
#include "editor/database/DatabaseWnd.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "project/StageLoad.h"
#include "resources/EditorResource.h"
#include "resources/Resource.h"
#include "tools/memrun/MemRun.h"

namespace {

const char kBigStage[] = "data\\stgk\\MemRun";

std::string s_OpenPath;

BOOL AnswerFileDialog(FileDialogKind, OPENFILENAMEA* lpOfn)
{
    if (s_OpenPath.size() + 1 > lpOfn->nMaxFile)
        return FALSE;
    lstrcpyA(lpOfn->lpstrFile, s_OpenPath.c_str());
    return TRUE;
}

void Pump(DWORD nMs)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT || g_DlgManager.PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (nMs)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < nMs);
}

// A stage of n x n from the sample's first stage: blocks everywhere, and characters and items of
// its palette in most cells.
bool WriteBigStage(int n)
{
    if (!LoadStageThreaded("data\\stgk\\Grass-1", true))
        return false;
    g_Stage.SetSize(n, n, 0, 0);
    const int nBlocks = g_Stage.m_vPalBlock.Size();
    const int nCharas = g_Stage.m_vPalChara.Size();
    const int nItems = g_Stage.m_vPalItem.Size();
    for (int nCell = 0; nCell < n * n; ++nCell) {
        if (nBlocks > 1)
            g_Stage.m_vBlockGrid.At(nCell) = g_Stage.m_vPalBlock.At(1 + nCell % (nBlocks - 1));
        if (nCharas > 1 && nCell % 3 == 1)
            g_Stage.PlaceChara(nCell, g_Stage.m_vPalChara.At(1 + nCell % (nCharas - 1)));
        if (nItems > 1 && nCell % 3 == 2)
            g_Stage.m_vItemGrid.At(nCell) = g_Stage.m_vPalItem.At(1 + nCell % (nItems - 1));
    }
    const std::string path = std::string(kBigStage) + ".stgk_" + std::to_string(kDataVersion);
    return g_Stage.SaveToPath(path.c_str()) == 1;
}

void Command(UINT nId)
{
    SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0);
    Pump(0);
}

bool OpenAndCloseStage()
{
    Command(IDM_STAGE_OPEN);
    const bool bOpened = g_StageDoc.g_StageOpen != 0 && g_Stage.m_nWidth > 0;
    Command(IDM_STAGE_CLOSE);
    return bOpened && g_StageDoc.g_StageOpen == 0;
}

bool ShowEveryDatabasePage()
{
    Command(IDM_DATABASE);
    auto* lpDb = static_cast<cDatabaseWnd*>(g_MainWnd->DatabaseSlot());
    if (!lpDb || !lpDb->GetHwnd())
        return false;
    for (int nPage = 0; nPage < kDbPageCount; ++nPage) {
        SendMessageA(lpDb->GetHwnd(), PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
        Pump(0);
    }
    PostMessageA(lpDb->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    for (int i = 0; i < 500 && g_MainWnd->DatabaseSlot(); ++i) {
        PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
        Pump(10);
    }
    return g_MainWnd->DatabaseSlot() == nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrel_memrun_editor WORK_FOLDER [--rounds N] [--size N]\n");
        return 2;
    }
    const int nRounds = IntOption(argc, argv, "--rounds", 30);
    const int nSize = IntOption(argc, argv, "--size", 512);
    const std::string folder = std::string(argv[1]) + "\\editor";
    CreateDirectoryA(argv[1], nullptr);
    if (!EnterSampleProject(folder))
        return 2;
    SetMessageBoxHook(&AnswerBox);
    SetFileDialogHook(&AnswerFileDialog);
    InstallDataWindows();
    SetScrollBarIds(IDC_SCROLL_H, IDC_SCROLL_V);
    g_hInstance = GetModuleHandleA(nullptr);
    if (!RegisterFrameClass(g_hInstance) || CreateReportLog("Report_Editor.txt") != 1 || !AppInit() || !g_MainWnd) {
        std::fprintf(stderr, "the editor's start-up failed\n");
        return 2;
    }
    Pump(500);
    if (!WriteBigStage(nSize)) {
        std::fprintf(stderr, "the %d x %d stage could not be written\n", nSize, nSize);
        return 2;
    }
    g_Stage.ResetToDefault();
    s_OpenPath = std::string(kBigStage) + ".stgk_" + std::to_string(kDataVersion);

    char szTitle[96];
    std::snprintf(szTitle, sizeof(szTitle), "Editor: %d rounds of a %d x %d stage opened and closed and %d database pages",
                  nRounds, nSize, nSize, kDbPageCount);
    const int nFailed = RunRounds(szTitle, nRounds, [] {
        const bool bOpened = OpenAndCloseStage();
        const bool bShown = ShowEveryDatabasePage();
        Pump(50);
        return bOpened && bShown;
    });
    DestroyWindow(g_hMainWnd);
    g_FrameWnd.DeleteMainWnd();
    Pump(100);
    UnhookKeyboard();
    return nFailed ? 1 : 0;
}
