#pragma once
// The appearance-condition list 1044 of the block page and the first character and item pages:
// its buttons "挿入" 1041, "編集" 1042 and "削除" 1043, a double click, the key command 40033
// (Ctrl+I of table 108) and the popup item "新規挿入" 40042, which open the condition chooser.
#include <windows.h>

#include "editor/controls/CtrlCondList.h"
#include "project/Cond.h"

class cDlgManager;

constexpr WORD kIdCondList = 1044;
constexpr WORD kIdCondInsert = 1041;
constexpr WORD kIdCondEdit = 1042;
constexpr WORD kIdCondDelete = 1043;
constexpr WORD kCmdCondInsertKey = 40033;
constexpr WORD kCmdCondPasteKey = 40007;
constexpr WORD kCmdCondPastePopup = 40040;

// Runs the list command the WM_COMMAND carries (insert, edit, delete, a double click on a row);
// true when it was one of them. Inserting into a full list (99) beeps and opens no chooser; a
// cancelled chooser takes its new condition away again.
bool RunCondListCommand(cCtrlCondList& list, WPARAM wParam, cDlgManager* lpRegistry);

// True when a condition of the vector is a distance condition (kind 7), which the block and item
// pages refuse to paste.
bool HasDistanceCond(const cCondVector& conds);
