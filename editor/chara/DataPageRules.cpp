/*
 * Answers from plain numbers which ranges the edits take and which controls are usable, so the
 * pages can ask again after a change. The block, item and character graphic functions share
 * GraphicRange and differ only in the shift limits they pass. Nothing is remembered between calls;
 * the caller supplies the earlier action that BlockActionTakesDefault compares.
 */
#include "editor/chara/DataPageRules.h"

#include <algorithm>

#include "project/Chara.h"

namespace {

constexpr int kSheetNumberMax = 119; // 8 columns of 15 cells

GraphicKindRange GraphicRange(int nKind, int nSpecialCount, int nCharaMin, int nCharaMax, int nSpecialMin,
                              int nSpecialMax)
{
    switch (nKind) {
    case kGraphicChara:
        return {1, kSheetNumberMax, true, nCharaMin, nCharaMax, true};
    case kGraphicSpecial:
        // Five entries give 1 to 4. With none, max(1, -1) keeps the upper limit at 1, so it never
        // falls below the minimum.
        return {1, std::max(1, nSpecialCount - 1), true, nSpecialMin, nSpecialMax, false};
    default:
        return {1, kSheetNumberMax, false, 0, 0, true};
    }
}

} // namespace

GraphicKindRange BlockGraphicRange(int nKind, int nSpecialCount)
{
    return GraphicRange(nKind, nSpecialCount, 0, 39, 0, 239);
}

GraphicKindRange ItemGraphicRange(int nKind, int nSpecialCount)
{
    return GraphicRange(nKind, nSpecialCount, 0, 39, 0, 239);
}

GraphicKindRange CharaGraphicRange(int nKind, int nSpecialCount)
{
    return GraphicRange(nKind, nSpecialCount, -19, 19, -239, 239);
}

BlockActionRange BlockActionRangeOf(int nAction)
{
    static const BlockActionRange kActions[] = {
        {0, 0, 0, false},     // なし
        {1, 20, 7, true},     // ジャンプ X=高さ(hbl)
        {0, 0, 0, false},     // ジャンプ禁止
        {0, 500, 200, true},  // 移動速度変更 X=％
        {1, 200, 30, true},   // 左移動 X=移動速度
        {1, 200, 30, true},   // 右移動 X=移動速度
    };
    if (nAction < 0 || nAction >= static_cast<int>(sizeof kActions / sizeof kActions[0]))
        return kActions[0];
    // The action is the row index, so the order of the rows must match the action numbers.
    return kActions[nAction];
}

bool BlockActionTakesDefault(int nRemembered, int nRememberedIndex, int nAction, int nIndex)
{
    // Going from action 1 to 3 on the same entry gives true; showing another entry gives false, so
    // its stored X is kept.
    return nRemembered >= 0 && nRemembered != nAction && nRememberedIndex == nIndex;
}

bool MarkCtrlsEnabled(int nMarkDisp)
{
    return nMarkDisp != 0;
}

bool CharaAppearanceEnabled(int nOperation)
{
    return nOperation == cEdChara::kOperationComputer;
}

bool CharaOperationEditable(int nMode)
{
    return nMode == 1 || nMode == 2;
}

bool CharaBlockEnabled(int nOperation)
{
    return nOperation == cEdChara::kOperationComputer;
}

SightEnables CharaSightEnables(int nOperation, int nShape)
{
    const bool bPlayer = nOperation == cEdChara::kOperationPlayer;
    return {bPlayer, bPlayer && nShape != 0};
}

bool CharaComputerRowsEnabled(int nOperation)
{
    return nOperation == cEdChara::kOperationComputer;
}

bool CharaGroupNumberEnabled(bool bGroupInherited, bool bHasGroupEnabled, bool bHasGroup)
{
    return !bGroupInherited && bHasGroupEnabled && bHasGroup;
}

std::bitset<kCharaGroupNumbers> UsedCharaGroups(const cVector<cEdChara>& grid)
{
    std::bitset<kCharaGroupNumbers> used;
    for (int i = 0; i < grid.Size(); ++i) {
        const cEdChara& c = grid.At(i);
        // The range test must come before set, because bitset::set throws for a position outside
        // its size.
        if (c.m_bHasGroup && c.m_sGroupNo >= 0 && c.m_sGroupNo < kCharaGroupNumbers)
            used.set(static_cast<std::size_t>(c.m_sGroupNo));
    }
    return used;
}
