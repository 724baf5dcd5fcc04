#include "editor/app/stage/StageDoc.h"

#include <gtest/gtest.h>

#include "common/SysInfo.h"
#include "editor/app/FrameWnd.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/Stage.h"
#include "tests/support/BoxRecorder.h"

namespace {
std::uint64_t g_FakeAvail = 0;
std::uint64_t FakeAvail()
{
    return g_FakeAvail;
}

class StageDocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Stage.ResetToDefault();
        g_Stage.SetSize(8, 4, 0, 0);
        g_FakeAvail = 1ull << 40;
        SetAvailPhysMemSource(&FakeAvail);
        g_TestPlayRunning = 0;
    }
    void TearDown() override
    {
        SetAvailPhysMemSource(nullptr);
        g_StageDoc.m_Undo.Clear();
        g_TestPlayRunning = 0;
    }
    // One edit of the blocks as the main window makes it: block number n at cell (x, 0).
    void EditBlock(cUndoHistory& h, int x, int n)
    {
        h.BeginEdit(kUndoBlocks, g_Stage);
        g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, 0)).m_sGraphicNo = static_cast<int16_t>(n);
        EXPECT_TRUE(h.EndEdit());
    }
    int BlockAt(int x) { return g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, 0)).m_sGraphicNo; }
};
} // namespace

TEST_F(StageDocTest, MemoryRuleLowersTheStepCountIn64Bits)
{
    cBoxRecorder boxes;
    EXPECT_EQ(cUndoHistory::SnapshotSize(256, 100), 59520000u);
    // 2 x S x N of a 512 x 512 stage with 100 steps passes 32 bits; the rule must still see it.
    EXPECT_EQ(cUndoHistory::SnapshotSize(512, 512) * 2 * 100, 121896960000ull);

    const std::uint64_t s = cUndoHistory::SnapshotSize(256, 100);
    struct Case
    {
        std::uint64_t nAvail;
        int nSteps;
        int nExpected;
    } cases[] = {
        {500000000, 10, 3},          // (A - S) / 2S = 3.7
        {s - 1, 10, 0},              // less than one snapshot
        {s, 10, 0},                  // exactly one: nothing for the rings
        {s * 21, 10, 10},            // S + 2 S N fits exactly: unchanged
        {(1ull << 32) + 5, 100, 35}, // a 32-bit product would wrap and keep 100
        {1ull << 40, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cUndoHistory::StepsThatFit(c.nSteps, s, c.nAvail), c.nExpected) << c.nAvail;

    // Setup takes the figure from the memory source and writes the lowered count to the stage.
    const std::uint64_t small = cUndoHistory::SnapshotSize(g_Stage.m_nPitch, g_Stage.m_nHeight);
    for (const Case& c : {Case{small * 7 + 1, 10, 3}, Case{small - 1, 10, 0}, Case{small * 100, 10, 10}}) {
        g_FakeAvail = c.nAvail;
        g_Stage.m_nUndoCount = c.nSteps;
        cUndoHistory h;
        h.Setup(c.nSteps, g_Stage.m_nPitch, g_Stage.m_nHeight);
        EXPECT_EQ(h.GetSteps(), c.nExpected);
        EXPECT_EQ(g_Stage.m_nUndoCount, c.nExpected);
        EXPECT_EQ(h.SnapshotsHeld(), c.nExpected > 0 ? 2 * c.nExpected + 1 : 0);
        if (c.nExpected > 0) {
            // Every slot holds whole grids: the last cell's character is undone and redone.
            cEdChara& last = g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(g_Stage.m_nWidth - 1, g_Stage.m_nHeight - 1));
            h.BeginEdit(kUndoAll, g_Stage);
            last.m_sGraphicNo = 2;
            EXPECT_TRUE(h.EndEdit());
            h.Undo(g_Stage);
            EXPECT_EQ(last.m_sGraphicNo, 0);
            h.Redo(g_Stage);
            EXPECT_EQ(last.m_sGraphicNo, 2);
            last = cEdChara();
        }
    }
}

TEST_F(StageDocTest, ThreeStepsUndoThreeEditsRedoAndClear)
{
    cUndoHistory h;
    h.Setup(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
    ASSERT_EQ(h.GetSteps(), 3);
    for (int i = 1; i <= 4; ++i)
        EditBlock(h, i, 10 + i);
    EXPECT_EQ(h.GetUndoCount(), 3);
    h.Undo(g_Stage);
    h.Undo(g_Stage);
    h.Undo(g_Stage);
    EXPECT_EQ(BlockAt(4), 0);
    EXPECT_EQ(BlockAt(3), 0);
    EXPECT_EQ(BlockAt(2), 0);
    EXPECT_EQ(BlockAt(1), 11); // the first edit fell off the ring
    h.Undo(g_Stage);           // the fourth does nothing
    EXPECT_EQ(BlockAt(1), 11);
    EXPECT_EQ(h.GetRedoCount(), 3);

    h.Redo(g_Stage);
    EXPECT_EQ(BlockAt(2), 12);
    EXPECT_EQ(BlockAt(3), 0);
    // A new edit after an undo empties the redo ring.
    EditBlock(h, 6, 16);
    EXPECT_EQ(h.GetRedoCount(), 0);
    h.Redo(g_Stage);
    EXPECT_EQ(BlockAt(3), 0);

    h.Clear();
    EXPECT_EQ(h.GetUndoCount(), 0);
    EXPECT_EQ(h.SnapshotsHeld(), 0);
}

TEST_F(StageDocTest, SlotRestoresOnlyItsGridsAndSkipsTestPlay)
{
    cUndoHistory h;
    h.Setup(5, g_Stage.m_nPitch, g_Stage.m_nHeight);
    const int c = g_Stage.CellIndex(2, 1);
    h.BeginEdit(kUndoBlocks, g_Stage);
    g_Stage.m_vBlockGrid.At(c).m_sGraphicNo = 5;
    g_Stage.m_vItemGrid.At(c).m_sGraphicNo = 7;
    EXPECT_TRUE(h.EndEdit());
    h.Undo(g_Stage);
    EXPECT_EQ(g_Stage.m_vBlockGrid.At(c).m_sGraphicNo, 0);
    EXPECT_EQ(g_Stage.m_vItemGrid.At(c).m_sGraphicNo, 7);

    // The copy of an empty cell empties the destination only.
    g_Stage.m_vBlockGrid.At(c).m_strName = "kept";
    cBlockVector empty(g_Stage.m_vBlockGrid.size());
    cUndoHistory::CopyGrid(g_Stage.m_vBlockGrid, empty, g_Stage.m_nWidth, g_Stage.m_nHeight, g_Stage.m_nPitchShift);
    EXPECT_EQ(g_Stage.m_vBlockGrid.At(c).m_strName, "kept");

    // While a test play runs an edit takes no step (and counts as a change).
    g_TestPlayRunning = 1;
    const int nBefore = h.GetUndoCount();
    h.BeginEdit(kUndoAll, g_Stage);
    g_Stage.m_vBlockGrid.At(c).m_sGraphicNo = 6;
    EXPECT_TRUE(h.EndEdit());
    EXPECT_EQ(h.GetUndoCount(), nBefore);
}

TEST_F(StageDocTest, UndoingASecondPlayerKeepsTheLastInRowOrder)
{
    cUndoHistory h;
    h.Setup(2, g_Stage.m_nPitch, g_Stage.m_nHeight);
    cEdChara player;
    player.m_sGraphicNo = 3;
    player.m_byOperation = cEdChara::kOperationPlayer;
    player.m_strName = "first";
    g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(5, 0)).m_sGraphicNo = 0;
    g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(6, 2)) = player;
    // The edit places a second player; the stage had the first one.
    h.BeginEdit(kUndoCharas, g_Stage);
    player.m_strName = "second";
    g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(1, 3)) = player;
    EXPECT_TRUE(h.EndEdit());
    // The redo ring holds both players; undo and redo end with one.
    h.Undo(g_Stage);
    h.Redo(g_Stage);
    int nPlayers = 0;
    for (const cEdChara& chara : g_Stage.m_vCharaGrid)
        nPlayers += chara.IsOccupied() && chara.IsPlayer();
    EXPECT_EQ(nPlayers, 1);
    EXPECT_EQ(g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(1, 3)).m_strName, "second");
}

TEST_F(StageDocTest, LayersKeepTheirSelectionAndPen)
{
    cStageDoc doc;
    doc.PaletteSelection.nIndex = 4;
    doc.m_nPenW = 3;
    doc.m_nPenH = 2;
    doc.SelectLayer(kLayerChara);
    EXPECT_EQ(doc.PaletteSelection.nIndex, 0);
    EXPECT_EQ(doc.m_nPenW, 1);
    doc.PaletteSelection.nIndex = 9;
    doc.SetLayerKeep(kLayerBlock);
    EXPECT_EQ(doc.m_nReturnLayer, kLayerChara);
    EXPECT_EQ(doc.PaletteSelection.nIndex, 4);
    EXPECT_EQ(doc.m_nPenW, 3);
    EXPECT_EQ(doc.m_nPenH, 2);
    doc.CycleLayer();
    doc.CycleLayer();
    EXPECT_EQ(doc.g_EditLayer, kLayerItem);
    doc.CycleLayer();
    EXPECT_EQ(doc.g_EditLayer, kLayerBlock);

    // A layer outside 0 to 2 only empties the clipboard.
    doc.PaletteClipboard.spBlock.reset(new cEdBlock());
    doc.PaletteClipboard.bHasData = 1;
    doc.PaletteClipboard.bCut = 1;
    doc.SetLayer(3);
    EXPECT_EQ(doc.g_EditLayer, kLayerBlock);
    EXPECT_EQ(doc.PaletteClipboard.bHasData, 0);
    EXPECT_EQ(doc.PaletteClipboard.bCut, 0);
    EXPECT_FALSE(doc.PaletteClipboard.spBlock);
    EXPECT_EQ(doc.PaletteSelection.nIndex, 4);

    const int states[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (const auto& s : states) {
        doc.SetTool(s[0]);
        EXPECT_EQ(doc.m_nDrawState, s[1]);
    }
    doc.SetTool(7);
    EXPECT_EQ(doc.m_nDrawState, 3);

    doc.m_strPath = "x";
    doc.g_StageModified = 1;
    doc.m_ptAnchor = {3, 3};
    doc.Reset();
    EXPECT_TRUE(doc.m_strPath.empty());
    EXPECT_EQ(doc.g_StageModified, 0);
    EXPECT_EQ(doc.m_ptAnchor.x, -1);
    EXPECT_EQ(doc.g_PenChara.Size(), 1);
    // The per-layer states survive a reset.
    doc.SetLayer(kLayerChara);
    EXPECT_EQ(doc.PaletteSelection.nIndex, 9);
}

TEST_F(StageDocTest, InheritSourceNoneKeepsIndexAndFlagsAndChangesNothing)
{
    g_CommonPalette.m_vBlock.resize(2);
    g_CommonPalette.m_vBlock[1].m_sGraphicNo = 40;
    cEdBlock block;
    block.m_sGraphicNo = 7;
    block.m_strName = "own";
    std::vector<uint8_t> flags(kBlockGroupCount, 1);
    SetInheritSource(block, kInheritNone, 1, flags);
    EXPECT_EQ(block.m_byInheritSrc, kInheritNone);
    EXPECT_EQ(block.m_sInheritNo, 1);
    EXPECT_EQ(block.m_bbInherit, flags);
    EXPECT_EQ(block.m_sGraphicNo, 7);
    EXPECT_EQ(block.m_strName, "own");

    // Source 1 with the index one past the common list: link and flags cleared.
    SetInheritSource(block, kInheritCommon, 2, flags);
    EXPECT_EQ(block.m_sInheritNo, 0);
    EXPECT_EQ(block.m_bbInherit, std::vector<uint8_t>(kBlockGroupCount, 0));
}

// The change check reads the stage's stored values from a copy: checking neither validates the
// stage (a hit level out of range, a gravity that is no number) nor marks it; a real change marks.
TEST_F(StageDocTest, TheChangeCheckLeavesTheStageItChecksAsItIs)
{
    g_StageDoc.g_StageModified = 0;
    g_Stage.m_nHitLevel = 25;
    g_Stage.m_dGravity = -1.0;
    cStageChangeCheck check;
    EXPECT_FALSE(check.MarkIfChanged());
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);
    EXPECT_EQ(g_Stage.m_nHitLevel, 25);
    EXPECT_EQ(g_Stage.m_dGravity, -1.0);
    g_Stage.m_strName = "renamed";
    EXPECT_TRUE(check.MarkIfChanged());
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    EXPECT_EQ(g_Stage.m_nHitLevel, 25);
    g_StageDoc.g_StageModified = 0;
}
