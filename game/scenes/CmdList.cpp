/*
 * Maps the visible rows of a menu to its entries and draws them. The entry count and the widest
 * enabled label size the window, and GetCmdNum finds the entry behind each row, so disabled
 * entries take no space.
 */
#include "game/scenes/CmdList.h"

#include <algorithm>

#include "common/MsgBox.h"
#include "common/StrUtil.h"
#include "game/display/Font.h"

void cIdTextRec::RegisterMembers(std::uint32_t)
{
    ClearRegistrations();
    Add(m_bEnabled);
    Add(m_strText);
}

int cCmd::GetCmdCount(const CmdList& list)
{
    int n = 0;
    for (const cIdTextRec& e : list)
        n += e.m_bEnabled != 0;
    return n;
}

int cCmd::GetCmdNum(int n, const CmdList& list)
{
    // With the enabled flags 1, 0, 1, row 1 gives index 2: the disabled entry does not advance
    // nRow.
    int nRow = 0;
    for (int i = 0; i < list.Size(); ++i) {
        if (!list[i].m_bEnabled)
            continue;
        if (nRow == n)
            return i;
        ++nRow;
    }
    ShowDebugBox("cCmd::GetCmdNum 番号が不正です！");
    return 0;
}

int CmdListTextWidth(const CmdList& list)
{
    int w = 0;
    for (const cIdTextRec& e : list) {
        if (e.m_bEnabled)
            w = std::max(w, CountTextChars(e.m_strText.c_str()));
    }
    return w;
}

void DrawCmdList(DDSURFACEDATA* lpSurface, int x, int y, const CmdList& list)
{
    const int n = cCmd::GetCmdCount(list);
    const int w = CmdListTextWidth(list);
    if (w == 0)
        return;
    Font16.DrawWindow(lpSurface, x, y, (w + 1) * 16, n * 16);
    for (int j = 0; j < n; ++j)
        Font16.DrawText(lpSurface, x + 16, y + 16 * j, list[cCmd::GetCmdNum(j, list)].m_strText.c_str());
}

int GetCmdListX(int cx, const CmdList& list)
{
    const int w = CmdListTextWidth(list);
    // Half the width DrawCmdList uses: a widest label of 4 characters makes 80 pixels, so cx - 40.
    return w == 0 ? cx : cx - (w + 1) * 16 / 2;
}
