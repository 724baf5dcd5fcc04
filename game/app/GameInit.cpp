#include "game/app/GameInit.h"

#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/DataFile.h"
#include "common/Hook.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "common/SysInfo.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/app/LauncherDialog.h"
#include "game/app/RecordOps.h"
#include "game/app/StartupRules.h"
#include "game/display/Display.h"
#include "game/display/DisplayReport.h"
#include "game/display/Font.h"
#include "game/display/FontCache.h"
#include "game/display/Palette.h"
#include "game/display/PictureFailure.h"
#include "game/display/Sound.h"
#include "game/display/Surface.h"
#include "game/objects/Arrange.h"
#include "game/scenes/MapMenuScene.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageStart.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TitleScene.h"
#include "game/scenes/UserFile.h"
#include "game/scenes/WorldMapScene.h"
#include "project/CmdParamTable.h"
#include "project/CommonPalette.h"
#include "project/DataPaths.h"
#include "project/DefaultData.h"
#include "project/Globals.h"
#include "project/SystemData.h"
#include "project/SystemNames.h"
#include "project/WorldMap.h"

namespace {

// The folders of a project that the start-up makes when they are missing, in this order.
const char* const kGameFolders[] = {
    "user_data", "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rplk",
    "data",      "data\\database",   "data\\stgk",           "data\\stgk\\old_ver", "data\\work",
    "data\\pltk", "bmp",             "bmp\\back",            "bmp\\chara_sp",   "bmp\\effect",
    "bmp\\picture", "bmp\\sword",    "bmp\\convert",         "bmp\\plt",        "bmp\\hbt",
    "wave",      "bgm"};

const char kTextureFailText[] =
    "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\nSystem.iniファイルで"
    "「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。";

const char kNoFullScreenText[] =
    "フルスクリーン表示に切り替えられませんでした。\nウインドウモードで起動します。";

// Set by GameInit step 1; GameTerm restores the timer resolution only then.
bool s_bTimerRaised = false;

} // namespace

bool OpenDisplay(HWND hWnd, int nShowCmd)
{
    cSystemIni& ini = g_SystemIni;
    const int bVSync = ini.m_nVSync != 0;
    auto open = [&] {
        return DDInit(ini.m_nDirect3D, hWnd, 640, 480, ini.m_nBpp, bVSync, g_Windowed, 1, 60, bVSync,
                      g_SystemSurfaces, g_SystemBmpTable, kSystemBmpCount, 0);
    };
    if (open())
        return true;
    if (ini.m_nDirect3D) {
        DDRelease();
        ini.m_nDirect3D = 0;
        ShowWindow(hWnd, g_Windowed ? nShowCmd : SW_MAXIMIZE);
        if (open())
            return true;
    }
    ReportAndTrace("DDInit失敗");
    return false;
}

namespace {

// Step 23: the stored placement (window mode), then the window shown. The stored place holds
// wherever a monitor's work area, as the monitors are now, shows enough of the window's caption bar
// to take it (the game may last have run on a monitor since unplugged, or at a higher resolution),
// moved onto the monitors by the least amount where the window would stick out of them; otherwise
// the window opens centred, as on a first start.
void PlaceAndShowWindow(HWND hWnd, int nShowCmd)
{
    int nShow = nShowCmd;
    if (g_Windowed && LoadUserFile(g_WindowPlacement, g_PathTable[kPathWindow], UserFileRead::ToWriteBack)) {
        const cWindowPlacement& wp = g_WindowPlacement;
        const bool bResize = g_SystemIni.m_nDirect3D && g_SystemIni.m_nWindowMode == 2 && wp.HasApplicableSize();
        const FrameLayout& frame = g_GameWindow.GetFrame();
        const int nWidth = bResize ? wp.m_nWidth + frame.nFrameW + frame.nExtraW : frame.nWindowW;
        const int nHeight = bResize ? wp.m_nHeight + frame.nFrameH + frame.nExtraH : frame.nWindowH;
        POINT pt;
        if (!PlaceRememberedOnMonitors({wp.m_nX, wp.m_nY}, nWidth, nHeight, frame.nTop, &pt))
            pt = CentreInWorkArea(nWidth, nHeight, PrimaryWorkArea());
        if (bResize)
            g_GameWindow.ResizeAt(pt.x, pt.y, wp.m_nWidth, wp.m_nHeight);
        else
            g_GameWindow.MoveTo(pt.x, pt.y);
        if (wp.m_bMaximised)
            nShow = SW_SHOWMAXIMIZED;
    }
    if (!g_SystemIni.m_nDirect3D && !g_Windowed)
        nShow = SW_MAXIMIZE;
    ShowWindow(hWnd, nShow);
    UpdateWindow(hWnd);
    WriteDisplayReport(0);
    WriteErrorLog("DDInit成功");
}

// Steps 26 and 27.
bool LoadPicturesAndFonts()
{
    const SystemBmpRecord& loading = g_SystemBmpTable[kSystemBmpLoading];
    DDCreateSurfaceFromFile(&g_SystemSurfaces[kSystemBmpLoading], loading.szFile, loading.bColorKey, g_Display.nBpp,
                            loading.nDDMemoryType, loading.nD3DMemoryType, loading.lpSubstitute, loading.bPalMap,
                            loading.nMirrorW, loading.nMirrorH, 0);
    DrawLoadingPicture();
    static const int kFirstPictures[] = {1, 51, kSystemBmpLoading};
    if (!LoadSystemSurfaces(g_SystemSurfaces, kFirstPictures, 3))
        return false;

    const cSystemData& sys = g_SystemData;
    const int nFont = sys.m_nFont >= 0 && sys.m_nFont <= kSysFontCount ? sys.m_nFont : 0;
    for (FontSpec& font : g_FontSpecs) {
        std::strncpy(font.szFace, g_SysFontNames[nFont].c_str(), FontSpec::kFaceSize - 1);
        font.szFace[FontSpec::kFaceSize - 1] = '\0';
        if (font.nCache == 2)
            font.nCache = g_SystemIni.m_nDirect3D ? g_SystemIni.m_nD3DFontCache : g_SystemIni.m_nDDFontCache;
    }
    if (!CreateGameFonts(g_Fonts, g_FontSpecs, kGameFontCount))
        return false;
    for (int i = 0; i < kGameFontCount; ++i)
        g_Fonts[i].m_bSymbols = i == 1 ? sys.m_bSymbolText : 0;
    g_Fonts[1].m_bCentre = static_cast<DWORD>(sys.m_bEvenSpacing);
    return CreateFontWorkSurfaces(g_FontSurfaces, g_FontSurfaceSpecs, kGameFontCount, g_Fonts, g_FontSpecs) != 0;
}

// Steps 15-17: the window or full screen, depth and synchronisation from the settings; false after
// the box of a mode that cannot be shown.
bool ChooseGameDisplayMode(HWND hWnd)
{
    cSystemIni& ini = g_SystemIni;
    DisplayModeRequest request{};
    request.bUseD3D = ini.m_nDirect3D;
    request.nWindowMode = ini.m_nWindowMode;
    request.nBpp = ini.m_nBpp;
    request.nVSync = ini.m_nVSync;
    if (HDC hDC = GetDC(hWnd)) {
        request.nDesktopBpp = GetDeviceCaps(hDC, BITSPIXEL);
        ReleaseDC(hWnd, hDC);
    }
    request.nDepthD3D = g_SystemData.m_nDepthD3D;
    request.nDepthDD = g_SystemData.m_nDepthDD;
    request.bBitmaps24 = g_SystemData.m_nBitmapFormat != 0;
    request.bVistaOrLater = IsWindowsAtLeast(6, 0);
    const DisplayModeChoice mode = ChooseDisplayMode(request);
    g_Windowed = mode.bWindowed;
    ini.m_nVSync = mode.nVSync;
    ini.m_nBpp = mode.nBpp;
    if (mode.lpError) {
        ShowErrorText(mode.lpError);
        return false;
    }
    return true;
}

// Steps 36.1 to 36.4 (the direct start of "FreeStage").
bool StartFreeStage()
{
    g_bDirectStart = 1;
    // The project's opening: played once, without rankings, and ending on the title.
    g_bOpeningStage = g_SystemData.m_bFreeStageToTitle && !g_TestPlay ? 1 : 0;
    g_SceneManager.m_bRanking = g_bOpeningStage ? 0 : 1;
    if (!StartStageFromFile(g_SystemIni.m_szFreeStage, 1))
        return false;
    g_StorySave.m_bMultiStage = 0;
    g_SceneManager.m_nPlayMode = 2;
    g_SceneManager.m_nTitleCmd = 3;
    g_SceneManager.m_nCurScene = kSceneStage;
    g_SceneManager.m_nPrevScene = kSceneTitle;
    return true;
}

} // namespace

// Step 24, on every path: DirectDraw at 16 and 32 bits also fills and writes text by palette
// number and draws with the surfaces' colour keys (skipped there, every palette colour was black
// and the pictures' transparent colour showed).
bool SetPaletteAndTransparentColour()
{
    const char* lpPaletteFile = g_SystemBmpTable[0].szFile;
    // A palette picture that cannot be read ends the start-up with the load-failure box of any other
    // picture (before this the start-up ended with an error-log line only, and the player saw nothing).
    if (!DDLoadPaletteFromFile(g_Palette, lpPaletteFile, g_Windowed)) {
        ReportAndTrace("DDLoadPaletteFromFile失敗");
        TellPictureFailure(lpPaletteFile, false);
        return false;
    }
    std::memcpy(g_BasePalette, g_Palette, sizeof(g_BasePalette));
    const cSystemData& sys = g_SystemData;
    if (sys.m_nBitmapFormat == 0 || g_Display.nBpp == 16) {
        if (!DDSetTransmitFromFile(lpPaletteFile)) {
            ReportAndTrace("DDSetTransmit失敗");
            TellPictureFailure(lpPaletteFile, false);
            return false;
        }
        if (sys.m_nBitmapFormat != 0)
            DDSetTransmit(sys.m_byTransRed, sys.m_byTransGreen, sys.m_byTransBlue);
        return true;
    }
    DDSetTransmit(sys.m_byTransRed, sys.m_byTransGreen, sys.m_byTransBlue);
    return true;
}

namespace {
// "Start : <step> <ms>" in the report log, the time since the process was made: a start that
// takes long tells in the log where it waited.
void ReportStartStep(const char* lpStep)
{
    FILETIME created = {}, exited = {}, kernel = {}, user = {}, now = {};
    GetSystemTimeAsFileTime(&now);
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return;
    ULARGE_INTEGER from = {}, to = {};
    from.LowPart = created.dwLowDateTime;
    from.HighPart = created.dwHighDateTime;
    to.LowPart = now.dwLowDateTime;
    to.HighPart = now.dwHighDateTime;
    const unsigned long long nMs = to.QuadPart > from.QuadPart ? (to.QuadPart - from.QuadPart) / 10000 : 0;
    AppendReportLog("Start : %s %llu ms", lpStep, nMs);
}
} // namespace

bool GameInit(const char* lpCmdLine, int nShowCmd, bool* lpDeclined)
{
    HWND hWnd = g_GameWindow.GetHwnd();
    if (lpDeclined)
        *lpDeclined = false;

    // The six scenes of this program (each also registers itself where its unit is linked).
    RegisterSceneFactory(kSceneTitle, MakeTitleScene);
    RegisterSceneFactory(kSceneOption, MakeOptionScene);
    RegisterSceneFactory(kSceneWorldMap, MakeWorldMapScene);
    RegisterSceneFactory(kSceneMapMenu, MakeMapMenuScene);
    RegisterSceneFactory(kSceneStageSelect, MakeStageSelectScene);
    RegisterSceneFactory(kSceneStage, MakeStageScene);

    // 1-3
    timeBeginPeriod(1);
    s_bTimerRaised = true;
    std::srand(static_cast<unsigned>(timeGetTime()));
    SetDataVersion(kDataVersion, 1);
    g_TooNewFlag = 0;
    InitCmdParamTable();
    InitArrangeBounds();

    // 4-5
    bool bTold = false;
    if (!CreateDefaultData(hWnd, &bTold)) {
        if (!bTold)
            ReportAndShow("%s", kCopyFailedText);
        if (lpDeclined)
            *lpDeclined = !bTold;
        return false;
    }
    for (const char* lpFolder : kGameFolders)
        CreateDirectoryA(lpFolder, nullptr);

    // 6-8. Each project file that cannot be used has been told, with what is wrong with it, in one
    // box by its loader (ReportLoadFailure); the start-up only ends.
    if (!g_Database.Load()) {
        ReportAndTrace("データベースの読み込みに失敗…");
        return false;
    }
    g_Database.m_CharaEffectsCopy = g_Database.m_CharaEffects;
    g_Database.m_ScrEffectsCopy = g_Database.m_ScrEffects;
    BuildDbRuntimeArrays(g_AnimeSteps, g_Database.m_Animes);
    BuildDbRuntimeArrays(g_EffectSteps, g_Database.m_Effects);
    PrepareCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    PrepareScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);

    ReportStartStep("database");

    // 9-10
    if (!LoadSystemDataFile())
        return false;
    g_SystemData.ClampMusic(MusicTableSize());
    if (!LoadSystemIni("System.ini", g_SystemIni, g_SystemData.m_vIniKeys))
        ReportAndShow("System.ini の読み込みに失敗しました！");

    ReportStartStep("System data and System.ini");

    // 11-14
    const int nLaunch = RunLauncherStep();
    if (nLaunch <= 0) {
        if (lpDeclined)
            *lpDeclined = nLaunch == 0;
        return false;
    }
    const bool bArgumentTaken = TakeTestPlayStage(g_SystemIni.m_szFreeStage, StageArgument(lpCmdLine), g_TestPlay,
                                                  g_SystemData.m_bFreeStageToTitle) != 0;
    g_SceneManager.m_nFrameRate = 60;
    g_SceneManager.m_nFadeSpeed = 10;
    for (cPadState& pad : g_Pads)
        pad.SetRepeat(18, 6);

    // 15-17
    cSystemIni& ini = g_SystemIni;
    const int nAskedVSync = ini.m_nVSync;
    if (!ChooseGameDisplayMode(hWnd))
        return false;

    // 18-20
    if (ini.m_nDirect3D && g_Windowed && ini.m_nWindowMode == 2)
        g_GameWindow.AddStyle(WS_THICKFRAME);
    InitCommonControls();
    g_GameWindow.SetWndProc(0, nullptr, &g_DlgManager);
    g_hMainWnd = hWnd;
    SetWindowTextA(hWnd, GameCaption(g_SystemData).c_str());
    if (ini.m_nBpp == 8)
        ini.m_nDDVideoStretch = 0;

    // 21-23
    const int nDirect3D = ini.m_nDirect3D;
    bool bOpen = OpenDisplay(hWnd, nShowCmd);
    if (!bOpen && !g_Windowed) {
        // Full screen cannot be had on this display (no 640 x 480 mode, or the mode is refused):
        // the player is told, and the game plays in a window of the desktop's depth.
        DDRelease();
        ShowErrorText(kNoFullScreenText);
        ini.m_nDirect3D = nDirect3D;
        ini.m_nWindowMode = 1;
        ini.m_nBpp = 0;
        ini.m_nVSync = nAskedVSync;
        if (!ChooseGameDisplayMode(hWnd))
            return false;
        SetWindowLongPtrA(hWnd, GWL_EXSTYLE, 0);
        SetWindowLongPtrA(hWnd, GWL_STYLE, static_cast<LONG_PTR>(kGameWindowStyle));
        SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ShowWindow(hWnd, SW_RESTORE);
        g_GameWindow.ResizeAt(100, 100, 640, 480);
        bOpen = OpenDisplay(hWnd, nShowCmd);
    }
    if (!bOpen)
        return false;
    if (ini.m_nDirect3D) {
        if (g_D3DContext)
            g_D3DContext->m_TextureFailText = kTextureFailText;
        InitSlotPointerTables();
    }
    PlaceAndShowWindow(hWnd, nShowCmd);
    ReportStartStep("display");

    // 24-25
    if (!SetPaletteAndTransparentColour())
        return false;
    if (!ini.m_nDirect3D) {
        DWORD nRefresh = 0;
        if (!g_Windowed && lpDD)
            lpDD->GetMonitorFrequency(&nRefresh);
        g_SceneManager.m_bNoFlip = ChooseNoFlip(g_Windowed, ini.m_nVSync, static_cast<int>(nRefresh), 60);
    }

    // 26-27
    if (!LoadPicturesAndFonts())
        return false;

    ReportStartStep("pictures and fonts");

    // 28-31
    for (cPadState& pad : g_Pads)
        pad.InitButtonMasks();
    if (!LoadKeyConfig(g_PathTable[kPathKeyConfig], g_KeyConfig))
        SetDefaultKeyConfig(g_KeyConfig);
    LoadUserFile(g_OptionData, g_PathTable[kPathOption], UserFileRead::ToWriteBack);
    if (g_Display.nBpp == 8 && !LoadHbtPalette(g_OptionData.m_nColor))
        return false;
    if (!g_Windowed)
        ini.m_nMidiDirectMusic = 0;
    if (g_OptionData.m_bBgm)
        g_BgmPlayer.Init(1, g_GameBgmOgg, g_GameBgmMidi, 5, ini.m_nMidiDirectMusic);

    // 32-33
    BuildSoundNames(g_SoundNames, g_SystemData.m_vSounds, g_Database.m_Sounds);
    g_SoundSlots.assign(g_SoundNames.size(), SoundSlot{});
    if (!DS_Init(hWnd, 22050, 8, 1)) {
        ReportAndTrace("DS_Init失敗！");
        return false;
    }
    DSLoadSounds(g_SoundSlots, g_SoundNames, kSoundVolumeTable[g_OptionData.m_nSeVolume]);
    ReportStartStep("keys, options, music and sounds");

    // 34-35
    if (!LoadWorldMapFile() || !LoadCommonPaletteFile())
        return false;
    g_StorySave.Reset(g_SystemData.m_nChallengeWorlds);

    // 36. A stage to start that is not there is told, and the game opens on the title.
    const std::string argument = StageArgument(lpCmdLine);
    if (!bArgumentTaken) {
        ReportAndShow("「%s」の読み込みに失敗しました！\nファイル名が長すぎます。", argument.c_str());
    } else if (ini.m_szFreeStage[0] && !ResolveFreeStage(ini.m_szFreeStage)) {
        ReportAndShow("「%s」の読み込みに失敗しました！\nファイルが見つかりません。", ini.m_szFreeStage);
        ini.m_szFreeStage[0] = '\0';
    }
    if (ini.m_szFreeStage[0] && !StartFreeStage())
        return false;
    ReportStartStep("project");
    return true;
}

void GameTerm()
{
    if (g_D3DContext || g_DDContext) {
        for (int i = 0; i < 2; ++i)
            if (g_Fonts[i].m_lpFastFont_FullAdd)
                AppendReportLog("Font%d : %d", i == 0 ? 10 : 16, g_Fonts[i].m_lpFastFont_FullAdd->m_nCount);
    }
    if (s_bTimerRaised) {
        timeEndPeriod(1);
        s_bTimerRaised = false;
    }
    DSRelease();
    g_BgmPlayer.Release();
    g_SceneManager.DestroyAll();
    for (Font& font : g_Fonts)
        font.Release();
    for (DDSURFACEDATA& sd : g_FontSurfaces)
        DDReleaseSurface(&sd);
    DDRelease();
    UnhookKeyboard();
}
