/*
 * Checks the list of variable names: loading and saving its file, and finding the name for a
 * variable number. Test files are built byte by byte with a count that may differ from the names
 * present, then written to a temporary folder and loaded. A successful load fits the list to its
 * fixed length, while a failed one leaves it as it was. A flag tells a file that is too new from
 * one that is damaged or missing.
 */
#include "project/VarName.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {

// A GValInfo file of the given version whose count field says nCount and which holds the names.
std::string GValFile(std::int32_t nCount, int nNames, std::uint32_t nVersion = 890)
{
    // The count is written as given, apart from the number of names, so a test can make the two
    // disagree.
    cFileBytes bytes = cFileBytes::File(nVersion);
    bytes.I32(nCount);
    for (int i = 0; i < nNames; ++i)
        bytes.U32(0).U32(1).Text("v" + std::to_string(i));
    return bytes.Str();
}

class VarNameTest : public ::testing::Test
{
protected:
    int Load(const std::string& bytes)
    {
        // Writes over the file of an earlier call; m_Names is kept, so a test can see what a load
        // does to names already there.
        EXPECT_TRUE(WriteFileBytes(m_Dir.File("GValInfo.dat"), bytes));
        return LoadGValInfo(m_Names, m_Dir.File("GValInfo.dat").c_str());
    }

    cTempDir m_Dir;
    cVector<cVarName> m_Names;
};

} // namespace

TEST_F(VarNameTest, ListIsFittedToOneThousandNames)
{
    struct Row
    {
        const char* lpLabel;
        std::int32_t nCount;
        int nStored;
        int nExpectNamed;
    };
    const Row rows[] = {
        {"1200 names", 1200, 1200, 1000},
        {"3 names", 3, 3, 3},
        {"count 0", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        // Five old names go in first: after a load with count 0 they must be gone, not left in
        // front of the empty ones.
        m_Names.assign(5, cVarName("old"));
        ASSERT_EQ(1, Load(GValFile(row.nCount, row.nStored)));
        ASSERT_EQ(kGValCount, m_Names.Size());
        for (int i = 0; i < row.nExpectNamed; ++i)
            ASSERT_EQ("v" + std::to_string(i), m_Names[i].m_Name) << i;
        // Places without a stored name are empty: with 3 names these are 3 to 999, and with 1200
        // the loop has nothing to check.
        for (int i = row.nExpectNamed; i < kGValCount; ++i)
            ASSERT_EQ("", m_Names[i].m_Name) << i;
    }
}

// A count that cannot be right, or a name cut short, makes the file damaged: the load fails and the
// list keeps the names it held.
TEST_F(VarNameTest, DamagedFileLeavesTheListUnchanged)
{
    std::string cut = GValFile(3, 3);
    // Two bytes less end the file inside the third name, while its count still says 3.
    cut.resize(cut.size() - 2);
    const struct
    {
        const char* lpLabel;
        std::string bytes;
    } rows[] = {
        {"negative count", GValFile(-1, 2)},
        {"most negative count", GValFile(INT32_MIN, 2)},
        {"count beyond the file", GValFile(0x7FFFFFFF, 3)},
        {"count above the names", GValFile(50, 4)},
        {"a name cut short", cut},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        m_Names.assign(5, cVarName("old"));
        EXPECT_EQ(0, Load(row.bytes));
        // Damage must not be reported as a file from a newer version.
        EXPECT_EQ(0, g_TooNewFlag);
        // The length stays 5: a failed load does not fit the list to 1000 either.
        ASSERT_EQ(5, m_Names.Size());
        EXPECT_EQ("old", m_Names[4].m_Name);
    }
}

TEST_F(VarNameTest, UnreadableFileLeavesTheListUnchanged)
{
    m_Names.assign(2, cVarName("keep"));
    EXPECT_EQ(0, LoadGValInfo(m_Names, m_Dir.File("missing.dat").c_str()));
    EXPECT_EQ(0, g_TooNewFlag);
    // 891 is one above the version the save writes, so this load fails with the flag set, unlike
    // the missing file above.
    EXPECT_EQ(0, Load(GValFile(1, 1, 891)));
    EXPECT_NE(0, g_TooNewFlag);
    ASSERT_EQ(2, m_Names.Size());
    EXPECT_EQ("keep", m_Names[1].m_Name);
}

TEST_F(VarNameTest, SaveWritesTheLayoutAndLoadsBack)
{
    m_Names.assign(2, cVarName());
    m_Names[0].m_Name = "v0";
    const std::string path = m_Dir.File("out.dat");
    ASSERT_EQ(1, SaveGValInfo(m_Names, path.c_str()));
    // The list is saved at its own length of 2, and an unnamed entry is written with an empty
    // text.
    const std::string expected =
        cFileBytes::File(890).U32(2).U32(0).U32(1).Text("v0").U32(0).U32(1).Text("").Str();
    EXPECT_EQ(expected, ReadFileBytes(path));

    cVector<cVarName> loaded;
    ASSERT_EQ(1, LoadGValInfo(loaded, path.c_str()));
    EXPECT_EQ("v0", loaded[0].m_Name);
    // The file holds two entries; the load fills the list up to the fixed length.
    EXPECT_EQ(kGValCount, loaded.Size());
}

// Variable n is named by entry n; entry 0 and the numbers past the list name no variable.
TEST(VarNameEntry, VariableNIsEntryNAndEntryZeroNamesNone)
{
    cVector<cVarName> names;
    FitGValInfo(names);
    // Entry 0 gets a name too, so the null result for variable 0 comes from its number and not
    // from an empty entry.
    for (int i = 0; i < names.Size(); ++i)
        names.At(i).m_Name = "e" + std::to_string(i);
    const struct
    {
        int nVariable;
        const char* lpName; // null: no entry
    } kCases[] = {{1, "e1"}, {2, "e2"}, {999, "e999"}, {0, nullptr}, {-1, nullptr}, {1000, nullptr}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nVariable);
        const cVarName* lpEntry = VarNameEntry(names, c.nVariable);
        if (!c.lpName) {
            EXPECT_EQ(lpEntry, nullptr);
            EXPECT_EQ(VariableName(names, c.nVariable), "");
            continue;
        }
        ASSERT_NE(lpEntry, nullptr);
        // The same address is expected: the result points into the list and is not a copy.
        EXPECT_EQ(lpEntry, &names.At(c.nVariable));
        EXPECT_EQ(VariableName(names, c.nVariable), c.lpName);
    }
}
