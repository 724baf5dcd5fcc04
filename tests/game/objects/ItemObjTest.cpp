#include "game/objects/ItemObj.h"

#include <gtest/gtest.h>

#include "tests/game/objects/StageContext.h"

namespace
{
class ItemObjTest : public StageContext
{
protected:
    static cEdItem Record(int nGiant)
    {
        cEdItem record;
        record.m_sGraphicNo = 5;
        record.m_byGiant = static_cast<uint8_t>(nGiant);
        return record;
    }
};

TEST_F(ItemObjTest, HeldItemsAppearAtOnceAtScaleOne)
{
    // The stage's item box is 28 x 28, centred in the 32 x 32 graphic.
    cEdItem record = Record(3);
    cItemObj held;
    held.SetUp(4, record, 1);
    EXPECT_EQ(1, held.m_bAppeared);
    EXPECT_EQ(28, held.m_nW);
    EXPECT_EQ(32, held.m_nImgW);
    EXPECT_EQ(2, held.m_nImgOffX);
    EXPECT_EQ(5, held.m_nImage);
    EXPECT_EQ(1, held.m_bFlying);      // passes blocks
    EXPECT_EQ(0, held.m_cBlockMode);

    cItemObj placed;
    cEdItem zero = Record(0);
    placed.SetUp(5, zero, 0);
    EXPECT_EQ(1, zero.m_byGiant); // a scale of 0 is read as 1, in the record itself
    EXPECT_EQ(0, placed.m_bAppeared);
    EXPECT_EQ(28, placed.m_nW);
}

TEST_F(ItemObjTest, PlacedItemGrowsUpwardAboutItsCell)
{
    const int nCellLeft = (3 + 10) * 32, nCellTop = (4 + 10) * 32;
    for (int nGiant : {1, 2, 3}) {
        SCOPED_TRACE(nGiant);
        cEdItem record = Record(nGiant);
        cItemObj item;
        item.SetUp(1, record, 0);
        EXPECT_EQ(0, item.PlaceAtCell(3, 4, 1));
        EXPECT_EQ(32 * nGiant, item.m_nImgW);
        EXPECT_EQ(28 * nGiant, item.m_nH);
        // The graphic's foot stays on the cell's bottom and its centre on the cell's centre.
        const double dLeft = item.m_dX - item.m_nImgOffX;
        const double dTop = item.m_dY - item.m_nImgOffY;
        EXPECT_DOUBLE_EQ(nCellTop + 32, dTop + item.m_nImgH);
        EXPECT_DOUBLE_EQ(nCellLeft + 16 + 0.5, dLeft + item.m_nImgW / 2.0);
    }
}

TEST_F(ItemObjTest, CopiesOwnTheirCommandsAndTheAnimeAlternates)
{
    cEdItem record = Record(1);
    cEdCmd loop = Cmd(kCmdLoop);
    loop.m_bySet = 1;
    loop.m_byKind = 24;
    loop.m_vParams.assign(2, 0);
    loop.m_vParams.At(0) = 3; // three times the next command
    loop.m_vParams.At(1) = 1;
    cEdCmd wait = Cmd(kCmdWait);
    wait.m_bySet = 1;
    wait.m_byKind = 3;
    record.m_vCmd.push_back(loop);
    record.m_vCmd.push_back(wait);
    cItemObj item;
    item.SetUp(1, record, 0);
    // The loop is unrolled in the item's own copy.
    EXPECT_EQ(2, record.m_vCmd.Size());
    EXPECT_EQ(3, item.m_Item.m_vCmd.Size());

    cItemObj copy(item);
    EXPECT_EQ(item.m_nW, copy.m_nW);
    copy.m_Item.m_vCmd.clear();
    EXPECT_EQ(3, item.m_Item.m_vCmd.Size());

    // Two cells, 15 frames each, in a loop.
    int nFrames[61] = {};
    for (int& f : nFrames)
        f = item.m_anime.Step();
    EXPECT_EQ(0, nFrames[0]);
    EXPECT_EQ(0, nFrames[13]);
    EXPECT_EQ(1, nFrames[15]);
    EXPECT_EQ(1, nFrames[28]);
    EXPECT_EQ(0, nFrames[30]);
    EXPECT_EQ(1, nFrames[45]);
}
} // namespace
