#pragma once
// The base of every screen of the game and the shared menu cursor.
//
// A scene is a state machine run one frame at a time by the scene manager: m_nState selects one
// handler of the scene's table; state 0 is always the fade-in, the last state the fade-out, the
// states between them are the scene's own screens. The first frame of a scene object runs Init.
#include <cstdint>

#include "common/HistoryStack.h"
#include "common/Vector.h"

class cGameScene
{
public:
    typedef void (cGameScene::*Handler)();

    cGameScene() = default;
    cGameScene(const cGameScene&) = delete;
    cGameScene& operator=(const cGameScene&) = delete;
    virtual ~cGameScene() = default;

    // One frame, on the game thread. Scenes override it with RunFrame.
    virtual void Frame() {}
    // The scene's set-up: runs in the first frame of the object and again after m_nState was set
    // to -1. May throw a text (const char*): the frame writes it to the error log and closes the
    // game window.
    virtual void Init() {}
    // State 0 and the last state.
    virtual void FadeIn() {}
    virtual void FadeOut() {}
    // The game ends while this scene is the current one (on the window thread, once the game
    // thread has stopped): a screen that holds settings it writes only when it is left writes them
    // here, so that what it shows is kept.
    virtual void KeepAtGameEnd() {}

    int State() const { return m_nState; }
    int Phase() const { return m_nPhase; }

protected:
    // The frame pattern of every scene: the menu filters of player 0's input record (nButtonMask
    // >= 0: direction repeat, then the button edges of that mask, 0 meaning all eight buttons; a
    // negative mask filters nothing, as the stage does), Init when m_nState is -1 (m_nState is 0
    // afterwards, also after a failed Init), then the handler of m_nState. A state outside the
    // table runs nothing.
    void RunFrame(int nButtonMask);
    // The table: FadeIn, the scene's own handlers in state order (each converted with
    // static_cast<Handler>), FadeOut.
    void SetHandlers(const cVector<Handler>& vOwnHandlers);
    // Enters a state in the next frame, phase 0.
    void EnterState(int nState);

    // The common steps of the fade states, one fade step to black per call at the scene manager's
    // fade speed; true when the fade is complete (at once while no display is up, which has no
    // picture to fade). The completed fade-out fills the back buffer with palette colour 16.
    // StepFadeIn then enters state 1; StepFadeOut hands over to the next scene: the scene
    // manager's current type takes its next type and its previous type takes nOwnType.
    bool StepFadeIn();
    bool StepFadeOut(int nOwnType);

    // -1 until Init has run.
    int32_t m_nState = -1;
    // A per-state step counter of the scene's own choosing; 0 on entering a state.
    int32_t m_nPhase = 0;
    cVector<Handler> m_vHandlers;
};

// The shared menu cursor: a stack of cursor entries, the top one active. Each entry holds
// {column, row, cursor x, cursor y}; a list uses one index, a grid both.
class cMenuCursor
{
public:
    cMenuCursor() { Reset(); }

    // Exactly one zeroed entry.
    void Reset();
    // A zeroed entry on top (a sub-list opens).
    void Push() { m_Stack.Push(0); }
    // Removes the top entry, never the last one: the entry below comes back as it was.
    void Pop() { m_Stack.Pop(1); }
    int Depth() const { return m_Stack.Size(); }
    // The stack itself, for the cursor movers (MoveGridCursor, MoveListCursor).
    cHistoryStack& Stack() { return m_Stack; }

    // The top entry's values.
    int32_t& Column() { return m_Stack.Top()->v[0]; }
    int32_t& Row() { return m_Stack.Top()->v[1]; }
    int32_t& X() { return m_Stack.Top()->v[2]; }
    int32_t& Y() { return m_Stack.Top()->v[3]; }

private:
    cHistoryStack m_Stack;
};
