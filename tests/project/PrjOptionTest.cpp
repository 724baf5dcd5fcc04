/*
 * Checks cPrjOption, which holds the inheritance sources and flags for palette entries and placed
 * records, the default records and the game path. Current files are made with SavedBytes, while
 * files of old versions are assembled by OldOptionBytes and loaded with the matching version
 * number. The load tests then check which values come from the file, which are converted and which
 * keep what the record held before.
 */
#include "project/PrjOption.h"

#include <gtest/gtest.h>

#include "project/Inherit.h"
#include "tests/project/PaletteFixture.h"
#include "tests/project/RecordBytes.h"

namespace {

using PrjOptionTest = PaletteTest;

// The bytes after the header of a project option file of a version below 120 (no default records):
// sources and flags as given, an empty program path.
std::string OldOptionBytes(uint32_t v, const std::vector<uint8_t>& charaFlags)
{
    cFileBytes b;
    // Six sources exist from version 51 and three more from version 70, so version 60 has 6 and
    // version 100 has 9.
    const int nSources = (v >= 51 ? 6 : 0) + (v >= 70 ? 3 : 0);
    // This count must match the 32-bit values written below, or the reader takes the following
    // bytes for the wrong member. Version 100 gives 1 + 9 + 1 = 11, version 60 gives 1 + 6 + 1 =
    // 8.
    b.U32(static_cast<uint32_t>((v < 130 ? 1 : 0) + nSources + 1 + (v >= 142 ? 1 : 0)));
    if (v < 130)
        b.I32(0);
    for (int i = 0; i < nSources; ++i)
        b.I32(i < 3 ? 1 : 0);   // stage palette entries take from the common palette
    b.I32(1);
    if (v >= 142)
        b.I32(1);
    // Versions below 130 have three more texts in front of the program path.
    b.U32(v < 130 ? 4 : 1);
    if (v < 130)
        b.Text("a").Text("b").Text("c");
    b.Text("");
    // Versions 71 to 129 carry 11 nested records here, each with its own value count and a text
    // count of 0. At version 100 one takes 4 + 5 * 4 + 4 = 28 bytes.
    if (v >= 71 && v < 130) {
        for (int i = 0; i < 11; ++i) {
            b.U32(v >= 122 ? 6 : 5);
            for (int k = 0; k < (v >= 122 ? 6 : 5); ++k)
                b.I32(-50);
            b.U32(0);
        }
    }
    const int nVectors = (v >= 50 ? 6 : 0) + (v >= 70 ? 3 : 0);
    for (int i = 0; i < nVectors; ++i) {
        // Flag vectors come in threes by kind: block, character, item. Only the character ones get
        // data; the others are empty, which leaves their length to the load.
        if (i % 3 == 1)
            b.U32(static_cast<uint32_t>(charaFlags.size())).Raw(std::string(charaFlags.begin(), charaFlags.end()));
        else
            b.U32(0);
    }
    return b.Str();
}

TEST_F(PrjOptionTest, NewOptionsAndRoundTrip)
{
    cPrjOption option;
    EXPECT_EQ(option.m_nInheritSrc[cPrjOption::kForStagePalette][cPrjOption::kChara], 0);
    EXPECT_EQ(option.m_nInheritSrc[cPrjOption::kForCommonPlaced][cPrjOption::kChara], 1);
    EXPECT_EQ(option.m_nInheritSrc[cPrjOption::kForStagePlaced][cPrjOption::kItem], 2);
    const std::vector<uint8_t>& placed = option.m_vInheritFlags[cPrjOption::kForStagePlaced][cPrjOption::kChara];
    ASSERT_EQ(placed.size(), 37u);
    // New options let placed characters inherit 33 of the 37 groups; 4, 5, 33 and 35 stay the
    // record's own.
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ(placed[static_cast<std::size_t>(i)], (i == 4 || i == 5 || i == 33 || i == 35) ? 0 : 1) << i;
    EXPECT_EQ(option.m_vInheritFlags[cPrjOption::kForCommonPlaced][cPrjOption::kBlock][1], 0);
    EXPECT_EQ(option.m_DefChara.m_sGraphicNo, 1);
    EXPECT_EQ(option.m_nOldStagePolicy, cPrjOption::kOldStagesDelete);
    const std::string bytes = SavedBytes(option);
    // Eleven plain members, one string.
    EXPECT_EQ(U32At(bytes, 0), 11u);
    // The text count follows the member count and eleven 4-byte members: 4 + 11 * 4 = 48.
    EXPECT_EQ(U32At(bytes, 48), 1u);

    option.m_strGamePath = "game\\Kestrel_Game.exe";
    option.m_bAutoGamePath = 0;
    option.m_DefBlock.m_strName = "土";
    option.m_vInheritFlags[0][2][12] = 1;
    cPrjOption back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(option)));
    EXPECT_EQ(back.m_strGamePath, option.m_strGamePath);
    EXPECT_EQ(back.m_bAutoGamePath, 0);
    EXPECT_EQ(back.m_DefBlock.m_strName, "土");
    EXPECT_EQ(back.m_vInheritFlags[0][2], option.m_vInheritFlags[0][2]);
}

TEST_F(PrjOptionTest, Version100)
{
    // Each flag gets its own value, 10 to 43, so that a shifted group can be recognised by its
    // number.
    std::vector<uint8_t> flags(34);
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = static_cast<uint8_t>(10 + i);
    cPrjOption option;
    ASSERT_TRUE(LoadFromBytes(option, OldOptionBytes(100, flags), 100));
    EXPECT_EQ(option.m_nInheritSrc[cPrjOption::kForStagePalette][cPrjOption::kBlock], 1);
    // New options have 1 for this kind of source, so the 0 shows that the file's value was read.
    EXPECT_EQ(option.m_nInheritSrc[cPrjOption::kForCommonPlaced][cPrjOption::kBlock], 0);
    EXPECT_EQ(option.m_nOldStagePolicy, cPrjOption::kOldStagesMove);
    EXPECT_EQ(option.m_DefChara.m_sGraphicNo, 1);
    // Stage palette entries: groups inserted at 3, 27, 24 and 21 with 0.
    std::vector<uint8_t> expected(flags);
    // Padding to 37 and cutting back after each insertion keeps the length fixed. The first three
    // insertions push out the padding, the fourth pushes out the last old flag, 43.
    expected.resize(37);
    auto insert = [&expected](std::size_t k) {
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(k), 0);
        expected.resize(37);
    };
    // The order matters, since a later insertion at a lower place moves the earlier ones up: the
    // zeros end at 3, 21, 25 and 29. In ascending order they would end at 3, 21, 24 and 27.
    insert(3);
    insert(27);
    insert(24);
    insert(21);
    EXPECT_EQ(option.m_vInheritFlags[cPrjOption::kForStagePalette][cPrjOption::kChara], expected);
    // Placed records get the new groups inherited.
    const std::vector<uint8_t>& placed = option.m_vInheritFlags[cPrjOption::kForStagePlaced][cPrjOption::kChara];
    EXPECT_EQ(placed[3], 1);
    EXPECT_EQ(placed[21], 1);
    // Old flag 3, with value 13, has moved up one place because of the group inserted at 3.
    EXPECT_EQ(placed[4], 10 + 3);
}

TEST_F(PrjOptionTest, Version60KeepsTheNewerDefaults)
{
    cPrjOption option;
    // A version 60 file lacks the sources for records placed from the common palette, so this
    // value must survive the load.
    option.m_nInheritSrc[cPrjOption::kForCommonPlaced][cPrjOption::kItem] = 1;
    ASSERT_TRUE(LoadFromBytes(option, OldOptionBytes(60, std::vector<uint8_t>(20, 1)), 60));
    EXPECT_EQ(option.m_nInheritSrc[cPrjOption::kForStagePalette][cPrjOption::kChara], 1);
    EXPECT_EQ(option.m_nInheritSrc[cPrjOption::kForCommonPlaced][cPrjOption::kItem], 1);
    EXPECT_EQ(option.m_vInheritFlags[cPrjOption::kForCommonPlaced][cPrjOption::kChara],
              cPrjOption().m_vInheritFlags[cPrjOption::kForCommonPlaced][cPrjOption::kChara]);
    // The file stores this vector empty, and the load has to bring it to the 11 block groups.
    EXPECT_EQ(option.m_vInheritFlags[cPrjOption::kForStagePalette][cPrjOption::kBlock].size(), 11u);
}

TEST_F(PrjOptionTest, DefaultRecordsNeverInherit)
{
    cPrjOption option;
    // Every flag is set before saving, so the zeros below show that the round trip clears them and
    // keeps the full lengths.
    option.m_DefChara.m_bbInherit.assign(37, 1);
    option.m_DefItem.m_bbInherit.assign(13, 1);
    cPrjOption back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(option)));
    EXPECT_EQ(back.m_DefChara.m_bbInherit, std::vector<uint8_t>(37, 0));
    EXPECT_EQ(back.m_DefItem.m_bbInherit, std::vector<uint8_t>(13, 0));
}

TEST_F(PrjOptionTest, TruncatedFilesFail)
{
    const std::string bytes = SavedBytes(g_PrjOption);
    // Steps of 7 make the cuts fall at different places within the 4-byte values; 0 tries an empty
    // file, and the complete length is never reached.
    for (std::size_t n = 0; n < bytes.size(); n += 7) {
        SCOPED_TRACE(n);
        cPrjOption back;
        EXPECT_FALSE(LoadFromBytes(back, bytes.substr(0, n)));
    }
}

}
