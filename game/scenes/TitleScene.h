#pragma once
// The title scene (scene type 0): the title picture and the menu of the title commands the project
// enables, leading to a new or saved story, the challenge mode, a free play of a stage file, a
// replay, the options or the end of the program.
//
// Layout: the menu window at (192, 240) (with the picture menu at 288 - GameMode width / 2), rows of
// 32 dots; the slot lists at (160, 160) with at most 10 visible rows of 16 dots.
#include <cstdint>

#include "common/Vector.h"
#include "game/scenes/GameScene.h"

struct DDSURFACEDATA;

// The title commands.
enum TitleCommand
{
    kTitleNewGame = 0,
    kTitleContinue = 1,
    kTitleChallenge = 2,
    kTitleFree = 3,
    kTitleReplay = 4,
    kTitleOptions = 5,
    kTitleQuit = 6,
};

// The commands whose title menu entry the System data enables, in command order; {0} when none is.
cVector<int32_t> EnabledTitleCommands();
// The menu row the cursor opens on: 0 after the opening stage; otherwise the row of the command, or
// when the command is not listed the row numbered like it, at most the last row.
int TitleCursorRow(const cVector<int32_t>& commands, int nCommand, int bFromOpening);

// The title's "フリー": the window thread's file dialog chooses a stage file and starts it. 1 when a
// stage was started; kStageFileWasReplay when the file chosen was a replay file (the dialog lists
// them too), which was read to be played as "リプレイ" plays it; 0 when cancelled, when the file
// cannot be played (one box told why, and the title stays), or when the window is gone.
constexpr int kStageFileWasReplay = 2;
int RequestStageFile();
// The window thread's answer to that request (WM_GAME_LOADSTAGE): the dialog, then the stage
// started (StartStageFromFile) or the replay read (StartReplayFromFile). RequestStageFile's result.
int LoadStageRequest();

class cTitleScene : public cGameScene
{
public:
    static constexpr int kMenuY = 240;
    static constexpr int kSlotX = 160;
    static constexpr int kSlotY = 160;
    static constexpr int kSlotRows = 10;

    cTitleScene();
    ~cTitleScene() override;

    void Frame() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;
    // State 1: the title menu.
    void TitleMenu();
    // States 2 and 3: the slot lists of a new game and of a saved game.
    void NewGameSlots();
    void ContinueSlots();

    // Measures the menu window: 32 dots a row, as wide as the longest text (or the GameMode
    // picture) and 32 dots more. 1.
    int BuildMenuWindow();
    // The menu window with its items, its top-left at (x, y) of the target.
    void DrawMenuItems(DDSURFACEDATA* lpTarget, int x, int y);
    // The title picture, the menu window and the colour animation on the back buffer.
    void DrawScreen();

    const cVector<int32_t>& Commands() const { return m_vCommands; }
    int MenuX() const { return m_nMenuX; }

private:
    // The common frame of the two slot lists; bNewGame: a used slot is refused.
    void SlotList(bool bNewGame);

    int32_t m_nCount = 1;
    cVector<int32_t> m_vCommands;
    int32_t m_nTop = 0;
    int32_t m_nVisible = 0;
    int32_t m_nMenuX = 192;
    int32_t m_nMenuW = 0;
    int32_t m_nMenuH = 0;
    int32_t m_bMenuWindow = 0;
};

// Makes a title scene (the scene factory of type 0).
cGameScene* MakeTitleScene();
