#include "editor/app/EditorApp.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/Dlg.h"
#include "common/FrameTimer.h"
#include "common/HeldFiles.h"
#include "common/Hook.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/PropSheet.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/SheetRate.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/worldmap/WorldMapEdit.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/database/DatabaseWnd.h"
#include "project/CmdParamTable.h"
#include "project/CmdTables.h"
#include "project/DataPaths.h"
#include "project/DefaultData.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/StageLoad.h"
#include "project/VarName.h"
#include "resources/EditorResource.h"
#include "resources/Resource.h"

const char kDoubleStartText[] = "既に起動しています。\n二重起動しますか？  ※非推奨。データの上書き保存に注意！\n";
const char kDoubleStartCaption[] = "二重起動";

namespace {

const char kLoadFailedPlain[] = "プロジェクトのロードに失敗しました！";
const char kLoadFailed[] =
    "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！";

// The error boxes of the project load, held while it runs, so that the file that cannot be used and
// the start-up's verdict are told in one box. Questions (the replace-or-keep ones) are asked at once.
std::vector<std::string> s_HeldErrors;

bool HoldErrorBox(const char* lpText, const char* lpCaption, UINT uType, int* lpResult)
{
    if ((uType & MB_TYPEMASK) != MB_OK || !lpCaption || std::strcmp(lpCaption, "エラー") != 0)
        return false;
    s_HeldErrors.push_back(lpText ? lpText : "");
    *lpResult = IDOK;
    return true;
}

// LoadProject with its error boxes held: false after one box that tells what failed and, for a
// file that is not there, that files may have been moved or renamed.
bool LoadProjectTelling()
{
    s_HeldErrors.clear();
    const BoxRelay previous = SetBoxRelay(&HoldErrorBox);
    const bool bLoaded = LoadProject() != 0;
    SetBoxRelay(previous);
    std::vector<std::string> held;
    held.swap(s_HeldErrors);
    if (bLoaded) {
        for (const std::string& text : held)
            ShowErrorText(text.c_str());
        return true;
    }
    // The hint about moved files does not fit a file that is there but cannot be used.
    std::string text;
    for (const std::string& line : held)
        text += line + "\n";
    text += LastLoadFailure() == LoadFailureKind::Missing ? kLoadFailed : kLoadFailedPlain;
    ShowErrorText(text.c_str());
    return false;
}

// The frame window: client 640 x 480 (tracking 100 x 100 to 640 x 480) with caption and sizing
// frame in its layout, created with style 0 at (9999, 9999), off the screen.
bool CreateFrameWindow()
{
    g_FrameWnd.SetLayout(640, 480, 100, 100, 640, 480,
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, 0,
                         0, 0, 0);
    HWND hWnd = CreateWindowExA(0, kFrameClassName, kFrameTitle, 0, 9999, 9999, g_FrameWnd.GetFullWidth(),
                                g_FrameWnd.GetFullHeight(), nullptr, nullptr, g_hInstance, nullptr);
    if (!hWnd) {
        ReportOutOfMemory();
        return false;
    }
    g_hMainWnd = hWnd;
    ShowWindow(hWnd, SW_SHOW);
    UpdateWindow(hWnd);
    g_FrameWnd.Attach();
    return true;
}

} // namespace

ATOM RegisterFrameClass(HINSTANCE hInstance)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &cFrameWnd::WndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_EDITOR));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kFrameClassName;
    return RegisterClassExA(&wc);
}

namespace {
// The exit code of a start that stopped on a failure; a start the user declined (いいえ to the second
// start or to making data\) ends with 0.
constexpr int kStartFailedCode = 1;
// The work under way (cEditorWork); 0 while the editor waits in its main loop.
int s_nWork = 0;
// Set when the session's end has run AppExit.
bool s_bExitedAtSessionEnd = false;
} // namespace

cEditorWork::cEditorWork()
{
    ++s_nWork;
}

cEditorWork::~cEditorWork()
{
    --s_nWork;
}

bool EditorAtRest()
{
    return s_nWork == 0;
}

bool AppInit(bool* lpDeclined)
{
    if (lpDeclined)
        *lpDeclined = false;
    s_bExitedAtSessionEnd = false;
    SetDataVersion(kDataVersion, 0);
    InitCmdParamTable();
    InitScrollNames();
    bool bTold = false;
    if (!CreateDefaultData(nullptr, &bTold)) {
        if (lpDeclined)
            *lpDeclined = !bTold;
        return false;
    }
    for (const char* const* lpFolder = g_EditorFolders; *lpFolder; ++lpFolder)
        CreateDirectoryA(*lpFolder, nullptr);
    for (const char* const* lpFolder = g_ProjectFolders; *lpFolder; ++lpFolder)
        CreateDirectoryA(*lpFolder, nullptr);

    ForgetKeptFiles();
    // The project's files are held from their load on: a file another program changes meanwhile is
    // written over only after this question.
    ForgetHeldFiles();
    SetChangedFileQuestion(&AskWriteOverChangedFile);
    LoadEditConfig();

    if (!LoadProjectTelling()) {
        EditConfig.m_strLastStage.clear();
        SaveEditConfig();
        return false;
    }
    AfterProjectLoad(EditConfig.m_strLastStage);

    LoadSystemIni("System.ini", g_SystemIni, g_SystemData.m_vIniKeys);
    g_BgmPlayer.Init(1, g_BgmOggList, g_BgmMidiList, 1, g_SystemIni.m_nMidiDirectMusic);
    g_MciSound.Init();
    static const char* const kSounds[] = {"wave\\free.wav", nullptr};
    if (!g_MciSound.Open("waveaudio", kSounds))
        return false;
    InitCommonControls();

    if (!CreateFrameWindow())
        return false;
    g_FrameWnd.CreateMainWnd();
    g_MainWnd = g_FrameWnd.GetMainWnd();
    if (g_MainWnd) {
        g_MainWnd->CreatePaletteWnds();
        SetFocus(g_MainWnd->GetHwnd());
        CheckSheetRate(g_MainWnd, &g_MainWnd->SheetRateSlot(), &g_DlgManager);
    } else {
        CheckSheetRate(&g_FrameWnd, &g_FrameWnd.SheetRateSlot(), &g_DlgManager);
    }
    AppendReportLog("Sheet Rate = (%lf,%lf)", GetDlgUnitRateHorz(), GetDlgUnitRateVert());
    g_InitDone = 1;
    return true;
}

void AppExit()
{
    timeEndPeriod(1);
    // The last stage is the one open in the stage document (empty when none is open). A failed write
    // of the editor's own settings (logged by the write) does not hold up a quit, but is shown; at the
    // session's end the system may end the editor as soon as it has answered and waits for no box,
    // so the report log alone tells it there.
    if (g_InitDone) {
        EditConfig.m_strLastStage = g_StageDoc.m_strPath;
        if (!SaveEditConfig() && !IsFileKept(g_PathEditConfig) && !s_bExitedAtSessionEnd)
            ShowErrorText(SaveFailureText(g_PathEditConfig).c_str());
    }
    // Changed names were written before the windows went (WriteChangesBeforeEnd), or the maker
    // chose to drop them; an end that asked nothing (a fatal error) tries once more. A file another
    // program changed is not asked about again: the maker answered before the end, or nobody can.
    {
        const cChangedFilesKept keep;
        if (!SaveGValInfoIfChanged(g_GValInfo, g_PathTable[kPathGValInfo]))
            LogSaveFailure(g_PathTable[kPathGValInfo]);
    }
    // The editor plays its sounds through MCI and makes no DirectSound object to release.
    g_MciSound.Shutdown();
    g_BgmPlayer.Release();
    UnhookKeyboard();
}

void AppExitAtSessionEnd()
{
    if (s_bExitedAtSessionEnd)
        return;
    s_bExitedAtSessionEnd = true;
    AppExit();
}

namespace {
// The longest idle wait while a drag runs, ms.
constexpr DWORD kDragIdleMs = 16;
// The frame rate of the database window's animation previews.
constexpr int kPreviewFps = 60;
// The desktop on which the idle step does nothing but make the application inactive.
constexpr SIZE kSmallDesktop = {640, 480};

SIZE SystemDesktopSize()
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(GetDesktopWindow(), &rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

DesktopSizeSource s_DesktopSize = nullptr;
} // namespace

DesktopSizeSource SetDesktopSizeSource(DesktopSizeSource source)
{
    const DesktopSizeSource previous = s_DesktopSize;
    s_DesktopSize = source;
    return previous;
}

int OnIdle()
{
    // Without a main window nothing animates: wait, so that an idle editor uses no processor time.
    if (!g_MainWnd) {
        WaitMessage();
        return 1;
    }
    // The database window's animated pages run at 60 frames a second; otherwise wait. A drag in
    // the main window or a pick in the world map window goes on while the mouse is outside it,
    // where no message comes: then the wait is one frame at most.
    cDatabaseWnd* lpDatabase = static_cast<cDatabaseWnd*>(g_MainWnd->DatabaseSlot());
    if (lpDatabase && DbPagePacesFrames(lpDatabase->CurPage())) {
        while (!WaitFrame(kPreviewFps))
            Sleep(1);
    } else if (g_MainWnd->IsDragging() || (cWorldMapWnd::Live() && g_WorldMapEdit.m_bDragging)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kDragIdleMs, QS_ALLINPUT);
    } else {
        WaitMessage();
    }
    // The waits above are the loop's rest; the work of the step begins here.
    const cEditorWork work;
    if (g_AppActive) {
        const SIZE desk = s_DesktopSize ? s_DesktopSize() : SystemDesktopSize();
        if (desk.cx == kSmallDesktop.cx && desk.cy == kSmallDesktop.cy) {
            g_AppActive = 0;
            return 1;
        }
    }
    if (g_FocusRequest) {
        g_FocusRequest = 0;
        if (g_FrameWnd.GetChildKind() == cFrameWnd::kChildMain && g_MainWnd && g_MainWnd->GetHwnd())
            SetFocus(g_MainWnd->GetHwnd());
        else if (g_FrameWnd.GetChildKind() == cFrameWnd::kChildWorldMap && cWorldMapWnd::Live() &&
                 cWorldMapWnd::Live()->GetHwnd())
            SetFocus(cWorldMapWnd::Live()->GetHwnd());
    }
    for (cWnd* lpWnd : g_DlgManager.GetWindows())
        lpWnd->Tick();
    // The current page of each palette window's open data window (blocks, characters or items,
    // whichever window class fills the slot), the stage palettes first.
    for (int nPalette : {kPaletteStage, kPaletteCommon}) {
        for (int nKind : {kPaletteKindBlock, kPaletteKindChara, kPaletteKindItem}) {
            cPaletteDlg* lpPalette = cPaletteDlg::Instance(nPalette, nKind);
            if (lpPalette && lpPalette->DataWndSlot(nKind))
                lpPalette->DataWndSlot(nKind)->TickCurPage();
        }
    }
    // The registry's ticks may have closed it.
    cDatabaseWnd* lpOpen = g_MainWnd ? static_cast<cDatabaseWnd*>(g_MainWnd->DatabaseSlot()) : nullptr;
    if (lpOpen)
        lpOpen->PreviewTick(1);
    // Every palette window, both palettes of a kind one after the other.
    for (int nKind : {kPaletteKindBlock, kPaletteKindChara, kPaletteKindItem}) {
        for (int nPalette : {kPaletteStage, kPaletteCommon}) {
            if (cPaletteDlg* lpPalette = cPaletteDlg::Instance(nPalette, nKind))
                lpPalette->Draw();
        }
    }
    return 1;
}

int MainLoop(HANDLE hMutex)
{
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                if (!s_bExitedAtSessionEnd)
                    AppExit();
                if (hMutex)
                    ReleaseMutex(hMutex);
                return static_cast<int>(msg.wParam);
            }
            const cEditorWork work;
            if (g_DlgManager.PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (g_AppActive) {
            OnIdle();
        } else {
            WaitMessage();
        }
    }
}

int RunEditor(HINSTANCE hInstance)
{
    timeBeginPeriod(1);
    MarkStartTime();
    SetScrollBarIds(IDC_SCROLL_H, IDC_SCROLL_V);
    SetErrorLog(0, "EC_Editor.txt");
    SetFaultClose(FaultClose::Destroy);
    SetLoadFailureTexts(LoadFailureTexts::Editor);
    SetStageLoadProgram(StageLoadProgram::Editor);

    char szLog[MAX_PATH] = "Report_Editor.txt";
    MakeAbsolutePath(szLog);
    char szVersion[16];
    std::snprintf(szVersion, sizeof(szVersion), "%u", static_cast<unsigned>(kDataVersion));
    if (!StartReportLog(szLog, szVersion)) {
        TellReportLogFailure(szLog);
        return kStartFailedCode;
    }

    HANDLE hMutex = CreateMutexA(nullptr, FALSE, "エディター");
    if (GetLastError() == ERROR_ALREADY_EXISTS &&
        MsgBox(nullptr, kDoubleStartText, kDoubleStartCaption, MB_YESNO) == IDNO) {
        ReleaseMutex(hMutex);
        CloseHandle(hMutex);
        return 0;
    }

    g_hInstance = hInstance;
    if (!RegisterFrameClass(hInstance))
        return kStartFailedCode;
    bool bDeclined = false;
    if (!AppInit(&bDeclined))
        return bDeclined ? 0 : kStartFailedCode;
    return MainLoop(hMutex);
}
