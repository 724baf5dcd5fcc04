/*
 * Turns the values a dialog's controls show into a list of enable and check states, without
 * touching a window. ApplyCtrlStates is the step that writes such a list to a dialog, and
 * FindCtrlState looks up one entry of it. The rules share no state: a call builds a fresh list
 * from its arguments, and a control missing from the list stays as it is. Combo values are tested
 * against their range first, so that -1 is not taken for a choice. ItemGetNoteShown gives a plain
 * yes or no instead of a list.
 */
#include "editor/flow/StateCmdRules.h"

#include "common/Dlg.h"
#include "resources/EditorResource.h"

namespace {

// Appends the ids with nCheck -1, so a check box keeps its tick while it is enabled or disabled.
void Add(CtrlStates& states, std::initializer_list<WORD> ids, bool bOn)
{
    for (WORD id : ids)
        states.push_back({id, bOn, -1});
}

// A check box that loses its use is cleared as well.
void AddCleared(CtrlStates& states, WORD nId)
{
    states.push_back({nId, false, 0});
}

} // namespace

// Returns the first entry of an id, whereas ApplyCtrlStates writes all entries in order and lets
// the last one win; the two agree only while a rule lists an id once. The pointer points into the
// vector, so it must not outlive the list or an append to it.
const cCtrlState* FindCtrlState(const CtrlStates& states, WORD nId)
{
    for (const cCtrlState& s : states) {
        if (s.nId == nId)
            return &s;
    }
    return nullptr;
}

void ApplyCtrlStates(cDlg& dlg, const CtrlStates& states)
{
    const HWND hDlg = dlg.GetHwnd();
    if (!hDlg)
        return;
    for (const cCtrlState& s : states) {
        cCtrl* lpCtrl = nullptr;
        for (cCtrl* c : dlg.GetCtrls()) {
            if (c && c->GetId() == s.nId) {
                lpCtrl = c;
                break;
            }
        }
        if (lpCtrl)
            lpCtrl->Enable(s.bEnabled ? 1 : 0);
        else
            EnableDlgItem(hDlg, s.nId, s.bEnabled);
        // CheckDlgButton sends no click notification, so forcing a tick here does not run the
        // dialog's click handling again.
        if (s.nCheck >= 0)
            CheckDlgButton(hDlg, s.nId, s.nCheck ? BST_CHECKED : BST_UNCHECKED);
    }
}

CtrlStates FlowOpStates(bool bConds, int nWhose, int nWhich, int* lpForceWhich)
{
    CtrlStates states;
    // Written before the branches, so the caller gets -1 also for an nWhose outside 0 to 4, where
    // neither combo is decided.
    if (lpForceWhich)
        *lpForceWhich = -1;
    Add(states, {IDC_FOP_CONDS, IDC_FOP_JUDGE, IDC_FOP_INSERT, IDC_FOP_EDIT, IDC_FOP_DELETE}, bConds);
    if (nWhose == 0) {
        Add(states, {IDC_FOP_WHICH}, true);
        if (nWhich >= 0 && nWhich <= 2)
            Add(states, {IDC_FOP_ID}, nWhich == 2);
    } else if (nWhose >= 1 && nWhose <= 4) {
        if (lpForceWhich)
            *lpForceWhich = 2;
        Add(states, {IDC_FOP_WHICH}, false);
        // Enabled without asking nWhich, which may still hold the choice made before the caller
        // applies the forced 2.
        Add(states, {IDC_FOP_ID}, true);
    }
    return states;
}

CtrlStates StageClearStates(int nMode, bool bMapOn, bool bStartOn)
{
    CtrlStates states;
    // Mode 0 disables number, path and browse button alike; -1 leaves these three as they are,
    // while the start and map controls below are still decided.
    if (nMode >= 0) {
        Add(states, {IDC_CLR_NUMBER}, nMode == 1);
        Add(states, {IDC_CLR_PATH, IDC_CLR_BROWSE}, nMode == 2);
    }
    Add(states, {IDC_CLR_START_X, IDC_CLR_START_Y, IDC_CLR_DIR}, bStartOn);
    Add(states, {IDC_CLR_MAP_X, IDC_CLR_MAP_Y}, bMapOn);
    return states;
}

CtrlStates MessageStates(const cMessageView& view, bool* lpTimeShowsOne)
{
    CtrlStates states;
    if (lpTimeShowsOne)
        *lpTimeShowsOne = false;
    if (view.bErase) {
        // The check boxes are only disabled, not cleared, so their ticks outlast the time erasing
        // is on.
        Add(states,
            {IDC_MSG_TEXT, IDC_MSG_VARS, IDC_MSG_AUTO, IDC_MSG_WINDOW, IDC_MSG_INSIDE, IDC_MSG_FIXED, IDC_MSG_INSTANT,
             IDC_MSG_PAUSE, IDC_MSG_INTERVAL, IDC_MSG_X, IDC_MSG_Y, IDC_MSG_DX, IDC_MSG_DY, IDC_CMD_TIME, IDC_MSG_POS,
             IDC_MSG_TIME_MODE},
            false);
    } else {
        Add(states,
            {IDC_MSG_TEXT, IDC_MSG_VARS, IDC_MSG_WINDOW, IDC_MSG_POS, IDC_MSG_DX, IDC_MSG_DY, IDC_MSG_INSIDE,
             IDC_MSG_TIME_MODE},
            true);
        Add(states, {IDC_MSG_AUTO}, view.bVars);
        // Needs both checks: with bAuto ticked but bVars off, the interval is disabled along with
        // the auto box.
        Add(states, {IDC_MSG_INTERVAL}, view.bVars && view.bAuto);
        // Only positions 7 and 8 take typed coordinates; 0 to 6 disable them. The DX and DY edits
        // stay usable for all positions.
        if (view.nPos >= 0 && view.nPos <= 8)
            Add(states, {IDC_MSG_X, IDC_MSG_Y}, view.nPos >= 7);
        switch (view.nTimeMode) {
        case 0:
            // The game pauses while the message waits for the advance key.
            Add(states, {IDC_MSG_FIXED, IDC_CMD_TIME, IDC_MSG_INSTANT}, false);
            states.push_back({IDC_MSG_PAUSE, false, 1});
            break;
        case 1:
            Add(states, {IDC_MSG_FIXED}, true);
            Add(states, {IDC_CMD_TIME, IDC_MSG_INSTANT}, false);
            AddCleared(states, IDC_MSG_PAUSE);
            break;
        case 2:
            // Pause is only enabled here, so the tick that mode 0 set or mode 1 cleared remains as
            // the starting value.
            Add(states, {IDC_MSG_FIXED, IDC_MSG_INSTANT, IDC_MSG_PAUSE}, true);
            Add(states, {IDC_CMD_TIME}, !view.bInstant);
            if (lpTimeShowsOne)
                *lpTimeShowsOne = view.bInstant;
            break;
        default:
            break;
        }
    }
    Add(states, {IDC_MSG_ID}, view.bIdOn);
    return states;
}

CtrlStates WarpStates(int nMode, bool bUseX, bool bUseY, int nType)
{
    CtrlStates states;
    if (nMode >= 0 && nMode <= 4) {
        Add(states, {IDC_WARP_DIR, IDC_WARP_DIST, IDC_WARP_DIST_CLONE}, true);
        // The flip boxes are disabled but keep their ticks, unlike in mode 5, where an unusable
        // flip is cleared.
        Add(states,
            {IDC_WARP_USE_X, IDC_WARP_USE_Y, IDC_WARP_X, IDC_WARP_X_DOT, IDC_WARP_Y, IDC_WARP_Y_DOT, IDC_WARP_FLIP_X,
             IDC_WARP_FLIP_Y, IDC_WARP_TYPE},
            false);
    } else if (nMode == 5) {
        Add(states, {IDC_WARP_DIR, IDC_WARP_DIST, IDC_WARP_DIST_CLONE}, false);
        Add(states, {IDC_WARP_USE_X, IDC_WARP_USE_Y, IDC_WARP_TYPE}, true);
        struct Axis
        {
            bool bUse;
            WORD nBlocks, nDots, nFlip;
        };
        // Both axes follow one rule. With bUseX on, bUseY off and nType 0, the X edits and X flip
        // are enabled, while the Y edits are disabled and the Y flip is disabled and cleared. For
        // a used axis with an nType outside 0 to 2 the flip is left undecided.
        for (const Axis& a : {Axis{bUseX, IDC_WARP_X, IDC_WARP_X_DOT, IDC_WARP_FLIP_X},
                              Axis{bUseY, IDC_WARP_Y, IDC_WARP_Y_DOT, IDC_WARP_FLIP_Y}}) {
            Add(states, {a.nBlocks, a.nDots}, a.bUse);
            if (!a.bUse)
                AddCleared(states, a.nFlip);
            else if (nType == 0)
                Add(states, {a.nFlip}, true);
            else if (nType == 1 || nType == 2)
                AddCleared(states, a.nFlip);
        }
    }
    return states;
}

CtrlStates TargetStates(int nSearch, bool bAllFactions, bool bById, bool bByVar)
{
    CtrlStates states;
    if (nSearch < 0 || nSearch > 10)
        return states;
    const bool bSearch = nSearch == 2 || nSearch == 3 || nSearch == 6;
    // Decided before the early return, so the range is also disabled for the values that do not
    // search. Search 3, for example, disables the range but enables the filters.
    Add(states, {IDC_TGT_RANGE}, nSearch == 2);
    if (!bSearch) {
        Add(states,
            {IDC_TGT_FACTION, IDC_TGT_ALL, IDC_TGT_BY_ID, IDC_TGT_BY_VAR, IDC_TGT_NOT_SELF, IDC_TGT_NOT_HIT,
             IDC_TGT_NOT_PASS, IDC_TGT_NOT_BLOCK, IDC_TGT_ID, IDC_TGT_VAR, IDC_TGT_VALUE, IDC_TGT_COMPARE},
            false);
        return states;
    }
    Add(states,
        {IDC_TGT_ALL, IDC_TGT_BY_ID, IDC_TGT_BY_VAR, IDC_TGT_NOT_SELF, IDC_TGT_NOT_HIT, IDC_TGT_NOT_PASS,
         IDC_TGT_NOT_BLOCK},
        true);
    Add(states, {IDC_TGT_FACTION}, !bAllFactions);
    Add(states, {IDC_TGT_ID}, bById);
    Add(states, {IDC_TGT_VAR, IDC_TGT_VALUE, IDC_TGT_COMPARE}, bByVar);
    return states;
}

CtrlStates VanishStates(int nKind)
{
    CtrlStates states;
    // Kinds 0 and 1 enable both controls, 2 to 5 disable both, and another value gives an empty
    // list.
    if (nKind >= 0 && nKind <= 5)
        Add(states, {IDC_VAN_RANGE, IDC_VAN_FACTION}, nKind <= 1);
    return states;
}

bool ItemGetNoteShown(bool bCharaWndOpen, bool bItemWndOpen, bool bItemFlowEdited)
{
    return bCharaWndOpen || (bItemWndOpen && bItemFlowEdited);
}
