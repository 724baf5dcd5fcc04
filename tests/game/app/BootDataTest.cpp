/*
 * Checks that a boot record comes back unchanged after a save and a load, and that a failed load
 * returns 0 and leaves the defaults, 1 and 0. Expected files are put together field by field, so
 * the record's own writer is not its only witness.
 */
#include "game/app/BootData.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {
// Five 32-bit fields: version, count of plain members (2), the two members, count of strings (0).
std::string Boot(std::uint32_t nVersion, std::int32_t nChoice, std::int32_t nNoShow)
{
    return cFileBytes::File(nVersion).U32(2).I32(nChoice).I32(nNoShow).U32(0).Str();
}
} // namespace

TEST(BootData, StartsWithDirect3DAndWritesTwentyBytes)
{
    cBootData boot;
    EXPECT_EQ(boot.m_nDrawChoice, 1);
    EXPECT_EQ(boot.m_nNoShow, 0);
    EXPECT_EQ(SaveRecordToBytes(boot), Boot(890, 1, 0));

    boot.m_nDrawChoice = 0;
    boot.m_nNoShow = 1;
    cTempDir dir;
    ASSERT_TRUE(boot.SaveToPath(dir.File("Boot.dat").c_str()));
    cBootData loaded;
    ASSERT_TRUE(loaded.LoadFromPath(dir.File("Boot.dat").c_str()));
    EXPECT_EQ(loaded.m_nDrawChoice, 0);
    EXPECT_EQ(loaded.m_nNoShow, 1);
}

TEST(BootData, DamagedNewerOrMissingFileLeavesTheRecord)
{
    // Both values differ from the defaults, so a load that stored either one before failing would
    // show. Cut to 14 bytes, the file ends halfway through the second value.
    const std::string good = Boot(890, 0, 1);
    struct Row
    {
        const char* label;
        std::string bytes; // "" : no file
    } rows[] = {
        {"missing", ""},
        {"newer version", Boot(891, 0, 1)},
        {"cut inside the flags", good.substr(0, 14)},
        {"cut before the string count", good.substr(0, 16)},
        {"three plain members", cFileBytes::File(890).U32(3).I32(0).I32(1).I32(0).U32(0).Str()},
        // The launcher writes 0 or 1 in each.
        {"a drawing choice of 5", Boot(890, 5, 1)},
        {"a no-show flag of 2", Boot(890, 0, 2)},
        {"a drawing choice below 0", Boot(890, -1, 0)},
    };
    cTempDir dir;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string path = dir.File("Boot.dat");
        // The rows share one path, so a row without bytes needs any earlier file gone.
        DeleteFileA(path.c_str());
        if (!r.bytes.empty()) {
            ASSERT_TRUE(WriteFileBytes(path, r.bytes));
        }
        cBootData boot;
        EXPECT_EQ(boot.LoadFromPath(path.c_str()), 0);
        EXPECT_EQ(boot.m_nDrawChoice, 1);
        EXPECT_EQ(boot.m_nNoShow, 0);
    }
}
