#include "project/Stage.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "project/Inherit.h"
#include "project/Move.h"
#include "project/Shot.h"
#include "tests/project/PaletteFixture.h"
#include "tests/project/RecordBytes.h"

namespace {

using StageTest = PaletteTest;

cEdChara Player(const char* lpName = "hero")
{
    cEdChara chara = Named<cEdChara>(lpName, 2);
    chara.m_byOperation = cEdChara::kOperationPlayer;
    return chara;
}

// A small stage with something in every part.
cStage FilledStage()
{
    cStage stage;
    stage.m_strName = "草原";
    stage.m_nTimeLimit = 300;
    stage.m_vPalBlock.resize(3, Named<cEdBlock>("土", 4));
    stage.m_vPalChara.resize(2, Named<cEdChara>("敵", 5));
    stage.m_vPalItem.resize(2, Named<cEdItem>("薬", 6));
    stage.m_vBlockGrid[static_cast<std::size_t>(stage.CellIndex(0, 14))] = Named<cEdBlock>("床", 1);
    stage.m_vBlockGrid[static_cast<std::size_t>(stage.CellIndex(19, 14))] = Named<cEdBlock>("壁", 2);
    stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(1, 13))] = Player();
    stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(7, 13))] = Named<cEdChara>("敵", 5);
    stage.m_vItemGrid[static_cast<std::size_t>(stage.CellIndex(7, 13))] = Named<cEdItem>("薬", 6);
    stage.m_vBackLayer[0].m_strPicture = "bmp\\back.bmp";
    stage.m_vVarName[3].m_Name = "スイッチ";
    return stage;
}

TEST_F(StageTest, FileStartAndEnd)
{
    cStage stage;
    const std::string file = SaveRecordToBytes(stage);
    ASSERT_GT(file.size(), 16u);
    EXPECT_EQ(file.substr(0, 8), cFileBytes().U32(890).U32(98).Str());
    EXPECT_EQ(file.substr(file.size() - 4), std::string("\x15\xCD\x5B\x07", 4));

    // No placed items: the item grid is the u32 0 alone, then the layers and the names.
    cStageBackLayer layer = stage.m_vBackLayer[0];
    cFileBytes tail;
    tail.U32(0).U32(1).Raw(SavedBytes(layer)).U32(1000);
    for (int i = 0; i < 1000; ++i)
        tail.U32(0).U32(1).U32(1);
    tail.U32(kStageEndMark);
    ASSERT_GT(file.size(), tail.Str().size());
    EXPECT_EQ(file.substr(file.size() - tail.Str().size()), tail.Str());
}

TEST_F(StageTest, RoundTripIsByteIdentical)
{
    cStage stage = FilledStage();
    const std::string file = SaveRecordToBytes(stage);
    cStage back;
    ASSERT_EQ(LoadRecordFromBytes(back, file), 1);
    EXPECT_EQ(back.m_strName, "草原");
    EXPECT_EQ(back.m_nTimeLimit, 300);
    EXPECT_EQ(back.m_vCharaGrid[static_cast<std::size_t>(back.CellIndex(1, 13))].m_strName, "hero");
    EXPECT_EQ(back.m_vVarName[3].m_Name, "スイッチ");
    EXPECT_EQ(SaveRecordToBytes(back), file);
}

TEST_F(StageTest, SaveCorrectsLimitsAndNumbersHeldItems)
{
    cStage& stage = g_Stage;
    stage.m_nScrollLimit[0] = 5;
    stage.m_nScrollLimit[3] = 20;
    // Items at cells (2,0), (9,0), (4,1); a computer character on (4,1) holds the third one.
    for (auto [x, y] : {std::pair{2, 0}, {9, 0}, {4, 1}})
        stage.m_vItemGrid[static_cast<std::size_t>(stage.CellIndex(x, y))] = Named<cEdItem>("i");
    cEdChara holder = Named<cEdChara>("holder");
    stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(4, 1))] = holder;
    cEdChara player = Player();
    player.m_bHoldItem = 1;
    stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(9, 0))] = player;
    cEdChara empty = Named<cEdChara>("no item");
    stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(5, 5))] = empty;
    stage.m_vPalChara.resize(1);
    g_PrjOption.m_DefChara.m_strName = "default";

    const std::string file = SaveRecordToBytes(stage);
    cStage back;
    ASSERT_EQ(LoadRecordFromBytes(back, file), 1);
    EXPECT_EQ(back.m_nScrollLimit[0], 0);
    EXPECT_EQ(back.m_nScrollLimit[3], 14);
    EXPECT_EQ(back.m_vCharaGrid[static_cast<std::size_t>(back.CellIndex(4, 1))].m_nItemOrdinal, 2);
    EXPECT_EQ(back.m_vCharaGrid[static_cast<std::size_t>(back.CellIndex(9, 0))].m_nItemOrdinal, -1);
    EXPECT_EQ(back.m_vCharaGrid[static_cast<std::size_t>(back.CellIndex(5, 5))].m_nItemOrdinal, -1);
    EXPECT_EQ(back.m_vCharaGrid[static_cast<std::size_t>(back.CellIndex(4, 1))].m_sCellY, 1);
    // The stage palette without characters got the empty default and the project's default
    // character, inheriting as the project options say for stage palette entries (no source).
    ASSERT_EQ(back.m_vPalChara.size(), 2u);
    EXPECT_EQ(back.m_vPalChara[1].m_strName, "default");
    EXPECT_EQ(back.m_vPalChara[1].m_byInheritSrc, 0);
}

TEST_F(StageTest, StagePaletteEntryOneInheritsAsTheOptionsSay)
{
    g_CommonPalette.m_vItem.assign(2, Named<cEdItem>("common item", 9));
    g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePalette][cPrjOption::kItem] = kInheritCommon;
    g_PrjOption.m_vInheritFlags[cPrjOption::kForStagePalette][cPrjOption::kItem][0] = 1;
    cStage stage;
    stage.m_vPalItem.clear();
    stage.Validate();
    ASSERT_EQ(stage.m_vPalItem.size(), 2u);
    EXPECT_EQ(stage.m_vPalItem[1].m_byInheritSrc, kInheritCommon);
    EXPECT_EQ(stage.m_vPalItem[1].m_sInheritNo, 1);
    EXPECT_EQ(stage.m_vPalItem[1].m_strName, "common item");
    EXPECT_EQ(stage.m_vPalItem[1].m_sGraphicNo, 1);
}

TEST_F(StageTest, OlderFilesAreConverted)
{
    {
        cStage stage;
        stage.m_vRankItem.assign(3, 1);
        stage.m_vVarName.resize(3);
        stage.m_bShowReady = 1;
        cStage back;
        // Values a previous stage left must not survive in members the file does not hold.
        back.m_Vanish[0].m_bOn[cStageSection::kRight] = 1;
        ASSERT_TRUE(LoadFromBytes(back, SavedBytesAs(stage, 180), 180));
        EXPECT_EQ(back.m_vRankItem, (cVector<int32_t>{1, 1, 1, 0, 0}));
        EXPECT_EQ(back.m_vVarName.size(), 1000u);
        EXPECT_EQ(back.m_bShowReady, 0);
        EXPECT_EQ(back.m_nEnemyBlockBox[1], 30);
        EXPECT_EQ(back.m_nHeroBoxColor[0], 5);
    }
    {
        cStage stage;
        stage.m_nHeroCharaWalk[0] = 20;
        stage.m_nHeroCharaFly[0] = 4;
        cStage back;
        back.m_Vanish[2].m_bOn[cStageSection::kTop] = 1;
        ASSERT_TRUE(LoadRecordBytes(RecordDir(), 124, SavedBytesAs(stage, 124), back, true));
        EXPECT_EQ(back.m_nHeroCharaFly[0], 20);
        EXPECT_EQ(back.m_nHeroCharaPos[0], 0);
        EXPECT_EQ(back.m_Vanish[2].m_bOn[cStageSection::kTop], 0);
        EXPECT_EQ(back.m_bBgmLoop, 1);
    }
    {
        cStage stage;
        stage.m_vBackLayer[0].m_bAutoX = 1;
        stage.m_vBackLayer[0].m_dScrollX = 2.5;
        cStage back;
        ASSERT_TRUE(LoadFromBytes(back, SavedBytesAs(stage, 875), 875));
        EXPECT_EQ(back.m_vBackLayer[0].m_dAutoSpeedX, 2.5);
        EXPECT_EQ(back.m_vBackLayer[0].m_dScrollX, 1.0);
        EXPECT_EQ(back.m_vBackLayer[0].m_dScrollY, 0.1);
    }
}

// A current file with short ranking and variable-name lists gets their full lengths, as the
// conversions give an old one: readers index both by their fixed counts.
TEST_F(StageTest, ShortFixedListsAreCompleted)
{
    cStage stage;
    stage.m_vRankItem.assign(2, 1);
    stage.m_vVarName.resize(3);
    stage.m_vVarName[2].m_Name = "kept";
    cStage back;
    ASSERT_EQ(LoadRecordFromBytes(back, SaveRecordToBytes(stage)), 1);
    EXPECT_EQ(back.m_vRankItem, (cVector<int32_t>{1, 1, 0, 0, 0}));
    ASSERT_EQ(back.m_vVarName.size(), 1000u);
    EXPECT_EQ(back.m_vVarName[2].m_Name, "kept");
}

TEST(StageDerived, ValidationKeepsOneSubStepAndADownwardGravity)
{
    struct Row
    {
        const char* label;
        int nLevel;
        double dGravity;
        int nLevelAfter;
        double dGravityAfter;
    } rows[] = {
        {"level 0", 0, 0.5, 10, 0.5},
        {"level 20", 20, 0.5, 10, 0.5},
        {"level 19 stays", 19, 0.5, 19, 0.5},
        {"gravity 0", 1, 0, 1, 0.4},
        {"negative gravity", 1, -1, 1, 0.4},
        {"gravity not a number", 1, std::nan(""), 1, 0.4},
        {"infinite gravity", 1, HUGE_VAL, 1, 0.4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cStage stage;
        stage.m_nHitLevel = row.nLevel;
        stage.m_dGravity = row.dGravity;
        stage.Validate();
        EXPECT_EQ(row.nLevelAfter, stage.m_nHitLevel);
        EXPECT_EQ(row.dGravityAfter, stage.m_dGravity);
        EXPECT_GE(stage.m_nLevelB, 1);
        EXPECT_GT(stage.m_dGravityStep, 0);
    }
}

TEST(StageDerived, LevelsAndPitches)
{
    cStage stage;
    stage.RecalcDerived(13);
    EXPECT_EQ(stage.m_nLevelB, 3);
    EXPECT_EQ(stage.m_dSpeedLimit, 60.0);
    EXPECT_EQ(stage.m_dSpeedStep, 20.0);
    EXPECT_EQ(stage.m_nLevelB8, 24);
    stage.RecalcDerived(3);
    EXPECT_EQ(stage.m_dSpeedLimit, 18.0);
    EXPECT_EQ(stage.m_dSpeedStep, 6.0);
    EXPECT_DOUBLE_EQ(stage.m_dGravityStep, 0.4 / 9);
    stage.RecalcDerived(0);
    EXPECT_EQ(stage.m_dSpeedStep, 0.0);
    EXPECT_EQ(stage.m_dGravityStep, 0.0);

    struct Row
    {
        int nWidth, nPitch, nShift;
    } rows[] = {{1, 1, 0}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {512, 512, 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nWidth);
        int32_t nPitch = 0;
        int32_t nShift = 0;
        CalcPitch(nPitch, nShift, row.nWidth);
        EXPECT_EQ(nPitch, row.nPitch);
        EXPECT_EQ(nShift, row.nShift);
    }
}

TEST_F(StageTest, LargeStageFillsEveryGridAndRoundTrips)
{
    // A stage large enough that its three grids are filled side by side.
    cStage stage = FilledStage();
    ASSERT_EQ(stage.SetSize(300, 260, 0, 0), 1);
    const std::size_t nCells = static_cast<std::size_t>(stage.m_nPitch) * 260;
    ASSERT_GE(nCells, 64u * 1024u);
    ASSERT_EQ(stage.m_vBlockGrid.size(), nCells);
    ASSERT_EQ(stage.m_vCharaGrid.size(), nCells);
    ASSERT_EQ(stage.m_vItemGrid.size(), nCells);
    EXPECT_EQ(stage.m_vBlockGrid[static_cast<std::size_t>(stage.CellIndex(19, 14))].m_strName, "壁");
    EXPECT_FALSE(stage.m_vBlockGrid.back().IsOccupied());
    EXPECT_FALSE(stage.m_vCharaGrid.back().IsOccupied());
    EXPECT_FALSE(stage.m_vItemGrid.back().IsOccupied());
    stage.m_vItemGrid[static_cast<std::size_t>(stage.CellIndex(299, 259))] = Named<cEdItem>("端", 7);

    const std::string file = SaveRecordToBytes(stage);
    cStage back;
    ASSERT_EQ(LoadRecordFromBytes(back, file), 1);
    EXPECT_EQ(back.m_vItemGrid[static_cast<std::size_t>(back.CellIndex(299, 259))].m_strName, "端");
    EXPECT_EQ(back.m_vCharaGrid[static_cast<std::size_t>(back.CellIndex(1, 13))].m_strName, "hero");
    EXPECT_EQ(SaveRecordToBytes(back), file);
}

TEST_F(StageTest, EveryPlacedRecordOfALargeStageIsFinished)
{
    // Every cell placed, so that the records' inheritance and validation run on worker threads;
    // each one must come out as a load of the record alone gives it.
    g_CommonPalette.m_vBlock.resize(2, Named<cEdBlock>("親", 3));
    g_CommonPalette.m_vChara.resize(2, Named<cEdChara>("親", 3));
    g_CommonPalette.m_vItem.resize(2, Named<cEdItem>("親", 3));
    cStage stage = FilledStage();
    ASSERT_EQ(stage.SetSize(160, 150, 0, 0), 1);
    ASSERT_GE(stage.CellCount(), 32 * 1024);
    auto child = [](auto record, int n) {
        record.m_byInheritSrc = kInheritCommon;
        record.m_sInheritNo = 1;
        record.m_bbInherit[0] = static_cast<uint8_t>(n % 3 != 0);  // the name group
        return record;
    };
    std::vector<std::size_t> vCells;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 160; ++x)
            vCells.push_back(static_cast<std::size_t>(stage.CellIndex(x, y)));
    }
    for (std::size_t n = 0; n < vCells.size(); ++n) {
        const std::size_t c = vCells[n];
        stage.m_vBlockGrid[c] = child(Named<cEdBlock>("子"), static_cast<int>(n));
        stage.m_vCharaGrid[c] = child(Named<cEdChara>("子"), static_cast<int>(n));
        stage.m_vItemGrid[c] = child(Named<cEdItem>("子"), static_cast<int>(n));
    }

    const std::string file = SaveRecordToBytes(stage);
    cStage back;
    ASSERT_EQ(LoadRecordFromBytes(back, file), 1);
    for (std::size_t n = 0; n < vCells.size(); ++n) {
        const std::size_t c = vCells[n];
        const char* lpName = n % 3 != 0 ? "親" : "子";
        ASSERT_EQ(back.m_vBlockGrid[c].m_strName, lpName) << n;
        ASSERT_EQ(back.m_vCharaGrid[c].m_strName, lpName) << n;
        ASSERT_EQ(back.m_vItemGrid[c].m_strName, lpName) << n;
    }
}

// A stage of the default size with the palettes, name and time limit of stage and nothing placed:
// saved, the same bytes as stage's up to the placed blocks' count.
cStage WithoutPlacedRecords(const cStage& stage)
{
    cStage head;
    head.m_vPalBlock = stage.m_vPalBlock;
    head.m_vPalChara = stage.m_vPalChara;
    head.m_vPalItem = stage.m_vPalItem;
    head.m_strName = stage.m_strName;
    head.m_nTimeLimit = stage.m_nTimeLimit;
    return head;
}

// A stage whose every cell holds a block, a character and an item of its own, each block's record
// as long as the others (its name is "b" and five digits of its place among the blocks): large
// enough that its grids are read on several threads, a window of the file at a time.
cStage CrowdedStage(int nWidth, int nHeight)
{
    cStage stage = FilledStage();
    EXPECT_EQ(stage.SetSize(nWidth, nHeight, 0, 0), 1);
    cEdCmd walk;
    walk.m_byKind = 2;
    walk.NewMove()->m_sSpeed = 3;
    walk.m_strText = "歩く";
    cEdCmd turn;
    turn.m_byKind = 9;
    turn.m_vParams = {1};
    int n = 0;
    char name[16];
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x, ++n) {
            const std::size_t c = static_cast<std::size_t>(stage.CellIndex(x, y));
            std::snprintf(name, sizeof name, "b%05d", n);
            stage.m_vBlockGrid[c] = Named<cEdBlock>(name, 2);
            cEdChara chara = Named<cEdChara>(name + 1, 3);
            chara.m_vFlow.resize(1 + n % 2);
            for (cEdFlow& flow : chara.m_vFlow.Edit())
                flow.m_vCmd = {walk, turn};
            chara.m_vFlow.Edit()[0].m_vCmd.Edit()[0].m_sTime = static_cast<int16_t>(n % 1000);
            stage.m_vCharaGrid[c] = chara;
            cEdItem item = Named<cEdItem>(name + 2, 4);
            item.m_vCmd = {turn};
            item.m_vCmd.Edit()[0].m_sTime = static_cast<int16_t>(n % 997);
            stage.m_vItemGrid[c] = item;
        }
    }
    return stage;
}

TEST_F(StageTest, LargeGridsReadOnThreadsAsInOrder)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 180;
    cStage stage = CrowdedStage(kWidth, kHeight);
    const std::string file = SaveRecordToBytes(stage);
    ASSERT_FALSE(file.empty());
    // Every cell comes back with its own record, and the loaded stage saves the same bytes.
    cStage back;
    ASSERT_EQ(LoadRecordFromBytes(back, file), 1);
    for (int n : {0, 1, 4095, 17777, kWidth * kHeight - 1}) {
        SCOPED_TRACE(n);
        const std::size_t c = static_cast<std::size_t>(back.CellIndex(n % kWidth, n / kWidth));
        char name[16];
        std::snprintf(name, sizeof name, "b%05d", n);
        EXPECT_EQ(back.m_vBlockGrid[c].m_strName, name);
        EXPECT_EQ(back.m_vCharaGrid[c].m_strName, name + 1);
        ASSERT_EQ(back.m_vCharaGrid[c].m_vFlow.size(), static_cast<std::size_t>(1 + n % 2));
        EXPECT_EQ(back.m_vCharaGrid[c].m_vFlow[0].m_vCmd[0].m_sTime, n % 1000);
        EXPECT_EQ(back.m_vCharaGrid[c].m_vFlow[0].m_vCmd[0].GetMove()->m_sSpeed, 3);
        EXPECT_EQ(back.m_vItemGrid[c].m_vCmd[0].m_sTime, n % 997);
    }
    EXPECT_EQ(SaveRecordToBytes(back), file);

    // Where the placed blocks start (the parts before them saved alone are the same bytes, up to
    // the block count), and the bytes of one placed block.
    cStage head = WithoutPlacedRecords(stage);
    ASSERT_EQ(head.SetSize(kWidth, kHeight, 0, 0), 1);
    const std::string headBytes = SaveRecordToBytes(head);
    std::size_t nGrid = 0;
    while (nGrid < headBytes.size() && headBytes[nGrid] == file[nGrid])
        ++nGrid;
    ASSERT_EQ(U32At(file, nGrid), static_cast<uint32_t>(kWidth * kHeight));
    // A file of the record alone holds its bytes after a header as long as its cell index.
    cEdBlock block = stage.m_vBlockGrid[0];
    const std::size_t nBlock = SaveRecordToBytes(block).size();
    // The first text length of a placed block: after its cell index, u32 P and the plain bytes, u32 S.
    const std::size_t nTextLength = 4 + 4 + block.Layout(kDataVersion).vPlainBytesBefore.back() + 4;
    auto blockAt = [&](int n) { return nGrid + 4 + static_cast<std::size_t>(n) * nBlock; };
    ASSERT_EQ(U32At(file, blockAt(kWidth + 1)), static_cast<uint32_t>(back.CellIndex(1, 1)));
    const std::size_t nCharas = blockAt(kWidth * kHeight);
    ASSERT_EQ(U32At(file, nCharas), static_cast<uint32_t>(kWidth * kHeight));

    // A block stored for a cell that came before: the later record takes the cell, as a reading
    // in order gives it, and its own cell stays empty.
    const int nLater = 25000;
    std::string twice = file;
    twice.replace(blockAt(nLater), 4, cFileBytes().U32(static_cast<uint32_t>(back.CellIndex(3, 0))).Str());
    cStage again;
    ASSERT_EQ(LoadRecordFromBytes(again, twice), 1);
    EXPECT_EQ(again.m_vBlockGrid[static_cast<std::size_t>(again.CellIndex(3, 0))].m_strName, "b25000");
    EXPECT_FALSE(again.m_vBlockGrid[static_cast<std::size_t>(again.CellIndex(nLater % kWidth, nLater / kWidth))]
                     .IsOccupied());
    EXPECT_EQ(again.m_vBlockGrid[static_cast<std::size_t>(again.CellIndex(4, 0))].m_strName, "b00004");

    // Where the placed items lie: before the background layers, the variable names and the end
    // mark, each the same size.
    cTempDir dir;
    cDataFile* lpTail = OpenDataFileWrite(dir.File("tail.dat").c_str());
    ASSERT_NE(lpTail, nullptr);
    ASSERT_TRUE(SaveRecordVector(*lpTail, back.m_vBackLayer) && SaveRecordVector(*lpTail, back.m_vVarName));
    ASSERT_EQ(CloseDataFile(lpTail), 1);
    const std::size_t nItemsEnd = file.size() - ReadFileBytes(dir.File("tail.dat")).size();
    cEdItem item = stage.m_vItemGrid[0];
    const std::size_t nItem = SaveRecordToBytes(item).size();
    auto itemAt = [&](int n) { return nItemsEnd - static_cast<std::size_t>(kWidth * kHeight - n) * nItem; };
    ASSERT_EQ(U32At(file, itemAt(0) - 4), static_cast<uint32_t>(kWidth * kHeight));
    // The last counts of a block (its conditions after its inherit flags) and of an item (the
    // parameters of its command).
    const std::size_t nFlags = block.m_bbInherit.size();
    ASSERT_EQ(U32At(file, blockAt(26001) - 8 - nFlags), nFlags);
    ASSERT_EQ(U32At(file, itemAt(30001) - 8), 1u);

    // Damage far inside the grids is refused, and the stage keeps what it held.
    const std::string kept = SaveRecordToBytes(back);
    auto withU32 = [&file](std::size_t nOffset, uint32_t nValue) {
        std::string damaged = file;
        damaged.replace(nOffset, 4, cFileBytes().U32(nValue).Str());
        return damaged;
    };
    const struct
    {
        const char* lpLabel;
        std::string bytes;
    } kDamaged[] = {
        {"a cell outside the grid", withU32(blockAt(30000), 0xFFFFu)},
        {"a cell index far outside", withU32(blockAt(12345), 0x80000000u)},
        {"a text length of 0", withU32(blockAt(20000) + nTextLength, 0)},
        {"a plain count beyond the layout", withU32(blockAt(33333) + 4, 200)},
        {"a negative inherit flag count", withU32(blockAt(26001) - 8 - nFlags, 0xFFFFFFFFu)},
        {"a negative condition count", withU32(blockAt(26001) - 4, 0xFFFFFFFFu)},
        {"a negative parameter count", withU32(itemAt(30001) - 8, 0xFFFFFFFFu)},
        {"a parameter count beyond the file", withU32(itemAt(30001) - 8, 0x40000000u)},
        {"the file cut inside the characters", file.substr(0, nCharas + (file.size() - nCharas) / 3)},
        {"the file cut inside the blocks", file.substr(0, blockAt(22222) + 7)},
        // The grids all read and finished, the records of the stage held before still there.
        {"the file cut after the grids, inside the variable names", file.substr(0, file.size() - 4 - 12 * 10 - 5)},
    };
    for (const auto& d : kDamaged) {
        SCOPED_TRACE(d.lpLabel);
        EXPECT_TRUE(RefusedAndKept(back, d.bytes, &kept));
    }

    // A large stage loaded over the large one it replaces is the stage a fresh load gives.
    ASSERT_EQ(LoadRecordFromBytes(back, twice), 1);
    EXPECT_EQ(back.m_vBlockGrid[static_cast<std::size_t>(back.CellIndex(3, 0))].m_strName, "b25000");
    EXPECT_EQ(SaveRecordToBytes(back), SaveRecordToBytes(again));
}

TEST_F(StageTest, LoadLeavesEveryCellAsAWholeValidationDoes)
{
    // The grids are validated as they are read, palette references included; a whole validation
    // of the loaded stage must find nothing left to change, in placed and empty cells alike. The
    // common palette shrinks between the save and the load, so the placed records' references to
    // its second item are cleared by the load.
    g_CommonPalette.m_vItem.resize(2, Named<cEdItem>("親", 3));
    cEdChara shooter = Named<cEdChara>("撃", 4);
    shooter.m_vFlow.resize(1);
    cEdCmd shot;
    shot.m_byKind = 11;
    shot.NewShot()->m_byItemSource = 1;
    shot.GetShot()->m_sItemIndex = 1;
    shooter.m_vFlow.Edit()[0].m_vCmd.push_back(shot);
    cEdBlock giver = Named<cEdBlock>("箱", 5);
    giver.m_byItemSrc = kInheritCommon;
    giver.m_sItemNo = 1;

    const struct
    {
        const char* lpLabel;
        int nWidth;
        int nHeight;
    } kCases[] = {
        {"small stage, finished while read", 20, 15},
        {"large stage, finished by workers", 160, 150},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lpLabel);
        cStage stage = FilledStage();
        ASSERT_EQ(stage.SetSize(c.nWidth, c.nHeight, 0, 0), 1);
        for (int x = 0; x < c.nWidth; x += 2) {
            const std::size_t cell = static_cast<std::size_t>(stage.CellIndex(x, 2));
            stage.m_vBlockGrid[cell] = giver;
            stage.m_vCharaGrid[cell] = shooter;
        }
        g_CommonPalette.m_vItem.resize(2, Named<cEdItem>("親", 3));
        const std::string file = SaveRecordToBytes(stage);
        g_CommonPalette.m_vItem.resize(1);

        cStage back;
        ASSERT_EQ(LoadRecordFromBytes(back, file), 1);
        const std::size_t cell = static_cast<std::size_t>(back.CellIndex(2, 2));
        EXPECT_EQ(back.m_vBlockGrid[cell].m_sItemNo, 0);
        ASSERT_EQ(back.m_vCharaGrid[cell].m_vFlow.size(), 1u);
        EXPECT_EQ(back.m_vCharaGrid[cell].m_vFlow[0].m_vCmd[0].GetShot()->m_sItemIndex, 0);

        cStage whole(back);
        whole.Validate();
        ASSERT_EQ(whole.CellCount(), back.CellCount());
        for (std::size_t n = 0; n < static_cast<std::size_t>(back.CellCount()); ++n) {
            ASSERT_TRUE(whole.m_vBlockGrid[n].cSerialObj::IsEqual(back.m_vBlockGrid[n])) << n;
            ASSERT_TRUE(whole.m_vCharaGrid[n].cSerialObj::IsEqual(back.m_vCharaGrid[n])) << n;
            ASSERT_TRUE(cEdChara::IsEqual(whole.m_vCharaGrid[n], back.m_vCharaGrid[n])) << n;
            ASSERT_TRUE(whole.m_vItemGrid[n].cSerialObj::IsEqual(back.m_vItemGrid[n])) << n;
        }
    }
}

TEST_F(StageTest, ResizeKeepsContentsAtEveryEdge)
{
    // A block in every column of the top and bottom rows names its column.
    auto make = [] {
        cStage stage;
        for (int x = 0; x < 20; ++x) {
            stage.m_vBlockGrid[static_cast<std::size_t>(stage.CellIndex(x, 0))] = Named<cEdBlock>("top", static_cast<int16_t>(x + 1));
            stage.m_vItemGrid[static_cast<std::size_t>(stage.CellIndex(x, 14))] = Named<cEdItem>("bottom", static_cast<int16_t>(x + 1));
        }
        return stage;
    };
    struct Row
    {
        const char* lpLabel;
        int nWidth, nHeight, bShiftX, bShiftY;
        int nTopX, nTopY;        // where column 0 of the top row lands (-1: dropped)
        int nBottomRow;          // where the bottom row lands (-1: dropped)
    } rows[] = {
        {"grow right", 25, 15, 0, 0, 0, 0, 14},
        {"grow left", 25, 15, 1, 0, 5, 0, 14},
        {"grow down", 20, 18, 0, 0, 0, 0, 14},
        {"grow up", 20, 18, 0, 1, 0, 3, 17},
        {"cut right", 10, 15, 0, 0, 0, 0, 14},
        {"cut left", 15, 15, 1, 0, -1, 0, 14},
        {"cut bottom", 20, 10, 0, 0, 0, 0, -1},
        {"cut top", 20, 10, 0, 1, -1, -1, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cStage stage = make();
        ASSERT_EQ(stage.SetSize(row.nWidth, row.nHeight, row.bShiftX, row.bShiftY), 1);
        EXPECT_EQ(stage.m_vBlockGrid.Size(), stage.m_nPitch * row.nHeight);
        EXPECT_EQ(stage.m_nPixelWidth, row.nWidth * 32);
        // The rightmost old column that remains: 19 unless cut on the right.
        const int nCols = std::min(20, row.nWidth);
        if (row.nTopX >= 0) {
            EXPECT_EQ(stage.m_vBlockGrid[static_cast<std::size_t>(stage.CellIndex(row.nTopX, row.nTopY))].m_sGraphicNo, 1);
        } else if (row.nTopY >= 0) {
            // Cut on the left: the first remaining column is old column 20 - width.
            EXPECT_EQ(stage.m_vBlockGrid[static_cast<std::size_t>(stage.CellIndex(0, 0))].m_sGraphicNo, 20 - row.nWidth + 1);
        } else {
            for (const cEdBlock& block : stage.m_vBlockGrid)
                EXPECT_FALSE(block.IsOccupied());
        }
        if (row.nBottomRow >= 0) {
            const int nFirst = row.bShiftX && row.nWidth < 20 ? 20 - row.nWidth : 0;
            const int nTo = row.bShiftX && row.nWidth > 20 ? row.nWidth - 20 : 0;
            EXPECT_EQ(stage.m_vItemGrid[static_cast<std::size_t>(stage.CellIndex(nTo + nCols - 1, row.nBottomRow))].m_sGraphicNo,
                      nFirst + nCols);
        }
    }

    cStage stage = make();
    EXPECT_EQ(stage.SetSize(0, 15, 0, 0), 0);
    EXPECT_EQ(stage.SetSize(513, 15, 0, 0), 0);
    EXPECT_EQ(stage.m_nWidth, 20);
    EXPECT_EQ(stage.m_vBlockGrid[0].m_sGraphicNo, 1);
}

TEST_F(StageTest, ResizeNeverLosesThePlayer)
{
    struct Row
    {
        const char* lpLabel;
        int nWidth, nHeight, bShiftX, bShiftY;
    } rows[] = {{"cut right", 20, 15, 0, 0}, {"cut left", 20, 15, 1, 0}, {"cut top", 40, 5, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cStage stage;
        stage.SetSize(40, 15, 0, 0);
        stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(row.bShiftX ? 2 : 30, row.bShiftY ? 1 : 3))] = Player();
        ASSERT_EQ(stage.SetSize(row.nWidth, row.nHeight, row.bShiftX, row.bShiftY), 1);
        int x = -1;
        int y = -1;
        ASSERT_TRUE(stage.FindPlayer(x, y));
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
}

TEST_F(StageTest, OnePlayerRules)
{
    cStage& stage = g_Stage;
    for (auto [x, y] : {std::pair{5, 0}, {1, 1}, {0, 2}})
        stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(x, y))] = Player();
    int x = -1;
    int y = -1;
    ASSERT_TRUE(stage.FindPlayer(x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 0);
    stage.KeepOnePlayer();
    ASSERT_TRUE(stage.FindPlayer(x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 2);
    EXPECT_FALSE(stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(5, 0))].IsOccupied());

    // A computer character placed on the player moves the player to the first empty cell.
    stage.m_vCharaGrid[0] = Named<cEdChara>("first");
    stage.PlaceChara(stage.CellIndex(0, 2), Named<cEdChara>("enemy"));
    EXPECT_EQ(stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(0, 2))].m_strName, "enemy");
    ASSERT_TRUE(stage.FindPlayer(x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);

    // A new player removes the other one; its operation no longer inherits.
    cEdChara hero = Player("new hero");
    hero.m_bbInherit.assign(37, 1);
    stage.PlaceChara(stage.CellIndex(3, 3), hero);
    ASSERT_TRUE(stage.FindPlayer(x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(stage.m_vCharaGrid[static_cast<std::size_t>(stage.CellIndex(3, 3))].m_bbInherit[1], 0);
    stage.KeepOnePlayer();
    EXPECT_TRUE(stage.HasPlayer());

    // On a full stage the player goes to cell 0.
    cStage full;
    full.SetSize(2, 1, 0, 0);
    full.m_vCharaGrid[0] = Named<cEdChara>("a");
    full.m_vCharaGrid[1] = Player();
    full.PlaceChara(1, Named<cEdChara>("b"));
    EXPECT_TRUE(full.m_vCharaGrid[0].IsPlayer());
    EXPECT_EQ(full.m_vCharaGrid[1].m_strName, "b");
}

// Damaged stage files never crash or close the program: they fail to load, and the stage that was
// loaded into keeps what it held (its next save writes it unchanged).
TEST_F(StageTest, DamagedFilesFailCleanly)
{
    cStage stage = FilledStage();
    const std::string file = SaveRecordToBytes(stage);
    // A stage of another size and contents takes the refused loads.
    cStage back;
    back.SetSize(24, 17, 0, 0);
    back.m_strName = "before";
    back.m_vBlockGrid[static_cast<std::size_t>(back.CellIndex(23, 16))] = Named<cEdBlock>("端", 3);
    back.m_vVarName[5].m_Name = "前";
    const std::string before = SaveRecordToBytes(back);
    // Every cut up to the variable names, then one in 97 within them (1000 equal records).
    const std::size_t nNames = file.size() - 4 - 1000 * 12 - 4;
    const std::string body = file.substr(4);
    // One cut in 11 is also saved again (the check takes a save per cut).
    for (std::size_t n = 0; n < body.size() - 4; n += n < nNames ? 1 : 97) {
        SCOPED_TRACE(n);
        if (n % 11 == 0)
            EXPECT_TRUE(RefusedAndKept(back, file.substr(0, 4 + n), &before));
        else
            EXPECT_FALSE(LoadRecordBytes(RecordDir(), 890, body.substr(0, n), back));
    }
    EXPECT_EQ(back.m_nWidth, 24);
    EXPECT_EQ(back.CellCount(), 32 * 17);
    // Without its end mark the file still loads: the mark is tested before a load.
    EXPECT_TRUE(LoadRecordBytes(RecordDir(), 890, body.substr(0, body.size() - 4), back));

    auto withU32 = [&file](std::size_t nOffset, uint32_t nValue) {
        std::string damaged = file;
        damaged.replace(nOffset, 4, cFileBytes().U32(nValue).Str());
        return damaged;
    };
    // Offsets after the header: P at 4, width at 8, height at 20.
    const uint32_t sizes[] = {0, 0xFFFFFFFF, 513, 0x7FFFFFFF, 0x80000000};
    const std::string loaded = SaveRecordToBytes(back);
    for (uint32_t nSize : sizes) {
        SCOPED_TRACE(nSize);
        EXPECT_TRUE(RefusedAndKept(back, withU32(8, nSize), &loaded));
        EXPECT_TRUE(RefusedAndKept(back, withU32(20, nSize), &loaded));
    }
    // The first placed block's cell index: find it after the palette by saving its parts.
    cStage empty = WithoutPlacedRecords(stage);
    const std::string head = SaveRecordToBytes(empty);
    std::size_t nGrid = 0;
    while (nGrid < head.size() && head[nGrid] == file[nGrid])
        ++nGrid;
    // Both files agree up to the block count (0 against 2).
    ASSERT_EQ(U32At(file, nGrid), 2u);
    for (uint32_t nCell : {480u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        SCOPED_TRACE(nCell);
        EXPECT_TRUE(RefusedAndKept(back, withU32(nGrid + 4, nCell), &loaded));
    }
    g_Stage = FilledStage();
    EXPECT_TRUE(RefusedAndKept(g_Stage, withU32(nGrid, 0x7FFFFFFF)));
}

TEST_F(StageTest, ReplayWriterWritesEveryCell)
{
    cStage stage = FilledStage();
    cStage settings = stage;
    settings.m_strName = "replay";
    cTempDir dir;
    const std::string path = dir.File("replay.dat");
    cDataFile* lpFile = OpenDataFileWrite(path.c_str());
    ASSERT_NE(lpFile, nullptr);
    EXPECT_EQ(stage.WriteStageData(*lpFile, settings), 1);
    ASSERT_EQ(CloseDataFile(lpFile), 1);
    cStage back;
    ASSERT_EQ(back.LoadFromPath(path.c_str()), 1);
    EXPECT_EQ(back.m_strName, "replay");
    for (std::size_t c = 0; c < stage.m_vCharaGrid.size(); ++c)
        EXPECT_TRUE(cEdChara::IsEqual(back.m_vCharaGrid[c], stage.m_vCharaGrid[c])) << c;
}

}
