#pragma once
// The option scene (scene type 5): the player's options (g_OptionData) as a list whose values are
// changed in place, written to user_data\Option.dat when the scene is left for the title or the game
// ends on it; and the music switch that follows the options.
#include <cstdint>
#include <string>

#include "common/Vector.h"
#include "game/scenes/GameScene.h"

// The option items: their row in the System data's option menu.
enum OptionItem
{
    kOptionColor = 0,
    kOptionBgm = 1,
    kOptionSeVolume = 2,
    kOptionRankMode = 3,
    kOptionFixedName = 4,
    kOptionBack = 5,
};

// One step of an edited value: nDelta added, a value past the maximum wraps to the minimum and one
// below the minimum to the maximum.
int StepOptionValue(int nValue, int nDelta, int nMin, int nMax);
// The enabled items of the System data's option menu, in list order; {0} when none is enabled.
cVector<int32_t> EnabledOptionRows();
// The text of an item's value in the list: the number (colour, volume), "ON"/"OFF", the ranking
// mode's text, the fixed name; "" for the back item.
std::string OptionValueText(int nItem);

// Applies an option's effect at once: the colour scheme (8-bit display) or the sound volume; the
// music switch and the ranking mode take effect later.
void ApplyOptionEffect(int nItem);
// The sound volume of the options on every loaded sound slot.
void ApplySeVolume(int nLevel);

// The music switch of the options, asked of the window thread (WM_GAME_MUSICSWITCH); the scene
// manager then sends its next music request again.
void PlayTitleBgm();
// The window thread's answer: music off releases a running player, music on starts a player that
// is not running with the five screen songs.
void ApplyMusicSwitch();

class cOptionScene : public cGameScene
{
public:
    cOptionScene();
    ~cOptionScene() override;

    void Frame() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;
    // The options as shown (a value being edited included) written, as leaving for the title does.
    void KeepAtGameEnd() override;
    // State 1: sub-state 0 cursor reset, 1 row choice, 2 value editing (m_nPhase).
    void Main();

    const cVector<int32_t>& Rows() const { return m_vRows; }
    int EditedItem() const { return m_nEditItem; }

private:
    // The list of items and values on the back buffer.
    void DrawList();
    void ShowScreen();
    void BeginEdit(int nItem);
    int32_t* EditedValue();

    cVector<int32_t> m_vRows;
    int32_t m_nEditItem = -1;
    int32_t m_nOldValue = 0;
    int32_t m_nMin = 0;
    int32_t m_nMax = 0;
};

// Makes an option scene (the scene factory of type 5).
cGameScene* MakeOptionScene();
