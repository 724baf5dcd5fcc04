#pragma once
// The world map scene (scene type 1): the story's walker on the project's world map. Events on the
// map's cells carry pages; the first page whose appearance conditions hold is the event's active
// page. A page of the entrance kind opens a world: stepping on it, or deciding on it, asks whether
// to enter; entering loads the world's first stage file and hands over to the stage. Cancel opens
// the map menu. All progress read and written here lives in g_StorySave.
//
// Screen: a view of 20 x 15 cells of 32 x 32 dots whose top-left cell is the walker's cell minus
// (9, 7), so the walker always stands at (288, 224); the lives box at the top right; the world's
// name and best score centred on x = 304; the ranking window (272 x 352) at (367, 64).
#include <cstdint>
#include <string>

#include "game/display/SurfaceData.h"
#include "game/scenes/GameScene.h"

class cStorySave;
class cWorldEvent;
class cWorldEventPage;
class cWorldMap;

// The storage index of map cell (x, y): x clamped to the width; a row above the map gives x itself;
// otherwise the row is clamped to the height and the index is x + (row << pitch shift).
int WorldMapCellIndex(const cWorldMap& map, int x, int y);
// The first page of the event whose appearance conditions hold for the story (required cleared
// world, the common-variable test, the required total score); null when none holds. Indexes
// outside the story's vectors read as 0.
const cWorldEventPage* ActiveWorldPage(const cWorldEvent& event, const cStorySave& story);
// Whether a step of the walker may end on the cell of g_WorldMap: a blocking active page refuses
// it, and so does an impassable chip where no page is active.
bool WorldMapCellOpen(int x, int y, const cStorySave& story);
// World 0 (no number) counts as cleared; any other world by its flag.
bool WorldPageCleared(const cWorldEventPage& page, const cStorySave& story);
// Passable without clearing, or cleared.
bool WorldPagePassable(const cWorldEventPage& page, const cStorySave& story);
// The stage name a stage path is loaded by (its newest numbered file): the path without the data
// version after "stgk_"; other paths unchanged.
std::string StageFileStem(const std::string& path);

class cWorldMapScene : public cGameScene
{
public:
    static constexpr int kWalkerX = 288;
    static constexpr int kWalkerY = 224;
    static constexpr int kViewCols = 20;
    static constexpr int kViewRows = 15;
    static constexpr int kRankX = 367;
    static constexpr int kRankY = 64;
    static constexpr int kRankW = 272;
    static constexpr int kRankH = 352;

    cWorldMapScene();
    ~cWorldMapScene() override;

    void Frame() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;
    // State 1: walking; state 2: the entry confirmation.
    void Walk();
    void Confirm();

    // The map surface (system picture 68) for the view origin: background, chips, events.
    void BuildMapSurface();
    // The map surface, the walker, the lives box and the entrance's texts on the back buffer.
    void DrawScreen();
    // The ranking window surface: the shown category of the loaded rankings.
    void DrawRankingWindow();

    int ViewX() const { return m_nViewX; }
    int ViewY() const { return m_nViewY; }
    int Facing() const { return m_nFacing; }
    const cWorldEventPage* CurrentPage() const { return m_lpPage; }
    int BestScore() const { return m_nBest; }

private:
    struct CursorRecord
    {
        int32_t v[4] = {};
    };
    CursorRecord TakeCursor() const;
    void PutCursor(const CursorRecord& record);
    // The walker's cell into the view origin and the story's map position; the current event and
    // page of that cell.
    void FollowWalker();
    void LookUpCell();
    // The result key, best score and rankings of the current entrance page.
    void PrepareEntrance();
    // Loads the current page's start stage; false after the load's box (or, for a page without a
    // stage file, this scene's).
    bool LoadEntranceStage();
    // The story's values for the loaded stage; next scene the stage, fade-out.
    void EnterStage();
    // Buttons 3 and 4: the ranking view and its category.
    void RankingButtons(unsigned nButtons);
    // The entry question over the current entrance, once its stage has loaded. A stage that does
    // not load opens nothing: after its one box the error sound plays and the walker stays on the
    // map (back on the cell before an entrance it may not stand on); false.
    bool StartConfirmation();

    int32_t m_nViewX = 0;
    int32_t m_nViewY = 0;
    int32_t m_nBuiltViewX = 0;
    int32_t m_nBuiltViewY = 0;
    bool m_bMapBuilt = false;
    const cWorldEvent* m_lpEvent = nullptr;
    const cWorldEventPage* m_lpPage = nullptr;
    CursorRecord m_Saved;
    CursorRecord m_Remembered;
    int32_t m_nBest = 0;
    int32_t m_nFacing = 0;
    uint32_t m_nFrames = 0;
    DDSURFACEDATA m_RankSurface;
};

// Makes a world map scene (the scene factory of type 1).
cGameScene* MakeWorldMapScene();
