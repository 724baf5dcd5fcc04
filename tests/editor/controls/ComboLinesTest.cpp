/*
 * Checks the numbered texts that fill combo boxes, using plain string lists and no window.
 * FillComboFromTable and VarNameLines leave out entry 0 and give each later entry its index,
 * padded to three digits, and its name. The database fillers share one argument order: target
 * list, table, optional text for entry 0, first index, number width, and an offset added to the
 * printed number. A fill replaces what the list held, which the "stale" lines prove, while a
 * failed combo lookup leaves the list as it was.
 */
#include "editor/controls/ComboLines.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "common/Vector.h"
#include "project/Block.h"
#include "project/DbAnime.h"
#include "project/DbEffect.h"
#include "project/DbMedia.h"
#include "project/DbSwordType.h"
#include "project/VarName.h"
#include "tests/support/TempDir.h"

TEST(ComboLines, ThousandVariableNamesGiveNineHundredNinetyNineNumberedLines)
{
    // Line i belongs to entry i + 1, so entry 1 is at position 0 and entry 999 at 998. The count
    // of 999 holds only while kGValCount is 1000.
    cVector<cVarName> names;
    names.resize(kGValCount);
    names.At(1).m_Name = "コイン";
    names.At(999).m_Name = "last";
    // names.At(2) keeps its empty name.
    cVector<std::string> lines;
    FillComboFromTable(lines, names);
    ASSERT_EQ(lines.Size(), 999);
    EXPECT_EQ(lines.At(0), "001 コイン");
    EXPECT_EQ(lines.At(1), "002 ");
    EXPECT_EQ(lines.At(98), "099 ");
    EXPECT_EQ(lines.At(998), "999 last");
    // The variable lists give the same lines, entry 0's name nowhere.
    names.At(0).m_Name = "none";
    // The lines were made before entry 0 got its name, so equality shows that VarNameLines leaves
    // that name out.
    std::vector<std::string> vars;
    VarNameLines(vars, names);
    EXPECT_EQ(vars, std::vector<std::string>(lines.begin(), lines.end()));
}

TEST(ComboLines, EmptyTablesGiveNoLinesAndOtherEntryKindsHaveTheirNames)
{
    // Tables of size 0 and of size 1 are separate cases. Both must empty the list, since listing
    // starts at entry 1.
    std::vector<std::string> lines = {"stale"};
    FillComboFromTable(lines, std::vector<std::string>());
    EXPECT_TRUE(lines.empty());
    lines = {"stale"};
    FillComboFromTable(lines, std::vector<std::string>{"default"});
    EXPECT_TRUE(lines.empty());
    // A palette list of block records.
    cVector<cEdBlock> blocks;
    blocks.resize(3);
    blocks.At(1).m_strName = "レンガ";
    blocks.At(2).m_strName = "床";
    FillComboFromTable(lines, blocks);
    EXPECT_EQ(lines, (std::vector<std::string>{"001 レンガ", "002 床"}));
    // The number field grows past three digits instead of cutting.
    EXPECT_EQ(ComboLine(1234, "x"), "1234 x");
}

TEST(ComboLines, AMissingComboIdIsReportedAndFillsNothing)
{
    cTempDir dir;
    // The log has to be open before the lookup fails, because the test reads the message back from
    // this file.
    ASSERT_TRUE(CreateReportLog(dir.File("Report.txt").c_str()));
    cCtrlVector<cCtrlCombo<int>> combos(1);
    // The only combo has id 5, so asking for id 6 below finds none.
    combos.At(0).Init(nullptr, 5);
    std::vector<std::string> lines = {"kept"};
    SetCtrlTextById(combos, 6, lines, std::vector<std::string>{"", "a", "b"});
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    // Nothing here closes the log first, so the message must have reached the file by the time
    // SetCtrlTextById returns.
    std::ifstream log(dir.File("Report.txt"));
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("【6】"), std::string::npos);
}

TEST(ComboLines, DatabaseCombosNumberTheirEntriesByTheCallersArguments)
{
    cVector<cDbSound> sounds;
    sounds.resize(3);
    sounds.At(1).m_Name = "A";
    sounds.At(2).m_Name = "B";
    std::vector<std::string> texts = {"stale"};
    // A command dialog's sound combo: "なし" is entry 0, the position is the entry index.
    FillSoundCombo(texts, sounds, "なし", 0, 2, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"なし", "01 A", "02 B"}));
    // The sound dialog: sound 1 is the first item.
    FillSoundCombo(texts, sounds, nullptr, 1, 3, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"001 A", "002 B"}));

    // The sword type combo numbers entry 0 as 01.
    cVector<cDbSwordType> swords;
    swords.resize(2);
    swords.At(0).m_Name = "Short";
    swords.At(1).m_Name = "Long";
    // Offset 1 prints index + 1, so entry 1 becomes "02".
    FillSwordTypeCombo(texts, swords, nullptr, 0, 2, 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"01 Short", "02 Long"}));

    // Tables of entry 0 alone: the first text only, or nothing from first index 1.
    cVector<cDbPicture> pictures;
    pictures.resize(1);
    // The first text takes the place of entry 0 and is not numbered, so it appears even when the
    // table has nothing else.
    FillPictureCombo(texts, pictures, "ピクチャーの消去(ID非設定なら全消去)", 0, 3, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"ピクチャーの消去(ID非設定なら全消去)"}));
    texts = {"stale"};
    FillPictureCombo(texts, pictures, nullptr, 1, 3, 0);
    EXPECT_TRUE(texts.empty());

    // The other tables reach their entries' names.
    cVector<cDbEffect> effects;
    effects.resize(2);
    effects.At(1).m_Name = "fire";
    FillEffectCombo(texts, effects, "エフェクトの消去", 0, 3, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"エフェクトの消去", "001 fire"}));
    cVector<cDbAnimeSet> sets;
    sets.resize(2);
    sets.At(1).m_Name = "hero";
    // With no first text, entry 0 is listed by its own name. That name is empty here, which leaves
    // the number and its trailing space.
    FillAnimeSetCombo(texts, sets, nullptr, 0, 2, 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"01 ", "02 hero"}));
    cVector<cDbCharaEffect> charaEffects;
    charaEffects.resize(2);
    charaEffects.At(1).m_Name = "blink";
    FillCharaEffectCombo(texts, charaEffects, "なし", 0, 3, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"なし", "001 blink"}));
    cVector<cDbScrEffect> scrEffects;
    scrEffects.resize(2);
    scrEffects.At(1).m_Name = "shake";
    FillScrEffectCombo(texts, scrEffects, "なし", 0, 3, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"なし", "001 shake"}));
}
