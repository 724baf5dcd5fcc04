/*
 * Checks how the option record is written to bytes and read back, and when loading falls back to
 * the defaults. Expected and damaged files are built by hand, then compared through the record's
 * own saved bytes, so a wrong value in any saved field shows.
 */
#include "game/scenes/OptionData.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "game/display/Sound.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {
std::string Options(std::uint32_t nVersion, std::int32_t nColor, std::int32_t bBgm, std::int32_t nVolume,
                    std::int32_t nMode, const std::string& name)
{
    return cFileBytes::File(nVersion).U32(4).I32(nColor).I32(bBgm).I32(nVolume).I32(nMode).U32(1).Text(name).Str();
}
} // namespace

TEST(OptionData, DefaultsWriteThirtySixBytesAndReadBack)
{
    cOptionData options;
    // The integers after the version header take 4 + 16 + 4 = 24 of the 36 bytes, leaving 12 for
    // the header and the name.
    EXPECT_EQ(SaveRecordToBytes(options), Options(890, 0, 1, 7, 0, "aaa"));
    EXPECT_EQ(SaveRecordToBytes(options).size(), 36u);

    // Every value differs from its default, so a field lost in saving or loading would show.
    options.m_nColor = 23;
    options.m_bBgm = 0;
    options.m_nSeVolume = 10;
    options.m_nRankMode = 3;
    options.m_strFixedName = "KES";
    cTempDir dir;
    ASSERT_TRUE(options.SaveToPath(dir.File("Option.dat").c_str()));
    cOptionData loaded;
    ASSERT_TRUE(loaded.LoadFromPath(dir.File("Option.dat").c_str()));
    EXPECT_EQ(SaveRecordToBytes(loaded), SaveRecordToBytes(options));
}

TEST(OptionData, StoredValuesOutsideTheirRangesGiveTheDefaults)
{
    cTempDir dir;
    // The two rows leave the ranges on both sides. The name "abc", accepted below, also reverts to
    // "aaa": one refused load resets the whole record.
    for (const std::string& bytes : {Options(890, 99, 5, 11, -4, "abc"), Options(890, -1, -1, -1000000, 4, "")}) {
        ASSERT_TRUE(WriteFileBytes(dir.File("Option.dat"), bytes));
        cOptionData options;
        EXPECT_EQ(options.LoadFromPath(dir.File("Option.dat").c_str()), 0);
        EXPECT_EQ(SaveRecordToBytes(options), Options(890, 0, 1, 7, 0, "aaa"));
    }
    // The volume level is an index into the eleven volumes: the last one read is 10.
    ASSERT_TRUE(WriteFileBytes(dir.File("Option.dat"), Options(890, 23, 1, 10, 3, "abc")));
    cOptionData options;
    ASSERT_EQ(options.LoadFromPath(dir.File("Option.dat").c_str()), 1);
    EXPECT_EQ(kSoundVolumeTable[options.m_nSeVolume], 0);
}

TEST(OptionData, DamagedNewerOrMissingFileKeepsTheDefaults)
{
    // The newer-version row repeats these values, so only 891 against 890 can cause its refusal.
    const std::string good = Options(890, 5, 0, 3, 2, "xyz");
    struct Row
    {
        const char* label;
        std::string bytes; // "" : no file
    } rows[] = {
        {"missing", ""},
        {"newer version", Options(891, 5, 0, 3, 2, "xyz")},
        {"cut inside the values", good.substr(0, 18)},
        {"cut inside the name", good.substr(0, good.size() - 2)},
        {"name longer than the file", cFileBytes::File(890).U32(4).I32(1).I32(1).I32(1).I32(1).U32(1).U32(1000).Str()},
    };
    cTempDir dir;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string path = dir.File("Option.dat");
        // The missing row writes nothing, so a file left by another row would be loaded instead.
        DeleteFileA(path.c_str());
        if (!r.bytes.empty()) {
            ASSERT_TRUE(WriteFileBytes(path, r.bytes));
        }
        cOptionData options;
        EXPECT_EQ(options.LoadFromPath(path.c_str()), 0);
        EXPECT_EQ(SaveRecordToBytes(options), Options(890, 0, 1, 7, 0, "aaa"));
    }
}
