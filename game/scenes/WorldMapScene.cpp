// The world map scene. States: 0 fade-in, 1 walking, 2 entry confirmation, 3 fade-out.
#include "game/scenes/WorldMapScene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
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
#include "project/Globals.h"
#include "project/WorldMap.h"

namespace
{
// Runs the story's walk over the world map, from the fade-in to the hand-over to a stage or the
// map menu. The walker's cell is held as the column and row of g_MenuCursor. After a change there
// FollowWalker must run, because it copies the cell to g_StorySave, sets the view origin and looks
// up the event page on which the later decisions rest. Walk moves the walker and may open the
// question, Confirm answers it, and EnterStage fills the story's values once LoadEntranceStage has
// succeeded. DrawScreen composes the picture over a map surface that is rebuilt only when the view
// moves or the surface is lost.
enum
{
    kStateWalk = 1,
    kStateConfirm = 2,
    kStateFadeOut = 3,
};

constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSoundCursor = 3;
constexpr int kSoundError = 3;
constexpr int kSoundMenu = 4;
constexpr int kSoundPage = 6;
constexpr int kBmpWindow = 46;
constexpr int kBmpAccessory = 50;
constexpr int kBmpChips = 53;
constexpr int kBmpEvents = 54;
constexpr int kBmpBack = 55;
constexpr int kBmpMap = 68;
constexpr int kCell = 32;
constexpr int kMusicStory = 1;
constexpr int kModeStory = 0;
constexpr int kConfirmY = 260;
constexpr int kTermBestScore = 2;
constexpr int kTermEnter = 10;
constexpr unsigned kButtonDecide = 1;
constexpr unsigned kButtonCancel = 2;
constexpr unsigned kButton3 = 4;
constexpr unsigned kButton4 = 8;

// Facing: 0 down, 1 up, 2 left, 3 right; the walker's source cells in the accessory picture.
const int kWalkerSource[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};

// A missing entry counts as 0, so a short or empty list reads like a flag that is not set. The
// system lists for music and lives are read through this as well as the story's vectors.
int32_t ValueAt(const cVector<int32_t>& values, int nIndex)
{
    return nIndex >= 0 && nIndex < values.Size() ? values[nIndex] : 0;
}

bool StoryRankingOn()
{
    return g_SceneManager.m_bRanking != 0;
}

// The background must stay first: Init leaves it out by starting one entry later. The map surface
// (68) is not listed, so the destructor does not release it and the next scene can reuse it.
const int kMapPictures[] = {kBmpBack, kBmpChips, kBmpEvents, kBmpAccessory, kBmpWindow};
} // namespace

bool WorldMapCellOpen(int x, int y, const cStorySave& story)
{
    const cWorldMap& map = g_WorldMap;
    // Only the first event on the cell is asked. If it has an active page, that page alone
    // decides, so an entrance is open even over an impassable chip. If it has none, the break
    // hands the decision to the chip below.
    for (const cWorldEvent& event : map.m_vEvents) {
        if (event.m_nX != x || event.m_nY != y)
            continue;
        if (const cWorldEventPage* lpPage = ActiveWorldPage(event, story))
            return lpPage->m_nType != kWorldEventWall;
        break;
    }
    const int nIndex = WorldMapCellIndex(map, x, y);
    const int nChip = nIndex >= 0 && nIndex < map.m_vGrid.Size() ? map.m_vGrid[nIndex] : 0;
    // A chip number without a type entry blocks nothing.
    if (nChip < 0 || nChip >= map.m_vChipTypes.Size())
        return true;
    return map.m_vChipTypes[nChip].m_bImpassable == 0;
}

// Rows are stored at a power-of-two pitch, which can be wider than the map. With width 20, height
// 15 and shift 5, cell (25, 2) is clamped to x = 19 and gives 19 + 64 = 83, while (3, -1) gives 3.
int WorldMapCellIndex(const cWorldMap& map, int x, int y)
{
    x = std::max(0, std::min(x, map.m_nWidth - 1));
    if (y < 0)
        return x;
    y = std::max(0, std::min(y, map.m_nHeight - 1));
    return x + (y << map.m_nPitchShift);
}

const cWorldEventPage* ActiveWorldPage(const cWorldEvent& event, const cStorySave& story)
{
    // Page order is priority: the search stops at the first page that passes the three tests, so a
    // later page shows only while the earlier ones fail.
    for (const cWorldEventPage& page : event.m_vPages) {
        if (page.m_nRequiredWorld > 0 && ValueAt(story.m_vWorldClear, page.m_nRequiredWorld) == 0)
            continue;
        if (page.m_nCondVar != 0) {
            // A comparison code outside 0 to 7 makes the page fail instead of dropping the test. A
            // variable number of 0 means there is no test.
            if (page.m_nCondCompare < 0 || page.m_nCondCompare > 7)
                continue;
            const int32_t nVar = ValueAt(story.m_vCommonVars, page.m_nCondVar);
            if (!CompareByOperator(nVar, page.m_nCondValue, static_cast<uint8_t>(page.m_nCondCompare)))
                continue;
        }
        if (story.m_nTotalScore < page.m_nRequiredScore)
            continue;
        return &page;
    }
    return nullptr;
}

bool WorldPageCleared(const cWorldEventPage& page, const cStorySave& story)
{
    return page.m_nWorldNo == 0 || ValueAt(story.m_vWorldClear, page.m_nWorldNo) != 0;
}

bool WorldPagePassable(const cWorldEventPage& page, const cStorySave& story)
{
    return page.m_bPassable != 0 || WorldPageCleared(page, story);
}

std::string StageFileStem(const std::string& path)
{
    const size_t nDot = path.find_last_of('.');
    const size_t nSlash = path.find_last_of("\\/");
    // A dot before the last slash belongs to a folder name, so the file itself has no extension to
    // shorten.
    if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash))
        return path;
    // The search starts at the dot, so underscores in the name itself do not count. For
    // "map\a_b.stgk_219" the dot is at 7 and the underscore found is at 12, which leaves
    // "map\a_b.stgk".
    const size_t nUnderscore = path.find('_', nDot);
    if (nUnderscore == std::string::npos || path.compare(nDot + 1, 4, "stgk") != 0)
        return path;
    return path.substr(0, nUnderscore);
}

// ---- the scene -----------------------------------------------------------------------------------

cGameScene* MakeWorldMapScene()
{
    return new cWorldMapScene();
}

// The initializer exists for its side effect: it registers the factory during static
// initialization.
[[maybe_unused]] const SceneFactory s_PreviousWorldMapFactory =
    RegisterSceneFactory(kSceneWorldMap, MakeWorldMapScene);

cWorldMapScene::cWorldMapScene()
{
    // The destructor passes this record to the release call even if Init never made the surface,
    // so it must hold defined values from the start.
    ClearSurfaceRecord(&m_RankSurface);
    // The order of the list matters: Walk serves state 1 and Confirm state 2.
    SetHandlers({static_cast<Handler>(&cWorldMapScene::Walk), static_cast<Handler>(&cWorldMapScene::Confirm)});
}

cWorldMapScene::~cWorldMapScene()
{
    DDReleaseSurface(&m_RankSurface);
    for (int n : kMapPictures)
        DDReleaseSurface(&g_SystemSurfaces[n]);
}

void cWorldMapScene::Frame()
{
    RunFrame(kButtonDecide | kButtonCancel | kButton3 | kButton4);
}

cWorldMapScene::CursorRecord cWorldMapScene::TakeCursor() const
{
    CursorRecord record;
    record.v[0] = g_MenuCursor.Column();
    record.v[1] = g_MenuCursor.Row();
    record.v[2] = g_MenuCursor.X();
    record.v[3] = g_MenuCursor.Y();
    return record;
}

// Writes through the references that the cursor hands out. This alone leaves the view, the story's
// position and the current page at the old cell, so callers run FollowWalker next.
void cWorldMapScene::PutCursor(const CursorRecord& record)
{
    g_MenuCursor.Column() = record.v[0];
    g_MenuCursor.Row() = record.v[1];
    g_MenuCursor.X() = record.v[2];
    g_MenuCursor.Y() = record.v[3];
}

void cWorldMapScene::Init()
{
    const cSystemData& sys = g_SystemData;
    cStorySave& story = g_StorySave;
    g_SceneManager.RequestBgm(ValueAt(sys.m_vMusic, kMusicStory),
                              sys.m_vMusicLoop.Size() > kMusicStory ? sys.m_vMusicLoop[kMusicStory] : 0, kMusicStory);
    if (g_DisplayReady) {
        SystemBmpRecord& back = g_SystemBmpTable[kBmpBack];
        std::snprintf(back.szFile, sizeof(back.szFile), "%s", g_WorldMap.m_strBgImage.c_str());
        // The background picture is optional; without one there is nothing to load.
        const bool bBack = back.szFile[0] != '\0';
        // Without a background the list starts at its second entry and holds 4 pictures instead of
        // 5.
        if (!LoadSystemSurfaces(g_SystemSurfaces, kMapPictures + (bBack ? 0 : 1), bBack ? 5 : 4)) {
            PostCloseMainWindow();
            return;
        }
        const DDSURFACEDATA& map = g_SystemSurfaces[kBmpMap];
        // A surface exists either as a Direct3D texture or as a DirectDraw surface. One left by an
        // earlier scene is kept, since its contents are redrawn anyway.
        const bool bMade = (map.lpDT && map.lpDT->lpTexture) || (map.lpDDS && map.lpDDS->lpSurface);
        const int nMap = kBmpMap;
        if (!bMade && !LoadSystemSurfaces(g_SystemSurfaces, &nMap, 1)) {
            PostCloseMainWindow();
            return;
        }
    }
    g_MenuCursor.Reset();
    story.UpdateTotalScore();
    g_MenuCursor.Column() = story.m_nMapX;
    g_MenuCursor.Row() = story.m_nMapY;
    g_MenuCursor.X() = kWalkerX;
    g_MenuCursor.Y() = kWalkerY;
    // The mask keeps a stored direction inside the four rows of kWalkerSource.
    m_nFacing = story.m_nMapDir & 3;
    // Needs the cursor set above, and must come before the entrance test below, which reads the
    // page it finds.
    FollowWalker();
    m_Saved = TakeCursor();
    // Walk prepares an entrance again only when the cell differs from the remembered one or a step
    // arrived. Starting with both equal avoids a second load, which is why Init prepares the
    // starting entrance itself.
    m_Remembered = m_Saved;
    if (g_DisplayReady && !DDCreateOffScreen(&m_RankSurface, kRankW, kRankH, 1, 1, 1, nullptr, 0)) {
        PostCloseMainWindow();
        return;
    }
    if (m_lpPage && m_lpPage->m_nType == kWorldEventWorld)
        PrepareEntrance();
    DrawRankingWindow();
    if (g_SceneManager.m_nPrevScene == kSceneStage)
        story.AutoSave();
    // The shared surface may still show what an earlier scene drew for the same view, so the first
    // build must not be skipped.
    m_bMapBuilt = false;
    BuildMapSurface();
    m_nPhase = 0;
}

// Both pointers refer into g_WorldMap, so its event and page lists must not change while they are
// held. An event without an active page leaves m_lpEvent set and m_lpPage null, so users test the
// page.
void cWorldMapScene::LookUpCell()
{
    m_lpEvent = nullptr;
    m_lpPage = nullptr;
    const int x = g_MenuCursor.Column();
    const int y = g_MenuCursor.Row();
    for (const cWorldEvent& event : g_WorldMap.m_vEvents)
        if (event.m_nX == x && event.m_nY == y) {
            m_lpEvent = &event;
            m_lpPage = ActiveWorldPage(event, g_StorySave);
            return;
        }
}

void cWorldMapScene::FollowWalker()
{
    g_StorySave.m_nMapX = g_MenuCursor.Column();
    g_StorySave.m_nMapY = g_MenuCursor.Row();
    // Nine cells of 32 dots are 288 and seven are 224, the walker's fixed place on screen. Near
    // the left or top edge the origin turns negative: cell (4, 2) gives (-5, -5).
    m_nViewX = g_MenuCursor.Column() - 9;
    m_nViewY = g_MenuCursor.Row() - 7;
    LookUpCell();
}

void cWorldMapScene::PrepareEntrance()
{
    if (!m_lpPage)
        return;
    cStorySave& story = g_StorySave;
    const cWorldEventPage& page = *m_lpPage;
    // Comes first because the lookups below take the result key, world path and variation values
    // from the story.
    story.SetStageFile(page.m_strStartStage.c_str(), page.m_bVariation, page.m_nVariationVar,
                       page.m_nVariationValue);
    m_nBest = story.FindResult(story.m_strResultKey);
    if (StoryRankingOn()) {
        LoadRanking(g_Rankings, kModeStory, story.m_strWorldPath.c_str(), story.m_bVarSet, story.m_nVarSetNo,
                    story.m_nVarSetValue, UserFileRead::ToShow);
        story.StepRankKind(kModeStory, 0);
    }
}

void cWorldMapScene::BuildMapSurface()
{
    if (!g_DisplayReady)
        return;
    DDSURFACEDATA* lpMap = &g_SystemSurfaces[kBmpMap];
    // The view origin is the only key of this cache. Code that changes world flags or variables
    // while the scene lives must clear m_bMapBuilt, or the old event pictures stay until the
    // walker moves.
    if (m_bMapBuilt && !lpMap->bLost && m_nBuiltViewX == m_nViewX && m_nBuiltViewY == m_nViewY)
        return;
    const cWorldMap& map = g_WorldMap;
    DDFillSurfacePal(lpMap, static_cast<DWORD>(map.m_nBgColor));
    if (map.m_bBgImage) {
        // A negative origin shifts the target and a positive one the source. View column -3 gives
        // sx = 0, dx = 96 and a width of 544; view column 5 gives sx = 160 and dx = 0.
        const int sx = std::max(0, m_nViewX * kCell);
        const int sy = std::max(0, m_nViewY * kCell);
        const int dx = std::max(0, -m_nViewX * kCell);
        const int dy = std::max(0, -m_nViewY * kCell);
        if (dx < 640 && dy < 480)
            DDBlt(lpMap, dx, dy, 640 - dx, 480 - dy, &g_SystemSurfaces[kBmpBack], sx, sy, 0);
    }
    for (int r = 0; r < kViewRows; ++r) {
        const int y = m_nViewY + r;
        // WorldMapCellIndex clamps, so without the range tests the cells beyond the border would
        // repeat the edge row and column instead of keeping the background.
        if (y < 0 || y >= map.m_nHeight)
            continue;
        for (int c = 0; c < kViewCols; ++c) {
            const int x = m_nViewX + c;
            if (x < 0 || x >= map.m_nWidth)
                continue;
            const int nIndex = WorldMapCellIndex(map, x, y);
            const int nChip = nIndex < map.m_vGrid.Size() ? map.m_vGrid[nIndex] : 0;
            const int g = nChip >= 0 && nChip < map.m_vChipTypes.Size() ? map.m_vChipTypes[nChip].m_nGraphic : 0;
            // The chip picture is five cells wide: graphic 13 is column 3, row 2, so its source is
            // (96, 64). The last argument differs from the background's 0 here and for the events,
            // which are drawn over the chips.
            DDBlt(lpMap, c * kCell, r * kCell, kCell, kCell, &g_SystemSurfaces[kBmpChips], (g % 5) * kCell,
                  (g / 5) * kCell, 1);
        }
    }
    for (const cWorldEvent& event : map.m_vEvents) {
        const int c = event.m_nX - m_nViewX;
        const int r = event.m_nY - m_nViewY;
        if (c < 0 || c >= kViewCols || r < 0 || r >= kViewRows)
            continue;
        const cWorldEventPage* lpPage = ActiveWorldPage(event, g_StorySave);
        if (!lpPage)
            continue;
        // The page's graphic picks the row; the left column shows an uncleared world and the right
        // column a cleared one.
        DDBlt(lpMap, c * kCell, r * kCell, kCell, kCell, &g_SystemSurfaces[kBmpEvents],
              WorldPageCleared(*lpPage, g_StorySave) ? kCell : 0, lpPage->m_nGraphic * kCell, 1);
    }
    lpMap->bLost = 0;
    m_bMapBuilt = true;
    m_nBuiltViewX = m_nViewX;
    m_nBuiltViewY = m_nViewY;
}

void cWorldMapScene::DrawRankingWindow()
{
    if (!g_DisplayReady || !(m_RankSurface.lpDT || m_RankSurface.lpDDS))
        return;
    DDFillSurfacePal(&m_RankSurface, 0);
    g_Rankings.Draw(&m_RankSurface, 0, 0, g_StorySave.m_nRankKind, -1);
}

void cWorldMapScene::DrawScreen()
{
    if (!g_DisplayReady)
        return;
    const cSystemData& sys = g_SystemData;
    const cStorySave& story = g_StorySave;
    BuildMapSurface();
    DDSURFACEDATA* lpBack = &g_BackBufferSD;
    DDSURFACEDATA* lpAccessory = &g_SystemSurfaces[kBmpAccessory];
    DDBlt(lpBack, 0, 0, 640, 480, &g_SystemSurfaces[kBmpMap], 0, 0, 0);
    ++m_nFrames;
    // The two walking images take 40 frames each: counts 1 to 40 show the first and 41 to 80 the
    // second, then it repeats.
    const int nImage = (m_nFrames - 1) % 80 >= 40 ? kCell : 0;
    const int* lpSource = kWalkerSource[m_nFacing & 3];
    DDBlt(lpBack, kWalkerX, kWalkerY, kCell, kCell, lpAccessory, lpSource[0] + nImage, lpSource[1], 1);

    if (sys.m_bStoryLivesOnMap) {
        char szLives[16];
        const bool bInfinite = story.m_nLives == cStorySave::kInfiniteLives;
        std::snprintf(szLives, sizeof(szLives), "%d", static_cast<int>(story.m_nLives));
        // The infinity sign is one character on screen but several bytes, so strlen would make the
        // box too wide.
        const int d = bInfinite ? 1 : static_cast<int>(std::strlen(szLives));
        // Keeps the right edge at 621 for any number of digits. For "12", d = 2, so the box starts
        // at 573 and is 48 wide: one cell for the icon and two for digits.
        const int x = 605 - 16 * d;
        Font16.DrawWindow(lpBack, x, 17, (d + 1) * 16, 20);
        DDBlt(lpBack, x, 19, 16, 16, lpAccessory, 0, 48, 1);
        Font16.DrawText(lpBack, x + 16, 19, bInfinite ? "∞" : szLives);
    }

    if (m_lpPage && m_lpPage->m_nType == kWorldEventWorld) {
        if (StoryRankingOn() && story.m_bRankView)
            DDBlt(lpBack, kRankX, kRankY, kRankW, kRankH, &m_RankSurface, 0, 0, 1);
        const bool bBest = sys.m_bStoryHighScore && m_nBest > 0;
        // The best score goes 20 dots below the name, so the name moves up from 204 to 184 to make
        // room.
        const int y = bBest ? 184 : 204;
        const std::string& name = m_lpPage->m_strWorldName;
        if (!name.empty()) {
            // The widest line sets the width: 5 characters give w = 80 and a left edge of 264. The
            // centre, 304, is also the middle of the walker (288 + 16).
            const int w = 16 * WidestLineChars(name.c_str());
            Font16.DrawTextBox(lpBack, 304 - w / 2, y, w, 16, name.c_str(), 0);
        }
        if (bBest) {
            char szBest[300];
            std::snprintf(szBest, sizeof(szBest), "%s%d", g_SystemData.Term(kTermBestScore), static_cast<int>(m_nBest));
            const int w = 16 * WidestLineChars(szBest);
            Font16.DrawTextBox(lpBack, 304 - w / 2, y + 20, w, 16, szBest, 0);
        }
    }
    AnimateInvincibleColors();
}

void cWorldMapScene::FadeIn()
{
    if (g_DisplayReady && !g_Display.bUseD3D && g_Display.nBpp == 8)
        DrawRankingWindow();
    DrawScreen();
    // While the step reports false there is only drawing; the entrance is dealt with once the fade
    // is over.
    if (!StepFadeIn())
        return;
    cStorySave& story = g_StorySave;
    if (!m_lpPage || m_lpPage->m_nType != kWorldEventWorld)
        return;
    // The flag is used up here, so the walker is put back once. An uncleared world moves him off
    // the entrance even if its page is passable.
    if (story.m_bMapReturn) {
        story.m_bMapReturn = 0;
        if (!WorldPageCleared(*m_lpPage, story)) {
            g_MenuCursor.Column() = story.m_nPrevMapX;
            g_MenuCursor.Row() = story.m_nPrevMapY;
            FollowWalker();
            m_Saved = TakeCursor();
        }
        return;
    }
    // Coming from the map menu, or standing on a passable entrance, starts nothing. Otherwise the
    // stage is entered at once, without the question.
    if (g_SceneManager.m_nPrevScene == kSceneMapMenu || WorldPagePassable(*m_lpPage, story))
        return;
    if (LoadEntranceStage()) {
        // No step was made in this scene, so the entrance itself is recorded as the previous cell
        // in place of an older one.
        story.m_nPrevMapX = g_MenuCursor.Column();
        story.m_nPrevMapY = g_MenuCursor.Row();
        EnterStage();
        return;
    }
    // The walk goes on from the cell before the step onto the entrance.
    g_MenuCursor.Column() = story.m_nPrevMapX;
    g_MenuCursor.Row() = story.m_nPrevMapY;
    FollowWalker();
    m_Saved = TakeCursor();
}

bool cWorldMapScene::LoadEntranceStage()
{
    if (!m_lpPage)
        return false;
    const std::string& path = m_lpPage->m_strStartStage;
    if (path.empty()) {
        ShowErrorText("ステージファイルが読み込めません！\nワールドの開始ステージが設定されていません。");
        return false;
    }
    // The load tells its own failure, in one box.
    return LoadStageForPlay(StageFileStem(path).c_str(), 1, &g_StageSnapshot, &g_PlayerDef) != 0;
}

// Needs a non-null page and a successful LoadEntranceStage before it; FadeIn loads just before the
// call, and Confirm is reached through StartConfirmation, which loads first.
void cWorldMapScene::EnterStage()
{
    cStorySave& story = g_StorySave;
    const cSystemData& sys = g_SystemData;
    const cWorldEventPage& page = *m_lpPage;
    story.m_nMapDir = m_nFacing;
    // The story keeps a pointer into g_WorldMap beyond this scene's life, so the map's pages must
    // stay in place while it is used.
    story.m_lpEntryPage = &page;
    story.SetStageFile(g_PlayStagePath.c_str(), page.m_bVariation, page.m_nVariationVar, page.m_nVariationValue);
    story.m_nStageNo = 1;
    story.m_nWorldNo = page.m_nWorldNo;
    // The order is the priority: infinite lives win over shared lives, and shared lives over the
    // fixed number. With 3 shared lives the start value is 4.
    if (ValueAt(sys.m_vInfiniteLives, kModeStory))
        story.m_nStartLives = cStorySave::kInfiniteLives;
    else if (sys.m_bStorySharedLives)
        story.m_nStartLives = story.m_nLives + 1;
    else
        story.m_nStartLives = ValueAt(sys.m_vLives, kModeStory);
    g_SceneManager.m_nNextScene = kSceneStage;
    EnterState(kStateFadeOut);
}

void cWorldMapScene::RankingButtons(unsigned nButtons)
{
    cStorySave& story = g_StorySave;
    // Walk and Confirm share these buttons. With the ranking off, button 3 also clears a view
    // switch left on in the story.
    if (nButtons & kButton3) {
        if (StoryRankingOn()) {
            PlaySystemSound(kSoundPage);
            story.m_bRankView = story.m_bRankView ? 0 : 1;
        } else {
            story.m_bRankView = 0;
        }
        DrawRankingWindow();
    }
    if ((nButtons & kButton4) && StoryRankingOn()) {
        // With fewer than two categories there is nothing to step to, so neither the sound nor the
        // step happens.
        if (CountRankCategories(kModeStory) >= 2) {
            PlaySystemSound(kSoundPage);
            story.StepRankKind(kModeStory, 1);
        }
        DrawRankingWindow();
    }
}

bool cWorldMapScene::StartConfirmation()
{
    if (!LoadEntranceStage()) {
        // The player stays on the map and walks on; the next visit tries the stage again.
        PlaySystemSound(kSoundError);
        // An entrance the walker may stand on leaves him in place; only a blocked one sends him
        // back to the cell saved before the step.
        if (!m_lpPage || !WorldPagePassable(*m_lpPage, g_StorySave)) {
            PutCursor(m_Saved);
            FollowWalker();
            m_Remembered = TakeCursor();
        }
        DrawScreen();
        return false;
    }
    // The question borrows the menu cursor, so the walker's cell is pushed here. Confirm pops it
    // on both ways out.
    g_MenuCursor.Push();
    EnterState(kStateConfirm);
    return true;
}

void cWorldMapScene::Walk()
{
    cPadState& pad = g_Pads.At(0);
    cStorySave& story = g_StorySave;
    const cWorldMap& map = g_WorldMap;
    const WORD wDir = pad.m_wDir;
    bool bArrived = false;
    if (wDir & (kPadLeft | kPadRight | kPadUp | kPadDown)) {
        const int x0 = g_MenuCursor.Column();
        const int y0 = g_MenuCursor.Row();
        // Recorded before the move, and also for a step that is then refused.
        story.m_nPrevMapX = x0;
        story.m_nPrevMapY = y0;
        m_Saved = TakeCursor();
        int x = x0;
        int y = y0;
        // One direction is taken per frame, in the order left, right, up, down, so a diagonal
        // moves sideways. At the border the clamp leaves the cell unchanged: the walker turns but
        // does not arrive.
        if (wDir & kPadLeft) {
            x = std::max(0, x - 1);
            m_nFacing = 2;
        } else if (wDir & kPadRight) {
            x = std::min(map.m_nWidth - 1, x + 1);
            m_nFacing = 3;
        } else if (wDir & kPadUp) {
            y = std::max(0, y - 1);
            m_nFacing = 1;
        } else {
            y = std::min(map.m_nHeight - 1, y + 1);
            m_nFacing = 0;
        }
        if ((x != x0 || y != y0) && WorldMapCellOpen(x, y, story)) {
            g_MenuCursor.Column() = x;
            g_MenuCursor.Row() = y;
            bArrived = true;
        } else {
            PutCursor(m_Saved);
        }
        story.m_nMapDir = m_nFacing;
        // Must run before the entrance test, which would otherwise see the page of the cell just
        // left.
        FollowWalker();
    }
    if (m_lpPage && m_lpPage->m_nType == kWorldEventWorld) {
        const CursorRecord now = TakeCursor();
        // Preparing an entrance can load rankings, so it is done on arrival or on a changed cell
        // and not in each frame spent standing there.
        if (bArrived || now.v[0] != m_Remembered.v[0] || now.v[1] != m_Remembered.v[1]) {
            PrepareEntrance();
            DrawRankingWindow();
            m_Remembered = now;
        }
        // Arriving asks only at an entrance that is neither passable nor cleared. The decide
        // button asks at the others too, except at a cleared world that is not replayable.
        const bool bAsk = (!WorldPagePassable(*m_lpPage, story) && bArrived) ||
                          ((pad.m_wButtons & kButtonDecide) &&
                           !(WorldPageCleared(*m_lpPage, story) && !m_lpPage->m_bReplayable));
        if (bAsk) {
            StartConfirmation();
            return;
        }
    }
    RankingButtons(pad.m_wButtons);
    if (pad.m_wButtons & kButtonCancel) {
        PlaySystemSound(kSoundMenu);
        m_Saved = TakeCursor();
        g_SceneManager.m_nNextScene = kSceneMapMenu;
        EnterState(kStateFadeOut);
        return;
    }
    DrawScreen();
}

void cWorldMapScene::Confirm()
{
    cPadState& pad = g_Pads.At(0);
    cStorySave& story = g_StorySave;
    if (m_nPhase == 0) {
        PlaySystemSound(kSoundDecide);
        // The question opens on the second choice; row 0 is the one that enters, so entering takes
        // a deliberate move.
        g_MenuCursor.Row() = 1;
        m_nPhase = 1;
    }
    const int x = MeasureTextList(304, kTermEnter, 2, 1);
    MoveGridCursor(g_MenuCursor.Stack(), pad.m_wDir, x, kConfirmY, 16, 16, 1, 2);
    PlayCursorSound(pad.m_wDir, 2, kSoundCursor);
    const bool bDecide = (pad.m_wButtons & kButtonDecide) != 0;
    // Decide wins when both buttons come in the same frame.
    const bool bCancel = !bDecide && (pad.m_wButtons & kButtonCancel) != 0;
    if (bDecide)
        PlaySystemSound(kSoundDecide);
    if (bDecide && g_MenuCursor.Row() == 0) {
        // The question opens only over a loaded stage.
        g_MenuCursor.Pop();
        EnterStage();
        return;
    }
    // Choosing row 1 ends the question just as cancel does, apart from the sound. The pop must
    // come before PutCursor, or the walker's cell would be written to the question's cursor.
    if (bDecide || bCancel) {
        if (bCancel)
            PlaySystemSound(kSoundCancel);
        g_MenuCursor.Pop();
        if (!m_lpPage || !WorldPagePassable(*m_lpPage, story)) {
            PutCursor(m_Saved);
            FollowWalker();
            m_Remembered = TakeCursor();
        }
        EnterState(kStateWalk);
        DrawScreen();
        return;
    }
    RankingButtons(pad.m_wButtons);
    DrawScreen();
    if (!g_DisplayReady)
        return;
    // Drawn after DrawScreen, which repaints the whole back buffer and would cover the question.
    DrawTextList(nullptr, x, kConfirmY, kTermEnter, 2, 1);
    DDBlt(&g_BackBufferSD, g_MenuCursor.X(), g_MenuCursor.Y(), 16, 16, &g_SystemSurfaces[kBmpAccessory], 64, 0, 1);
}

void cWorldMapScene::FadeOut()
{
    DrawScreen();
    if (!StepFadeOut(kSceneWorldMap))
        return;
    // Clears the walker's cell from the shared cursor once the fade has ended; the story already
    // holds the position.
    g_MenuCursor.Reset();
}
