/*
 * Decides by mode and kind how the data windows behave, in plain functions that keep no state and
 * touch no window. DataOwnerOf picks the owner when a window opens, the count and enable rules
 * shape its controls, and DataWriteBackSteps tells the write-back what to do on apply. An unknown
 * mode yields no owner, no combo items and an invalid plan.
 */
#include "editor/chara/DataWndModel.h"

#include "editor/app/stage/StageDoc.h"

namespace {

constexpr int kOperationGroup = 1;

bool ValidKind(int nKind)
{
    return nKind >= kLayerBlock && nKind <= kLayerItem;
}

} // namespace

int DataOwnerOf(int nMode)
{
    switch (nMode) {
    case kEditPlaced:
    case kEditStagePalette:
        return kOwnerStagePalette;
    case kEditCommonPalette:
        return kOwnerCommonPalette;
    case kEditProjectDefault:
        return kOwnerOptionsPage;
    default:
        return kOwnerNone;
    }
}

// The sources are ordered so that each mode offers a leading part of the list: a stage palette
// entry gets positions 0 and 1. The combo position therefore equals the stored source in every
// mode.
int InheritSourceItemCount(int nMode)
{
    switch (nMode) {
    case kEditPlaced:
        return 3;
    case kEditStagePalette:
        return 2;
    case kEditCommonPalette:
    case kEditProjectDefault:
        return 1;
    default:
        return 0;
    }
}

const char* InheritSourceItemText(int nPos)
{
    static const char* const kTexts[] = {"継承しない", "コモンパレット", "ステージパレット"};
    return nPos >= 0 && nPos < 3 ? kTexts[nPos] : nullptr;
}

bool InheritCombosEnabled(int nMode)
{
    return nMode == kEditPlaced || nMode == kEditStagePalette;
}

bool PaletteArrowsShown(int nMode)
{
    return nMode == kEditStagePalette || nMode == kEditCommonPalette;
}

DataWriteBackPlan DataWriteBackSteps(int nKind, int nMode)
{
    // Indexed by kind, so the order must follow the layer numbers, and the kind must be checked
    // before the lookup.
    static const int kMasks[] = {kUndoBlocks, kUndoCharas, kUndoItems};
    // Starts as a plan that does nothing. bValid turns true only after a known mode, so both early
    // returns hand back a refusal.
    DataWriteBackPlan plan{0, false, kReapplyNone, false, false, false};
    if (!ValidKind(nKind))
        return plan;
    switch (nMode) {
    case kEditPlaced:
        plan.nUndoMask = kMasks[nKind];
        plan.bStageModified = true;
        break;
    case kEditStagePalette:
        plan.bIntoList = true;
        plan.nReapply = kReapplyStageSourced;
        plan.bStageModified = true;
        break;
    case kEditCommonPalette:
        plan.bIntoList = true;
        plan.nReapply = kReapplyAll;
        plan.bCommonModified = true;
        break;
    // A default record gets a valid plan with all steps empty: it is copied to its target and
    // nothing else follows.
    case kEditProjectDefault:
        break;
    default:
        return plan;
    }
    plan.bValid = true;
    return plan;
}

int RememberedPage(int nStored, int nPages)
{
    // With 4 pages a stored 3 is kept, while 4 or -1 gives page 0.
    return nStored >= 0 && nStored < nPages ? nStored : 0;
}


bool InheritBoxEnabled(int nKind, int nMode, int nGroup, int nSource)
{
    if (nSource == 0)
        return false;
    // This test must match the one in GroupCtrlEnabled, or the box and its controls would
    // disagree.
    if (nKind == kLayerChara && nGroup == kOperationGroup && (nMode == kEditPlaced || nMode == kEditProjectDefault))
        return false;
    return true;
}

bool GroupCtrlEnabled(int nKind, int nMode, int nGroup, bool bTicked)
{
    if (nKind == kLayerChara && nGroup == kOperationGroup && (nMode == kEditPlaced || nMode == kEditProjectDefault))
        return false;
    // A ticked group takes its values from the parent entry, so its controls are locked. The
    // source plays no part here: OnInheritSource clears the flags when none is chosen, which
    // unlocks the groups.
    return !bTicked;
}

const char* DataWndTitle(int nKind)
{
    switch (nKind) {
    case kLayerBlock:
        return "ブロックデータ";
    case kLayerChara:
        return "キャラデータ";
    case kLayerItem:
        return "アイテムデータ";
    default:
        return "";
    }
}
