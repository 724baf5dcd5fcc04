/*
 * Checks the commands that edit the common and stage palette lists, together with the state that
 * has to follow them: clipboard, selection, modified flags, inheritance links, pen and edit
 * target. The lists and that state are globals, so the fixture rebuilds them before each test, and
 * table-driven tests call SetUp again for each row. Entries carry their original position in their
 * name, which lets one joined string show the order after a command. A link stores an index and
 * not an entry, so the tests also follow what it points at once the list has shifted.
 */
#include "editor/app/palette/PaletteList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/stage/StageDoc.h"
#include "project/CommonPalette.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/PrjOption.h"
#include "project/Stage.h"

namespace {

// Entries are told apart by name: "c0".."c(n-1)" in the common lists, "s0".. in the stage lists.
template <class T>
void Fill(cVector<T>& v, int n, const char* lpPrefix)
{
    // Writes to the list directly and not through a palette command, so the modified flags stay as
    // they are. The clear lets a test refill a list with another size.
    v.clear();
    for (int i = 0; i < n; ++i) {
        T r;
        r.m_strName = lpPrefix + std::to_string(i);
        v.push_back(r);
    }
}

// Joins the names with single spaces and none in front, so an empty list gives an empty string.
template <class T>
std::string Names(const cVector<T>& v)
{
    std::string s;
    for (const T& r : v)
        s += (s.empty() ? "" : " ") + r.m_strName;
    return s;
}

class PaletteListTest : public ::testing::Test
{
protected:
    // Must be repeatable, because the case loops call it by hand to undo the row before. The
    // sample lists go in after the resets, and the option changes after SetDefaults, which would
    // otherwise overwrite them.
    void SetUp() override
    {
        g_Stage.ResetToDefault();
        g_CommonPalette.SetDefaults();
        g_StageDoc.Reset();
        g_StageDoc.g_StageModified = 0;
        g_StageDoc.g_CommonPaletteModified = 0;
        Fill(g_CommonPalette.m_vBlock, 10, "c");
        Fill(g_CommonPalette.m_vChara, 10, "c");
        Fill(g_Stage.m_vPalBlock, 10, "s");
        Fill(g_Stage.m_vPalChara, 10, "s");
        g_PrjOption.SetDefaults();
        g_PrjOption.m_DefBlock.m_strName = "new";
        g_PrjOption.m_DefChara.m_strName = "new";
        // New stage entries take their name (group 0) from the common entry of their index.
        for (int k = 0; k < cPrjOption::kKindCount; ++k) {
            g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePalette][k] = kInheritCommon;
            std::vector<uint8_t>& flags = g_PrjOption.m_vInheritFlags[cPrjOption::kForStagePalette][k];
            // The number of inheritance groups depends on the kind: k = 0 is blocks, 1 characters,
            // and what remains is items. Only flag 0 is switched on, so a linked entry takes its
            // name from the source and keeps its own values in the other groups.
            flags.assign(k == 0 ? kBlockGroupCount : k == 1 ? kCharaGroupCount : kItemGroupCount, 0);
            flags[0] = 1;
        }
    }
    void TearDown() override
    {
        g_StageDoc.Reset();
        g_PrjOption.SetDefaults();
    }
    cStageDoc::Clipboard& Clip() { return g_StageDoc.PaletteClipboard; }
    cStageDoc::Selection& Sel() { return g_StageDoc.PaletteSelection; }
};

TEST_F(PaletteListTest, CutAndInsertInTheSamePaletteMovesTheEntry)
{
    // The last argument makes this a cut. The source stays in the list until the insert, which
    // puts s5 before s2 and removes the old s5, by then pushed from 5 to 6. The clipboard is
    // emptied, so a cut can be inserted only once.
    PaletteClipTake(kPaletteStage, kPaletteKindBlock, 5, 1);
    PaletteInsertCopyAt(kPaletteStage, kPaletteKindBlock, 2);
    EXPECT_EQ("s0 s1 s5 s2 s3 s4 s6 s7 s8 s9", Names(g_Stage.m_vPalBlock));
    EXPECT_FALSE(Clip().bHasData);
    EXPECT_FALSE(PaletteClipHasData(kPaletteKindBlock));
}

TEST_F(PaletteListTest, CutFromTheCommonPaletteMovesIntoTheStagePalette)
{
    PaletteClipTake(kPaletteCommon, kPaletteKindChara, 3, 1);
    // An index past the end, here 9999, appends.
    PaletteInsertCopyAt(kPaletteStage, kPaletteKindChara, 9999);
    EXPECT_EQ("c0 c1 c2 c4 c5 c6 c7 c8 c9", Names(g_CommonPalette.m_vChara));
    EXPECT_EQ("s0 s1 s2 s3 s4 s5 s6 s7 s8 s9 c3", Names(g_Stage.m_vPalChara));
}

// Each list command marks the palettes it changed and no other; taking an entry changes nothing.
TEST_F(PaletteListTest, CommandsMarkThePalettesTheyChange)
{
    struct Case
    {
        const char* lpLabel;
        // A plain function pointer is enough, since the lambdas capture nothing and work on the
        // globals.
        void (*lpRun)();
        int bStage;
        int bCommon;
    };
    const Case cases[] = {
        {"copy", [] { PaletteClipTake(kPaletteCommon, kPaletteKindBlock, 3, 0); }, 0, 0},
        {"cut", [] { PaletteClipTake(kPaletteStage, kPaletteKindBlock, 3, 1); }, 0, 0},
        {"paste", [] {
             PaletteClipTake(kPaletteCommon, kPaletteKindBlock, 3, 0);
             PalettePasteAt(kPaletteStage, kPaletteKindBlock, 4);
         }, 1, 0},
        {"insert new", [] { PaletteInsertNewAt(kPaletteCommon, kPaletteKindChara, 2); }, 0, 1},
        {"delete", [] { PaletteDeleteAt(kPaletteStage, kPaletteKindChara, 2); }, 1, 0},
        {"cut from common, insert into the stage", [] {
             PaletteClipTake(kPaletteCommon, kPaletteKindChara, 3, 1);
             PaletteInsertCopyAt(kPaletteStage, kPaletteKindChara, 9999);
         }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        // Clears both flags and restores the lists, so that a row cannot pass or fail because of
        // the one before it.
        SetUp();
        c.lpRun();
        EXPECT_EQ(g_StageDoc.g_StageModified, c.bStage);
        EXPECT_EQ(g_StageDoc.g_CommonPaletteModified, c.bCommon);
    }
}

TEST_F(PaletteListTest, CopyStaysAndFollowsItsEntryAcrossInserts)
{
    PaletteClipTake(kPaletteStage, kPaletteKindBlock, 4, 0);
    // Inserting at 1 pushes the source from 4 to 5, and the clipboard index must move with it or
    // the next insert would take s3. The second insert goes to the end, behind the source, and
    // leaves the index at 5.
    PaletteInsertCopyAt(kPaletteStage, kPaletteKindBlock, 1);
    EXPECT_EQ(5, Clip().nSrcIndex);
    PaletteInsertCopyAt(kPaletteStage, kPaletteKindBlock, 9999);
    EXPECT_EQ(5, Clip().nSrcIndex);
    EXPECT_TRUE(Clip().bHasData);
    EXPECT_EQ("s0 s4 s1 s2 s3 s4 s5 s6 s7 s8 s9 s4", Names(g_Stage.m_vPalBlock));
    // Inserting after the source leaves its index.
    PaletteInsertNewAt(kPaletteStage, kPaletteKindBlock, 6);
    EXPECT_EQ(5, Clip().nSrcIndex);
    // The new stage entry is linked to the common entry of its index.
    EXPECT_EQ(kInheritCommon, g_Stage.m_vPalBlock[6].m_byInheritSrc);
    EXPECT_EQ(6, g_Stage.m_vPalBlock[6].m_sInheritNo);
    EXPECT_EQ("c6", g_Stage.m_vPalBlock[6].m_strName);
}

TEST_F(PaletteListTest, ACopyOfAnotherKindIsNotPastedOrInserted)
{
    // The clipboard holds one kind at a time. Both character commands must ignore a cut block, and
    // the block list keeps its 10 entries because the cut was never carried out.
    PaletteClipTake(kPaletteStage, kPaletteKindBlock, 5, 1);
    EXPECT_FALSE(PaletteClipHasData(kPaletteKindChara));
    PaletteInsertCopyAt(kPaletteStage, kPaletteKindChara, 2);
    PalettePasteAt(kPaletteStage, kPaletteKindChara, 2);
    EXPECT_EQ("s0 s1 s2 s3 s4 s5 s6 s7 s8 s9", Names(g_Stage.m_vPalChara));
    EXPECT_EQ(10, PaletteListSize(kPaletteStage, kPaletteKindBlock));
}

TEST_F(PaletteListTest, PasteClampsTheIndexAndDropsLinksThatCannotHold)
{
    struct Case
    {
        int nPalette;
        // The link source given to the copied entry. An entry in the stage palette may link to the
        // common palette but not to the stage palette, and an entry in the common palette may have
        // no link, so the paste resets such a source to kInheritNone.
        uint8_t bySrcOfCopy;
        // 50 and -1 both end up at 9, the last entry: a paste overwrites an entry and cannot
        // append one.
        int nAt;
        int nExpectAt;
        uint8_t byExpectSrc;
    };
    const Case cases[] = {
        {kPaletteStage, kInheritStage, 3, 3, kInheritNone},
        {kPaletteStage, kInheritCommon, 3, 3, kInheritCommon},
        {kPaletteCommon, kInheritCommon, 3, 3, kInheritNone},
        {kPaletteStage, kInheritCommon, 50, 9, kInheritCommon},
        {kPaletteStage, kInheritCommon, -1, 9, kInheritCommon},
    };
    for (const Case& c : cases) {
        SetUp();
        g_Stage.m_vPalBlock[7].m_byInheritSrc = c.bySrcOfCopy;
        g_Stage.m_vPalBlock[7].m_sInheritNo = 2;
        PaletteClipTake(kPaletteStage, kPaletteKindBlock, 7, 0);
        PalettePasteAt(c.nPalette, kPaletteKindBlock, c.nAt);
        const cBlockVector& v = c.nPalette == kPaletteStage ? g_Stage.m_vPalBlock : g_CommonPalette.m_vBlock;
        EXPECT_EQ("s7", v[c.nExpectAt].m_strName) << c.nAt;
        EXPECT_EQ(c.byExpectSrc, v[c.nExpectAt].m_byInheritSrc) << c.nAt;
        // Only the source of the link is dropped. The number 2 stays in the record even when it no
        // longer links to anything.
        EXPECT_EQ(2, v[c.nExpectAt].m_sInheritNo) << c.nAt;
    }
}

TEST_F(PaletteListTest, DeleteKeepsClipboardAndSelectionOnTheirEntries)
{
    struct Case
    {
        // The deletion is always made in the stage block list; the palettes given here say where
        // the selection and the clipboard are. An index above the deleted one goes down by one, as
        // 6 becomes 5 when entry 4 is removed.
        int nSelPalette, nSel, nClipPalette, nClip, nDelete;
        int nExpectSel, nExpectClip, bExpectHas, bExpectReload;
    };
    const Case cases[] = {
        {kPaletteStage, 4, kPaletteStage, 6, 4, 0, 5, 1, 1},   // the selected entry: back to 0
        {kPaletteStage, 6, kPaletteStage, 4, 4, 5, 0, 0, 1},   // the clipboard's entry: emptied
        {kPaletteStage, 3, kPaletteStage, 3, 8, 3, 3, 1, 0},   // after both: nothing moves
        {kPaletteCommon, 6, kPaletteCommon, 6, 2, 6, 6, 1, 0}, // the other palette's indices stay
        {kPaletteStage, 5, kPaletteStage, 5, 10, 5, 5, 1, 0},  // past the end: nothing at all
    };
    for (const Case& c : cases) {
        SetUp();
        PaletteClipTake(c.nClipPalette, kPaletteKindBlock, c.nClip, 0);
        Sel().nPalette = c.nSelPalette;
        Sel().nIndex = c.nSel;
        const bool bReload = PaletteDeleteAt(kPaletteStage, kPaletteKindBlock, c.nDelete);
        EXPECT_EQ(c.nExpectSel, Sel().nIndex) << c.nDelete;
        EXPECT_EQ(c.bExpectHas, Clip().bHasData) << c.nDelete;
        // The index means nothing once the clipboard is empty, so it is compared only while there
        // is data.
        if (c.bExpectHas) {
            EXPECT_EQ(c.nExpectClip, Clip().nSrcIndex) << c.nDelete;
        }
        // The return value tells the caller whether the selection or clipboard was affected. It is
        // false when both lie before the deleted entry, belong to the other palette, or nothing
        // was deleted.
        EXPECT_EQ(c.bExpectReload != 0, bReload) << c.nDelete;
        EXPECT_EQ(c.nDelete < 10 ? 9 : 10, g_Stage.m_vPalBlock.Size());
    }
}

TEST_F(PaletteListTest, CountCutsAndGrowsWithLinkedDefaults)
{
    Fill(g_Stage.m_vPalBlock, 21, "s");
    Fill(g_CommonPalette.m_vBlock, 31, "c");
    PaletteClipTake(kPaletteStage, kPaletteKindBlock, 2, 0);
    // The count is the highest index and leaves out entry 0: 5 keeps s0 to s5, six entries, and 30
    // gives 31.
    PaletteSetCount(kPaletteStage, kPaletteKindBlock, 5);
    EXPECT_EQ("s0 s1 s2 s3 s4 s5", Names(g_Stage.m_vPalBlock));
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    // The copied entry 2 survived the cut, yet the clipboard is emptied.
    EXPECT_FALSE(Clip().bHasData);
    PaletteSetCount(kPaletteStage, kPaletteKindBlock, 30);
    ASSERT_EQ(31, g_Stage.m_vPalBlock.Size());
    // The common list was filled with 31 entries so that each new index, 6 to 30, has a common
    // entry to take its name from.
    for (int j = 6; j <= 30; ++j) {
        EXPECT_EQ(kInheritCommon, g_Stage.m_vPalBlock[j].m_byInheritSrc);
        EXPECT_EQ(j, g_Stage.m_vPalBlock[j].m_sInheritNo);
        EXPECT_EQ("c" + std::to_string(j), g_Stage.m_vPalBlock[j].m_strName);
    }
    // Common entries are plain defaults; a count outside 1..9999 changes nothing.
    PaletteSetCount(kPaletteCommon, kPaletteKindBlock, 32);
    EXPECT_EQ("c30", g_CommonPalette.m_vBlock[30].m_strName);
    EXPECT_EQ("new", g_CommonPalette.m_vBlock[32].m_strName);
    EXPECT_EQ(kInheritNone, g_CommonPalette.m_vBlock[32].m_byInheritSrc);
    g_StageDoc.g_CommonPaletteModified = 0;
    PaletteSetCount(kPaletteCommon, kPaletteKindBlock, 0);
    PaletteSetCount(kPaletteCommon, kPaletteKindBlock, 10000);
    EXPECT_EQ(33, g_CommonPalette.m_vBlock.Size());
    EXPECT_EQ(0, g_StageDoc.g_CommonPaletteModified);
}

TEST_F(PaletteListTest, DataMoveAppliesValidRangesOnly)
{
    struct Case
    {
        // The destination is an index in the list before the change, and the range goes in front
        // of the entry there: moving 3 to 5 to 8 puts them between c7 and c8. The list size
        // itself, 10, means the end. A deletion does not use it, so 0 is accepted there but
        // refused for a move.
        int nListSize, nFirst, nLast, nDest, nOp;
        const char* lpExpect; // null: unchanged, no flag
    };
    const Case cases[] = {
        {10, 3, 5, 8, MoveRangeSettings::kMove, "c0 c1 c2 c6 c7 c3 c4 c5 c8 c9"},
        {10, 6, 7, 2, MoveRangeSettings::kMove, "c0 c1 c6 c7 c2 c3 c4 c5 c8 c9"},
        {10, 3, 5, 0, MoveRangeSettings::kDelete, "c0 c1 c2 c6 c7 c8 c9"},
        {10, 8, 9, 10, MoveRangeSettings::kCopy, "c0 c1 c2 c3 c4 c5 c6 c7 c8 c9 c8 c9"},
        {1, 1, 0, 1, MoveRangeSettings::kDelete, nullptr},  // only entry 0
        {10, 0, 3, 5, MoveRangeSettings::kMove, nullptr},   // entry 0 in the range
        {10, 5, 3, 8, MoveRangeSettings::kMove, nullptr},   // last below first
        {10, 3, 10, 1, MoveRangeSettings::kDelete, nullptr}, // past the end
        {10, 3, 5, 0, MoveRangeSettings::kMove, nullptr},   // destination 0
        {10, 3, 5, 11, MoveRangeSettings::kCopy, nullptr},  // destination past the end
        {10, 3, 5, 8, 3, nullptr},                          // no such operation
    };
    for (const Case& c : cases) {
        SetUp();
        Fill(g_CommonPalette.m_vBlock, c.nListSize, "c");
        const std::string strBefore = Names(g_CommonPalette.m_vBlock);
        // Takes the last entry, which exists even in the list of one, to show that an applied
        // change empties the clipboard and a refused one leaves it.
        PaletteClipTake(kPaletteCommon, kPaletteKindBlock, c.nListSize - 1, 0);
        const int r = PaletteDataMove(kPaletteCommon, kPaletteKindBlock, {c.nFirst, c.nLast, c.nDest, c.nOp});
        EXPECT_EQ(c.lpExpect ? c.lpExpect : strBefore, Names(g_CommonPalette.m_vBlock)) << c.nFirst;
        EXPECT_EQ(c.lpExpect ? 1 : 0, r) << c.nFirst;
        EXPECT_EQ(c.lpExpect ? 1 : 0, g_StageDoc.g_CommonPaletteModified) << c.nFirst;
        EXPECT_EQ(c.lpExpect ? 0 : 1, Clip().bHasData) << c.nFirst;
        EXPECT_EQ(0, g_StageDoc.g_StageModified);
    }
}

TEST_F(PaletteListTest, DataMoveClampsOnlyThisPalettesSelection)
{
    // Removing 3 to 9 of ten entries leaves 0 to 2, so a selection at 8 is pulled back to 2.
    const MoveRangeSettings del = {3, 9, 0, MoveRangeSettings::kDelete};
    struct Case
    {
        int nPalette, nIndex, nExpect;
    };
    // No selection, -1, must stay -1 and not be clamped up to an entry, and a selection in the
    // common palette is not touched by a change to the stage palette.
    const Case cases[] = {{kPaletteStage, 8, 2}, {kPaletteStage, -1, -1}, {kPaletteCommon, 8, 8}, {kPaletteStage, 2, 2}};
    for (const Case& c : cases) {
        SetUp();
        Sel().nPalette = c.nPalette;
        Sel().nIndex = c.nIndex;
        EXPECT_EQ(1, PaletteDataMove(kPaletteStage, kPaletteKindChara, del));
        EXPECT_EQ(c.nExpect, Sel().nIndex) << c.nIndex;
        EXPECT_EQ(1, g_StageDoc.g_StageModified);
    }
}

TEST_F(PaletteListTest, LinksKeepTheirNumbersAndTakeFromTheEntryNowThere)
{
    std::vector<uint8_t> flags(kBlockGroupCount, 0);
    flags[0] = 1;
    // Only records with a graphic take part in the re-application.
    g_Stage.m_vPalBlock[2].m_sGraphicNo = 1;
    SetInheritSource(g_Stage.m_vPalBlock[2], kInheritCommon, 5, flags);
    ASSERT_EQ("c5", g_Stage.m_vPalBlock[2].m_strName);
    // A placed block linked to stage entry 4 (name taken from it).
    g_Stage.SetSize(8, 4, 0, 0);
    g_Stage.m_vBlockGrid[1].m_sGraphicNo = 1;
    SetInheritSource(g_Stage.m_vBlockGrid[1], kInheritStage, 4, flags);
    ASSERT_EQ("s4", g_Stage.m_vBlockGrid[1].m_strName);

    // Without c3, index 5 of the common list holds c6; without s1, index 4 of the stage list holds
    // s5. The linked stage entry itself moves from 2 to 1, which is why it is read at 1 from here
    // on.
    PaletteDeleteAt(kPaletteCommon, kPaletteKindBlock, 3);
    PaletteDeleteAt(kPaletteStage, kPaletteKindBlock, 1);
    ReapplyPaletteInherit();
    EXPECT_EQ(5, g_Stage.m_vPalBlock[1].m_sInheritNo);
    EXPECT_EQ("c6", g_Stage.m_vPalBlock[1].m_strName);
    EXPECT_EQ(4, g_Stage.m_vBlockGrid[1].m_sInheritNo);
    EXPECT_EQ("s5", g_Stage.m_vBlockGrid[1].m_strName);

    // The data move re-applies the kind itself.
    PaletteDataMove(kPaletteCommon, kPaletteKindBlock, {1, 1, 9, MoveRangeSettings::kMove});
    EXPECT_EQ("c7", g_Stage.m_vPalBlock[1].m_strName);
}

TEST_F(PaletteListTest, PenFollowsTheSelectionLinkedByThePlacementDefaults)
{
    // Placements from the stage palette link to the stage entry, from the common palette to none.
    std::vector<uint8_t> flags(kBlockGroupCount, 0);
    flags[0] = 1;
    g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePlaced][0] = kInheritStage;
    g_PrjOption.m_vInheritFlags[cPrjOption::kForStagePlaced][0] = flags;
    g_PrjOption.m_nInheritSrc[cPrjOption::kForCommonPlaced][0] = kInheritNone;
    g_Stage.m_vPalBlock[4].m_sGraphicNo = 7;
    // A width that loading a pen would replace with 1, so the check after the first call shows
    // that nothing was loaded.
    g_StageDoc.m_nPenW = 3;

    // No selection: the pen stays.
    Sel() = {kPaletteStage, -1};
    PaletteLoadPen(kPaletteKindBlock);
    EXPECT_EQ(3, g_StageDoc.m_nPenW);

    Sel() = {kPaletteStage, 4};
    PaletteLoadPen(kPaletteKindBlock);
    ASSERT_EQ(1, g_StageDoc.g_PenBlock.Size());
    // Refers into g_PenBlock, which the next PaletteLoadPen fills again, so the later checks index
    // the list anew.
    const cEdBlock& pen = g_StageDoc.g_PenBlock[0];
    EXPECT_EQ("s4", pen.m_strName);
    EXPECT_EQ(7, pen.m_sGraphicNo);
    EXPECT_EQ(kInheritStage, pen.m_byInheritSrc);
    EXPECT_EQ(4, pen.m_sInheritNo);
    EXPECT_EQ(flags, pen.m_bbInherit);
    EXPECT_EQ(1, g_StageDoc.m_nPenW);
    EXPECT_EQ(1, g_StageDoc.m_nPenH);

    Sel() = {kPaletteCommon, 2};
    PaletteLoadPen(kPaletteKindBlock);
    EXPECT_EQ("c2", g_StageDoc.g_PenBlock[0].m_strName);
    EXPECT_EQ(kInheritNone, g_StageDoc.g_PenBlock[0].m_byInheritSrc);

    // A selection past the list (entries removed elsewhere) falls back to entry 0.
    Sel() = {kPaletteCommon, 10};
    PaletteLoadPen(kPaletteKindChara);
    EXPECT_EQ(0, Sel().nIndex);
    EXPECT_EQ("c0", g_StageDoc.g_PenChara[0].m_strName);
}

TEST_F(PaletteListTest, EditTargetSelectsTheEntryForItsDataWindow)
{
    // A refused index must leave the target as Reset set it, with a null pointer.
    EXPECT_FALSE(PaletteEditTarget(kPaletteStage, kPaletteKindChara, 10));
    EXPECT_FALSE(PaletteEditTarget(kPaletteStage, kPaletteKindChara, -1));
    EXPECT_EQ(nullptr, g_StageDoc.g_EditTarget.lpChara);

    ASSERT_TRUE(PaletteEditTarget(kPaletteStage, kPaletteKindChara, 6));
    // The target is the palette's own entry and not a copy, so what is written through it changes
    // the list directly.
    EXPECT_EQ(&g_Stage.m_vPalChara[6], g_StageDoc.g_EditTarget.lpChara);
    EXPECT_EQ(kEditStagePalette, g_StageDoc.g_EditMode);
    EXPECT_EQ(kPaletteStage, Sel().nPalette);
    EXPECT_EQ(6, Sel().nIndex);
    EXPECT_EQ("s6", g_StageDoc.g_PenChara[0].m_strName);
    // The placement options are still at their defaults here, and the pen loaded along with the
    // target has no link.
    EXPECT_EQ(kInheritNone, g_StageDoc.g_PenChara[0].m_byInheritSrc);

    ASSERT_TRUE(PaletteEditTarget(kPaletteCommon, kPaletteKindBlock, 3));
    EXPECT_EQ(&g_CommonPalette.m_vBlock[3], g_StageDoc.g_EditTarget.lpBlock);
    EXPECT_EQ(kEditCommonPalette, g_StageDoc.g_EditMode);
    EXPECT_EQ("c3", PaletteEntryName(kPaletteCommon, kPaletteKindBlock, 3));
    // An index past the end gives an empty name and does not read outside the list.
    EXPECT_EQ("", PaletteEntryName(kPaletteCommon, kPaletteKindBlock, 10));
}

} // namespace
