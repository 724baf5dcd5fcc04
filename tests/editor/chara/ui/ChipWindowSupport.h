#pragma once
// Steps the block and item data window tests share: numbered palette entries, closing a sheet by
// a button, and the refused paste of a distance condition into a page's condition list.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/editor/chara/ui/DataPageSupport.h"
#include "tests/support/BoxRecorder.h"

#include "common/PropSheet.h"
#include "editor/chara/DataWnd.h"
#include "project/Cond.h"

namespace {

// Entries 1 .. nCount - 1 named "s1", "s2", ... with the graphic numbers 1, 2, ...
template <class V>
void FillNumberedEntries(V& entries, int nCount)
{
    entries.resize(nCount);
    for (int i = 1; i < nCount; ++i) {
        entries[i].m_strName = "s" + std::to_string(i);
        entries[i].m_sGraphicNo = static_cast<int16_t>(i);
    }
}

// Presses a button of the sheet in the slot; the slot is then empty.
[[maybe_unused]] void CloseSlot(cPropSheet*& lpSlot, int nButton)
{
    PressSheetButton(lpSlot, nButton);
    ASSERT_TRUE(SlotEmptied(lpSlot));
}

// The condition clipboard holds a stage variable condition and then a distance condition; the
// variable condition.
[[maybe_unused]] cCond PutDistanceCondOnClipboard()
{
    cCond distance;
    distance.m_byKind = cCond::kKindDistance;
    cCond variable;
    variable.m_byKind = cCond::kKindStageVar;
    g_CondClipboard.clear();
    g_CondClipboard.push_back(variable);
    g_CondClipboard.push_back(distance);
    return variable;
}

// Pasting into the page's condition list by key and by popup shows the refusal each time.
[[maybe_unused]] void ExpectDistancePasteRefused(HWND hPage)
{
    cBoxRecorder boxes;
    SetFocus(GetDlgItem(hPage, 1044));
    for (WORD nId : {40007, 40040})
        SendMessageA(hPage, WM_COMMAND, nId, 0);
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ("「距離条件」の貼り付けはできません！", boxes.Last().text);
}

} // namespace
