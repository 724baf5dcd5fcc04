#include "editor/app/palette/ChipDraw.h"

#include <gtest/gtest.h>

#include "common/Bitmap.h"
#include "editor/app/ProjectLoad.h"
#include "project/Globals.h"

namespace {
// Every cell of a test sheet is filled with its own colour: red = sheet + 1, green = column + 1,
// blue = row + 1.
COLORREF CellColour(int nSheet, int nColumn, int nRow)
{
    return RGB(nSheet + 1, nColumn + 1, nRow + 1);
}

void MakeSheet(cBitmap& bmp, int nSheet, int nColumns, int nRows, int nCellW, int nCellH)
{
    ASSERT_TRUE(bmp.Create(nColumns * nCellW, nRows * nCellH, 32, 0));
    for (int c = 0; c < nColumns; ++c) {
        for (int r = 0; r < nRows; ++r) {
            RECT rc = {c * nCellW, r * nCellH, (c + 1) * nCellW, (r + 1) * nCellH};
            HBRUSH hBrush = CreateSolidBrush(CellColour(nSheet, c, r));
            FillRect(bmp.DC(), &rc, hBrush);
            DeleteObject(hBrush);
        }
    }
    GdiFlush();
}

COLORREF PixelAt(const cBitmap& bmp, int x, int y)
{
    GdiFlush();
    const std::uint8_t* p = bmp.Bits() + y * bmp.Pitch() + x * 4;
    return RGB(p[2], p[1], p[0]);
}

constexpr COLORREF kWhite = RGB(255, 255, 255);

class ChipDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MakeSheet(g_EditorBitmaps[kEdBmpBlock], kEdBmpBlock, 4, 15, 32, 32);
        for (int i = kEdBmpChara; i < kEdBmpChara + 6; ++i)
            MakeSheet(g_EditorBitmaps[i], i, 8, 15, 32, 32);
        MakeSheet(g_EditorBitmaps[kEdBmpItem], kEdBmpItem, 4, 15, 32, 32);
        MakeSheet(g_EditorBitmaps[kEdBmpItemMini], kEdBmpItemMini, 4, 15, 16, 16);
        MakeSheet(g_EditorBitmaps[kEdBmpMark], kEdBmpMark, 2, 15, 32, 32);
        g_Database.m_AnimeSets.resize(1);
        g_Database.m_AnimeSets[0].m_nInvincibleOffset = 2;
        g_Database.m_AnimeSets[0].m_nBlockOffset = 0;
        g_Database.m_AnimeSets[0].m_nFlightOffset = 0;
        // Special bitmap 1: a giant of size 2 (8 frames of 64 x 64 per row).
        g_Database.m_CharaBmps.resize(2);
        g_Database.m_CharaBmps[1].m_bGiant = 1;
        g_Database.m_CharaBmps[1].m_nGiantSize = 2;
        g_CharaBmpImages.clear();
        g_CharaBmpImages.resize(4);
        MakeSheet(g_CharaBmpImages[2], 40, 8, 2, 64, 64);
        MakeSheet(g_CharaBmpImages[3], 41, 8, 2, 64, 64);
        ASSERT_TRUE(m_Dst.Create(64, 64, 32, 0));
    }
    void TearDown() override
    {
        for (cBitmap& bmp : g_EditorBitmaps)
            bmp.Release();
        g_CharaBmpImages.clear();
        g_Database.m_CharaBmps.clear();
        g_Database.m_AnimeSets.clear();
    }
    bool Untouched()
    {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (PixelAt(m_Dst, x, y) != kWhite)
                    return false;
        return true;
    }
    cBitmap m_Dst;
};
} // namespace

TEST_F(ChipDrawTest, SheetsAndCellsFollowTheRecordFields)
{
    // Number 0: no chip and no overlay.
    DrawChip(m_Dst, 0, 0, kChipBlock, 0, 0, 0, nullptr, 1, 3, 0);
    EXPECT_TRUE(Untouched());

    // A block with a character chip of column 23: column 3 of the mirrored first sheet.
    cEdBlock block;
    block.m_byGraphicKind = 1;
    block.m_sGraphicNo = 5;
    block.m_sGraphicFrame = 23;
    DrawBlockGraphic(m_Dst, 0, 0, block, 0);
    EXPECT_EQ(PixelAt(m_Dst, 0, 0), CellColour(kEdBmpChara + 1, 3, 5));
    EXPECT_EQ(PixelAt(m_Dst, 31, 31), CellColour(kEdBmpChara + 1, 3, 5));
    EXPECT_EQ(PixelAt(m_Dst, 32, 0), kWhite);

    // A character facing 1 with number 17: the mirrored second sheet, row 2; the invincible
    // switch adds its anime set's two columns.
    cEdChara chara;
    chara.m_byGraphicKind = 1;
    chara.m_sGraphicNo = 17;
    chara.m_sGraphicShift = 1;
    chara.m_bFaceRight = 1;
    DrawRecordGraphic(m_Dst, 32, 32, &chara, 0);
    EXPECT_EQ(PixelAt(m_Dst, 40, 40), CellColour(kEdBmpChara + 3, 1, 2));
    chara.m_byInvincible = 1;
    chara.m_bFaceRight = 2; // any non-zero facing is the mirrored one
    DrawRecordGraphic(m_Dst, 32, 32, &chara, 0);
    EXPECT_EQ(PixelAt(m_Dst, 40, 40), CellColour(kEdBmpChara + 3, 3, 2));

    // Blocks with an overlay mark; half size lands in the top-right quarter.
    DrawChip(m_Dst, 0, 32, kChipBlock, 0, 16, 0, nullptr, 1, 17, 1);
    EXPECT_EQ(PixelAt(m_Dst, 20, 36), CellColour(kEdBmpMark, 1, 2));
    EXPECT_EQ(PixelAt(m_Dst, 4, 36), kWhite);

    // An item at half size: its mini chip in the top-right quarter (mini columns are 32 apart).
    cEdItem item;
    item.m_byGraphicKind = 2;
    item.m_sGraphicNo = 16;
    DrawItemGraphic(m_Dst, 32, 0, item, 1);
    EXPECT_EQ(PixelAt(m_Dst, 56, 8), CellColour(kEdBmpItemMini, 2, 1));
    EXPECT_EQ(PixelAt(m_Dst, 40, 8), kWhite); // the rest of the cell is left as it was
}

TEST_F(ChipDrawTest, GiantFrameIsShrunkToTheChip)
{
    // Size 2: eight frames per row; frame 9 is row 1, column 1, 64 x 64 shrunk to 32 x 32.
    DrawChip(m_Dst, 0, 0, kChipBlock, 4, 1, 9, nullptr, 0, 0, 0);
    EXPECT_EQ(PixelAt(m_Dst, 0, 0), CellColour(40, 1, 1));
    EXPECT_EQ(PixelAt(m_Dst, 31, 31), CellColour(40, 1, 1));
    EXPECT_EQ(PixelAt(m_Dst, 32, 32), kWhite);
    // A character facing right takes the mirrored copy.
    cEdChara chara;
    chara.m_byGraphicKind = 4;
    chara.m_sGraphicNo = 1;
    chara.m_sGraphicShift = 8;
    chara.m_bFaceRight = 1;
    DrawRecordGraphic(m_Dst, 32, 32, &chara, 0);
    EXPECT_EQ(PixelAt(m_Dst, 40, 40), CellColour(41, 0, 1));
}

TEST_F(ChipDrawTest, StoredValuesOutsideTheTablesDrawNothing)
{
    cEdChara badSet;
    badSet.m_byGraphicKind = 1;
    badSet.m_sGraphicNo = 3;
    badSet.m_sAnimeSet = 5; // the database has one anime set
    cEdChara negSet = badSet;
    negSet.m_sAnimeSet = -1;
    DrawRecordGraphic(m_Dst, 0, 0, &badSet, 0);
    DrawRecordGraphic(m_Dst, 0, 0, &negSet, 0);
    DrawRecordGraphic(m_Dst, 0, 0, nullptr, 0);
    DrawChip(m_Dst, 0, 0, kChipBlock, 0, -4, 0, nullptr, 1, 2, 0);   // negative number
    DrawChip(m_Dst, 0, 0, kChipBlock, 1, 120, 0, nullptr, 0, 0, 0);  // past the eighth sheet
    DrawChip(m_Dst, 0, 0, kChipBlock, 4, 2, 0, nullptr, 0, 0, 0);    // past the special table
    DrawChip(m_Dst, 0, 0, kChipBlock, 9, 2, 0, nullptr, 0, 0, 0);    // unknown kind
    DrawChip(m_Dst, 0, 0, kChipChara, 3, 2, 0, nullptr, 0, 0, 0);    // shot of a missing character
    for (int nSize : {0, 17, -3}) {
        g_Database.m_CharaBmps[1].m_nGiantSize = nSize;
        DrawChip(m_Dst, 0, 0, kChipBlock, 4, 1, 9, nullptr, 0, 0, 0);
    }
    EXPECT_TRUE(Untouched());
}
