/*
 * Checks the conversion of 8-bit bitmaps to a target colour table, and the small rules around it:
 * output paths, dropped files, the file list, the closing summary and the graphic picker's cells.
 * The bitmap tests build files byte by byte in a string, patch header fields with Put16 and Put32,
 * and run them through ConvertBmpWith, either directly or by the fixture's Convert. They compare
 * the output bytes, the return value and the recorded boxes. Known palette colours from Tables
 * make the expected index of each pixel predictable. The path and picker tests need no bitmap
 * data, and those on dropped files work in a temporary current folder.
 */
#include "editor/app/bitmap/BmpConvert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "editor/app/bitmap/BmpConvDlg.h"
#include "editor/app/bitmap/BmpFileList.h"
#include "editor/app/DlgGraphicPick.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {

// The target table: every entry differs in red, so a colour copied from entry k has k as its one
// nearest entry.
struct Tables
{
    RGBQUAD target[256];
    RGBQUAD shared[256];
    Tables()
    {
        for (int i = 0; i < 256; ++i) {
            // RGBQUAD is ordered blue, green, red, reserved, so the third value, i, is the red
            // that makes entries distinct.
            target[i] = {static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 3) & 0xFF), static_cast<BYTE>(i), 0};
            // No shared entry equals the target entry of the same index: red 200 matches only at i
            // = 200, where blue is 200 here and 55 in the target. A table entry taken from the
            // wrong source is therefore noticed.
            shared[i] = {static_cast<BYTE>(i), 7, 200, 0};
        }
    }
};

// Overwrites two bytes in little-endian order. The string must already reach past pos + 1, since
// nothing is appended.
void Put16(std::string& s, std::size_t pos, std::uint16_t n)
{
    s[pos] = static_cast<char>(n & 0xFF);
    s[pos + 1] = static_cast<char>(n >> 8);
}
void Put32(std::string& s, std::size_t pos, std::uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        s[pos + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
}
// Starts at the highest byte and shifts down to the lowest. The cast to unsigned char keeps bytes
// of 0x80 and above from being sign-extended into the result.
std::uint32_t Get32(const std::string& s, std::size_t pos)
{
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(s[pos + i]);
    return n;
}

// A usual 8-bit file: 40-byte information header, 256 table entries (colour count 0), rows at 1078.
std::string MakeBmp(int w, int h, const RGBQUAD* table, const std::vector<std::uint8_t>& rows)
{
    // 1078 is 14 bytes of file header, 40 of information header and 256 entries of 4 bytes. Fields
    // not set below stay zero, among them the compression at 30 and the colour count at 46.
    std::string s(1078, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<std::uint32_t>(1078 + rows.size()));
    Put32(s, 10, 1078);
    Put32(s, 14, 40);
    Put32(s, 18, static_cast<std::uint32_t>(w));
    Put32(s, 22, static_cast<std::uint32_t>(h));
    Put16(s, 26, 1);
    Put16(s, 28, 8);
    Put32(s, 34, static_cast<std::uint32_t>(rows.size()));
    Put32(s, 38, 2835);
    Put32(s, 42, 2835);
    std::memcpy(&s[54], table, 1024);
    // The rows are appended as given, so the caller supplies them in file order and already padded
    // to a multiple of four bytes.
    s.append(rows.begin(), rows.end());
    return s;
}

std::string Bytes(const void* p, std::size_t n)
{
    return std::string(static_cast<const char*>(p), n);
}

// The output table takes entries 10 to 15 and 208 to 239 from the shared table and the rest from
// the target.
std::string ExpectedTable(const Tables& t)
{
    RGBQUAD out[256];
    for (int i = 0; i < 256; ++i)
        out[i] = ((i >= 10 && i <= 15) || (i >= 208 && i <= 239)) ? t.shared[i] : t.target[i];
    return Bytes(out, sizeof(out));
}

// The first pair is the transparent switch and its source index. The last three are the line
// colour switch, its source index and the index it becomes, so with both switches 0 the numbers 1
// and 15 have no effect.
const BmpConvOptions kNoOptions = {0, 0, 0, 1, 15};

// GoogleTest builds a new fixture for each test, so the folder and the box count start empty.
// Calls of Convert within one test share the same input and output names, so each input replaces
// the one before.
class BmpConvert : public testing::Test
{
protected:
    // Writes the input, converts it to "out.bmp" and returns the output's bytes ("" when none).
    std::string Convert(const std::string& input, const BmpConvOptions& options, int* lpResult = nullptr)
    {
        WriteFileBytes(m_Dir.File("in.bmp"), input);
        const int nResult =
            ConvertBmpWith(Out().c_str(), m_Dir.File("in.bmp").c_str(), m_Tables.target, m_Tables.shared, options);
        if (lpResult)
            *lpResult = nResult;
        return ReadFileBytes(Out());
    }
    std::string Out() const { return m_Dir.File("out.bmp"); }

    cTempDir m_Dir;
    Tables m_Tables;
    cBoxRecorder m_Boxes;
};

} // namespace

TEST_F(BmpConvert, NearestEntriesMapToUsableColoursAndTheHeadersComeBackUnchanged)
{
    // Input colour p is a copy of target entry kNearest[p]; the pixel must become kExpected[p].
    const int kNearest[8] = {0, 1, 15, 16, 207, 208, 254, 255};
    // The cases sit on the edges of the usable range. Entries 16 and 207 stay as they are, 1, 15,
    // 208 and 254 become 16, and the two ends have replacements of their own: 0 becomes 52 and 255
    // becomes 31.
    const std::uint8_t kExpected[8] = {52, 16, 16, 16, 207, 16, 16, 31};
    RGBQUAD in[256] = {};
    for (int p = 0; p < 8; ++p)
        in[p] = m_Tables.target[kNearest[p]];
    // Two rows of 7 pixels: a stride of 8, the padding byte 0xAB kept as read.
    const std::vector<std::uint8_t> rows = {0, 1, 2, 3, 4, 5, 6, 0xAB, 7, 6, 5, 4, 3, 2, 1, 0xAB};
    const std::string input = MakeBmp(7, 2, in, rows);
    int nResult = 0;
    const std::string out = Convert(input, kNoOptions, &nResult);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(m_Boxes.Count(), 0u);
    ASSERT_EQ(out.size(), input.size());
    EXPECT_EQ(out.substr(0, 54), input.substr(0, 54)) << "a usual file keeps its headers";
    EXPECT_EQ(out.substr(54, 1024), ExpectedTable(m_Tables));
    // The pixels are 0 to 7, so 0xAB can only be padding and is expected unchanged, while the
    // others are looked up in kExpected.
    std::vector<std::uint8_t> expected;
    for (std::uint8_t p : rows)
        expected.push_back(p == 0xAB ? p : kExpected[p]);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 1078, out.end()), expected);
}

TEST_F(BmpConvert, TransparentAndLineColoursAreSetWithoutMatching)
{
    RGBQUAD in[256] = {};
    in[0] = m_Tables.target[100];
    in[1] = m_Tables.target[120];
    in[2] = m_Tables.target[50];
    // Three pixels and one padding byte. The padding is also 0, yet it stays 0 in every case
    // below, even where pixel value 0 turns into 100: padding is not treated as a pixel.
    const std::string input = MakeBmp(3, 1, in, {0, 1, 2, 0});
    const struct
    {
        const char* label;
        BmpConvOptions options;
        std::vector<std::uint8_t> row;
    } cases[] = {
        {"none", kNoOptions, {100, 120, 50, 0}},
        {"transparent 0", {1, 0, 0, 1, 15}, {0, 120, 50, 0}},
        {"transparent 0, line 1 to 15", {1, 0, 1, 1, 15}, {0, 15, 50, 0}},
        {"line 1 to 15 alone", {0, 0, 1, 1, 15}, {100, 15, 50, 0}},
        {"transparent 2", {1, 2, 0, 1, 15}, {100, 120, 0, 0}},
        {"transparent wins over the line colour", {1, 1, 1, 1, 15}, {100, 0, 50, 0}},
    };
    // The options act on the input's pixel index, before any colour is compared. In the last case
    // index 1 is both transparent and the line colour, and it becomes 0, not 15.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string out = Convert(input, c.options);
        ASSERT_EQ(out.size(), 1078u + 4u);
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 1078, out.end()), c.row);
    }
    EXPECT_EQ(m_Boxes.Count(), 0u);
}

TEST_F(BmpConvert, OddShapesAreWrittenInTheUsualLayout)
{
    RGBQUAD in[256] = {};
    in[0] = m_Tables.target[0];
    // Index 3 has the colour of entry 40, which is usable and stays 40, while index 0 matches
    // entry 0 and so becomes 52.
    in[3] = m_Tables.target[40];

    // Height 0: both headers and the table, no rows.
    std::string out = Convert(MakeBmp(5, 0, in, {}), kNoOptions);
    ASSERT_EQ(out.size(), 1078u);
    EXPECT_EQ(Get32(out, 2), 1078u);
    EXPECT_EQ(out.substr(54), ExpectedTable(m_Tables));

    // A top-down picture keeps its negative height and its row order.
    out = Convert(MakeBmp(1, -2, in, {3, 1, 2, 3, 0, 9, 9, 9}), kNoOptions);
    ASSERT_EQ(out.size(), 1078u + 8u);
    // The height is stored as a signed number, so the cast is needed to see -2 and not 4294967294.
    EXPECT_EQ(static_cast<std::int32_t>(Get32(out, 22)), -2);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 1078, out.end()),
              (std::vector<std::uint8_t>{40, 1, 2, 3, 52, 9, 9, 9}));

    // A short table (colour count 16) after a larger information header, rows at their own offset:
    // the output has the usual header size, 256 entries and rows at 1078.
    std::string s = MakeBmp(2, 1, in, {});
    // Drops the usual table and keeps the 54 header bytes, so that a different layout can be built
    // up behind them.
    s.resize(14 + 40);
    Put32(s, 14, 52);
    // These 12 bytes bring the information header from 40 to the declared 52. A reader that
    // expected the table right after 40 bytes would take this filler for colours.
    s.append(12, '\x55');
    Put32(s, 46, 16);
    s.append(Bytes(in, 16 * 4));
    s.append(6, '\0');
    // 14 + 52 + 64 table bytes + 6 bytes of gap put the rows at 136. The offset and the file size,
    // 140, are patched in last because they are known only once the string is complete.
    const std::size_t nOffset = s.size();
    s.append({3, 3, 0, 0});
    Put32(s, 10, static_cast<std::uint32_t>(nOffset));
    Put32(s, 2, static_cast<std::uint32_t>(s.size()));
    out = Convert(s, kNoOptions);
    ASSERT_EQ(out.size(), 1078u + 4u);
    EXPECT_EQ(Get32(out, 2), 1082u);
    EXPECT_EQ(Get32(out, 10), 1078u);
    EXPECT_EQ(Get32(out, 14), 40u);
    // The short table of 16 is filled up to a full one, and the count is written out as 256 here,
    // whereas an input that gives 0 keeps its 0.
    EXPECT_EQ(Get32(out, 46), 256u);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 1078, out.end()), (std::vector<std::uint8_t>{40, 40, 0, 0}));
    EXPECT_EQ(m_Boxes.Count(), 0u);
}

TEST_F(BmpConvert, DamagedFilesWriteNothingAndSayWhy)
{
    RGBQUAD in[256] = {};
    // Width 3 makes a stride of 4, so two rows take 8 bytes and the file has 1086. The edits and
    // cuts below are measured against this size.
    const std::string good = MakeBmp(3, 2, in, std::vector<std::uint8_t>(8, 1));
    const std::string failed = m_Dir.File("in.bmp") + " の読み込みに失敗しました！";
    const std::string damaged = failed + "\nファイルが壊れています（途中で切れているか、読めない値があります）。";
    const std::string notBitmap = failed + "\nビットマップファイル(.bmp)ではありません。";
    const std::string unsupported = failed + "\n圧縮されたビットマップや古い形式のビットマップには対応していません。";
    const std::string not256 = m_Dir.File("in.bmp") + " は256色ではありません！";
    // The first bytes of a PNG file, then a header that would read as an 8-bit one.
    std::string png = good;
    std::memcpy(&png[0], "\x89PNG\r\n\x1a\n", 8);
    // A field of the header set to a value: its offset, its size in bytes (2 or 4) and the value.
    struct Edit
    {
        std::size_t nPos;
        int nBytes;
        std::uint32_t nValue;
    };
    // Each case spoils one thing in the good file. An offset of 1079 leaves 7 of the 8 row bytes,
    // a cut of 8 + 500 leaves 524 of the 1024 table bytes, and a cut of 8 + 1024 + 10 leaves 44 of
    // the 54 header bytes. 60000 x 60000 is 3,600,000,000, beyond a signed 32-bit number, and the
    // lowest height has no positive counterpart in 32 bits.
    const struct
    {
        const char* label;
        std::string bytes;
        std::vector<Edit> edits;
        std::size_t nCut; // bytes cut from the end
        const std::string& expected;
    } cases[] = {
        {"a PNG file named .bmp", png, {}, 0, notBitmap},
        {"no signature", good.substr(2), {}, 0, notBitmap},
        {"an empty file", "", {}, 0, damaged},
        {"24-bit", good, {{28, 2, 24}}, 0, not256},
        {"core header", good, {{14, 4, 12}}, 0, unsupported},
        {"compressed", good, {{30, 4, 1}}, 0, unsupported},
        {"width 0", good, {{18, 4, 0}}, 0, damaged},
        {"negative width", good, {{18, 4, static_cast<std::uint32_t>(-3)}}, 0, damaged},
        {"huge width", good, {{18, 4, 0x7FFFFFFF}}, 0, damaged},
        {"huge height", good, {{22, 4, 0x7FFFFFFF}}, 0, damaged},
        {"60000 x 60000", good, {{18, 4, 60000}, {22, 4, 60000}}, 0, damaged},
        {"lowest height", good, {{22, 4, 0x80000000u}}, 0, damaged},
        {"offset past the end", good, {{10, 4, 0xFFFFFFF0u}}, 0, damaged},
        {"offset leaves rows short", good, {{10, 4, 1079}}, 0, damaged},
        {"colour count above 256", good, {{46, 4, 300}}, 0, damaged},
        {"huge information header", good, {{14, 4, 0xFFFFFF00u}}, 0, damaged},
        {"rows cut", good, {}, 1, damaged},
        {"table cut", good, {}, 8 + 500, damaged},
        {"headers cut", good, {}, 8 + 1024 + 10, damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string s = c.bytes;
        for (const Edit& e : c.edits) {
            // The width of the write matters: a 4-byte write at 28 would also overwrite the
            // compression field at 30.
            if (e.nBytes == 2)
                Put16(s, e.nPos, static_cast<std::uint16_t>(e.nValue));
            else
                Put32(s, e.nPos, e.nValue);
        }
        // The cut follows the edits, so the edited positions still exist when they are written.
        s.resize(s.size() - c.nCut);
        m_Boxes.Clear();
        // Starts at 1 so that the 0 checked below must come from the conversion.
        int nResult = 1;
        EXPECT_EQ(Convert(s, kNoOptions, &nResult), "");
        EXPECT_EQ(nResult, 0);
        ASSERT_EQ(m_Boxes.Count(), 1u);
        EXPECT_EQ(m_Boxes.Last().text, c.expected);
        EXPECT_EQ(m_Boxes.Last().caption, "エラー");
    }

    // A missing input, and one that cannot be opened (held open without sharing by another program).
    m_Boxes.Clear();
    EXPECT_EQ(ConvertBmpWith(Out().c_str(), m_Dir.File("none.bmp").c_str(), m_Tables.target, m_Tables.shared,
                             kNoOptions),
              0);
    ASSERT_EQ(m_Boxes.Count(), 1u);
    EXPECT_EQ(m_Boxes.Last().text, m_Dir.File("none.bmp") + " の読み込みに失敗しました！\nファイルが見つかりません。");
    EXPECT_FALSE(FileExists(Out()));
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("in.bmp"), good));
    // Share mode 0 makes further attempts to open the file fail while this handle is open, even
    // from the same process.
    HANDLE hHeld = CreateFileA(m_Dir.File("in.bmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    m_Boxes.Clear();
    EXPECT_EQ(ConvertBmpWith(Out().c_str(), m_Dir.File("in.bmp").c_str(), m_Tables.target, m_Tables.shared,
                             kNoOptions),
              0);
    // Closed before the next ASSERT, which would leave the function on failure and keep the file
    // locked while the temporary folder is being removed.
    CloseHandle(hHeld);
    ASSERT_EQ(m_Boxes.Count(), 1u);
    EXPECT_EQ(m_Boxes.Last().text, failed + "\nファイルを開けません（ほかのプログラムが使っているか、読む権限がありません）。");
    EXPECT_FALSE(FileExists(Out()));
}

// One failed file is enough to change the caption and turn the box into a warning. The count of
// converted files is shown even when it is 0.
TEST(BmpConvertSummary, TheClosingBoxCountsTheConvertedAndTheFailedFiles)
{
    const struct
    {
        int nConverted;
        int nFailed;
        const char* caption;
        const char* text;
        bool bWarning;
    } cases[] = {
        {3, 0, "変換完了！", "変換完了\n3 個のファイルを変換しました。", false},
        {1, 4, "変換結果", "1 個のファイルを変換しました。\n4 個のファイルは変換できませんでした。", true},
        {0, 2, "変換結果", "0 個のファイルを変換しました。\n2 個のファイルは変換できませんでした。", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const BmpConvSummary summary = BmpConvSummaryFor(c.nConverted, c.nFailed);
        EXPECT_EQ(summary.caption, c.caption);
        EXPECT_EQ(summary.text, c.text);
        EXPECT_EQ(summary.bWarning, c.bWarning);
    }
}

TEST_F(BmpConvert, OverwritingReplacesTheInputOnlyWhenTheOutputIsComplete)
{
    RGBQUAD in[256] = {};
    in[0] = m_Tables.target[77];
    const std::string input = MakeBmp(2, 1, in, {0, 0, 0, 0});
    const std::string path = m_Dir.File("self.bmp");
    ASSERT_TRUE(WriteFileBytes(path, input));
    // Input and output are the same path, so the input has to be read completely before the file
    // is replaced. Pixel 0 has the colour of entry 77, which is usable and keeps its number.
    EXPECT_EQ(ConvertBmpWith(path.c_str(), path.c_str(), m_Tables.target, m_Tables.shared, kNoOptions), 1);
    const std::string once = ReadFileBytes(path);
    ASSERT_EQ(once.size(), input.size());
    EXPECT_EQ(static_cast<unsigned char>(once[1078]), 77);

    // An output folder that does not exist: the open failure is reported, nothing is created.
    const std::string missing = m_Dir.File("nofolder\\self.bmp");
    EXPECT_EQ(ConvertBmpWith(missing.c_str(), path.c_str(), m_Tables.target, m_Tables.shared, kNoOptions), 0);
    ASSERT_EQ(m_Boxes.Count(), 1u);
    EXPECT_EQ(m_Boxes.Last().text, missing + " のオープンに失敗！\nファイルに書き込めません。");
    EXPECT_EQ(ReadFileBytes(path), once);

    // A target that cannot be replaced (a folder of that name) fails the same way and leaves no
    // aside file behind.
    const std::string folder = m_Dir.File("taken.bmp");
    // A folder cannot be replaced by a file, which makes the last step of writing fail although
    // its parent folder exists.
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    m_Boxes.Clear();
    EXPECT_EQ(ConvertBmpWith(folder.c_str(), path.c_str(), m_Tables.target, m_Tables.shared, kNoOptions), 0);
    ASSERT_EQ(m_Boxes.Count(), 1u);
    EXPECT_EQ(m_Boxes.Last().text, folder + " のオープンに失敗！\nファイルに書き込めません。");
    EXPECT_FALSE(FileExists(AsidePathOf(folder)));
    EXPECT_EQ(ReadFileBytes(path), once);

    // A read-only input is not replaced by its own conversion, and the box says why.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    m_Boxes.Clear();
    EXPECT_EQ(ConvertBmpWith(path.c_str(), path.c_str(), m_Tables.target, m_Tables.shared, kNoOptions), 0);
    ASSERT_EQ(m_Boxes.Count(), 1u);
    EXPECT_EQ(m_Boxes.Last().text, path + " のオープンに失敗！\nファイルが読み取り専用です。");
    EXPECT_EQ(ReadFileBytes(path), once);
    // Windows refuses to delete a read-only file, so the attribute is cleared to let the temporary
    // folder be removed.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The folder part of the input is dropped, and a backslash is added unless the folder already ends
// in one. An empty folder gives the bare file name, since a leading backslash would mean the root
// of the drive. In the double-byte case the last byte belongs to a character, so a separator is
// still due.
TEST(BmpConvertPaths, OutputPathJoinsFolderAndFileNameWithOneBackslash)
{
    const struct
    {
        const char* folder;
        const char* input;
        const char* expected;
    } cases[] = {
        {"bmp\\convert", "chara\\a.bmp", "bmp\\convert\\a.bmp"},
        {"bmp\\convert\\", "chara\\a.bmp", "bmp\\convert\\a.bmp"},
        {"bmp\\convert", "a.bmp", "bmp\\convert\\a.bmp"},
        {"bmp\\convert", ".\\bmp\\back\\b.bmp", "bmp\\convert\\b.bmp"},
        {"", "x\\a.bmp", "a.bmp"},
        // A folder ending in a double-byte character whose second byte is a backslash.
        {"\x95\x5C", "a.bmp", "\x95\x5C\\a.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(BmpOutputPath(c.folder, c.input), c.expected);
    }
}

TEST(BmpConvertPaths, DroppedItemsAddBmpFilesOfTheCurrentFolder)
{
    cScopedCurrentDir dir;
    CreateDirectoryA("bmp", nullptr);
    CreateDirectoryA("bmp\\sub", nullptr);
    // The contents are a mere "x", because files are chosen by name and place and not by being
    // real bitmaps.
    for (const char* name : {"bmp\\A.bmp", "bmp\\X.BMP", "bmp\\c.txt", "bmp\\sub\\d.bmp", "bmp\\sub\\e.png"})
        ASSERT_TRUE(WriteFileBytes(name, "x"));
    cTempDir elsewhere;
    ASSERT_TRUE(WriteFileBytes(elsewhere.File("f.bmp"), "x"));
    const std::vector<std::string> dropped = {dir.Path() + "bmp\\A.bmp", dir.Path() + "bmp\\X.BMP",
                                              dir.Path() + "bmp\\c.txt", elsewhere.File("f.bmp"),
                                              dir.Path() + "bmp\\sub"};
    // Results are relative to the current folder and begin with a dot. X.BMP is left out because
    // the extension is compared with its case, c.txt by its type and f.bmp by its folder. The
    // dropped folder is replaced by the .bmp file inside it.
    const std::vector<std::string> expected = {".\\bmp\\A.bmp", ".\\bmp\\sub\\d.bmp"};
    EXPECT_EQ(DroppedBmpPaths(dropped), expected);
}

TEST(BmpConvertPaths, FileListKeepsDistinctPathsUpToItsMaximum)
{
    cVector<cBmpPath> files;
    // Paths are compared with their case, so A.bmp and a.bmp both enter and only the repeated
    // A.bmp is refused. The return value is the number added, here 2 of 3.
    EXPECT_EQ(AppendBmpPaths(files, {"bmp\\A.bmp", "bmp\\a.bmp", "bmp\\A.bmp"}, 1), 2);
    EXPECT_EQ(AppendBmpPaths(files, {"bmp\\a.bmp"}, 1), 0);
    EXPECT_EQ(AppendBmpPaths(files, {"bmp\\a.bmp"}, 0), 1) << "without the unique flag a path may repeat";
    ASSERT_EQ(files.Size(), 3);
    EXPECT_EQ(files.At(1), "bmp\\a.bmp");

    std::vector<std::string> many;
    for (int i = 0; i < kBmpFileListMax; ++i)
        many.push_back("p" + std::to_string(i) + ".bmp");
    // Three places are taken, so the last three of the new paths find no room. Path p0 lands at
    // index 3, which puts p996 at index 999, the last one.
    EXPECT_EQ(AppendBmpPaths(files, many, 1), kBmpFileListMax - 3);
    EXPECT_EQ(files.Size(), kBmpFileListMax);
    EXPECT_EQ(files.At(kBmpFileListMax - 1), "p996.bmp");
    EXPECT_EQ(AppendBmpPaths(files, {"new.bmp"}, 1), 0);
}

// The index is 15 times the column plus the row, in cells of 32 pixels, with column and row
// limited separately to 0..7 and 0..14. Point (40, 70) lies in column 1, row 2, which gives 17.
// Point (300, 10) is held at column 7 and gives 105, and (10, 600) is held at row 14.
TEST(GraphicPickerRules, CellsAreNumberedDownTheColumnsWithinTheSheet)
{
    const struct
    {
        int x, y, nIndex;
    } cases[] = {
        {0, 0, 0},     {31, 31, 0},    {32, 0, 15},   {0, 32, 1},    {40, 70, 17},
        {224, 448, 119}, {255, 479, 119}, {-5, -5, 0},  {-40, 100, 3}, {300, 10, 105}, {10, 600, 14}, {1000, 1000, 119},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(PickerCellIndex(c.x, c.y), c.nIndex);
    }
    // The way back from an index: 17 / 15 = 1 column gives x = 32, and the remainder 2 gives y =
    // 64.
    EXPECT_EQ(PickerCellOrigin(17).x, 32);
    EXPECT_EQ(PickerCellOrigin(17).y, 64);
    EXPECT_EQ(PickerCellOrigin(119).x, 224);
    EXPECT_EQ(PickerCellOrigin(119).y, 448);

    // Kinds 0 to 3 have a picker of the same number. The values tested on either side, -1, 4 and
    // 5, give -1 for no picker.
    const int kinds[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {5, -1}, {-1, -1}};
    for (const auto& k : kinds)
        EXPECT_EQ(PickerKindFromGraphicKind(k[0]), k[1]) << k[0];
}
