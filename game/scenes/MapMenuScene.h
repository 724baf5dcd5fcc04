#pragma once
// The map menu scene (scene type 2), opened by cancel on the world map: saving the story into one
// of the 99 slots, auto-save on or off, back to the map, and to the title. Only the entries the
// System data enables are listed (none enabled: one row that saves).
//
// Layout: the menu window at (264, 192) with rows of 16 dots; the total score at y = 260; the slot
// list at (152, 160) with 10 visible rows; the confirmations centred on x = 320.
#include <cstdint>

#include "common/Vector.h"
#include "game/scenes/GameScene.h"

class cMapMenuScene : public cGameScene
{
public:
    static constexpr int kMenuX = 264;
    static constexpr int kMenuY = 192;
    static constexpr int kSlotX = 152;
    static constexpr int kSlotY = 160;
    static constexpr int kSlotRows = 10;

    cMapMenuScene();
    ~cMapMenuScene() override;

    void Frame() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;
    // States 1 to 5: the menu, save, auto-save, back to the map, to the title.
    void Menu();
    void Save();
    void AutoSave();
    void Back();
    void ToTitle();

    // The menu items of the rows, in list order.
    const cVector<int32_t>& Rows() const { return m_vRows; }
    int SlotTop() const { return m_nTop; }

private:
    // The filled screen, the menu window with its texts and the total score.
    void DrawMenuScreen();
    // The slot list on a filled screen.
    void DrawSlotScreen();
    void DrawCursor(int nSourceX);
    // A decide or cancel that closes a sub-menu: the cursor level goes, the menu comes back.
    void BackToMenu();

    cVector<int32_t> m_vRows;
    int32_t m_nTop = 0;
    int32_t m_nVisible = 0;
    int32_t m_nChosen = 0;
    int32_t m_nChosenX = 0;
    int32_t m_nChosenY = 0;
};

// Makes a map menu scene (the scene factory of type 2).
cGameScene* MakeMapMenuScene();
