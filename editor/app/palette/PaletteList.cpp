/*
 * Carries out the list commands of the palettes on the project data itself. A command turns its
 * palette and kind numbers into a typed list through ForKind and the tag overloads, works on that
 * list, and then brings the state shared through the stage document into line: modified flags,
 * clipboard, selection and pen. A done flag set inside the typed part usually decides whether that
 * second step runs. Insert-copy is built from the insert, paste and delete commands, so it relies
 * on each of them keeping the clipboard's source index right. Redrawing is left to the caller.
 */
#include "editor/app/palette/PaletteList.h"

#include <boost/shared_ptr.hpp>

#include "editor/app/stage/StageDoc.h"
#include "project/CommonPalette.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/PrjOption.h"
#include "project/Stage.h"

namespace {

// The unnamed pointer argument is only a type tag: it picks the overload and is never read, so a
// null pointer will do. A palette number other than the two known ones gives null, which callers
// test before use.
cVector<cEdBlock>* ListOf(int nPalette, cEdBlock*)
{
    return nPalette == kPaletteCommon ? &g_CommonPalette.m_vBlock
                                      : nPalette == kPaletteStage ? &g_Stage.m_vPalBlock : nullptr;
}
cVector<cEdChara>* ListOf(int nPalette, cEdChara*)
{
    return nPalette == kPaletteCommon ? &g_CommonPalette.m_vChara
                                      : nPalette == kPaletteStage ? &g_Stage.m_vPalChara : nullptr;
}
cVector<cEdItem>* ListOf(int nPalette, cEdItem*)
{
    return nPalette == kPaletteCommon ? &g_CommonPalette.m_vItem
                                      : nPalette == kPaletteStage ? &g_Stage.m_vPalItem : nullptr;
}

boost::shared_ptr<cEdBlock>& Slot(cEdBlock*)
{
    return g_StageDoc.PaletteClipboard.spBlock;
}
boost::shared_ptr<cEdChara>& Slot(cEdChara*)
{
    return g_StageDoc.PaletteClipboard.spChara;
}
boost::shared_ptr<cEdItem>& Slot(cEdItem*)
{
    return g_StageDoc.PaletteClipboard.spItem;
}

cVector<cEdBlock>& PenOf(cEdBlock*)
{
    return g_StageDoc.g_PenBlock;
}
cVector<cEdChara>& PenOf(cEdChara*)
{
    return g_StageDoc.g_PenChara;
}
cVector<cEdItem>& PenOf(cEdItem*)
{
    return g_StageDoc.g_PenItem;
}

cEdBlock*& Target(cEdBlock*)
{
    return g_StageDoc.g_EditTarget.lpBlock;
}
cEdChara*& Target(cEdChara*)
{
    return g_StageDoc.g_EditTarget.lpChara;
}
cEdItem*& Target(cEdItem*)
{
    return g_StageDoc.g_EditTarget.lpItem;
}

const cEdBlock& DefaultRecord(cEdBlock*)
{
    return g_PrjOption.m_DefBlock;
}
const cEdChara& DefaultRecord(cEdChara*)
{
    return g_PrjOption.m_DefChara;
}
const cEdItem& DefaultRecord(cEdItem*)
{
    return g_PrjOption.m_DefItem;
}

// The Link overloads give the three differently named inheritance setters one name, so the generic
// code below can link a record of any kind.
void Link(cEdBlock& r, int nSource, int nIndex, const std::vector<uint8_t>& vFlags)
{
    SetInheritSource(r, nSource, nIndex, vFlags);
}
void Link(cEdChara& r, int nSource, int nIndex, const std::vector<uint8_t>& vFlags)
{
    SetInheritSourceChara(r, nSource, nIndex, vFlags);
}
void Link(cEdItem& r, int nSource, int nIndex, const std::vector<uint8_t>& vFlags)
{
    SetInheritSourceItem(r, nSource, nIndex, vFlags);
}

// The new-stage-entry link of the project options for entry p of kind k.
template <class T>
void LinkNewStageEntry(T& record, int nKind, int p)
{
    // The position p is also the inheritance index, so a new stage entry 7 is linked to number 7
    // of the configured source.
    Link(record, g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePalette][nKind], p,
         g_PrjOption.m_vInheritFlags[cPrjOption::kForStagePalette][nKind]);
}

// Calls f with a null pointer of the kind's record type (the type tag).
template <class F>
void ForKind(int nKind, F f)
{
    // An unknown kind calls nothing, so results that the callers set up beforehand (size 0, done
    // false, empty name) stand as the answer.
    switch (nKind) {
    case kPaletteKindBlock:
        f(static_cast<cEdBlock*>(nullptr));
        break;
    case kPaletteKindChara:
        f(static_cast<cEdChara*>(nullptr));
        break;
    case kPaletteKindItem:
        f(static_cast<cEdItem*>(nullptr));
        break;
    default:
        break;
    }
}

void SetModified(int nPalette)
{
    if (nPalette == kPaletteCommon)
        g_StageDoc.g_CommonPaletteModified = 1;
    else
        g_StageDoc.g_StageModified = 1;
}

} // namespace

int PaletteListSize(int nPalette, int nKind)
{
    int n = 0;
    ForKind(nKind, [&](auto tag) {
        if (auto* lpList = ListOf(nPalette, tag))
            n = lpList->Size();
    });
    return n;
}

bool PaletteClipHasData(int nKind)
{
    bool bHas = false;
    ForKind(nKind, [&](auto tag) { bHas = g_StageDoc.PaletteClipboard.bHasData && Slot(tag); });
    return bHas;
}

void PaletteCopyEntry(int nPalette, int nKind, int i)
{
    ForKind(nKind, [&](auto tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        auto* lpList = ListOf(nPalette, tag);
        // Tested before the slots are reset, so an index that names no entry leaves the earlier
        // copy in place.
        if (!lpList || i < 0 || i >= lpList->Size())
            return;
        boost::shared_ptr<T> spCopy(new T((*lpList)[i]));
        cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
        clip.spBlock.reset();
        clip.spChara.reset();
        clip.spItem.reset();
        Slot(tag) = spCopy;
    });
}

void PaletteClipTake(int nPalette, int nKind, int i, int bCut)
{
    // PaletteCopyEntry reports no failure, so the range is tested here as well; otherwise the
    // flags and source index would be set for an entry that was never copied.
    if (i < 0 || i >= PaletteListSize(nPalette, nKind))
        return;
    PaletteCopyEntry(nPalette, nKind, i);
    cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
    clip.bHasData = 1;
    clip.bCut = bCut ? 1 : 0;
    clip.nSrcIndex = i;
    clip.nSrcPalette = nPalette;
}

void PalettePasteAt(int nPalette, int nKind, int i)
{
    bool bDone = false;
    ForKind(nKind, [&](auto tag) {
        auto* lpList = ListOf(nPalette, tag);
        const auto& spSrc = Slot(tag);
        if (!lpList || !spSrc || lpList->empty())
            return;
        // The cast turns a negative index into a huge one, so a single comparison sends both -1
        // and an index past the end to the last entry.
        if (static_cast<unsigned>(i) >= static_cast<unsigned>(lpList->Size()))
            i = lpList->Size() - 1;
        auto& entry = (*lpList)[i];
        // The whole record is replaced, its inheritance source included, so a link that
        // PaletteInsertNewAt has just set gives way to the one in the copy.
        entry = *spSrc;
        if (nPalette == kPaletteCommon || entry.m_byInheritSrc == kInheritStage)
            entry.m_byInheritSrc = kInheritNone;
        bDone = true;
    });
    if (bDone)
        SetModified(nPalette);
}

void PaletteInsertNewAt(int nPalette, int nKind, int p)
{
    bool bDone = false;
    ForKind(nKind, [&](auto tag) {
        auto* lpList = ListOf(nPalette, tag);
        if (!lpList)
            return;
        const auto& def = DefaultRecord(tag);
        if (p < 0 || p >= lpList->Size()) {
            lpList->push_back(def);
            // The lambda holds p by reference, so this also corrects the position used after it.
            // With 5 entries and p = -1, p becomes 5, which is where the entry went and what the
            // clipboard step must compare against.
            p = lpList->Size() - 1;
        } else {
            lpList->insert(lpList->begin() + p, def);
        }
        if (nPalette == kPaletteStage)
            LinkNewStageEntry((*lpList)[p], nKind, p);
        bDone = true;
    });
    if (!bDone)
        return;
    SetModified(nPalette);
    cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
    // Entries from p on have moved up by one. With source index 3, an insert at 2 or at 3 makes it
    // 4, while an insert at 4 leaves it at 3.
    if (clip.bHasData && clip.nSrcPalette == nPalette && clip.nSrcIndex >= p)
        ++clip.nSrcIndex;
}

bool PaletteInsertCopyAt(int nPalette, int nKind, int p)
{
    if (!PaletteClipHasData(nKind))
        return false;
    const int nSize = PaletteListSize(nPalette, nKind);
    // Resolved before the insert, because the list is one longer afterwards and the paste must
    // reach the very entry that was inserted.
    const int nAt = p < 0 || p >= nSize ? nSize : p;
    PaletteInsertNewAt(nPalette, nKind, nAt);
    PalettePasteAt(nPalette, nKind, nAt);
    cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
    bool bSelMoved = false;
    if (clip.bCut) {
        const int nSrcPalette = clip.nSrcPalette;
        // Read only after the insert, which may have shifted it. If entry 3 was cut and the copy
        // goes in at 2 of the same palette, the source is now 4, and 4 is the entry to delete.
        const int nSrcIndex = clip.nSrcIndex;
        // Emptied first so that the delete below does not also adjust it.
        g_StageDoc.ClearPaletteClipboard();
        // A cut of entry 0 leaves that entry where it is, so here it acts as a plain copy.
        if (nSrcIndex >= 1)
            bSelMoved = PaletteDeleteAt(nSrcPalette, nKind, nSrcIndex);
    }
    return bSelMoved;
}

bool PaletteDeleteAt(int nPalette, int nKind, int i)
{
    bool bDone = false;
    ForKind(nKind, [&](auto tag) {
        auto* lpList = ListOf(nPalette, tag);
        if (!lpList || i < 0 || i >= lpList->Size())
            return;
        lpList->erase(lpList->begin() + i);
        bDone = true;
    });
    if (!bDone)
        return false;
    SetModified(nPalette);
    cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
    if (clip.bHasData && clip.nSrcPalette == nPalette) {
        if (clip.nSrcIndex == i)
            g_StageDoc.ClearPaletteClipboard();
        else if (clip.nSrcIndex > i)
            --clip.nSrcIndex;
    }
    cStageDoc::Selection& sel = g_StageDoc.PaletteSelection;
    // An index of 0 or -1 is left as it is. With entry 5 selected, deleting 3 makes the selection
    // 4 and deleting 5 makes it 0; both return true, although in the first case the selection
    // still names the same record.
    if (sel.nIndex >= 1 && sel.nPalette == nPalette) {
        if (sel.nIndex == i) {
            sel.nIndex = 0;
            return true;
        }
        if (sel.nIndex > i) {
            --sel.nIndex;
            return true;
        }
    }
    return false;
}

void PaletteSetCount(int nPalette, int nKind, int m)
{
    if (m < 1 || m > 9999)
        return;
    bool bDone = false;
    ForKind(nKind, [&](auto tag) {
        // The count m leaves out entry 0, so the list holds m + 1 records: m = 10 means entries 0
        // to 10.
        auto* lpList = ListOf(nPalette, tag);
        // The count it has already changes nothing.
        if (!lpList || lpList->Size() == m + 1)
            return;
        const int nOld = lpList->Size();
        ResizeRecordList(*lpList, m + 1, DefaultRecord(tag));
        if (nPalette == kPaletteStage) {
            // Only records added by growth are linked. Growing from 8 records to m = 10 links
            // entries 8, 9 and 10; after a cut nOld is above m and the loop does not run.
            for (int j = nOld; j <= m; ++j)
                LinkNewStageEntry((*lpList)[j], nKind, j);
        }
        bDone = true;
    });
    if (!bDone)
        return;
    SetModified(nPalette);
    g_StageDoc.ClearPaletteClipboard();
}

int PaletteDataMove(int nPalette, int nKind, const MoveRangeSettings& s)
{
    const int n = PaletteListSize(nPalette, nKind);
    // The range starts at 1 at the lowest, so entry 0 is never part of it. An unknown palette or
    // kind has size 0 and ends here too, which is why ListOf is dereferenced below without a null
    // test.
    if (n == 0 || s.nFirst < 1 || s.nFirst > s.nLast || s.nLast > n - 1)
        return 0;
    if (s.nOperation != MoveRangeSettings::kDelete && (s.nDest < 1 || s.nDest > n))
        return 0;
    if (s.nOperation < MoveRangeSettings::kMove || s.nOperation > MoveRangeSettings::kDelete)
        return 0;
    // A move onto the range's own place changes nothing and marks nothing.
    if (s.nOperation == MoveRangeSettings::kMove && s.nDest >= s.nFirst && s.nDest <= s.nLast + 1)
        return 1;
    ForKind(nKind, [&](auto tag) { MoveRecordRange(s, *ListOf(nPalette, tag)); });
    cStageDoc::Selection& sel = g_StageDoc.PaletteSelection;
    const int nNew = PaletteListSize(nPalette, nKind);
    // The selection keeps its number, not its record: after a move it names whatever now stands at
    // that index, and only an index past the new end is pulled back to the last entry.
    if (sel.nPalette == nPalette && sel.nIndex >= nNew)
        sel.nIndex = nNew - 1;
    if (nPalette == kPaletteStage) {
        if (nKind == kPaletteKindBlock)
            g_Stage.ReapplyStageInheritBlocks();
        else if (nKind == kPaletteKindChara)
            g_Stage.ReapplyStageInheritCharas();
        else
            g_Stage.ReapplyStageInheritItems();
    } else {
        if (nKind == kPaletteKindBlock)
            g_Stage.ReapplyInheritBlocks();
        else if (nKind == kPaletteKindChara)
            g_Stage.ReapplyInheritCharas();
        else
            g_Stage.ReapplyInheritItems();
    }
    g_StageDoc.ClearPaletteClipboard();
    SetModified(nPalette);
    return 1;
}

void PaletteLoadPen(int nKind)
{
    cStageDoc::Selection& sel = g_StageDoc.PaletteSelection;
    if (sel.nIndex == -1)
        return;
    bool bDone = false;
    ForKind(nKind, [&](auto tag) {
        auto* lpList = ListOf(sel.nPalette, tag);
        if (!lpList || lpList->empty())
            return;
        auto& pen = PenOf(tag);
        // Only element 0 is written, so an empty pen needs one element first. A larger pen keeps
        // its other elements, and the 1 x 1 size set at the end limits it to the first.
        if (pen.empty())
            pen.resize(1);
        if (sel.nIndex < 0 || sel.nIndex >= lpList->Size()) {
            // Written through the reference into the stage document, so the stored selection is
            // corrected along with the pen.
            sel.nIndex = 0;
            pen[0] = (*lpList)[0];
        } else {
            const int nFor =
                sel.nPalette == kPaletteCommon ? cPrjOption::kForCommonPlaced : cPrjOption::kForStagePlaced;
            pen[0] = (*lpList)[sel.nIndex];
            Link(pen[0], g_PrjOption.m_nInheritSrc[nFor][nKind], sel.nIndex, g_PrjOption.m_vInheritFlags[nFor][nKind]);
        }
        bDone = true;
    });
    if (bDone) {
        g_StageDoc.m_nPenW = 1;
        g_StageDoc.m_nPenH = 1;
    }
}

bool PaletteEditTarget(int nPalette, int nKind, int i)
{
    bool bDone = false;
    ForKind(nKind, [&](auto tag) {
        auto* lpList = ListOf(nPalette, tag);
        if (!lpList || i < 0 || i >= lpList->Size())
            return;
        auto& pen = PenOf(tag);
        if (pen.empty())
            pen.resize(1);
        pen[0] = (*lpList)[i];
        // The target is the address of the record inside the list, not of the pen's copy, so it is
        // tied to that list's storage.
        Target(tag) = &(*lpList)[i];
        bDone = true;
    });
    if (!bDone)
        return false;
    g_StageDoc.PaletteSelection = {nPalette, i};
    g_StageDoc.m_nPenW = 1;
    g_StageDoc.m_nPenH = 1;
    g_StageDoc.g_EditMode = nPalette == kPaletteCommon ? kEditCommonPalette : kEditStagePalette;
    return true;
}

std::string PaletteEntryName(int nPalette, int nKind, int i)
{
    std::string name;
    ForKind(nKind, [&](auto tag) {
        auto* lpList = ListOf(nPalette, tag);
        if (lpList && i >= 0 && i < lpList->Size())
            name = (*lpList)[i].m_strName;
    });
    return name;
}

void ReapplyPaletteInherit()
{
    g_Stage.ReapplyAllInherit(true);
    g_CommonPalette.ReapplyAllInherit(true);
}
