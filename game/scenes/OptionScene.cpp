// The option scene. Each frame draws the whole list (frame, heading, rows and values) and the cursor
// onto the back buffer.
//
// The list: a window frame from (1, 1), 638 x 478; the heading (the title menu's option text) in the
// 32-dot font centred at y 32; row r at y 96 + 16r: the item's text at x 64 and its value at x 208 in
// the 16-dot font.
#include "game/scenes/OptionScene.h"

#include <climits>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Fade.h"
#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "game/display/MenuCursor.h"
#include "game/display/Palette.h"
#include "game/display/Sound.h"
#include "game/display/Surface.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/UserFile.h"
#include "project/DataPaths.h"
#include "project/Globals.h"

namespace
{
enum
{
    kStateMain = 1,
    kStateFadeOut = 2,
};

constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSoundCursor = 3;
constexpr int kBmpWindow = 46;
constexpr int kBmpAccessory = 50;
constexpr int kTitleMenuOptions = 5; // the title menu's entry of the options: the heading
constexpr int kMusicOption = 3;      // the scene music code of the options
constexpr int kRowX = 64;
constexpr int kValueX = 208;
constexpr int kCursorX = 48;
constexpr int kRowsY = 96;
constexpr int kRowH = 16;
constexpr int kMusicSlots = 5;

// The range of an editable item.
void RangeOf(int nItem, int32_t& nMin, int32_t& nMax)
{
    nMin = 0;
    switch (nItem) {
    case kOptionColor:
        nMax = cOptionData::kColorMax;
        break;
    case kOptionBgm:
        nMax = 1;
        break;
    case kOptionSeVolume:
        nMax = cOptionData::kSeVolumeMax;
        break;
    // Stands for the ranking mode. The fixed name and the back item do not get here, since Main
    // edits only items up to kOptionRankMode.
    default:
        nMax = cOptionData::kRankModeMax;
        break;
    }
}

// Points straight into g_OptionData, so a step shows in the next drawn list and is what a save
// writes. Null for the fixed name and the back item, which have no number to step.
int32_t* ValueOf(int nItem)
{
    switch (nItem) {
    case kOptionColor:
        return &g_OptionData.m_nColor;
    case kOptionBgm:
        return &g_OptionData.m_bBgm;
    case kOptionSeVolume:
        return &g_OptionData.m_nSeVolume;
    case kOptionRankMode:
        return &g_OptionData.m_nRankMode;
    default:
        return nullptr;
    }
}

const char* ItemText(int nItem)
{
    const cVector<cSysText>& menu = g_SystemData.m_vOptionMenu;
    return nItem >= 0 && nItem < menu.Size() ? menu[nItem].m_strText.c_str() : "";
}

// The name dialog of the window thread on the fixed name: it has ended when the request returns
// (at once when the window is gone).
void AskFixedName()
{
    g_NameEntryDone = 0;
    if (!g_hMainWnd || !IsWindow(g_hMainWnd))
        return;
    SendToWindowThread(g_hMainWnd, WM_GAME_NAMEENTRY, 0, 0);
}
// Writes the options; a failed write is told, and the options still hold for this run.
void SaveOptions()
{
    SaveUserFile(g_OptionData, g_PathTable[kPathOption]);
}
} // namespace

int StepOptionValue(int nValue, int nDelta, int nMin, int nMax)
{
    // Added in 64 bits so that values near the int limits cannot overflow before the comparison.
    // For the volume, 10 + 1 = 11 is past 10 and gives 0, and 0 - 1 = -1 gives 10.
    const long long v = static_cast<long long>(nValue) + nDelta;
    if (v > nMax)
        return nMin;
    if (v < nMin)
        return nMax;
    return static_cast<int>(v);
}

cVector<int32_t> EnabledOptionRows()
{
    cVector<int32_t> rows;
    const cVector<cSysText>& menu = g_SystemData.m_vOptionMenu;
    // The index is also the item number, so menu entries after kOptionBack are left out. With
    // items 0, 2 and 5 shown the rows are {0, 2, 5}, and row 1 stands for the volume.
    for (int i = 0; i < menu.Size() && i <= kOptionBack; ++i)
        if (menu[i].m_bShown)
            rows.push_back(i);
    // The cursor needs at least one row to stand on. With this row alone there is no back item,
    // and cancel is the way out.
    if (rows.empty())
        rows.push_back(kOptionColor);
    return rows;
}

std::string OptionValueText(int nItem)
{
    const cOptionData& o = g_OptionData;
    switch (nItem) {
    case kOptionColor:
        return std::to_string(o.m_nColor);
    case kOptionBgm:
        return o.m_bBgm ? "ON" : "OFF";
    case kOptionSeVolume:
        return std::to_string(o.m_nSeVolume);
    case kOptionRankMode: {
        const cVector<std::string>& texts = g_SystemData.m_vRankKinds;
        // The texts come from the System data, which may hold fewer of them than there are modes;
        // a missing one gives an empty value, which DrawList skips.
        return o.m_nRankMode >= 0 && o.m_nRankMode < texts.Size() ? texts[o.m_nRankMode] : std::string();
    }
    case kOptionFixedName:
        return o.m_strFixedName;
    default:
        return std::string();
    }
}

void ApplySeVolume(int nLevel)
{
    // The level is an index into the volume table, so it is checked before the lookup.
    if (nLevel < 0 || nLevel > cOptionData::kSeVolumeMax)
        return;
    const int nVolume = kSoundVolumeTable[nLevel];
    // A slot can hold several buffers of one sound, each with a volume of its own, so the volume
    // is set on all nCount of them.
    for (SoundSlot& slot : g_SoundSlots)
        if (slot.lplpBuffers)
            for (int j = 0; j < slot.nCount; ++j)
                DSSetVolume(&slot, j, nVolume, 0);
}

void ApplyOptionEffect(int nItem)
{
    if (nItem == kOptionColor)
        LoadHbtPalette(g_OptionData.m_nColor);
    else if (nItem == kOptionSeVolume)
        ApplySeVolume(g_OptionData.m_nSeVolume);
}

void PlayTitleBgm()
{
    if (g_hMainWnd)
        SendToWindowThread(g_hMainWnd, WM_GAME_MUSICSWITCH, 0, 0);
    g_SceneManager.m_nLastBgm = 0;
}

void ApplyMusicSwitch()
{
    // Acts only where the player and the option differ; when both are on or both are off, the
    // player is left as it is.
    if (g_BgmPlayer.IsEnabled() && !g_OptionData.m_bBgm) {
        g_BgmPlayer.Release();
    } else if (!g_BgmPlayer.IsEnabled() && g_OptionData.m_bBgm) {
        g_BgmPlayer.Release();
        g_BgmPlayer.Init(1, g_GameBgmOgg, g_GameBgmMidi, kMusicSlots, g_SystemIni.m_nMidiDirectMusic);
    }
}

// ---- the scene -----------------------------------------------------------------------------------

cGameScene* MakeOptionScene()
{
    return new cOptionScene();
}

// Registers the factory during static initialisation. The constant exists only to run that call
// and is not read here, hence maybe_unused.
[[maybe_unused]] const SceneFactory s_PreviousOptionFactory = RegisterSceneFactory(kSceneOption, MakeOptionScene);

cOptionScene::cOptionScene()
{
    SetHandlers({static_cast<Handler>(&cOptionScene::Main)});
}

// Releases the two pictures that Init loads; a picture added there has to be released here too.
cOptionScene::~cOptionScene()
{
    DDReleaseSurface(&g_SystemSurfaces[kBmpAccessory]);
    DDReleaseSurface(&g_SystemSurfaces[kBmpWindow]);
}

void cOptionScene::Frame()
{
    RunFrame(0);
}

void cOptionScene::Init()
{
    const cSystemData& sys = g_SystemData;
    // The System data's music lists may be too short to hold the option entry; each read then
    // falls back to 0 by itself.
    const int nLoop = sys.m_vMusicLoop.Size() > kMusicOption ? sys.m_vMusicLoop[kMusicOption] : 0;
    g_SceneManager.RequestBgm(sys.m_vMusic.Size() > kMusicOption ? sys.m_vMusic[kMusicOption] : 0, nLoop,
                              kMusicOption);
    // Without a display no pictures are needed, because DrawList and ShowScreen make the same test
    // before drawing.
    if (g_DisplayReady) {
        const int pictures[] = {kBmpAccessory, kBmpWindow};
        // When a picture cannot be loaded the window is asked to close, and the rows and the phase
        // are not set up.
        if (!LoadSystemSurfaces(g_SystemSurfaces, pictures, 2)) {
            PostCloseMainWindow();
            return;
        }
    }
    g_MenuCursor.Reset();
    // Taken once per Init, so a row number keeps meaning the same item while the scene runs.
    m_vRows = EnabledOptionRows();
    m_nPhase = 0;
}

void cOptionScene::DrawList()
{
    if (!g_DisplayReady)
        return;
    DDSURFACEDATA* lpWork = &g_BackBufferSD;
    DDFillSurfacePal(lpWork, 16);
    Font& font16 = g_Fonts[1];
    Font& font32 = g_Fonts[2];
    font16.DrawWindow(lpWork, 1, 1, 638, 478);
    const cVector<cSysText>& titleMenu = g_SystemData.m_vTitleMenu;
    const char* lpHeading = titleMenu.Size() > kTitleMenuOptions ? titleMenu[kTitleMenuOptions].m_strText.c_str() : "";
    int nChars = 0;
    int nLines = 0;
    MeasureTextCells(lpHeading, 1, 1, &nChars, &nLines);
    // Half of a 32-dot cell is 16, so a heading of 5 cells starts at 320 - 80 = 240 and ends at
    // 400.
    font32.DrawText(lpWork, 320 - 16 * nChars, 32, lpHeading);
    for (int r = 0; r < m_vRows.Size(); ++r) {
        const int nItem = m_vRows[r];
        const int y = kRowsY + kRowH * r;
        font16.DrawText(lpWork, kRowX, y, ItemText(nItem));
        const std::string value = OptionValueText(nItem);
        if (value.empty())
            continue;
        // The name is letters even where the project shows a..z as symbol pictures.
        const int bSymbols = font16.m_bSymbols;
        if (nItem == kOptionFixedName)
            font16.m_bSymbols = 0;
        font16.DrawText(lpWork, kValueX, y, value.c_str());
        // The font is shared, so its symbol setting is put back before the next row is drawn.
        font16.m_bSymbols = bSymbols;
    }
}

void cOptionScene::ShowScreen()
{
    if (!g_DisplayReady)
        return;
    DrawList();
    DDSURFACEDATA* lpAccessory = &g_SystemSurfaces[kBmpAccessory];
    // While a value is edited, the row gets the second cursor picture and the usual one moves
    // beside the value, at x 192, which is 16 dots left of the value column at 208.
    if (m_nPhase == 2) {
        DDBlt(&g_BackBufferSD, g_MenuCursor.X(), g_MenuCursor.Y(), 16, 16, lpAccessory, 80, 0, 1);
        DDBlt(&g_BackBufferSD, 192, g_MenuCursor.Y(), 16, 16, lpAccessory, 64, 0, 1);
    } else {
        DDBlt(&g_BackBufferSD, g_MenuCursor.X(), g_MenuCursor.Y(), 16, 16, lpAccessory, 64, 0, 1);
    }
    AnimateInvincibleColors();
}

void cOptionScene::FadeIn()
{
    ShowScreen();
    StepFadeIn();
}

int32_t* cOptionScene::EditedValue()
{
    return ValueOf(m_nEditItem);
}

// Takes only an item that has a number, as the result of ValueOf is read at once. The old value is
// kept for cancel, and the range is looked up once for all steps of this edit.
void cOptionScene::BeginEdit(int nItem)
{
    m_nEditItem = nItem;
    m_nOldValue = *ValueOf(nItem);
    RangeOf(nItem, m_nMin, m_nMax);
    // The row's cursor stays where it is on the new level.
    const int32_t x = g_MenuCursor.X();
    const int32_t y = g_MenuCursor.Y();
    const int32_t row = g_MenuCursor.Row();
    // Both ways out of the editing in Main, decide and cancel, undo this with one Pop.
    g_MenuCursor.Push();
    g_MenuCursor.X() = x;
    g_MenuCursor.Y() = y;
    g_MenuCursor.Row() = row;
    m_nPhase = 2;
}

void cOptionScene::Main()
{
    cPadState& pad = g_Pads.At(0);
    // Places the cursor on the first row, then goes on into phase 1 within the same frame, so
    // input of that frame already counts.
    if (m_nPhase == 0) {
        g_MenuCursor.Row() = 0;
        g_MenuCursor.Column() = 0;
        g_MenuCursor.X() = kCursorX;
        g_MenuCursor.Y() = kRowsY;
        m_nPhase = 1;
    }
    if (m_nPhase == 1) {
        MoveGridCursor(g_MenuCursor.Stack(), pad.m_wDir, kCursorX, kRowsY, 16, kRowH, 1, m_vRows.Size());
        PlayCursorSound(pad.m_wDir, 2, kSoundCursor);
        // Decide is tested before cancel, so it wins when both arrive in one frame.
        if (pad.m_wButtons & 1) {
            PlaySystemSound(kSoundDecide);
            const int nRow = g_MenuCursor.Row();
            // A row outside the list counts as the back item, which leads to the title instead of
            // reading past the end.
            const int nItem = nRow >= 0 && nRow < m_vRows.Size() ? m_vRows[nRow] : kOptionBack;
            // Relies on the order of the item numbers: 0 to 3 hold numbers and are edited in
            // place, 4 opens the dialog and the rest leaves the scene.
            if (nItem <= kOptionRankMode) {
                BeginEdit(nItem);
            } else if (nItem == kOptionFixedName) {
                AskFixedName();
            } else {
                g_SceneManager.m_nNextScene = kSceneTitle;
                EnterState(kStateFadeOut);
            }
            return;
        }
        if (pad.m_wButtons & 2) {
            PlaySystemSound(kSoundCancel);
            g_SceneManager.m_nNextScene = kSceneTitle;
            EnterState(kStateFadeOut);
            return;
        }
        ShowScreen();
        return;
    }
    // Editing a value.
    int32_t* lpValue = EditedValue();
    if (!lpValue) {
        m_nPhase = 1;
        return;
    }
    int nDelta = 0;
    // Up wins when both bits are set, so one frame makes at most one step.
    if (pad.m_wDir & kPadUp)
        nDelta = 1;
    else if (pad.m_wDir & kPadDown)
        nDelta = -1;
    // The effect follows each step, so colours and volume can be judged while choosing. At volume
    // level 10, up writes 0 and sets that volume in the same frame.
    if (nDelta != 0) {
        *lpValue = StepOptionValue(*lpValue, nDelta, m_nMin, m_nMax);
        ApplyOptionEffect(m_nEditItem);
    }
    // The steps have already written the value, so decide only closes the cursor level; the file
    // is written when the scene is left.
    if (pad.m_wButtons & 1) {
        PlaySystemSound(kSoundDecide);
        g_MenuCursor.Pop();
        m_nEditItem = -1;
        m_nPhase = 1;
        return;
    }
    if (pad.m_wButtons & 2) {
        PlaySystemSound(kSoundCancel);
        *lpValue = m_nOldValue;
        // The steps have already changed colours or volume, so the old value has to be applied as
        // well as restored; otherwise the last tried one would stay in effect.
        ApplyOptionEffect(m_nEditItem);
        g_MenuCursor.Pop();
        m_nEditItem = -1;
        m_nPhase = 1;
        return;
    }
    ShowScreen();
}

void cOptionScene::FadeOut()
{
    // Frames during the fade end here; what follows waits until StepFadeOut reports the end.
    if (!StepFadeOut(kSceneOption))
        return;
    // The music row changes only the number while it is edited, so this is where the player is
    // brought in line with it.
    PlayTitleBgm();
    SaveOptions();
    g_MenuCursor.Reset();
}

void cOptionScene::KeepAtGameEnd()
{
    SaveOptions();
}
