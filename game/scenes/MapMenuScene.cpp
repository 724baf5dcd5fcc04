// The map menu scene. States: 0 fade-in, 1 menu, 2 save, 3 auto-save, 4 back to the map, 5 to the
// title, 6 fade-out; the phase is the sub-state of states 2, 3 and 5.
#include "game/scenes/MapMenuScene.h"

#include <algorithm>
#include <cstdio>

#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "game/display/MenuCursor.h"
#include "game/display/Sound.h"
#include "game/display/Surface.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StorySave.h"
#include "project/Globals.h"

namespace
{
// These values index the table that SetHandlers builds, so they must keep the order of the
// constructor's list. Menu also relies on kStateSave to kStateToTitle following the order of the
// menu items.
enum
{
    kStateMenu = 1,
    kStateSave = 2,
    kStateAutoSave = 3,
    kStateBack = 4,
    kStateToTitle = 5,
    kStateFadeOut = 6,
};

constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSoundCursor = 3;
constexpr int kSoundError = 3;
constexpr int kSoundSave = 5;
constexpr int kBmpWindow = 46;
constexpr int kBmpAccessory = 50;
constexpr int kMusicStory = 1;
constexpr int kRowH = 16;
constexpr int kTermTotal = 4;
constexpr int kTermSave = 12;
constexpr int kTermAutoSave = 14;
constexpr int kTermNoSlot = 16;
constexpr int kTermToTitle = 17;
constexpr int kSaveConfirmY = 400;
constexpr int kAutoSaveY = 224;
constexpr int kNoticeY = 232;
constexpr int kTitleConfirmY = 224;
constexpr unsigned kButtonDecide = 1;
constexpr unsigned kButtonCancel = 2;

const int kMenuPictures[] = {kBmpWindow, kBmpAccessory};

// Overwrites the top cursor entry only. Menu pushes that entry before a sub-screen opens, so the
// menu's own row underneath stays intact.
void ClearCursorRecord(int nRow)
{
    g_MenuCursor.Column() = 0;
    g_MenuCursor.Row() = nRow;
    g_MenuCursor.X() = 0;
    g_MenuCursor.Y() = 0;
}

// A window of two terms centred on x = 320 at y with room for the cursor; the cursor moves over its
// rows. Returns the window's x.
int TwoRowWindow(int nFirstTerm, int y)
{
    const int x = MeasureTextList(320, nFirstTerm, 2, 1);
    const WORD wDir = g_Pads.At(0).m_wDir;
    // The cursor moves before the caller looks at the buttons, so a direction and a button
    // arriving in the same frame act on the row just reached.
    MoveGridCursor(g_MenuCursor.Stack(), wDir, x, y, 16, kRowH, 1, 2);
    PlayCursorSound(wDir, 2, kSoundCursor);
    return x;
}
} // namespace

cGameScene* MakeMapMenuScene()
{
    return new cMapMenuScene();
}

// The initializer is what registers the factory, during static initialization. The constant exists
// only to make that call happen and is not read here.
[[maybe_unused]] const SceneFactory s_PreviousMapMenuFactory = RegisterSceneFactory(kSceneMapMenu, MakeMapMenuScene);

cMapMenuScene::cMapMenuScene()
{
    // The casts turn pointers to members of the derived class into base class ones. Calling them
    // through the base is valid because RunFrame runs them on this same cMapMenuScene object.
    SetHandlers({static_cast<Handler>(&cMapMenuScene::Menu), static_cast<Handler>(&cMapMenuScene::Save),
                 static_cast<Handler>(&cMapMenuScene::AutoSave), static_cast<Handler>(&cMapMenuScene::Back),
                 static_cast<Handler>(&cMapMenuScene::ToTitle)});
}

cMapMenuScene::~cMapMenuScene()
{
    for (int n : kMenuPictures)
        DDReleaseSurface(&g_SystemSurfaces[n]);
}

void cMapMenuScene::Frame()
{
    RunFrame(kButtonDecide | kButtonCancel);
}

void cMapMenuScene::Init()
{
    const cSystemData& sys = g_SystemData;
    // The two lists are checked separately because their lengths may differ; a missing entry gives
    // 0.
    g_SceneManager.RequestBgm(sys.m_vMusic.Size() > kMusicStory ? sys.m_vMusic[kMusicStory] : 0,
                              sys.m_vMusicLoop.Size() > kMusicStory ? sys.m_vMusicLoop[kMusicStory] : 0, kMusicStory);
    if (g_DisplayReady && !LoadSystemSurfaces(g_SystemSurfaces, kMenuPictures, 2)) {
        PostCloseMainWindow();
        return;
    }
    // Maps visible rows to item numbers. With only items 0 and 2 shown it holds {0, 2}, so row 1
    // stands for item 2.
    m_vRows.clear();
    for (int i = 0; i < sys.m_vMapMenu.Size() && i < cSystemData::kMapMenuCount; ++i)
        if (sys.m_vMapMenu[i].m_bShown)
            m_vRows.push_back(i);
    // Menu's clamp yields row 0 even for an empty list and then reads that element, so one entry
    // has to exist when all items are hidden.
    if (m_vRows.empty())
        m_vRows.push_back(0);
    g_MenuCursor.Reset();
    // FadeIn draws the cursor before Menu has first called MoveGridCursor, so the position must
    // already be filled in.
    g_MenuCursor.X() = kMenuX;
    g_MenuCursor.Y() = kMenuY;
    m_nPhase = 0;
}

void cMapMenuScene::DrawMenuScreen()
{
    if (!g_DisplayReady)
        return;
    const cSystemData& sys = g_SystemData;
    DDSURFACEDATA* lpBack = &g_BackBufferSD;
    DDFillSurfacePal(lpBack, 16);
    int nLongest = 0;
    for (int32_t nItem : m_vRows)
        nLongest = std::max(nLongest, WidestLineChars(sys.m_vMapMenu.At(nItem).m_strText.c_str()));
    // One column of 16 dots is added for the cursor, and the text starts that far in. A longest
    // line of 10 gives a window 176 dots wide.
    Font16.DrawWindow(lpBack, kMenuX, kMenuY, 16 * (nLongest + 1), kRowH * m_vRows.Size());
    for (int r = 0; r < m_vRows.Size(); ++r)
        Font16.DrawText(lpBack, kMenuX + 16, kMenuY + kRowH * r, sys.m_vMapMenu.At(m_vRows[r]).m_strText.c_str());
    const int32_t nTotal = g_StorySave.m_nTotalScore;
    if (sys.m_bStoryTotalScore && nTotal > 0) {
        char szText[300];
        std::snprintf(szText, sizeof(szText), "%s%d", g_SystemData.Term(kTermTotal), static_cast<int>(nTotal));
        // The box is centred on x = 320: a widest line of 9 makes w 160 and the left edge 240.
        const int w = 16 * (WidestLineChars(szText) + 1);
        Font16.DrawTextBox(lpBack, 320 - w / 2, 260, w, 16, szText, 0);
    }
    AnimateInvincibleColors();
}

void cMapMenuScene::DrawSlotScreen()
{
    if (!g_DisplayReady)
        return;
    DDFillSurfacePal(&g_BackBufferSD, 16);
    AnimateInvincibleColors();
    DrawStorySlots(&g_BackBufferSD, kSlotX, kSlotY, g_StorySlots, m_nTop, m_nVisible);
}

// nSourceX selects the 16-dot image within the accessory picture: the moving cursor uses 64, while
// Save marks the chosen slot with the one at 80.
void cMapMenuScene::DrawCursor(int nSourceX)
{
    if (g_DisplayReady)
        DDBlt(&g_BackBufferSD, g_MenuCursor.X(), g_MenuCursor.Y(), 16, 16, &g_SystemSurfaces[kBmpAccessory], nSourceX,
              0, 1);
}

// Undoes the Push made by Menu, which brings the cursor back to the item that was opened. Call it
// once per opened sub-screen, or the stack loses its pairing.
void cMapMenuScene::BackToMenu()
{
    g_MenuCursor.Pop();
    EnterState(kStateMenu);
}

void cMapMenuScene::FadeIn()
{
    DrawMenuScreen();
    DrawCursor(64);
    StepFadeIn();
}

void cMapMenuScene::Menu()
{
    cPadState& pad = g_Pads.At(0);
    MoveGridCursor(g_MenuCursor.Stack(), pad.m_wDir, kMenuX, kMenuY, 16, kRowH, 1, m_vRows.Size());
    PlayCursorSound(pad.m_wDir, 2, kSoundCursor);
    if (pad.m_wButtons & kButtonDecide) {
        PlaySystemSound(kSoundDecide);
        // The row must be read before the Push, since the new top entry is zeroed.
        const int nRow = std::max(0, std::min(g_MenuCursor.Row(), m_vRows.Size() - 1));
        g_MenuCursor.Push();
        // Item n opens state n + 2: item 0 gives 2 (save), item 3 gives 5 (title). For the ways
        // out of the scene the pushed entry stays on the stack until the Reset in Init.
        EnterState(m_vRows[nRow] + kStateSave);
        return;
    }
    if (pad.m_wButtons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        EnterState(kStateBack);
        return;
    }
    DrawMenuScreen();
    DrawCursor(64);
}

void cMapMenuScene::Save()
{
    cPadState& pad = g_Pads.At(0);
    cStorySave& story = g_StorySave;
    const int nSlots = cStorySave::kSlotCount;
    // Phase 0 prepares the list and falls through to phase 1, the slot list, in the same frame.
    // Phase 2 is the confirmation.
    if (m_nPhase == 0) {
        ClearCursorRecord(story.m_nSlot);
        ReadStorySlots(g_StorySlots);
        m_nVisible = std::min(kSlotRows, nSlots);
        m_nTop = g_MenuCursor.Row();
        m_nPhase = 1;
    }
    if (m_nPhase == 1) {
        MoveListCursor(g_MenuCursor.Stack(), pad.m_wDir, 1, &m_nTop, kSlotY, kRowH, kSlotX, m_nVisible, nSlots, 1);
        PlayCursorSound(pad.m_wDir, 3, kSoundCursor);
        if (pad.m_wButtons & kButtonDecide) {
            PlaySystemSound(kSoundDecide);
            // The choice is copied because the confirmation's own entry is about to cover the
            // list's. The position is needed later to mark the slot while the question is open.
            m_nChosen = g_MenuCursor.Row();
            m_nChosenX = g_MenuCursor.X();
            m_nChosenY = g_MenuCursor.Y();
            g_MenuCursor.Push();
            // Starts on the second row, so pressing decide again without moving does not save; row
            // 0 is the one that does.
            g_MenuCursor.Row() = 1;
            m_nPhase = 2;
            return;
        }
        if (pad.m_wButtons & kButtonCancel) {
            PlaySystemSound(kSoundCancel);
            BackToMenu();
            return;
        }
        DrawSlotScreen();
        DrawCursor(64);
        return;
    }
    const int x = TwoRowWindow(kTermSave, kSaveConfirmY);
    // When both buttons arrive in one frame, decide wins, as the branch below tests it first.
    if (pad.m_wButtons & (kButtonDecide | kButtonCancel)) {
        if (!(pad.m_wButtons & kButtonDecide)) {
            PlaySystemSound(kSoundCancel);
        } else if (g_MenuCursor.Row() == 0) {
            PlaySystemSound(kSoundSave);
            // The story takes the chosen slot before it is stamped, and a failure restores the
            // earlier one. Moving from slot 2 to 5 with a failed stamp leaves it at 2.
            const int32_t nOldSlot = story.m_nSlot;
            story.m_nSlot = m_nChosen;
            if (!story.StampSaveTime(m_nChosen)) {
                PlaySystemSound(kSoundError);
                story.m_nSlot = nOldSlot;
            }
        } else {
            PlaySystemSound(kSoundDecide);
        }
        // Uncovers the list entry with the chosen row. Returning to phase 1 keeps the cursor and
        // scroll position, which phase 0 would set again from the story's slot.
        g_MenuCursor.Pop();
        m_nPhase = 1;
        DrawSlotScreen();
        return;
    }
    DrawSlotScreen();
    if (!g_DisplayReady)
        return;
    DrawTextList(nullptr, x, kSaveConfirmY, kTermSave, 2, 1);
    DDBlt(&g_BackBufferSD, m_nChosenX, m_nChosenY, 16, 16, &g_SystemSurfaces[kBmpAccessory], 80, 0, 1);
    DrawCursor(64);
}

void cMapMenuScene::AutoSave()
{
    cPadState& pad = g_Pads.At(0);
    cStorySave& story = g_StorySave;
    if (m_nPhase == 0) {
        // The cursor starts on the current setting: row 0 is on, row 1 is off.
        ClearCursorRecord(story.m_bAutoSave ? 0 : 1);
        // A slot of -1 means there is nowhere to write, so phase 2 shows a notice instead of the
        // question.
        m_nPhase = story.m_nSlot == -1 ? 2 : 1;
        return;
    }
    if (m_nPhase == 1) {
        const int x = TwoRowWindow(kTermAutoSave, kAutoSaveY);
        if (pad.m_wButtons & kButtonDecide) {
            PlaySystemSound(kSoundDecide);
            // The slot keeps the switch as chosen, so that a story continued later goes on as it
            // was left: switched on, the story is saved with it at once; switched off from on, too
            // (the auto-save wrote the story at its last return to the map, so only the switch and
            // the walker's cell are new).
            const int32_t bOn = g_MenuCursor.Row() == 0 ? 1 : 0;
            // Must be worked out before the switch is overwritten, because it needs the old value.
            // Only off to off skips the write.
            const bool bWrite = bOn || story.m_bAutoSave;
            story.m_bAutoSave = bOn;
            if (bWrite && !story.StampSaveTime(story.m_nSlot))
                PlaySystemSound(kSoundError);
            BackToMenu();
            return;
        }
        if (pad.m_wButtons & kButtonCancel) {
            PlaySystemSound(kSoundCancel);
            BackToMenu();
            return;
        }
        DrawMenuScreen();
        if (!g_DisplayReady)
            return;
        DrawTextList(nullptr, x, kAutoSaveY, kTermAutoSave, 2, 1);
        DrawCursor(64);
        return;
    }
    if (pad.m_wButtons & (kButtonDecide | kButtonCancel)) {
        PlaySystemSound((pad.m_wButtons & kButtonDecide) ? kSoundDecide : kSoundCancel);
        BackToMenu();
        return;
    }
    DrawMenuScreen();
    if (g_DisplayReady)
        DrawTextList(nullptr, MeasureTextList(320, kTermNoSlot, 1, 0), kNoticeY, kTermNoSlot, 1, 0);
}

void cMapMenuScene::Back()
{
    // Set before the fade-out starts, because StepFadeOut copies it into the current scene when
    // the fade completes. This state lasts a single frame.
    g_SceneManager.m_nNextScene = kSceneWorldMap;
    EnterState(kStateFadeOut);
    DrawMenuScreen();
}

void cMapMenuScene::ToTitle()
{
    cPadState& pad = g_Pads.At(0);
    if (m_nPhase == 0) {
        // Starts on the second row, so a repeated decide returns to the menu instead of leaving
        // for the title.
        ClearCursorRecord(1);
        m_nPhase = 1;
    }
    const int x = TwoRowWindow(kTermToTitle, kTitleConfirmY);
    if (pad.m_wButtons & kButtonDecide) {
        PlaySystemSound(kSoundDecide);
        if (g_MenuCursor.Row() == 0) {
            g_SceneManager.m_nNextScene = kSceneTitle;
            EnterState(kStateFadeOut);
        } else {
            BackToMenu();
        }
        // EnterState only affects the next frame, so the menu is drawn here without the question,
        // whichever row was chosen.
        DrawMenuScreen();
        return;
    }
    if (pad.m_wButtons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        BackToMenu();
        DrawMenuScreen();
        return;
    }
    DrawMenuScreen();
    if (!g_DisplayReady)
        return;
    DrawTextList(nullptr, x, kTitleConfirmY, kTermToTitle, 2, 1);
    DrawCursor(64);
}

void cMapMenuScene::FadeOut()
{
    // The picture is drawn before the fade step, because the completed step fills the back buffer
    // with colour 16 and a later draw would cover that.
    DrawMenuScreen();
    // False while the fade is still running. Once it is complete, the state of -1 makes RunFrame
    // call Init again if this object gets another frame.
    if (!StepFadeOut(kSceneMapMenu))
        return;
    // The next visit starts afresh.
    m_nState = -1;
}
