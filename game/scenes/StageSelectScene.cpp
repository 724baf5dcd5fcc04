// The stage select scene. States: 0 fade-in, 1 list, 2 fade-out.
#include "game/scenes/StageSelectScene.h"

#include <algorithm>
#include <cstdio>

#include "common/DataFile.h"
#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "game/display/MenuCursor.h"
#include "game/display/Sound.h"
#include "game/display/Surface.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageStart.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/WorldMapScene.h"
#include "project/Globals.h"

namespace
{
// States 0 and 2 have no handler in this scene: the constructor hands over List alone, and the
// fades run through the FadeIn and FadeOut overrides.
enum
{
    kStateList = 1,
    kStateFadeOut = 2,
};

constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSoundCursor = 3;
constexpr int kSoundError = 3;
constexpr int kSoundPage = 6;
constexpr int kBmpWindow = 46;
constexpr int kBmpAccessory = 50;
constexpr int kMusicChallenge = 2;
constexpr int kModeChallenge = 1;
constexpr int kTermWorld = 0;
constexpr int kTermBest = 3;
constexpr int kTermTotal = 4;
// Button masks are single bits tested with & against pad.m_wButtons, so two buttons pressed in one
// frame can both be seen; List gives decide precedence over cancel by returning early.
constexpr unsigned kButtonDecide = 1;
constexpr unsigned kButtonCancel = 2;
constexpr unsigned kButton3 = 4;
constexpr unsigned kButton4 = 8;

// Init loads these system surfaces and the destructor releases them. Init passes the length as a
// literal 2, so a picture added here needs that count raised as well.
const int kSelectPictures[] = {kBmpAccessory, kBmpWindow};

bool ChallengeRankingOn()
{
    return g_SceneManager.m_bRanking != 0;
}
} // namespace

std::string ChallengeStageFile(int nStage)
{
    // Stage 5 gives data\stgk\05-1 plus the extension with the data version in at least three
    // digits. The -1 matters beyond the file name: cStorySave::SetStageFile recognises a numbered
    // world by it.
    char szPath[64];
    std::snprintf(szPath, sizeof(szPath), "data\\stgk\\%02d-1.stgk_%03u", nStage, static_cast<unsigned>(kDataVersion));
    return szPath;
}

int ChallengeListCount()
{
    const cSystemData& sys = g_SystemData;
    // The smaller of the two counts wins, so with 12 open stages and 10 records the list has 10
    // rows and no row lacks a record.
    const int nListed = sys.m_bChallengeAllWorlds ? sys.m_nChallengeWorlds : g_StorySave.m_nOpenStages;
    return std::max(0, std::min(nListed, g_StorySave.m_vChallenge.Size()));
}

cGameScene* MakeStageSelectScene()
{
    return new cStageSelectScene();
}

// The registration is a side effect of initialising this constant during static initialisation;
// the constant itself is not read here.
[[maybe_unused]] const SceneFactory s_PreviousStageSelectFactory =
    RegisterSceneFactory(kSceneStageSelect, MakeStageSelectScene);

cStageSelectScene::cStageSelectScene()
{
    // m_Work has no initialiser of its own, yet DrawSurface and the destructor use it even when
    // Init returned before creating the surface, so it is cleared here.
    ClearSurfaceRecord(&m_Work);
    SetHandlers({static_cast<Handler>(&cStageSelectScene::List)});
}

cStageSelectScene::~cStageSelectScene()
{
    DDReleaseSurface(&m_Work);
    for (int n : kSelectPictures)
        DDReleaseSurface(&g_SystemSurfaces[n]);
}

void cStageSelectScene::Frame()
{
    RunFrame(kButtonDecide | kButtonCancel | kButton3 | kButton4);
}

// The order counts: the top row is limited by the new count, and the visible rows by the new top.
// With 25 stages and a top of 20, the top becomes 15 and 10 rows show; with 4 stages, the top is 0
// and 4 rows show.
void cStageSelectScene::UpdateCounts()
{
    m_nCount = ChallengeListCount();
    m_nTop = std::max(0, std::min(m_nTop, m_nCount - kRows));
    m_nVisible = std::max(0, std::min(kRows, m_nCount - m_nTop));
}

void cStageSelectScene::Init()
{
    const cSystemData& sys = g_SystemData;
    // Each list is tested separately because either may be too short to hold entry 2; a missing
    // entry gives 0.
    g_SceneManager.RequestBgm(sys.m_vMusic.Size() > kMusicChallenge ? sys.m_vMusic[kMusicChallenge] : 0,
                              sys.m_vMusicLoop.Size() > kMusicChallenge ? sys.m_vMusicLoop[kMusicChallenge] : 0,
                              kMusicChallenge);
    if (g_DisplayReady && !LoadSystemSurfaces(g_SystemSurfaces, kSelectPictures, 2)) {
        PostCloseMainWindow();
        return;
    }
    // The records follow the System's stage count, so that every listed stage has one.
    g_StorySave.m_vChallenge.resize(std::max(0, sys.m_nChallengeWorlds));
    g_MenuCursor.Reset();
    // The remembered top row goes in before UpdateCounts, which fits it to the list as it is now.
    // The cursor row can be limited only afterwards, since it needs the fresh count.
    m_nTop = g_SceneManager.m_nSelectTop;
    UpdateCounts();
    // An empty list makes the upper limit -1, and the outer max brings the row back to 0.
    g_MenuCursor.Row() = std::max(0, std::min(g_SceneManager.m_nSelectCursor, m_nCount - 1));
    g_MenuCursor.X() = kListX;
    // The cursor is placed relative to the top row: row 7 with a top of 5 gives 160 + 32 * 2 =
    // 224.
    g_MenuCursor.Y() = kListY + kRowH * (g_MenuCursor.Row() - m_nTop);
    // This precedes DrawSurface because the ranking drawn there is the one loaded here.
    SetCurrentStage(g_MenuCursor.Row());
    if (g_DisplayReady && !DDCreateOffScreen(&m_Work, 640, 480, 0, 1, 1, nullptr, 0)) {
        PostCloseMainWindow();
        return;
    }
    DrawSurface();
    m_nPhase = 0;
}

// Sets the story's world path and result key from the row's file name, without touching the file
// itself, then loads the ranking under that key. List calls it again after a cursor move, so the
// ranking follows the cursor.
void cStageSelectScene::SetCurrentStage(int nRow)
{
    cStorySave& story = g_StorySave;
    story.SetStageFile(ChallengeStageFile(nRow + 1).c_str(), 0, 0, 0);
    if (ChallengeRankingOn())
        LoadRanking(g_Rankings, kModeChallenge, story.m_strWorldPath.c_str(), story.m_bVarSet, story.m_nVarSetNo,
                    story.m_nVarSetValue, UserFileRead::ToShow);
}

void cStageSelectScene::DrawSurface()
{
    if (!g_DisplayReady || !(m_Work.lpDT || m_Work.lpDDS))
        return;
    const cSystemData& sys = g_SystemData;
    const cStorySave& story = g_StorySave;
    DDSURFACEDATA* lpWork = &m_Work;
    Font& big = g_Fonts[2];
    DDFillSurfacePal(lpWork, 16);
    Font16.DrawWindow(lpWork, 1, 1, 638, 478);
    const char* lpHeading = sys.m_vTitleMenu.Size() > 2 ? sys.m_vTitleMenu[2].m_strText.c_str() : "";
    // Centres on x = 320, counting a character as 32 dots wide: a width of 6 starts at 320 - 96 =
    // 224. The total score below uses 16 dots a character, hence its factor of 8.
    big.DrawText(lpWork, 320 - 16 * WidestLineChars(lpHeading), 32, lpHeading);
    if (sys.m_bChallengeTotalScore && story.m_nTotalScore > 0) {
        char szText[300];
        std::snprintf(szText, sizeof(szText), "%s%d", g_SystemData.Term(kTermTotal), static_cast<int>(story.m_nTotalScore));
        Font16.DrawText(lpWork, 320 - 8 * WidestLineChars(szText), 88, szText);
    }
    const bool bBest = sys.m_bChallengeHighScore != 0;
    if (!story.m_bRankView && bBest)
        big.DrawTextF(lpWork, 32, 128, "         %s", g_SystemData.Term(kTermBest));
    // The columns depend on the width of the world term. With a width of 3, the text starts at 64,
    // the cleared sign stands at 32 * 7 = 224, which leaves two 32-dot cells for the number, and
    // the best score starts at 288.
    const int f = WidestLineChars(g_SystemData.Term(kTermWorld));
    for (int i = 0; i < m_nVisible; ++i) {
        const int e = m_nTop + i;
        if (e < 0 || e >= story.m_vChallenge.Size())
            break;
        const int y = kListY + kRowH * i;
        big.DrawTextF(lpWork, 64, y, "%s%d", g_SystemData.Term(kTermWorld), e + 1);
        const cChallengeStage& record = story.m_vChallenge[e];
        if (record.m_bCleared)
            DDBlt(lpWork, 32 * (f + 4), y, 32, 32, &g_SystemSurfaces[kBmpAccessory], 96, 0, 1);
        if (bBest)
            big.DrawTextF(lpWork, 32 * f + 192, y, "%d", static_cast<int>(record.m_nBest));
    }
    if (ChallengeRankingOn() && story.m_bRankView)
        g_Rankings.Draw(lpWork, 292, 108, story.m_nRankKind, -1);
}

void cStageSelectScene::ShowSurface()
{
    if (!g_DisplayReady)
        return;
    // The whole work surface is copied over the back buffer, so what List draws on the back buffer
    // afterwards, such as the cursor, leaves no trace in the next frame.
    DDBlt(&g_BackBufferSD, 0, 0, 640, 480, &m_Work, 0, 0, 0);
    AnimateInvincibleColors();
}

void cStageSelectScene::FadeIn()
{
    // An 8-bit display without Direct3D gets a redraw on each fade-in frame; the other modes go on
    // showing the picture Init drew.
    if (g_DisplayReady && !g_Display.bUseD3D && g_Display.nBpp == 8)
        DrawSurface();
    ShowSurface();
    StepFadeIn();
}

void cStageSelectScene::List()
{
    cPadState& pad = g_Pads.At(0);
    cStorySave& story = g_StorySave;
    // The counts are refreshed before the move, which is bounded by them, and again after it,
    // because the move may have scrolled m_nTop.
    UpdateCounts();
    MoveListCursor(g_MenuCursor.Stack(), pad.m_wDir, 1, &m_nTop, kListY, kRowH, kListX, m_nVisible, m_nCount, 1);
    PlayCursorSound(pad.m_wDir, 3, kSoundCursor);
    if (pad.m_wDir & (kPadLeft | kPadRight | kPadUp | kPadDown)) {
        UpdateCounts();
        SetCurrentStage(g_MenuCursor.Row());
        DrawSurface();
    }
    // The empty-list test comes before the load, so no load is tried without a stage. The load
    // gets the path without its extension and with bNewest set, so the file really loaded may
    // differ from path; SetStageFile therefore takes g_PlayStagePath afterwards.
    if (pad.m_wButtons & kButtonDecide) {
        const int nRow = g_MenuCursor.Row();
        const std::string path = ChallengeStageFile(nRow + 1);
        // A stage that cannot be played was told by the load in its one box; the list stays.
        if (m_nCount <= 0 ||
            !LoadStageForPlay(StageFileStem(path).c_str(), 1, &g_StageSnapshot, &g_PlayerDef)) {
            PlaySystemSound(kSoundError);
            return;
        }
        PlaySystemSound(kSoundDecide);
        const cSystemData& sys = g_SystemData;
        story.SetStageFile(g_PlayStagePath.c_str(), 0, 0, 0);
        story.m_nStageNo = 1;
        story.m_nWorldNo = nRow + 1;
        if (sys.m_vInfiniteLives.Size() > kModeChallenge && sys.m_vInfiniteLives[kModeChallenge]) {
            story.m_nStartLives = cStorySave::kInfiniteLives;
            story.m_nLives = cStorySave::kInfiniteLives;
        } else {
            // m_nLives counts the reserve beside the life in play: 3 start lives give 2.
            story.m_nStartLives = sys.m_vLives.Size() > kModeChallenge ? sys.m_vLives[kModeChallenge] : 0;
            story.m_nLives = story.m_nStartLives - 1;
        }
        story.m_bMultiStage = 1;
        // Stored on a successful start but not on cancel, so the next Init returns to the stage
        // last played.
        g_SceneManager.m_nSelectCursor = nRow;
        g_SceneManager.m_nSelectTop = m_nTop;
        g_SceneManager.m_nNextScene = kSceneStage;
        EnterState(kStateFadeOut);
        return;
    }
    if (pad.m_wButtons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        g_SceneManager.m_nNextScene = kSceneTitle;
        EnterState(kStateFadeOut);
        return;
    }
    if (pad.m_wButtons & kButton3) {
        if (ChallengeRankingOn()) {
            PlaySystemSound(kSoundPage);
            story.m_bRankView = story.m_bRankView ? 0 : 1;
            DrawSurface();
        } else {
            // With rankings off the view flag is forced to 0, so that DrawSurface does not hide
            // the best score heading for a ranking it will not draw.
            story.m_bRankView = 0;
        }
    }
    if ((pad.m_wButtons & kButton4) && ChallengeRankingOn()) {
        if (CountRankCategories(kModeChallenge) >= 2) {
            PlaySystemSound(kSoundPage);
            story.StepRankKind(kModeChallenge, 1);
        }
        DrawSurface();
    }
    ShowSurface();
    if (g_DisplayReady && m_nCount > 0)
        DDBlt(&g_BackBufferSD, g_MenuCursor.X(), g_MenuCursor.Y(), 32, 32, &g_SystemSurfaces[kBmpAccessory], 0, 0, 1);
}

void cStageSelectScene::FadeOut()
{
    ShowSurface();
    if (!StepFadeOut(kSceneStageSelect))
        return;
    // The menu cursor is global, so it is reset only once StepFadeOut reports that the fade has
    // ended.
    g_MenuCursor.Reset();
}
