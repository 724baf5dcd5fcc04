#pragma once
// One edit, one undo step: the rule that both undo histories of the editor keep (the stage's grids,
// cUndoHistory, and the world map's chips and placed events, cWorldMapEditState).
//
// An edit begins before its first change (the history's BeginEdit), which holds the state the edit
// may change aside, and ends after its last (EndEdit): a click, a stroke from the press to the
// release, a command with the dialog it shows. Only an edit that changed the held state becomes a
// step: the held state is the newest undo step and the redo steps are dropped. An edit that changed
// nothing leaves the history as it was, its depth and its redo steps included. A BeginEdit while an
// edit is open ends that one first, so that a step never holds two edits. User-interface thread
// only.
class cEditStep
{
public:
    cEditStep() = default;
    cEditStep(const cEditStep&) = delete;
    cEditStep& operator=(const cEditStep&) = delete;
    virtual ~cEditStep() = default;

    // Ends the open edit. True when it changed the stage or the map: a step was taken when the
    // history held the state; a history that could not hold it (it keeps no steps) counts every
    // edit as a change. False, and the history unchanged, when nothing changed or no edit was open.
    bool EndEdit();
    bool EditOpen() const { return m_bOpen; }

protected:
    // A history's BeginEdit calls EndEdit first, holds the state, then calls Opened with whether it
    // could (false: no step can be taken, and the edit counts as a change).
    void Opened(bool bHeld);
    // The open edit forgotten without a step (the history was emptied).
    void Dropped();
    // True when the held state differs from the state now (only asked while one is held).
    virtual bool HeldDiffers() const = 0;
    // The held state becomes the newest undo step and the redo steps go.
    virtual void CommitHeld() = 0;

private:
    bool m_bOpen = false;
    bool m_bHeld = false;
};
