#pragma once
// One edit, one undo step: the rule that both undo histories of the editor keep (the stage's grids,
// cUndoHistory, and the world map's chips and placed events, cWorldMapEditState).
//
// An edit begins before its first change (the history's BeginEdit), which holds the state the edit
// may change aside, and ends after its last (EndEdit): a click, a stroke from the press to the
// release, a command with the dialog it shows. Only an edit that changed the held state becomes a
// step: the held state is the newest undo step and the redo steps are dropped. An edit that changed
// nothing leaves the history as it was, its depth and its redo steps included.
//
// An open edit ends first wherever the history is read or reset: before another edit begins, before
// an undo or a redo, and before the history is emptied or set up again. So a step never holds two
// edits, and an edit whose end no window has seen yet (a pen stroke still held) is a step of its own
// and marks its document. The owner's notice hears of every end, wherever it happens. User-interface
// thread only.
class cEditStep
{
public:
    // Told each time an open edit ends (lpOwner as given to SetEndNotice): bChanged as EndEdit
    // returns it. The owner marks its document changed and shows its undo state there.
    typedef void (*EndNotice)(void* lpOwner, bool bChanged);

    cEditStep() = default;
    cEditStep(const cEditStep&) = delete;
    cEditStep& operator=(const cEditStep&) = delete;
    virtual ~cEditStep() = default;

    void SetEndNotice(EndNotice notice, void* lpOwner);
    // Ends the open edit. True when it changed the stage or the map: a step was taken when the
    // history held the state; a history that could not hold it (it keeps no steps) counts every
    // edit as a change. False, and the history unchanged, when nothing changed or no edit was open.
    bool EndEdit();
    bool EditOpen() const { return m_bOpen; }

protected:
    // A history's BeginEdit: the open edit ends, then hold() holds the state the new edit may change
    // and answers whether it could (false: no step can be taken, and the edit counts as a change).
    template <class Hold>
    void Begin(Hold hold)
    {
        EndEdit();
        m_bHeld = hold();
        m_bOpen = true;
    }
    // True when the held state differs from the state now (only asked while one is held).
    virtual bool HeldDiffers() const = 0;
    // The held state becomes the newest undo step and the redo steps go.
    virtual void CommitHeld() = 0;

private:
    bool m_bOpen = false;
    bool m_bHeld = false;
    EndNotice m_lpNotice = nullptr;
    void* m_lpOwner = nullptr;
};
