#pragma once
// The enable rules of the dialogs of the commands that steer flows and the game ("フローの操作",
// "ステージクリア", "メッセージ", "ワープ", "ターゲットの設定", "消滅", "アイテムの取得"), as plain
// functions of the values their controls show. Each gives the states of the controls it decides;
// controls it does not list keep their state. A value a combo cannot show (no selection, read as
// -1) decides nothing.
#include <windows.h>

#include <initializer_list>
#include <vector>

class cDlg;

// One control: enabled or not; a check box may also be ticked (1) or cleared (0); -1 leaves it.
struct cCtrlState
{
    WORD nId;
    bool bEnabled;
    int nCheck;
};
using CtrlStates = std::vector<cCtrlState>;

// The state the rule gives the control; null when the rule does not decide it.
const cCtrlState* FindCtrlState(const CtrlStates& states, WORD nId);
// Enables the bound control of each id through its wrapper (an edit with its spin), else the
// dialog's child window; ticks or clears the check boxes the states force.
void ApplyCtrlStates(cDlg& dlg, const CtrlStates& states);

// "フローの操作": the condition list, its buttons and the judge combo follow "条件あり"; a target's
// flows (nWhose 1 to 4) are always chosen by ID: *lpForceWhich becomes 2 ("指定IDのフロー", the
// combo 11175 then disabled), else -1 and 11175 is enabled with the ID combo 1096 following it.
CtrlStates FlowOpStates(bool bConds, int nWhose, int nWhich, int* lpForceWhich);

// "ステージクリア": the number only for mode 1, the path and "参照" only for mode 2; the world map
// place with 1437, the start position and direction with 1438.
CtrlStates StageClearStates(int nMode, bool bMapOn, bool bStartOn);

// What the "メッセージ" dialog shows.
struct cMessageView
{
    bool bErase;   // 1237
    bool bVars;    // 1235
    bool bAuto;    // 1236
    int nPos;      // 1232
    int nTimeMode; // 1233
    bool bInstant; // 1239
    bool bIdOn;    // 1457
};
// Erasing disables everything but the ID group; otherwise the variable, position and time rules.
// *lpTimeShowsOne: the time edit is to show 1 (an instant message of mode 2).
CtrlStates MessageStates(const cMessageView& view, bool* lpTimeShowsOne);

// "ワープ": modes 0 to 4 by direction and distance, mode 5 by target coordinates, where each
// axis's use check enables its edits and, for relative coordinates (type 0), its flip check.
CtrlStates WarpStates(int nMode, bool bUseX, bool bUseY, int nType);

// "ターゲットの設定": the search range for the nearest character only; the filters and exclusions for
// the searches (2, 3, 6); "該当者無しなら" always stays usable.
CtrlStates TargetStates(int nSearch, bool bAllFactions, bool bById, bool bByVar);

// "消滅": the faction and the range for characters (0) and shots (1) only.
CtrlStates VanishStates(int nKind);

// "アイテムの取得": the note on "フローの変更" items shows where a character's flows are edited: a
// character data window is open, or an item data window while an item command "フローの変更" has
// its flows edited.
bool ItemGetNoteShown(bool bCharaWndOpen, bool bItemWndOpen, bool bItemFlowEdited);
