/*
 * Exercises saving and loading of records whose members are registered per data version. A file
 * holds the version, the count of plain members and their bytes, then the count of strings and
 * each string with its length; a vector of records follows as a count and the records. A load
 * registers the members for the file's version, reads them, and returns to the list of the current
 * version, which saves use. Version, carriage-return and too-new state live in globals shared by
 * the tests, so the fixture resets those it needs after each one.
 */
#include "common/SerialObj.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"
#include "tests/support/PairRec.h"
#include "tests/support/TempDir.h"

namespace {

// A member list that grew at version 56.
class cGrowRec : public cSerialObj
{
public:
    cGrowRec()
    {
        Clear();
        // Set after Clear, so that a load which does not reach this member leaves a value that can
        // be told from a cleared one.
        m_nLate = 99;
    }
    void RegisterMembers(std::uint32_t v) override
    {
        // Registration runs again when the version changes, for an older file and then for the
        // current version, so the former list has to go first.
        ClearRegistrations();
        Add(m_nEarly);
        if (v >= 56)
            Add(m_nLate);
        Add(m_sName);
    }
    std::int32_t m_nEarly;
    std::int32_t m_nLate;
    std::string m_sName;
};

// Every width, an array, two strings (the second dropped from version 300 on).
class cWideRec : public cSerialObj
{
public:
    cWideRec() { Clear(); }
    void RegisterMembers(std::uint32_t v) override
    {
        ClearRegistrations();
        Add(m_byFlag);
        Add(m_sShort);
        // An array is one entry whatever its length. This record therefore has four plain entries
        // of 1 + 2 + 20 + 8 = 31 bytes, stored without padding.
        Add(m_anArray);
        Add(m_dValue);
        Add(m_sName);
        // Strings are read in the order of registration, so the dropped one has to follow m_sName,
        // as it does in files older than version 300.
        if (v < 300)
            AddString(&g_ObsoleteStr);
    }
    std::uint8_t m_byFlag;
    std::int16_t m_sShort;
    std::int32_t m_anArray[5];
    double m_dValue;
    std::string m_sName;
};

// A record with a vector of records after its registered part.
class cHolderRec : public cSerialObj
{
public:
    cHolderRec() { Clear(); }
    void RegisterMembers(std::uint32_t) override
    {
        ClearRegistrations();
        Add(m_nId);
    }
    // The registered part may load well and the vector after it fail. Going through
    // LoadAllOrNothing keeps the record's former values in that case too.
    int Load(cDataFile& file) override { return LoadAllOrNothing(*this, file, &cHolderRec::LoadInPlace); }
    // The call names cSerialObj::Load because an unqualified one would come back to the override
    // above. The vector is read right after the registered part, in the order in which Save writes
    // it.
    int LoadInPlace(cDataFile& file) { return cSerialObj::Load(file) && LoadRecordVector(file, m_vItems); }
    int Save(cDataFile& file) override { return cSerialObj::Save(file) && SaveRecordVector(file, m_vItems); }
    std::int32_t m_nId;
    std::vector<cPairRec> m_vItems;
};

// Writes a few bytes, then reports a failure, as a full disk would.
class cFailingRec : public cPairRec
{
public:
    int Save(cDataFile& file) override
    {
        cPairRec::Save(file);
        return 0;
    }
};

// Constructed before the entry point, as the programs' global records are.
cGrowRec s_GlobalRec;

// gtest builds a new fixture for each test, so each has its own folder. The globals outlive a test
// and are put back here, or a flag set by one would reach the next.
class SerialObjTest : public testing::Test
{
protected:
    void TearDown() override
    {
        g_DataVersion = kDataVersion;
        g_StripCR = 0;
        g_TooNewFlag = 0;
    }
    std::string Path(const char* name) { return m_Dir.File(name); }

    cTempDir m_Dir;
};

// A record whose Save validates it, as the project's records do: a value below 0 is stored as 0.
class cClampRec : public cSerialObj
{
public:
    cClampRec() { Clear(); }
    void RegisterMembers(std::uint32_t) override
    {
        ClearRegistrations();
        Add(m_nValue);
    }
    // The clamp changes the record in memory as well as the stored value: after a save, -5 is 0 in
    // both.
    int Save(cDataFile& file) override
    {
        if (m_nValue < 0)
            m_nValue = 0;
        return cSerialObj::Save(file);
    }
    std::int32_t m_nValue;
};

// The text is taken as a C string, so a text with an inner NUL has to be assigned to m_sText
// directly.
cPairRec MakePair(std::int32_t n, const char* text)
{
    cPairRec r;
    r.m_nValue = n;
    r.m_sText = text;
    return r;
}

} // namespace

TEST_F(SerialObjTest, GoldenBytes)
{
    cPairRec r = MakePair(7, "abc");
    ASSERT_EQ(r.SaveToPath(Path("a.dat").c_str()), 1);
    // Little-endian: 7A 03 00 00 is 890, then one plain member with the value 7, one string, its
    // length 4 counting the NUL, and "abc" with the NUL, 24 bytes in all.
    const unsigned char expected[] = {0x7A, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
                                      0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x00};
    EXPECT_EQ(ReadFileBytes(Path("a.dat")), std::string(reinterpret_cast<const char*>(expected), sizeof(expected)));

    cPairRec empty = MakePair(7, "");
    ASSERT_EQ(empty.SaveToPath(Path("b.dat").c_str()), 1);
    EXPECT_EQ(ReadFileBytes(Path("b.dat")), cFileBytes().U32(890).U32(1).U32(7).U32(1).U32(1).Str());

    cHolderRec holder;
    holder.m_nId = 3;
    ASSERT_EQ(holder.SaveToPath(Path("c.dat").c_str()), 1);
    // No strings still writes S = 0; an empty vector is its count alone.
    EXPECT_EQ(ReadFileBytes(Path("c.dat")), cFileBytes().U32(890).U32(1).U32(3).U32(0).U32(0).Str());
}

TEST_F(SerialObjTest, RoundTripOfEveryWidthAndOfVectors)
{
    cWideRec a;
    a.m_byFlag = 0xFE;
    a.m_sShort = -2;
    for (int i = 0; i < 5; ++i)
        a.m_anArray[i] = -100000 * i;
    // 0.4 has no exact binary form, so a detour through a narrower type would show in the
    // comparison.
    a.m_dValue = 0.4;
    a.m_sName = "ステージ\r\n1";
    ASSERT_EQ(a.SaveToPath(Path("w.dat").c_str()), 1);
    // 47 bytes come before the text: version 4, plain count 4, members 31, string count 4 and text
    // length 4. The text follows with its NUL.
    EXPECT_EQ(ReadFileBytes(Path("w.dat")).size(), 4u + 4 + 1 + 2 + 20 + 8 + 4 + 4 + a.m_sName.size() + 1);
    cWideRec b;
    ASSERT_EQ(b.LoadFromPath(Path("w.dat").c_str()), 1);
    EXPECT_EQ(b.IsEqual(a), 1);
    EXPECT_EQ(b.m_sName, a.m_sName);

    cHolderRec h;
    h.m_nId = 12;
    h.m_vItems = {MakePair(1, "one"), MakePair(2, ""), MakePair(3, "three")};
    ASSERT_EQ(h.SaveToPath(Path("h.dat").c_str()), 1);
    cHolderRec g;
    // The old item shows that a load replaces the vector: three items are expected, not four.
    g.m_vItems = {MakePair(9, "old")};
    ASSERT_EQ(g.LoadFromPath(Path("h.dat").c_str()), 1);
    EXPECT_EQ(g.m_nId, 12);
    ASSERT_EQ(g.m_vItems.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.m_vItems[i].IsEqual(h.m_vItems[i]), 1);
        EXPECT_EQ(g.m_vItems[i].m_sText, h.m_vItems[i].m_sText);
    }
}

TEST_F(SerialObjTest, NewerVersionIsRefusedAndClosed)
{
    std::string path = Path("new.dat");
    // 891 is one above the current version. The file is otherwise well formed, so the version
    // alone causes the refusal.
    ASSERT_TRUE(WriteFileBytes(path, cFileBytes().U32(891).U32(1).U32(5).U32(0).Str()));
    cPairRec r = MakePair(1, "keep");
    EXPECT_EQ(r.LoadFromPath(path.c_str()), 0);
    EXPECT_EQ(g_TooNewFlag, 1);
    // The version of a refused file is still reported.
    EXPECT_EQ(g_FileDataVersion, 891u);
    EXPECT_EQ(r.m_nValue, 1);
    EXPECT_EQ(r.m_sText, "keep");
    // Not left open: the file can be deleted at once.
    EXPECT_TRUE(DeleteFileA(path.c_str()));

    ASSERT_TRUE(WriteFileBytes(path, cFileBytes().U32(890).U32(1).U32(5).U32(0).Str()));
    // Raised by hand, here and before the missing file below, to show that a load clears the flag
    // itself, whether it then succeeds or fails.
    g_TooNewFlag = 1;
    EXPECT_EQ(r.LoadFromPath(path.c_str()), 1);
    EXPECT_EQ(g_TooNewFlag, 0);
    EXPECT_EQ(r.m_nValue, 5);

    g_TooNewFlag = 1;
    EXPECT_EQ(r.LoadFromPath(Path("missing.dat").c_str()), 0);
    EXPECT_EQ(g_TooNewFlag, 0);
}

TEST_F(SerialObjTest, OlderFileLoadsItsOwnMembersThenRegistersForTheCurrentVersion)
{
    std::string path = Path("old.dat");
    // At version 55 the list has one plain member, so the file holds 4 and then the string.
    // m_nLate is not registered for this read and keeps its 99.
    ASSERT_TRUE(WriteFileBytes(path, cFileBytes().U32(55).U32(1).U32(4).U32(1).Text("hero").Str()));
    cGrowRec r;
    ASSERT_EQ(r.LoadFromPath(path.c_str()), 1);
    EXPECT_EQ(g_FileDataVersion, 55u);
    EXPECT_EQ(r.m_nEarly, 4);
    EXPECT_EQ(r.m_nLate, 99);
    EXPECT_EQ(r.m_sName, "hero");
    // Two entries again: the list is back at the current version. Otherwise the save below would
    // leave out m_nLate under a version 890 header.
    EXPECT_EQ(r.PlainEntries().size(), 2u);

    ASSERT_EQ(r.SaveToPath(path.c_str()), 1);
    EXPECT_EQ(ReadFileBytes(path), cFileBytes().U32(890).U32(2).U32(4).U32(99).U32(1).Text("hero").Str());

    // A string dropped at version 300 is read from an older file and discarded.
    ASSERT_TRUE(WriteFileBytes(path, cFileBytes()
                                         .U32(299)
                                         .U32(4)
                                         .Raw(std::string(1 + 2 + 20 + 8, '\0'))
                                         .U32(2)
                                         .Text("name")
                                         .Text("gone")
                                         .Str()));
    cWideRec w;
    ASSERT_EQ(w.LoadFromPath(path.c_str()), 1);
    EXPECT_EQ(w.m_sName, "name");
    EXPECT_EQ(w.StrEntries().size(), 1u);
}

TEST_F(SerialObjTest, GlobalRecordsRegisterForTheCurrentVersion)
{
    // Globals of different source files are constructed in no fixed order. Had this record
    // registered with a version still at 0, m_nLate would be missing and the size would be 1.
    EXPECT_EQ(s_GlobalRec.PlainEntries().size(), 2u);
    EXPECT_EQ(s_GlobalRec.m_nLate, 99);
}

TEST_F(SerialObjTest, ShorterListsKeepTheRemainingMembers)
{
    std::string path = Path("short.dat");
    // The file counts one plain member and no strings, while version 890 registers two and one. A
    // smaller count is accepted and the members beyond it keep their values; a larger one is
    // refused, as the next test shows.
    ASSERT_TRUE(WriteFileBytes(path, cFileBytes().U32(890).U32(1).U32(8).U32(0).Str()));
    cGrowRec r;
    r.m_sName = "keep";
    ASSERT_EQ(r.LoadFromPath(path.c_str()), 1);
    EXPECT_EQ(r.m_nEarly, 8);
    EXPECT_EQ(r.m_nLate, 99);
    EXPECT_EQ(r.m_sName, "keep");
}

TEST_F(SerialObjTest, DamagedFilesFailCleanly)
{
    cHolderRec good;
    good.m_nId = 77;
    good.m_vItems = {MakePair(1, "abc"), MakePair(2, "")};
    std::string path = Path("d.dat");
    ASSERT_EQ(good.SaveToPath(path.c_str()), 1);
    const std::string bytes = ReadFileBytes(path);

    // Every truncation inside the file, header included.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(WriteFileBytes(path, bytes.substr(0, n)));
        cHolderRec r;
        r.m_nId = -1;
        EXPECT_EQ(r.LoadFromPath(path.c_str()), 0);
        EXPECT_TRUE(r.m_vItems.empty());
        // Version, plain count, id and string count take 4 bytes each, so a cut below 16 falls
        // inside the registered part. From 16 on, the cut is in the vector.
        if (n < 16) {
            EXPECT_EQ(r.m_nId, -1) << "the registered part is taken all or nothing";
        }
    }

    // The numbers run in file order: version, plain count, id, string count, vector count. In the
    // text rows one item follows with its own plain count, value, string count and text length.
    // The 5121 row does supply that many bytes, so it is the length limit that refuses it and not
    // the end of the file.
    struct Row
    {
        const char* label;
        std::string bytes;
    } rows[] = {
        {"plain count above the list", cFileBytes().U32(890).U32(2).U32(1).U32(0).U32(0).Str()},
        {"plain count huge", cFileBytes().U32(890).U32(0xFFFFFFFF).U32(1).Str()},
        {"string count above the list", cFileBytes().U32(890).U32(1).U32(1).U32(1).U32(1).Str()},
        {"vector count beyond the file", cFileBytes().U32(890).U32(1).U32(1).U32(0).U32(0x7FFFFFFF).Str()},
        {"text length 0", cFileBytes().U32(890).U32(1).U32(1).U32(0).U32(1).U32(1).U32(1).U32(1).U32(0).Str()},
        {"text length 5121",
         cFileBytes().U32(890).U32(1).U32(1).U32(0).U32(1).U32(1).U32(1).U32(1).U32(5121).Raw(std::string(5121, 'x')).Str()},
        {"text length beyond the file",
         cFileBytes().U32(890).U32(1).U32(1).U32(0).U32(1).U32(1).U32(1).U32(1).U32(5000).Raw("abc").Str()},
        {"text length huge", cFileBytes().U32(890).U32(1).U32(1).U32(0).U32(1).U32(1).U32(1).U32(1).U32(0xFFFFFFF0).Str()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cHolderRec r;
        r.m_nId = 3;
        r.m_vItems = {MakePair(5, "before")};
        // Refused, and saved again as it was.
        EXPECT_TRUE(RefusedAndKept(r, row.bytes));
        ASSERT_EQ(r.m_vItems.size(), 1u);
        EXPECT_EQ(r.m_vItems[0].m_sText, "before");
        // The member list must have survived the failed load too, since later saves depend on it.
        EXPECT_EQ(r.PlainEntries().size(), 1u);
    }

    // A text without its NUL is taken up to its stored length; the longest length is accepted.
    cPairRec p;
    ASSERT_TRUE(WriteFileBytes(path, cFileBytes().U32(890).U32(1).U32(1).U32(1).U32(3).Raw("xyz").Str()));
    EXPECT_EQ(p.LoadFromPath(path.c_str()), 1);
    EXPECT_EQ(p.m_sText, "xyz");
    // 5119 characters and the NUL make 5120, the longest stored length, one below the refused
    // 5121.
    ASSERT_TRUE(WriteFileBytes(path, cFileBytes().U32(890).U32(1).U32(1).U32(1).Text(std::string(5119, 'q')).Str()));
    EXPECT_EQ(p.LoadFromPath(path.c_str()), 1);
    EXPECT_EQ(p.m_sText.size(), 5119u);
}

// Files are read and written in blocks of a megabyte: records, counts and texts that straddle a
// block boundary read back whole, and cuts at and around a boundary fail cleanly.
TEST_F(SerialObjTest, RecordsAcrossReadBlocks)
{
    cHolderRec big;
    big.m_nId = 5;
    // Lengths run from 0 up to at most 5119. 37 shares no factor with 5120, so all 900 differ and
    // the block boundaries fall at varying places within the records.
    for (int i = 0; i < 900; ++i)
        big.m_vItems.push_back(MakePair(i, std::string(static_cast<std::size_t>(i * 37 % 5120), static_cast<char>('a' + i % 26)).c_str()));
    const std::string path = Path("big.dat");
    ASSERT_EQ(big.SaveToPath(path.c_str()), 1);
    const std::string bytes = ReadFileBytes(path);
    // Makes sure that the file spans more than two blocks; with a smaller one the test would not
    // reach the second boundary.
    ASSERT_GT(bytes.size(), 2u << 20);

    cHolderRec back;
    ASSERT_EQ(back.LoadFromPath(path.c_str()), 1);
    ASSERT_EQ(back.m_vItems.size(), big.m_vItems.size());
    for (std::size_t i = 0; i < big.m_vItems.size(); ++i) {
        EXPECT_EQ(back.m_vItems[i].m_nValue, big.m_vItems[i].m_nValue) << i;
        EXPECT_EQ(back.m_vItems[i].m_sText, big.m_vItems[i].m_sText) << i;
    }
    // Saving what was loaded must give the same bytes again.
    ASSERT_EQ(back.SaveToPath(Path("again.dat").c_str()), 1);
    EXPECT_TRUE(ReadFileBytes(Path("again.dat")) == bytes);

    // One read larger than a block, after a few buffered bytes, and the reads after it.
    cDataFile* lpFile = OpenDataFileRead(path.c_str());
    ASSERT_NE(lpFile, nullptr);
    std::uint32_t nId = 0;
    // One and a half megabytes, more than the reader's block of one.
    std::string middle((3u << 20) / 2, '\0');
    std::uint32_t nNext = 0;
    // Opening has already consumed the version, so this reads the number at offset 4, which is the
    // plain count.
    ASSERT_EQ(lpFile->ReadU32(nId), 1);
    ASSERT_EQ(lpFile->Read(&middle[0], middle.size()), 1);
    ASSERT_EQ(lpFile->ReadU32(nNext), 1);
    // 12 bytes are gone besides the large read: the version and the two numbers read here.
    EXPECT_EQ(lpFile->Remaining(), bytes.size() - 12 - middle.size());
    CloseDataFile(lpFile);
    EXPECT_EQ(nId, GetLE32(reinterpret_cast<const unsigned char*>(bytes.data()) + 4));
    EXPECT_TRUE(middle == bytes.substr(8, middle.size()));
    EXPECT_EQ(nNext, GetLE32(reinterpret_cast<const unsigned char*>(bytes.data()) + 8 + middle.size()));

    // The cuts lie exactly on the first boundary, three bytes past it, one byte short of the
    // second, and one byte before the end of the file.
    for (std::size_t n : {std::size_t{1} << 20, (std::size_t{1} << 20) + 3, (std::size_t{2} << 20) - 1, bytes.size() - 1}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(WriteFileBytes(path, bytes.substr(0, n)));
        cHolderRec r;
        r.m_vItems = {MakePair(5, "before")};
        EXPECT_EQ(r.LoadFromPath(path.c_str()), 0);
        ASSERT_EQ(r.m_vItems.size(), 1u);
        EXPECT_EQ(r.m_vItems[0].m_sText, "before");
    }
}

TEST_F(SerialObjTest, LongTextsAreStoredCutAndReadBack)
{
    // 5118 ASCII bytes and a double-byte character: the pair would end past byte 5119, so it goes.
    cPairRec r = MakePair(1, (std::string(5118, 'a') + "あ").c_str());
    ASSERT_EQ(r.SaveToPath(Path("long.dat").c_str()), 1);
    // The save cuts the text in the record itself, not just in the file: 5118 + 2 would be 5120,
    // so the pair is dropped whole and no half character remains.
    EXPECT_EQ(r.m_sText.size(), 5118u);
    cPairRec back;
    ASSERT_EQ(back.LoadFromPath(Path("long.dat").c_str()), 1);
    EXPECT_EQ(back.m_sText, std::string(5118, 'a'));

    // A text with an inner NUL is stored up to it.
    r.m_sText = std::string("ab\0cd", 5);
    // Here too the record's own text is shortened by the save, to match what a load will give.
    ASSERT_EQ(r.SaveToPath(Path("inner.dat").c_str()), 1);
    EXPECT_EQ(r.m_sText, "ab");
}

TEST_F(SerialObjTest, StripCR)
{
    std::string path = Path("cr.dat");
    // One carriage return stands before a line feed and one alone at the end; with the flag set,
    // both go during the load.
    ASSERT_TRUE(WriteFileBytes(path, cFileBytes().U32(890).U32(1).U32(0).U32(1).Text("a\r\nb\r").Str()));
    struct Row
    {
        int strip;
        const char* text;
    } rows[] = {{0, "a\r\nb\r"}, {1, "a\nb"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strip);
        g_StripCR = row.strip;
        cPairRec r;
        ASSERT_EQ(r.LoadFromPath(path.c_str()), 1);
        EXPECT_EQ(r.m_sText, row.text);
    }
    // With the flag off, the removal below is the work of the StripCR method alone, on a record in
    // memory.
    g_StripCR = 0;
    cPairRec r = MakePair(0, "x\r\ny");
    r.StripCR();
    EXPECT_EQ(r.m_sText, "x\ny");
}

TEST_F(SerialObjTest, IsEqualComparesWidthByWidth)
{
    // The short is 256 because its low byte is 0, so a comparison of one byte would miss it.
    // 1e-300 would become 0 as a float. Doubles are compared by value and not by bits: -0.0 equals
    // 0.0, and a NaN also counts as equal to the 0 in the other record.
    struct Row
    {
        const char* label;
        void (*change)(cWideRec&);
        int equal;
    } rows[] = {
        {"same", [](cWideRec&) {}, 1},
        {"byte", [](cWideRec& r) { r.m_byFlag = 1; }, 0},
        {"short", [](cWideRec& r) { r.m_sShort = 256; }, 0},
        {"second element of five", [](cWideRec& r) { r.m_anArray[1] = 1; }, 0},
        {"last element of five", [](cWideRec& r) { r.m_anArray[4] = -1; }, 0},
        {"double", [](cWideRec& r) { r.m_dValue = 1e-300; }, 0},
        {"minus zero", [](cWideRec& r) { r.m_dValue = -0.0; }, 1},
        {"NaN", [](cWideRec& r) { r.m_dValue = std::numeric_limits<double>::quiet_NaN(); }, 1},
        {"string", [](cWideRec& r) { r.m_sName = "a"; }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cWideRec a;
        cWideRec b;
        row.change(b);
        EXPECT_EQ(a.IsEqual(b), row.equal);
        // The answer must not depend on which record is asked.
        EXPECT_EQ(b.IsEqual(a), row.equal);
    }
}

TEST_F(SerialObjTest, CopiesAndAssignmentsUseTheirOwnMembers)
{
    cWideRec src;
    src.m_anArray[2] = 5;
    src.m_sName = "src";

    // A copy compared before anything else compares its own members.
    cWideRec copy(src);
    EXPECT_EQ(copy.IsEqual(src), 1);
    // The entries point at members. If the copy's list still pointed into src, this change would
    // go unseen and the two would compare equal.
    copy.m_anArray[2] = 6;
    EXPECT_EQ(copy.IsEqual(src), 0);
    for (const SerialPlainEntry& e : copy.PlainEntries())
        EXPECT_EQ(e.lpOwner, &copy);

    cWideRec assigned;
    // Unlike the copy above, the target already has a member list, which has to keep pointing at
    // its own members while the values change.
    assigned = src;
    EXPECT_EQ(assigned.IsEqual(src), 1);
    assigned.m_sName = "other";
    EXPECT_EQ(src.m_sName, "src");
    EXPECT_EQ(assigned.IsEqual(src), 0);
    for (const SerialStrEntry& e : assigned.StrEntries())
        EXPECT_EQ(e.lpStr, &assigned.m_sName);

    cWideRec copied;
    copied.CopyFrom(src);
    EXPECT_EQ(copied.IsEqual(src), 1);
    EXPECT_EQ(copied.m_sName, "src");

    // A cleared record must equal a newly made one, strings included.
    copied.Clear();
    EXPECT_EQ(copied.IsEqual(cWideRec()), 1);

    // A vector that grows moves its records; each keeps describing itself.
    std::vector<cPairRec> v;
    for (int i = 0; i < 20; ++i)
        v.push_back(MakePair(i, "x"));
    cHolderRec h;
    h.m_vItems = v;
    ASSERT_EQ(h.SaveToPath(Path("v.dat").c_str()), 1);
    cHolderRec back;
    ASSERT_EQ(back.LoadFromPath(Path("v.dat").c_str()), 1);
    ASSERT_EQ(back.m_vItems.size(), 20u);
    EXPECT_EQ(back.m_vItems[19].m_nValue, 19);
}

TEST_F(SerialObjTest, FailedSaveKeepsThePreviousFile)
{
    std::string path = Path("keep.dat");
    cPairRec good = MakePair(1, "good");
    ASSERT_EQ(good.SaveToPath(path.c_str()), 1);
    const std::string before = ReadFileBytes(path);

    // This record fails after bytes have been written, so the target must still hold the former
    // contents and no aside file may remain.
    cFailingRec bad;
    bad.m_nValue = 2;
    EXPECT_EQ(bad.SaveToPath(path.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(FileExists(AsidePathOf(path)));

    // A save does not create missing folders on the way.
    EXPECT_EQ(good.SaveToPath(Path("no\\such\\folder.dat").c_str()), 0);

    // A folder in place of the target cannot be replaced.
    ASSERT_TRUE(CreateDirectoryA(Path("dir.dat").c_str(), nullptr));
    EXPECT_EQ(good.SaveToPath(Path("dir.dat").c_str()), 0);
    EXPECT_FALSE(FileExists(AsidePathOf(Path("dir.dat"))));

    // Saving refuses a null or empty path, whereas loading takes it as the name "err", as the next
    // test shows.
    EXPECT_EQ(good.SaveToPath(nullptr), 0);
    EXPECT_EQ(good.SaveToPath(""), 0);
}

TEST_F(SerialObjTest, NullOrEmptyPathReadsTheNameErr)
{
    // Tests run in a fresh current folder.
    ASSERT_TRUE(WriteFileBytes("err", cFileBytes().U32(890).U32(1).U32(42).U32(0).Str()));
    cPairRec r;
    EXPECT_EQ(r.LoadFromPath(nullptr), 1);
    EXPECT_EQ(r.m_nValue, 42);
    // Set back to 0 so that the second load has to bring the 42 itself.
    r.m_nValue = 0;
    EXPECT_EQ(r.LoadFromPath(""), 1);
    EXPECT_EQ(r.m_nValue, 42);
    DeleteFileA("err");
    EXPECT_EQ(r.LoadFromPath(nullptr), 0);
}

TEST_F(SerialObjTest, FindLatestNumberedAndLoadLatest)
{
    std::string stage = Path("stage1.stgk_870");
    // The file named by the path does not exist yet. With no numbered file found, the output keeps
    // its contents.
    char out[MAX_PATH] = "unchanged";
    EXPECT_EQ(FindLatestNumbered(out, stage.c_str(), "stgk"), 0);
    EXPECT_STREQ(out, "unchanged");

    // The number in the given path does not limit the search: asked with 870, it finds 007. Each
    // file in this test stores another value, so the value loaded later tells which file was read.
    ASSERT_TRUE(WriteFileBytes(Path("stage1.stgk_007"), cFileBytes().U32(7).U32(1).U32(3).U32(0).Str()));
    EXPECT_EQ(FindLatestNumbered(out, stage.c_str(), "stgk"), 1);
    EXPECT_EQ(std::string(out), Path("stage1.stgk_007"));

    ASSERT_TRUE(WriteFileBytes(Path("stage1.stgk_870"), cFileBytes().U32(870).U32(1).U32(4).U32(0).Str()));
    ASSERT_TRUE(WriteFileBytes(Path("stage1.stgk_890"), cFileBytes().U32(890).U32(1).U32(5).U32(0).Str()));
    // With 007, 870 and 890 present, the highest number wins.
    EXPECT_EQ(FindLatestNumbered(out, stage.c_str(), "stgk"), 1);
    EXPECT_EQ(std::string(out), Path("stage1.stgk_890"));

    std::string inPlace = stage;
    EXPECT_EQ(FindLatestNumberedInPlace(inPlace, "stgk"), 1);
    EXPECT_EQ(inPlace, Path("stage1.stgk_890"));

    cPairRec r;
    EXPECT_EQ(r.LoadLatest(stage.c_str(), "stgk"), 1);
    EXPECT_EQ(r.m_nValue, 5);
    EXPECT_EQ(r.LoadLatest(Path("other.stgk").c_str(), "stgk"), 0);
}

// The stored bytes of a record (and of a vector of records) are the bytes its file holds after the
// header; a save that changes nothing leaves a file of an older version as it is.
TEST_F(SerialObjTest, StoredBytesAndSavesThatChangeNothing)
{
    cHolderRec h;
    h.m_nId = 5;
    // Enough bytes for several blocks of the writer's buffer.
    h.m_vItems.assign(300, MakePair(2, std::string(4000, 'x').c_str()));
    h.m_vItems[0] = MakePair(1, "one");
    ASSERT_EQ(h.SaveToPath(Path("h.dat").c_str()), 1);
    // The first 4 bytes of the file are the version, which the stored bytes leave out.
    EXPECT_EQ(StoredBytes(h), ReadFileBytes(Path("h.dat")).substr(4));
    std::vector<cPairRec> pairs = h.m_vItems;
    // A vector is stored as its count followed by each record's own stored bytes.
    std::string expected = cFileBytes().U32(300).Str();
    for (cPairRec& pair : pairs)
        expected += StoredBytes(pair);
    EXPECT_EQ(StoredBytes(pairs), expected);

    // The same values in a file of version 889: kept; other values: written as 890.
    const std::string path = Path("old.dat");
    // The same contents under an older version number, as a program of version 889 would have left
    // them.
    const std::string old = cFileBytes().U32(889).Str() + StoredBytes(h);
    ASSERT_TRUE(WriteFileReplacing(path.c_str(), old.data(), old.size()));
    // Returns 1 although nothing is written: having nothing to change counts as success.
    EXPECT_EQ(SaveToPathIfChanged(h, path.c_str()), 1);
    EXPECT_EQ(ReadFileBytes(path), old);
    h.m_nId = 6;
    EXPECT_EQ(SaveToPathIfChanged(h, path.c_str()), 1);
    // The first 4 bytes of h.dat are the current version, so the file has moved from 889 to 890
    // along with the new id.
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(Path("h.dat")).substr(0, 4) + StoredBytes(h));
    // A missing file is written.
    EXPECT_EQ(SaveToPathIfChanged(h, Path("new.dat").c_str()), 1);
    EXPECT_TRUE(FileExists(Path("new.dat")));
}

// The stored values are read from a copy: taking them and comparing never changes the record (its
// Save would validate it); the values of a file are those its load gives, and a file that cannot be
// read holds none, so every record differs from it.
TEST_F(SerialObjTest, StoredValuesAreTakenWithoutChangingTheRecord)
{
    cClampRec r;
    r.m_nValue = -5;
    // Holds what a save would store, which is 0, while the record itself keeps its -5.
    const cStoredValues taken(r);
    EXPECT_TRUE(taken.Taken());
    EXPECT_EQ(r.m_nValue, -5);
    EXPECT_FALSE(taken.Differs(r));
    cClampRec zero;
    EXPECT_FALSE(taken.Differs(zero)) << "-5 is stored as 0";
    EXPECT_EQ(r.m_nValue, -5);
    // Both sides are compared as they would be stored, so -5 and 0 are the same.
    EXPECT_TRUE(SameStoredValues(r, zero));
    EXPECT_EQ(r.m_nValue, -5);
    zero.m_nValue = 1;
    EXPECT_TRUE(taken.Differs(zero));

    ASSERT_EQ(zero.SaveToPath(Path("one.dat").c_str()), 1);
    EXPECT_FALSE(DiffersFromFile(zero, Path("one.dat").c_str()));
    // The file holds 1 and r would be stored as 0. The check after it shows that this comparison
    // leaves r alone as well.
    EXPECT_TRUE(DiffersFromFile(r, Path("one.dat").c_str()));
    EXPECT_EQ(r.m_nValue, -5);
    EXPECT_FALSE(cStoredValues::OfFile<cClampRec>(Path("missing.dat").c_str()).Taken());
    EXPECT_TRUE(DiffersFromFile(zero, Path("missing.dat").c_str()));
    // A default-made object holds no values, like one taken from a missing file, and so differs
    // from the record.
    EXPECT_TRUE(cStoredValues().Differs(zero));
}
