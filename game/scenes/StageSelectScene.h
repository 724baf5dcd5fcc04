#pragma once
// The stage select scene (scene type 3) of the challenge mode: a list of the open challenge stages
// with their cleared sign and best score; the chosen stage is loaded and played. Challenge stage n
// is the stage file data\stgk\NN-1 (n in two digits), the first stage of a numbered world. The row
// and top row of the last stage started are kept in the scene manager (m_nSelectCursor,
// m_nSelectTop) for the whole run.
//
// Layout: rows of 32 dots from y = 160 (text at x = 64, cursor at x = 32), at most 10 visible; the
// heading at y = 32, the total score at y = 88, the column heading at (32, 128), the ranking at
// (292, 108).
#include <cstdint>
#include <string>

#include "game/display/SurfaceData.h"
#include "game/scenes/GameScene.h"

// The stage file of challenge stage n (1-based): data\stgk\NN-1 with the stage file extension.
std::string ChallengeStageFile(int nStage);
// The number of stages listed: every challenge stage when the System opens them all, else the open
// stages; never more than the challenge records, never below 0.
int ChallengeListCount();

class cStageSelectScene : public cGameScene
{
public:
    static constexpr int kListX = 32;
    static constexpr int kListY = 160;
    static constexpr int kRowH = 32;
    static constexpr int kRows = 10;

    cStageSelectScene();
    ~cStageSelectScene() override;

    void Frame() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;
    // State 1: the list.
    void List();

    // The work surface: heading, total, column heading, rows and the ranking.
    void DrawSurface();

    // The list as drawn, which every frame shows.
    DDSURFACEDATA* WorkSurface() { return &m_Work; }
    int Top() const { return m_nTop; }
    int Count() const { return m_nCount; }
    int Visible() const { return m_nVisible; }

private:
    void UpdateCounts();
    // The result key (and the ranking) of the stage on row r.
    void SetCurrentStage(int nRow);
    void ShowSurface();

    int32_t m_nTop = 0;
    int32_t m_nCount = 0;
    int32_t m_nVisible = 0;
    DDSURFACEDATA m_Work;
};

// Makes a stage select scene (the scene factory of type 3).
cGameScene* MakeStageSelectScene();
