/*
 * Compares the system bitmap and font tables with literal values, so that a changed or shifted
 * entry fails here. Chosen rows are checked field by field through ExpectEntry, then a loop checks
 * the linking rules over the whole table with SystemBmpLink. The links exist twice:
 * g_SystemBmpTable already holds its own, while g_SystemSurfaces gets them from
 * InitSlotPointerTables. Those surfaces are global, so the test that fills their links sets them
 * back to null at its end.
 */
#include "game/app/SystemBmpTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/app/GameGlobals.h"

namespace {

// Expected values in the order of the brace lists below. nLink is the index of the linked surface,
// or -1 for none. bPalMap and nMirrorH have no member because ExpectEntry expects 0 for both.
struct Fields
{
    int bColorKey, nDD, nD3D, nLink, bOptional, nMirrorW, nWidth, nHeight;
};

void ExpectEntry(int nEntry, const char* lpFile, const Fields& f)
{
    // A failure in this helper is reported at the helper's own line, so the trace is what tells
    // the entry.
    SCOPED_TRACE(testing::Message() << "entry " << nEntry);
    const SystemBmpRecord& r = g_SystemBmpTable[nEntry];
    EXPECT_STREQ(r.szFile, lpFile);
    EXPECT_EQ(r.bColorKey, f.bColorKey);
    EXPECT_EQ(r.nDDMemoryType, f.nDD);
    EXPECT_EQ(r.nD3DMemoryType, f.nD3D);
    // The link is an address in g_SystemSurfaces, not in the table: entry 5 with nLink 4 must hold
    // &g_SystemSurfaces[4].
    EXPECT_EQ(r.lpSubstitute, f.nLink < 0 ? nullptr : &g_SystemSurfaces[f.nLink]);
    EXPECT_EQ(r.bPalMap, 0);
    EXPECT_EQ(r.bOptional, f.bOptional);
    EXPECT_EQ(r.nMirrorW, f.nMirrorW);
    EXPECT_EQ(r.nMirrorH, 0);
    EXPECT_EQ(r.nWidth, f.nWidth);
    EXPECT_EQ(r.nHeight, f.nHeight);
}

} // namespace

// The table is filled during static construction, before any test runs.
TEST(SystemBmpTable, EntriesAsFilledBeforeTheEntryPoint)
{
    ExpectEntry(0, "bmp\\plt\\Palette.bmp", {0, 1, 0, -1, 0, 0, 0, 0});
    ExpectEntry(3, "bmp\\Block.bmp", {1, 1, 0, 2, 0, 0, 0, 0});
    ExpectEntry(4, "bmp\\Character1.bmp", {1, 0, 0, -1, 0, 0, 0, 0});
    ExpectEntry(5, "bmp\\Character1.bmp", {1, 0, 0, 4, 0, 32, 0, 0});
    ExpectEntry(19, "bmp\\Character8.bmp", {1, 0, 0, 18, 1, 32, 0, 0});
    ExpectEntry(21, "bmp\\Shot.bmp", {1, 0, 0, 20, 0, 16, 0, 0});
    // Links to 4, the unlinked entry of the same file, and not to 5, which is itself linked.
    ExpectEntry(22, "bmp\\Character1.bmp", {1, 1, 0, 4, 0, 0, 0, 0});
    ExpectEntry(25, "bmp\\Character2.bmp", {1, 1, 0, 6, 1, 32, 0, 0});
    ExpectEntry(38, "bmp\\Shot.bmp", {1, 1, 0, 20, 0, 0, 0, 0});
    ExpectEntry(39, "bmp\\Shot.bmp", {1, 1, 0, 20, 0, 16, 0, 0});
    ExpectEntry(45, "bmp\\Loading.bmp", {1, 0, 0, -1, 1, 0, 0, 0});
    ExpectEntry(48, "bmp\\Title.bmp", {0, 0, 0, -1, 0, 0, 0, 0});
    ExpectEntry(55, "bmp\\WorldBack.bmp", {0, 1, 0, -1, 1, 0, 0, 0});
    ExpectEntry(56, "背景その1.bmp", {1, 0, 0, -1, 1, 0, 0, 0});
    ExpectEntry(63, "背景その8.bmp", {1, 0, 0, -1, 1, 0, 0, 0});
    ExpectEntry(64, "E", {1, 1, 0, -1, 0, 0, 256, 960});
    ExpectEntry(67, "E", {0, 1, 0, -1, 0, 0, 640, 480});
    ExpectEntry(69, "E", {1, 1, 0, 68, 0, 0, 640, 480});
    ExpectEntry(70, "E", {1, 0, 2, -1, 0, 0, 1024, 1024});
    ExpectEntry(71, "E", {1, 1, 1, -1, 0, 0, 1024, 1024});

    // Every entry has a name, the character sheets after the first are optional, and links only
    // go to entries that are not linked themselves.
    for (int i = 0; i < kSystemBmpCount; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_NE(g_SystemBmpTable[i].szFile[0], '\0');
        const int nLink = SystemBmpLink(i);
        EXPECT_EQ(g_SystemBmpTable[i].lpSubstitute, nLink < 0 ? nullptr : &g_SystemSurfaces[nLink]);
        if (nLink >= 0) {
            // Links never chain, so following one is enough; an entry linked to itself would fail
            // here too.
            EXPECT_EQ(SystemBmpLink(nLink), -1);
            EXPECT_STREQ(g_SystemBmpTable[i].szFile, g_SystemBmpTable[nLink].szFile);
        }
    }
}

TEST(SystemBmpTable, FontTables)
{
    const struct
    {
        // Cells are square, so nCell serves for width and height: the font 9 high sits in a 10 x
        // 10 cell.
        int nHeight, nCell, nCache;
    } rows[] = {{9, 10, 2}, {16, 16, 2}, {30, 32, 0}};
    // rows has three entries; a larger kGameFontCount would read past its end, so a new font needs
    // a row here.
    for (int i = 0; i < kGameFontCount; ++i) {
        SCOPED_TRACE(testing::Message() << "font " << i);
        const FontSpec& font = g_FontSpecs[i];
        EXPECT_STREQ(font.szFace, "ＭＳ ゴシック");
        EXPECT_EQ(font.nCharWidth, 0);
        EXPECT_EQ(font.nHeight, rows[i].nHeight);
        EXPECT_EQ(font.nCellWidth, rows[i].nCell);
        EXPECT_EQ(font.nCellHeight, rows[i].nCell);
        EXPECT_EQ(font.nTextColor, 241);
        EXPECT_EQ(font.nWindowBmp, 46);
        EXPECT_EQ(font.nFrameThickness, 1);
        EXPECT_EQ(font.nFrameColor, 240);
        EXPECT_EQ(font.nSymbolBmp, 51);
        EXPECT_EQ(font.nCache, rows[i].nCache);

        SystemBmpRecord expected;
        // memcmp below also compares padding bytes, so the whole record is zeroed first and not
        // just its members.
        std::memset(&expected, 0, sizeof(expected));
        expected.bColorKey = 1;
        EXPECT_EQ(std::memcmp(&g_FontSurfaceSpecs[i], &expected, sizeof(expected)), 0);
    }
}

TEST(SystemBmpTable, SlotPointerLinks)
{
    InitSlotPointerTables();
    const struct
    {
        int nEntry, nLink;
    } links[] = {{3, 2}, {5, 4}, {19, 18}, {21, 20}, {22, 4}, {23, 4}, {37, 18}, {38, 20}, {39, 20},
                 {41, 40}, {44, 43}, {69, 68}};
    int nLinked = 0;
    for (const auto& link : links) {
        SCOPED_TRACE(testing::Message() << "entry " << link.nEntry);
        EXPECT_EQ(g_SystemSurfaces[link.nEntry].lpSubstitute, &g_SystemSurfaces[link.nLink]);
    }
    // The list above samples twelve links. This pass visits all surfaces, so a missing or
    // additional link shows in the count and a wrong one in the comparison with the table.
    for (int i = 0; i < kSystemBmpCount; ++i) {
        if (g_SystemSurfaces[i].lpSubstitute) {
            ++nLinked;
            EXPECT_EQ(g_SystemSurfaces[i].lpSubstitute, g_SystemBmpTable[i].lpSubstitute) << "entry " << i;
        }
    }
    // 3; 5 .. 21 odd; 22 .. 39; 41, 44, 69.
    EXPECT_EQ(nLinked, 1 + 9 + 18 + 3);
    for (int i = 0; i < kSystemBmpCount; ++i)
        g_SystemSurfaces[i].lpSubstitute = nullptr;
}

TEST(SystemBmpTable, SetSystemBmpRecordCutsLongNames)
{
    // Left uninitialised, so the values checked below have to come from the call.
    SystemBmpRecord record;
    // Of 400 characters the first 259 are kept, and the cut name must still end in a null for the
    // comparison to work.
    const std::string name(400, 'n');
    SetSystemBmpRecord(record, name.c_str(), 1, 1, 2, nullptr, 0, 1, 32, 0, 5, 6);
    EXPECT_EQ(std::string(record.szFile), name.substr(0, 259));
    EXPECT_EQ(record.nD3DMemoryType, 2);
    EXPECT_EQ(record.nWidth, 5);
    EXPECT_EQ(record.nHeight, 6);
}
