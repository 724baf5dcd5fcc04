/*
 * Checks how the editor configuration is stored, from version 72 files up to the current layout. A
 * record holds plain members, then strings, then one child record for each tool window.
 * FilledConfig supplies recognisable values that are saved, compared with hand-built bytes and
 * loaded back. Other tests cover the defaults, the members that came and went between versions,
 * damaged input, and the global EditConfig object saved to and loaded from its path.
 */
#include "project/EditConfig.h"

#include <gtest/gtest.h>

#include "project/DataPaths.h"
#include "tests/support/FileBytes.h"
#include "tests/project/RecordFile.h"
#include "tests/support/TempDir.h"

namespace {

// Builds a configuration whose values can be traced in the saved bytes: window i gets X 10 + i and
// Y 20 + i, so window 3 is at 13, 23. Members not set here keep their defaults, and the expected
// bytes in the layout test rely on those too.
cEditConfig FilledConfig()
{
    cEditConfig config;
    config.m_strLastStage = "data\\stgk\\Sky-1.stgk_890";
    for (int i = 0; i < cEditConfig::kWndCount; ++i) {
        cWndPlacementRec& placement = config.m_aPlacements[i];
        placement.m_bValid = 1;
        placement.m_nX = 10 + i;
        placement.m_nY = 20 + i;
        placement.m_nWidth = 300;
        placement.m_nHeight = 200;
        placement.m_nExtra = i % 2;
    }
    config.m_strNewTemplateStage = "tmpl";
    config.m_nNewPaletteChoice = 3;
    config.m_strNewPaletteFile = "pal.pltk";
    config.m_anDataPage[2] = 4;
    config.m_anResizeDir[1] = 1;
    config.m_abEventPalette[2] = 1;
    config.m_nConvTransColor = 250;
    config.m_nConvReplaceColor = 8;
    config.m_strConvOutput = "out.bmp";
    return config;
}

} // namespace

TEST(EditConfig, LayoutAndRoundTrip)
{
    cEditConfig config = FilledConfig();
    config.m_aPlacements[cEditConfig::kWndPalette1].m_nExtra = 1;
    config.m_aPlacements[cEditConfig::kWndPalette2].m_nExtra = 0;
    const std::string bytes = SaveRecordToBytes(config);

    // The shared values of the palette windows were copied before the write.
    cFileBytes expected = cFileBytes::File(890).U32(15).I32(3).I32(0).I32(0).I32(4).I32(0).I32(1);
    // Here 250 is the transparent colour and 8 the replacement colour; the values between and
    // after them are defaults that FilledConfig leaves alone.
    expected.I32(0).I32(1).I32(1).I32(1).I32(250).I32(0).I32(1).I32(8).I32(0);
    // The order of the strings is part of the layout: last stage, template stage, palette file,
    // conversion output.
    expected.U32(4).Text("data\\stgk\\Sky-1.stgk_890").Text("tmpl").Text("pal.pltk").Text("out.bmp");
    const int32_t anExtra[] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    // A window record is six values (valid, X, Y, width, height, extra) and a string count of 0.
    for (int i = 0; i < cEditConfig::kWndCount; ++i)
        expected.U32(6).I32(1).I32(10 + i).I32(20 + i).I32(300).I32(200).I32(anExtra[i]).U32(0);
    EXPECT_EQ(bytes, expected.Str());

    cEditConfig loaded;
    ASSERT_EQ(LoadRecordFromBytes(loaded, bytes), 1);
    EXPECT_EQ(SaveRecordToBytes(loaded), bytes);
    EXPECT_EQ(loaded.m_strNewPaletteFile, "pal.pltk");
    // The events window has index 10, so its X is 10 + 10 = 20.
    EXPECT_EQ(loaded.m_aPlacements[cEditConfig::kWndEvents].m_nX, 20);

    // A window stored off the screen is read as stored: it is placed when it opens.
    config.m_aPlacements[cEditConfig::kWndWorldMap].m_nX = -50;
    config.m_aPlacements[cEditConfig::kWndWorldMap].m_nY = 20000;
    ASSERT_EQ(LoadRecordFromBytes(loaded, SaveRecordToBytes(config)), 1);
    EXPECT_EQ(loaded.m_aPlacements[cEditConfig::kWndWorldMap].m_nX, -50);
    EXPECT_EQ(loaded.m_aPlacements[cEditConfig::kWndWorldMap].m_nY, 20000);
}

TEST(EditConfig, NewConfigurationFile)
{
    // Every tool window shown, "データなし" for a new stage's palette, the default template, the
    // event palette editing before placing and numbering worlds, conversion colours 0, 1 and 15.
    cFileBytes expected = cFileBytes::File(890).U32(15).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0);
    expected.I32(0).I32(1).I32(1).I32(1).I32(0).I32(0).I32(1).I32(15).I32(0);
    expected.U32(4).Text("").Text("data\\stgk\\Default.stgk_***").Text("").Text("bmp\\convert");
    // No window has a valid placement yet, and the extra value starts at 1.
    for (int i = 0; i < cEditConfig::kWndCount; ++i)
        expected.U32(6).I32(0).I32(0).I32(0).I32(0).I32(0).I32(1).U32(0);
    cEditConfig fresh;
    EXPECT_EQ(SaveRecordToBytes(fresh), expected.Str());
}

TEST(EditConfig, OlderFiles)
{
    cEditConfig fresh;
    // Each row is a file of one version and what must come out of it. The 0 and empty entries are
    // the defaults of members that version does not store; strings called "x" or "dropped" must
    // not turn up in the members checked below.
    struct Row
    {
        const char* lpLabel;
        std::string bytes;
        std::string lastStage, output;
        int32_t nPage0, nScroll0, nReplace;
        bool bPlacements;
    };
    const Row rows[] = {
        // 72: no last stage yet; 86: no pages, no scroll limits, no line colours.
        {"72", cFileBytes::File(72).U32(6).I32(1).I32(1).I32(1).I32(1).I32(2).I32(1).U32(2).Text("x").Text("o").Str(),
         "", "o", 0, 0, 0, false},
        {"86", cFileBytes::File(86).U32(6).I32(1).I32(1).I32(1).I32(1).I32(2).I32(1).U32(3).Text("x").Text("last").Text("o").Str(),
         "last", "o", 0, 0, 0, false},
        // 120: pages; the dropped string, then the last stage; no placements.
        {"120", cFileBytes::File(120).U32(12).I32(2).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(5).I32(6).I32(7).I32(0)
                    .U32(3).Text("x").Text("last").Text("o").Str(),
         "last", "o", 2, 0, 5, false},
        // 130: palette choice; two new-stage paths and a dropped string; placements.
        {"130", [] {
             // The 13 values are the palette choice 1, three pages starting with 2, four event
             // palette values and five conversion values. There are no scroll limits between the
             // pages and the event palette values, unlike in version 300. A lambda builds the
             // bytes because the window records need a loop.
             cFileBytes b = cFileBytes::File(130).U32(13).I32(1).I32(2).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(5)
                                .I32(6).I32(7).I32(0);
             // The fourth string has to be read and thrown away; otherwise "dropped" would end up
             // as the conversion output in place of "o".
             b.U32(5).Text("last").Text("t").Text("p").Text("dropped").Text("o");
             for (int i = 0; i < cEditConfig::kWndCount; ++i)
                 b.U32(6).I32(1).I32(i).I32(1).I32(2).I32(3).I32(0).U32(0);
             return b.Str();
         }(),
         "last", "o", 2, 0, 5, true},
        // 300: two dropped values before the palette choice; scroll limits from 198.
        {"300", [] {
             // The two -1 values come first and are thrown away, so the palette choice is the
             // third value. Then follow three pages from 2, two scroll limits from 9, four event
             // palette values and five conversion values: 2 + 1 + 3 + 2 + 4 + 5 = 17.
             cFileBytes b = cFileBytes::File(300).U32(17).I32(-1).I32(-1).I32(1).I32(2).I32(0).I32(0).I32(9).I32(0).I32(0)
                                .I32(0).I32(0).I32(0).I32(0).I32(5).I32(6).I32(7).I32(0);
             b.U32(4).Text("last").Text("t").Text("p").Text("o");
             for (int i = 0; i < cEditConfig::kWndCount; ++i)
                 b.U32(6).I32(1).I32(i).I32(1).I32(2).I32(3).I32(0).U32(0);
             return b.Str();
         }(),
         "last", "o", 2, 9, 5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEditConfig config;
        ASSERT_EQ(LoadRecordFromBytes(config, row.bytes), 1);
        EXPECT_EQ(config.m_strLastStage, row.lastStage);
        EXPECT_EQ(config.m_strConvOutput, row.output);
        EXPECT_EQ(config.m_anDataPage[0], row.nPage0);
        // The scroll limit is read into m_anResizeDir; only the 300 row stores one, and the older
        // rows keep 0.
        EXPECT_EQ(config.m_anResizeDir[0], row.nScroll0);
        // The value looked for is 5, the first of the distinct 5, 6, 7, so a shift by one member
        // would show.
        EXPECT_EQ(config.m_bConvReplaceLine, row.nReplace);
        EXPECT_EQ(config.m_aPlacements[cEditConfig::kWndEvents].m_bValid, row.bPlacements ? 1 : 0);
        if (row.bPlacements) {
            EXPECT_EQ(config.m_strNewTemplateStage, "t");
            EXPECT_EQ(config.m_strNewPaletteFile, "p");
            EXPECT_EQ(config.m_nNewPaletteChoice, 1);
        }
    }
}

TEST(EditConfig, DamagedFilesFailAndLeaveTheConfiguration)
{
    cEditConfig filled = FilledConfig();
    const std::string good = SaveRecordToBytes(filled);
    // Tries each shorter length, from no bytes at all to one byte missing, so a cut can fall
    // inside a number, a string or a window record.
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        cEditConfig config;
        config.m_strLastStage = "kept";
        EXPECT_EQ(LoadRecordFromBytes(config, good.substr(0, n)), 0);
        EXPECT_EQ(config.m_strLastStage, "kept");
        // The first window is stored as valid. With only the last byte missing, its whole record
        // is still in the input, so a 0 here shows that values read before the failure are not
        // handed to the caller's object.
        EXPECT_EQ(config.m_aPlacements[0].m_bValid, 0);
    }

    // A palette choice outside the list of choices becomes the first choice.
    std::string bytes = good;
    // The palette choice is the first plain member, behind 4 bytes of version and 4 of member
    // count, hence offset 8. The round trip above keeps choice 3, so 4 tests the first number past
    // the list.
    bytes.replace(8, 4, cFileBytes().I32(4).Str());
    cEditConfig config;
    ASSERT_EQ(LoadRecordFromBytes(config, bytes), 1);
    EXPECT_EQ(config.m_nNewPaletteChoice, 0);
}

TEST(EditConfig, GlobalFileAndNames)
{
    cScopedCurrentDir current;
    ASSERT_TRUE(CreateDirectoryA("e_data", nullptr));
    EditConfig = FilledConfig();
    ASSERT_EQ(EditConfig.SaveToPath(g_PathEditConfig), 1);
    // Emptying the object between saving and loading makes sure that the value checked below comes
    // from the file.
    EditConfig = cEditConfig();
    ASSERT_EQ(EditConfig.LoadFromPath(g_PathEditConfig), 1);
    EXPECT_EQ(EditConfig.m_strConvOutput, "out.bmp");
    // The object is global and outlives this test, so it is put back to its defaults for whatever
    // runs next.
    EditConfig = cEditConfig();

    EXPECT_EQ(g_NewStagePaletteNames[3], "ステージパレットファイルからコピー");
    // The name table has one entry more than there are choices, and that last one is empty.
    EXPECT_TRUE(g_NewStagePaletteNames[kNewStagePaletteCount].empty());
}
