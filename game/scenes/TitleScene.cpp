// The title scene. States: 0 fade-in, 1 title menu, 2 new-game slot list, 3 continue slot list,
// 4 fade-out. The menu window is measured by Init and drawn over the title picture every frame.
#include "game/scenes/TitleScene.h"

#include <algorithm>
#include <string>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "game/display/MenuCursor.h"
#include "game/display/Sound.h"
#include "game/display/Surface.h"
#include "game/scenes/GameDialogs.h"
#include "game/scenes/Replay.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageStart.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/UserFile.h"
#include "project/Globals.h"

namespace
{
// The values are the handler order of the constructor's SetHandlers list, counted from 1, so a
// state added or moved here must be added or moved there too.
enum
{
    kStateMenu = 1,
    kStateNewSlots = 2,
    kStateContinueSlots = 3,
    kStateFadeOut = 4,
};

constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSoundError = 3;
constexpr int kSoundCursor = 3;
constexpr int kBmpWindow = 46;
constexpr int kBmpTitle = 48;
constexpr int kBmpGameMode = 49;
constexpr int kBmpAccessory = 50;
constexpr int kRowH = 32;
constexpr int kMenuX = 192;
constexpr int kSlotRowH = 16;
constexpr int kMusicTitle = 0;

// The four pictures of the title.
const int kTitlePictures[] = {kBmpWindow, kBmpTitle, kBmpGameMode, kBmpAccessory};

// A mode without an entry in the System data counts as having no ranking.
int RankingOf(int nMode)
{
    const cVector<cSysValue>& modes = g_SystemData.m_vRanking;
    return nMode >= 0 && nMode < modes.Size() ? modes[nMode].m_bRanking : 0;
}

// The ranking flag is derived from the mode, so both are set together here; setting m_nPlayMode
// alone would leave the flag of the mode played before.
void SetPlayMode(int nMode)
{
    g_SceneManager.m_nPlayMode = nMode;
    g_SceneManager.m_bRanking = RankingOf(nMode);
}

// The pointer leads into the System data's own string, so it is for use at once and not for
// keeping. A command past the end of the list, such as the fallback New Game of an empty menu,
// gives an empty text.
const char* CommandText(int nCommand)
{
    const cVector<cSysText>& menu = g_SystemData.m_vTitleMenu;
    return nCommand >= 0 && nCommand < menu.Size() ? menu[nCommand].m_strText.c_str() : "";
}
} // namespace

cVector<int32_t> EnabledTitleCommands()
{
    cVector<int32_t> commands;
    const cVector<cSysText>& menu = g_SystemData.m_vTitleMenu;
    // Entries past kTitleQuit have no command and are ignored. With entries 0, 3 and 6 shown the
    // result is {0, 3, 6}, on rows 0 to 2.
    for (int i = 0; i < menu.Size() && i <= kTitleQuit; ++i)
        if (menu[i].m_bShown)
            commands.push_back(i);
    // The list is never empty, which lets TitleMenu index it after clamping the row to 0..m_nCount
    // - 1.
    if (commands.empty())
        commands.push_back(kTitleNewGame);
    return commands;
}

int TitleCursorRow(const cVector<int32_t>& commands, int nCommand, int bFromOpening)
{
    if (bFromOpening || commands.empty())
        return 0;
    for (int i = 0; i < commands.Size(); ++i)
        if (commands[i] == nCommand)
            return i;
    // With commands {0, 3, 6}, command 5 is not listed and gives min(5, 2) = row 2, while command
    // 1 gives row 1.
    return std::max(0, std::min(nCommand, commands.Size() - 1));
}

int RequestStageFile()
{
    // Cleared before the request, so that one that gets no answer reads as 0 and not as the result
    // of an earlier dialog.
    g_DialogDone = 0;
    g_DialogResult = 0;
    if (!g_hMainWnd || !IsWindow(g_hMainWnd))
        return 0;
    // The request is sent: its answer is there when it returns (0 when the window went meanwhile).
    SendToWindowThread(g_hMainWnd, WM_GAME_LOADSTAGE, 0, 0);
    return g_DialogResult;
}

int LoadStageRequest()
{
    std::string path;
    if (!RunFileSelectDialog(kFileSelectLoadStage, path))
        return 0;
    // The name decides before anything is started, because a replay needs its own reader. The
    // distinct result lets TitleMenu switch from free play to replay mode.
    if (IsReplayFileName(path))
        return StartReplayFromFile(path) ? kStageFileWasReplay : 0;
    return StartStageFromFile(path.c_str(), 0);
}

// ---- the scene -----------------------------------------------------------------------------------

cGameScene* MakeTitleScene()
{
    return new cTitleScene();
}

// Initialising this object is what registers the factory, before the program's main code runs; the
// value kept is not read here.
[[maybe_unused]] const SceneFactory s_PreviousTitleFactory = RegisterSceneFactory(kSceneTitle, MakeTitleScene);

cTitleScene::cTitleScene()
{
    SetHandlers({static_cast<Handler>(&cTitleScene::TitleMenu), static_cast<Handler>(&cTitleScene::NewGameSlots),
                 static_cast<Handler>(&cTitleScene::ContinueSlots)});
}

cTitleScene::~cTitleScene()
{
    // The pictures sit in the global surface table and would outlive the scene; this is the same
    // list that Init loads.
    for (int n : kTitlePictures)
        DDReleaseSurface(&g_SystemSurfaces[n]);
}

void cTitleScene::Frame()
{
    // Buttons 1 and 2 only pass on the frame they are pressed.
    RunFrame(3);
}

void cTitleScene::Init()
{
    const cSystemData& sys = g_SystemData;
    g_SceneManager.RequestBgm(sys.m_vMusic.Size() > kMusicTitle ? sys.m_vMusic[kMusicTitle] : 0,
                              sys.m_vMusicLoop.Size() > kMusicTitle ? sys.m_vMusicLoop[kMusicTitle] : 0, kMusicTitle);
    // Without a ready display the pictures are not loaded, but the scene still runs: the drawing
    // methods test the same flag.
    if (g_DisplayReady && !LoadSystemSurfaces(g_SystemSurfaces, kTitlePictures, 4)) {
        PostCloseMainWindow();
        return;
    }
    g_MenuCursor.Reset();
    // Commands and count come first, since the cursor row and the window's measures below are
    // worked out from them.
    m_vCommands = EnabledTitleCommands();
    m_nCount = m_vCommands.Size();
    g_MenuCursor.Row() = TitleCursorRow(m_vCommands, g_SceneManager.m_nTitleCmd, g_bOpeningStage);
    // Cleared only after TitleCursorRow has read it, so the next title opens on the last chosen
    // command again.
    if (g_bOpeningStage) {
        g_bOpeningStage = 0;
        g_bDirectStart = 0;
    }
    m_nMenuX = kMenuX;
    const DDSURFACEDATA& gameMode = g_SystemSurfaces[kBmpGameMode];
    if (sys.m_bGameModeBmp)
        m_nMenuX = 288 - gameMode.nWidth / 2;
    g_MenuCursor.X() = m_nMenuX;
    g_MenuCursor.Y() = kMenuY + kRowH * g_MenuCursor.Row();
    if (!BuildMenuWindow()) {
        PostCloseMainWindow();
        return;
    }
    m_nPhase = 0;
}

int cTitleScene::BuildMenuWindow()
{
    if (g_SystemData.m_bGameModeBmp) {
        m_nMenuW = g_SystemSurfaces[kBmpGameMode].nWidth + 32;
    } else {
        int nLongest = 0;
        for (int32_t nCommand : m_vCommands) {
            int nChars = 0;
            int nLines = 0;
            MeasureTextCells(CommandText(nCommand), 1, 1, &nChars, &nLines);
            nLongest = std::max(nLongest, nChars);
        }
        // A 32-dot cursor column, 32 dots per cell and 2 more: a longest text of 5 cells gives
        // 194. Three rows give a height of 98.
        m_nMenuW = 32 * nLongest + 34;
    }
    m_nMenuH = kRowH * m_nCount + 2;
    m_bMenuWindow = 1;
    return 1;
}

void cTitleScene::DrawMenuItems(DDSURFACEDATA* lpTarget, int x, int y)
{
    if (!g_DisplayReady || !m_bMenuWindow)
        return;
    if (g_SystemData.m_bGameModeBmp) {
        DDSURFACEDATA* lpGameMode = &g_SystemSurfaces[kBmpGameMode];
        // The source strip goes by command number, the target row by list position: with commands
        // {0, 3, 6}, row 1 takes the strip at y = 96 and draws it 32 dots down.
        for (int i = 0; i < m_nCount; ++i)
            DDBlt(lpTarget, x + 32, y + kRowH * i, lpGameMode->nWidth, kRowH, lpGameMode, 0, kRowH * m_vCommands[i], 1);
        return;
    }
    Font& font = g_Fonts[2];
    font.DrawWindow(lpTarget, x, y, m_nMenuW, m_nMenuH);
    for (int i = 0; i < m_nCount; ++i)
        font.DrawText(lpTarget, x + 32, y + kRowH * i, CommandText(m_vCommands[i]));
}

void cTitleScene::DrawScreen()
{
    if (!g_DisplayReady)
        return;
    DDBlt(&g_BackBufferSD, 0, 0, 640, 480, &g_SystemSurfaces[kBmpTitle], 0, 0, 0);
    DrawMenuItems(&g_BackBufferSD, m_nMenuX, kMenuY);
    AnimateInvincibleColors();
}

void cTitleScene::FadeIn()
{
    // DrawScreen leaves out the cursor, which appears only once TitleMenu runs.
    DrawScreen();
    StepFadeIn();
}

void cTitleScene::TitleMenu()
{
    cPadState& pad = g_Pads.At(0);
    // The cursor moves before the button is tested, so a press acts on the row reached in this
    // same frame.
    MoveGridCursor(g_MenuCursor.Stack(), pad.m_wDir, m_nMenuX, kMenuY, 32, kRowH, 1, m_nCount);
    PlayCursorSound(pad.m_wDir, 2, kSoundCursor);
    if (!(pad.m_wButtons & 1)) {
        DrawScreen();
        if (g_DisplayReady)
            DDBlt(&g_BackBufferSD, g_MenuCursor.X(), g_MenuCursor.Y(), 32, 32, &g_SystemSurfaces[kBmpAccessory], 0, 0, 1);
        return;
    }
    PlaySystemSound(kSoundDecide);
    const int nRow = std::max(0, std::min(g_MenuCursor.Row(), m_nCount - 1));
    const int nCommand = m_vCommands[nRow];
    // Kept in the scene manager, which outlasts this scene: Init reads it to put the cursor back
    // on this command.
    g_SceneManager.m_nTitleCmd = nCommand;
    switch (nCommand) {
    case kTitleNewGame:
    case kTitleContinue:
        SetPlayMode(0);
        // The slot list uses the same cursor, so the menu's position is pushed here and popped
        // when the list is cancelled.
        g_MenuCursor.Push();
        EnterState(nCommand == kTitleNewGame ? kStateNewSlots : kStateContinueSlots);
        break;
    case kTitleChallenge:
        SetPlayMode(1);
        // Without a usable challenge file a fresh record is made, as the one in memory may belong
        // to another game.
        if (!g_StorySave.LoadChallenge())
            g_StorySave.Reset(g_SystemData.m_nChallengeWorlds);
        g_SceneManager.m_nNextScene = kSceneStageSelect;
        EnterState(kStateFadeOut);
        break;
    case kTitleFree: {
        // The mode is set before the request because the stage is started inside it. A replay
        // chosen there corrects mode and command afterwards; a cancelled dialog leaves the menu
        // running.
        SetPlayMode(2);
        const int nStarted = RequestStageFile();
        if (nStarted == kStageFileWasReplay) {
            g_SceneManager.m_nTitleCmd = kTitleReplay;
            SetPlayMode(3);
        }
        if (nStarted) {
            g_SceneManager.m_nNextScene = kSceneStage;
            EnterState(kStateFadeOut);
        }
        break;
    }
    case kTitleReplay:
        SetPlayMode(3);
        if (LoadReplayViaDialog()) {
            g_SceneManager.m_nNextScene = kSceneStage;
            EnterState(kStateFadeOut);
        }
        break;
    case kTitleOptions:
        g_SceneManager.m_nNextScene = kSceneOption;
        EnterState(kStateFadeOut);
        break;
    default:
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
        break;
    }
}

void cTitleScene::SlotList(bool bNewGame)
{
    cPadState& pad = g_Pads.At(0);
    // Phase 0 is the first frame of either list and prepares it once; both states rely on m_nPhase
    // being 0 when they are entered.
    if (m_nPhase == 0) {
        // When the project does not ask for a slot first, the story starts without showing the
        // list and no slot is assigned here.
        if (bNewGame && !g_SystemData.m_bStorySaveFirst) {
            StartNewStory();
            g_SceneManager.m_nNextScene = kSceneWorldMap;
            EnterState(kStateFadeOut);
            return;
        }
        ReadStorySlots(g_StorySlots);
        g_MenuCursor.Row() = 0;
        m_nTop = 0;
        m_nPhase = 1;
    }
    const int nSlots = g_StorySlots.Size();
    m_nVisible = std::min(nSlots, kSlotRows);
    MoveListCursor(g_MenuCursor.Stack(), pad.m_wDir, 1, &m_nTop, kSlotY, kSlotRowH, kSlotX, m_nVisible, nSlots, 1);
    PlayCursorSound(pad.m_wDir, 3, kSoundCursor);
    if (pad.m_wButtons & 1) {
        // The slots as their files are now: one whose file appeared, changed or went since the list
        // was drawn is chosen as what it is now (a save copied in counts as a used slot).
        ReadStorySlots(g_StorySlots);
        // The row counts through the whole list, not the visible window, so it is the slot number
        // itself: row 12 is shown as 13 and stored in Story13.dat.
        const int nSlot = g_MenuCursor.Row();
        const bool bUsed = nSlot >= 0 && nSlot < nSlots && g_StorySlots[nSlot].m_bUsed != 0;
        // A new game refuses a used slot and a continued one an empty slot. The range tests are
        // still needed, because a row outside the list counts as unused and would pass for a new
        // game.
        if (bUsed == bNewGame || nSlot < 0 || nSlot >= nSlots) {
            PlaySystemSound(kSoundError);
            return;
        }
        // A slot whose file can no longer be used (changed since the list was read) continues
        // nothing: the record in memory belongs to another game. The list shows it again.
        if (!bNewGame && !g_StorySave.LoadSlot(nSlot)) {
            PlaySystemSound(kSoundError);
            ReadStorySlots(g_StorySlots);
            return;
        }
        PlaySystemSound(kSoundDecide);
        if (bNewGame) {
            StartNewStory();
            // LoadSlot gives a continued story its slot, but a new one gets it here, after
            // StartNewStory has set up the record. AutoSave writes to m_nSlot only while
            // m_bAutoSave is on.
            g_StorySave.m_bAutoSave = 1;
            g_StorySave.m_nSlot = nSlot;
            // The story takes the slot as the list read it just now (no file, or one the game
            // refuses): a save that appears there later is kept before the story's first save.
            char szPath[MAX_PATH];
            MakeStorySavePath(szPath, nSlot);
            HoldUserFile(szPath);
        }
        g_SceneManager.m_nNextScene = kSceneWorldMap;
        EnterState(kStateFadeOut);
        return;
    }
    if (pad.m_wButtons & 2) {
        PlaySystemSound(kSoundCancel);
        // Brings back the menu row that TitleMenu pushed.
        g_MenuCursor.Pop();
        EnterState(kStateMenu);
        return;
    }
    if (!g_DisplayReady)
        return;
    DDBlt(&g_BackBufferSD, 0, 0, 640, 480, &g_SystemSurfaces[kBmpTitle], 0, 0, 0);
    AnimateInvincibleColors();
    DrawStorySlots(&g_BackBufferSD, kSlotX, kSlotY, g_StorySlots, m_nTop, m_nVisible);
    DDBlt(&g_BackBufferSD, g_MenuCursor.X(), g_MenuCursor.Y(), 16, 16, &g_SystemSurfaces[kBmpAccessory], 64, 0, 1);
}

void cTitleScene::NewGameSlots()
{
    SlotList(true);
}

void cTitleScene::ContinueSlots()
{
    SlotList(false);
}

void cTitleScene::FadeOut()
{
    // Called every frame until the fade has ended; only then is the cursor reset, so that no level
    // pushed for a slot list is carried into the next scene.
    if (!StepFadeOut(kSceneTitle))
        return;
    g_MenuCursor.Reset();
}
