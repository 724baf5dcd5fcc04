/*
 * Checks the stored form of character effects, screen effects and picture effects with frames, and
 * the corrections applied while loading. The first two share the base cDbTypedEffect and one
 * layout, so TypedEffectFile serves both, yet they differ in the types they accept and in the
 * values filled in for old files. Version limits are tested on both sides where a rule changes,
 * and a loaded value is compared with the number stored to show whether loading replaced it.
 */
#include "project/DbEffect.h"

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"

namespace {

// A character or screen effect as stored: u32 2, type, five parameters, u32 1, name.
std::string TypedEffectFile(std::uint32_t v, std::int32_t nType, std::int32_t nParam)
{
    // The leading 2 counts the type and the block of five parameters, not the six numbers that
    // follow it. One value fills all five, so a parameter changed by loading stands out.
    return cFileBytes::File(v)
        .U32(2).I32(nType).I32(nParam).I32(nParam).I32(nParam).I32(nParam).I32(nParam)
        .U32(1).Text("fx")
        .Str();
}

} // namespace

TEST(DbEffectTest, NewEffectsAndTheirLayout)
{
    cDbCharaEffect chara;
    EXPECT_EQ(1, chara.m_nType);
    for (int i = 0; i < kEffectParamCount; ++i)
        EXPECT_EQ(0, chara.m_anParams[i]);
    // The five parameters are one entry: 20 bytes right after the type.
    chara.m_anParams[0] = 7;
    chara.m_anParams[4] = 9;
    EXPECT_EQ(cFileBytes::File(890)
                  .U32(2).I32(1).I32(7).I32(0).I32(0).I32(0).I32(9).U32(1).Text("")
                  .Str(),
              SaveRecordToBytes(chara));

    cDbEffect effect;
    // A new effect is 32 by 32 with both flags 0 and already has one frame, whose stored values
    // are 0 and 1.
    EXPECT_EQ(cFileBytes::File(890)
                  .U32(4).I32(0).I32(32).I32(32).I32(0).U32(2).Text("").Text("")
                  .U32(1).U32(2).I32(0).I32(1).U32(0)
                  .Str(),
              SaveRecordToBytes(effect));
}

TEST(DbEffectTest, RoughnessFilledInBelow511)
{
    struct Row
    {
        const char* lpLabel;
        bool bScreen;
        std::uint32_t nVersion;
        std::int32_t nType;
        int nParam;
        std::int32_t nExpected;
    };
    // The files store 77 everywhere, so 77 means "left alone" and another number means "filled
    // in". A type number means different things to the two classes: type 6 in version 400 gives a
    // screen effect 8 in parameter 4, while a character effect keeps its 77.
    const Row rows[] = {
        {"chara wave, 510", false, 510, 4, 4, 2},
        {"chara wave, 511", false, 511, 4, 4, 77},
        {"chara vertical wave", false, 400, 5, 4, 2},
        {"chara circle", false, 400, 10, 3, 2},
        {"chara other type", false, 400, 6, 4, 77},
        {"screen horizontal wave", true, 400, 6, 4, 8},
        {"screen vertical wave", true, 400, 7, 4, 10},
        {"screen circle", true, 400, 10, 3, 8},
        {"screen circle, 511", true, 511, 10, 3, 77},
        {"screen split", true, 400, 4, 3, 77},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        const std::string bytes = TypedEffectFile(row.nVersion, row.nType, 77);
        cDbCharaEffect chara;
        cDbScrEffect screen;
        // The cast gives both branches the common base type, so one set of checks serves both.
        // Loading below still uses the concrete object, because the fill-in differs by class.
        cDbTypedEffect& effect = row.bScreen ? static_cast<cDbTypedEffect&>(screen) : chara;
        const int nLoaded =
            row.bScreen ? LoadRecordFromBytes(screen, bytes) : LoadRecordFromBytes(chara, bytes);
        ASSERT_EQ(1, nLoaded);
        EXPECT_EQ(row.nType, effect.m_nType);
        EXPECT_EQ(row.nExpected, effect.m_anParams[row.nParam]);
        // Only the one parameter may be replaced; the first must still be the stored 77.
        EXPECT_EQ(77, effect.m_anParams[0]);
    }
}

// A stored type outside the tables would index outside them; it becomes 0 (none).
TEST(DbEffectTest, TypeOutsideTheTablesBecomesNone)
{
    struct Row
    {
        std::int32_t nType;
        std::int32_t nChara;
        std::int32_t nScreen;
    };
    // The highest type kept is 16 for a character and 13 for a screen effect, so 14 and 16 survive
    // in one and become 0 in the other. Negative and very large numbers become 0 in both.
    const Row rows[] = {
        {16, 16, 0}, {13, 13, 13}, {14, 14, 0}, {17, 0, 0}, {-1, 0, 0}, {0x7FFFFFFF, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nType);
        cDbCharaEffect chara;
        cDbScrEffect screen;
        ASSERT_EQ(1, LoadRecordFromBytes(chara, TypedEffectFile(890, row.nType, 1)));
        // The screen file is version 400 and the character file 890, so the type check is seen at
        // work on an old file as well as a current one.
        ASSERT_EQ(1, LoadRecordFromBytes(screen, TypedEffectFile(400, row.nType, 1)));
        EXPECT_EQ(row.nChara, chara.m_nType);
        EXPECT_EQ(row.nScreen, screen.m_nType);
    }
}

TEST(DbEffectTest, EffectFramesAndFlag)
{
    // Version 152 stores the flag, which is not honoured before 153; the file holds no frames.
    const std::string bytes = cFileBytes::File(152)
                                  .U32(4).I32(1).I32(16).I32(24).I32(1).U32(2).Text("e").Text("e.bmp")
                                  .U32(0)
                                  .Str();
    cDbEffect effect;
    ASSERT_EQ(1, LoadRecordFromBytes(effect, bytes));
    EXPECT_EQ(0, effect.m_bSameAsFile);
    EXPECT_EQ(16, effect.m_nWidth);
    EXPECT_EQ(24, effect.m_nHeight);
    EXPECT_EQ(1, effect.m_bGiantOk);
    // Loading replaces the one frame a new effect starts with, so a stored count of 0 leaves none.
    EXPECT_EQ(0, effect.m_Frames.Size());

    // Saving writes version 890, where the flag is honoured, so this time it must survive the
    // load.
    effect.m_bSameAsFile = 1;
    effect.m_Frames.resize(2);
    effect.m_Frames[1].m_nFrame = 5;
    const std::string saved = SaveRecordToBytes(effect);
    cDbEffect loaded;
    ASSERT_EQ(1, LoadRecordFromBytes(loaded, saved));
    EXPECT_EQ(1, loaded.m_bSameAsFile);
    EXPECT_EQ(5, loaded.m_Frames[1].m_nFrame);
    EXPECT_EQ(saved, SaveRecordToBytes(loaded));
}
