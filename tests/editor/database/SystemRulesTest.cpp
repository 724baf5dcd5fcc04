// The System settings pages as tables: what each control is bound to in the record, and the
// enable rules.
#include "editor/database/SystemRules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "project/SystemData.h"
#include "project/SystemNames.h"
#include "resources/EditorResource.h"

namespace {

// Where a control of a page is bound: the address, the range or limit, and the kind of row.
struct Found
{
    // An untyped address, so that integers, bytes and strings of the record can all be compared
    // with the same member.
    const void* lpField = nullptr;
    long long nMin = 0;
    long long nMax = 0; // range end, or the text limit
    int bDbcs = 0;
    char kind = 0; // 'i' number, 'b' byte number, 'c' box, 'x' byte box, 't' text, 'l' list
};

// Searches the six lists of a page for one control id. If nothing matches, the result keeps its
// defaults (null address, kind 0), so a caller comparing it with a real member fails there. With
// two matches the later list wins, but the hit count reports the duplicate.
Found FindBound(const SysPageBinds& b, WORD nId)
{
    Found f;
    int nHits = 0;
    // The comma joins the assignment and the count into one statement, so both depend on the if.
    for (const auto& r : b.ints)
        if (r.nId == nId) f = {r.lpValue, r.nMin, r.nMax, 0, 'i'}, ++nHits;
    for (const auto& r : b.bytes)
        if (r.nId == nId) f = {r.lpValue, r.nMin, r.nMax, 0, 'b'}, ++nHits;
    // Box rows carry no range of their own; 0 to 1 is filled in here, and the expected rows of the
    // tests have to say the same.
    for (const auto& r : b.checks)
        if (r.nId == nId) f = {r.lpValue, 0, 1, 0, 'c'}, ++nHits;
    for (const auto& r : b.byteChecks)
        if (r.nId == nId) f = {r.lpValue, 0, 1, 0, 'x'}, ++nHits;
    for (const auto& r : b.texts)
        if (r.nId == nId) f = {r.lpText, 0, r.nLimit, r.bDbcs, 't'}, ++nHits;
    // A list row has neither range nor limit, so both are given as 0.
    for (const auto& r : b.combos)
        if (r.nId == nId) f = {r.lpValue, 0, 0, 0, 'l'}, ++nHits;
    // Zero hits are allowed here, since the caller's comparison of the address catches a missing
    // control. The check is not fatal, so the function still returns its result.
    EXPECT_LE(nHits, 1) << "control " << nId << " bound twice";
    return f;
}

// Gathers the ids of all six lists and keeps repeats, within a list as well as between lists, so
// that a caller can detect them by comparing sizes.
std::vector<WORD> AllIds(const SysPageBinds& b)
{
    std::vector<WORD> ids;
    for (const auto& r : b.ints) ids.push_back(r.nId);
    for (const auto& r : b.bytes) ids.push_back(r.nId);
    for (const auto& r : b.checks) ids.push_back(r.nId);
    for (const auto& r : b.byteChecks) ids.push_back(r.nId);
    for (const auto& r : b.texts) ids.push_back(r.nId);
    for (const auto& r : b.combos) ids.push_back(r.nId);
    return ids;
}

} // namespace

TEST(SystemPages, ControlsAreBoundToTheirMembersWithTheirRangesAndLimits)
{
    // The binds hold pointers into this record, so it must outlive them. The expected addresses
    // below are taken before the first bind, so a new record must already have vectors of full
    // length: a resize during binding could move the elements and make these addresses stale.
    cSystemData s;
    struct Row
    {
        int nPage;
        WORD nId;
        const void* lpField;
        char kind;
        long long nMin;
        long long nMax;
        int bDbcs;
    };
    // An id means something only together with its page. Control 1327, for example, is the number
    // m_nScorePer1Up on the general page, the box m_vInfiniteLives[0] on the story page and the
    // byte box m_vStock[0] on the stock page.
    const Row rows[] = {
        {kSysPageGeneral, 1317, &s.m_strTitle, 't', 0, 30, 1},
        {kSysPageGeneral, 1454, &s.m_nFont, 'l', 0, 0, 0},
        {kSysPageGeneral, 1320, &s.m_bSpacePause, 'c', 0, 1, 0},
        {kSysPageGeneral, 1327, &s.m_nScorePer1Up, 'i', 1, 999999, 0},
        {kSysPageGeneral, 1329, &s.m_nInvincibleSpeed, 'i', 1, 32, 0},
        {kSysPageGeneral, 1455, &s.m_nDrawType, 'l', 0, 0, 0},
        {kSysPageStory, 1321, &s.m_vLives[0], 'i', 1, 99, 0},
        {kSysPageStory, 1327, &s.m_vInfiniteLives[0], 'c', 0, 1, 0},
        {kSysPageStory, 1337, &s.m_vLives[2], 'i', 1, 99, 0},
        {kSysPageStory, 1336, &s.m_nChallengeWorlds, 'i', 1, 99, 0},
        {kSysPageStory, 1335, &s.m_vRanking[1].m_bRanking, 'c', 0, 1, 0},
        {kSysPageStory, 1355, &s.m_vRanking[2].m_vItems[4], 'x', 0, 1, 0},
        {kSysPageStory, 1360, &s.m_bTestRestoreVars, 'c', 0, 1, 0},
        {kSysPageStock, 1327, &s.m_vStock[0], 'x', 0, 1, 0},
        {kSysPageStock, 1408, &s.m_vStock[22], 'x', 0, 1, 0},
        {kSysPageStock, 1481, &s.m_vStockReset[24], 'x', 0, 1, 0},
        {kSysPageStock, 1405, &s.m_vSounds[16], 't', 0, MAX_PATH, 0},
        {kSysPageStock, 1404, &s.m_vMusic[3], 'l', 0, 0, 0},
        {kSysPageStock, 1456, &s.m_vMusicLoop[3], 'x', 0, 1, 0},
        {kSysPageStock, 1414, &s.m_byTransBlue, 'b', 0, 255, 0},
        {kSysPageStatus, 1006, &s.m_vHud[4].m_strText, 't', 0, 5, 1},
        {kSysPageStatus, 1372, &s.m_vHud[4].m_nDigits, 'i', 1, 2, 0},
        {kSysPageStatus, 1393, &s.m_vHud[3].m_nBarThreshold, 'i', 0, 999999, 0},
        {kSysPageStatus, 1464, &s.m_vHud[3].m_nBarUnit, 'l', 0, 0, 0},
        {kSysPageStatus, 1366, &s.m_bGameModeBmp, 'c', 0, 1, 0},
        {kSysPageStatus, 1390, &s.m_vMapMenu[3].m_bShown, 'c', 0, 1, 0},
        {kSysPageStatus, 1020, &s.m_vOptionMenu[3].m_strText, 't', 0, 8, 1},
        {kSysPageStatus, 1027, &s.m_vRankKinds[3], 't', 0, 16, 1},
        {kSysPageTerms, 1375, &s.m_vTerms[0], 't', 0, 8, 1},
        {kSysPageTerms, 1391, &s.m_vTerms[16], 't', 0, 24, 1},
        {kSysPageTerms, 1403, &s.m_vTerms[28], 't', 0, 16, 1},
        {kSysPageIni, 1441, &s.m_vIniKeys[8].m_strKey, 't', 0, 64, 0},
        {kSysPageIni, 1442, &s.m_vIniKeys[8].m_strDefault, 't', 0, MAX_PATH, 0},
        {kSysPageIni, 1448, &s.m_vIniKeys[10].m_nDefault, 'i', 0, 99, 0},
        {kSysPageIni, 1467, &s.m_nDepthDD, 'l', 0, 0, 0},
        {kSysPageIni, 1497, &s.m_bFreeStageToTitle, 'c', 0, 1, 0},
        {kSysPageCompat1, 1358, &s.Compat(1), 'c', 0, 1, 0},
        {kSysPageCompat1, 1366, &s.Compat(5), 'c', 0, 1, 0},
        {kSysPageCompat1, 1378, &s.Compat(17), 'c', 0, 1, 0},
        {kSysPageCompat2, 1485, &s.Compat(18), 'c', 0, 1, 0},
        {kSysPageCompat2, 1499, &s.Compat(32), 'c', 0, 1, 0},
        {kSysPageCompat3, 1495, &s.Compat(33), 'c', 0, 1, 0},
        {kSysPageCompat3, 1501, &s.Compat(39), 'c', 0, 1, 0},
        {kSysPageCompat3, 1503, &s.Compat(41), 'c', 0, 1, 0},
    };
    for (const Row& row : rows) {
        // Pages are counted from 0 in the code and shown from 1 in the message.
        SCOPED_TRACE(testing::Message() << "page " << row.nPage + 1 << " control " << row.nId);
        // The binds are a temporary that ends with this statement. The result stays usable because
        // it copies the address of a member of the record, not of a row.
        const Found f = FindBound(SysPageBindsFor(row.nPage, s), row.nId);
        EXPECT_EQ(f.lpField, row.lpField);
        EXPECT_EQ(f.kind, row.kind);
        EXPECT_EQ(f.nMin, row.nMin);
        EXPECT_EQ(f.nMax, row.nMax);
        EXPECT_EQ(f.bDbcs, row.bDbcs);
    }
}

TEST(SystemPages, EachPageBindsEveryControlOnceAndTheSwitchesOnceEach)
{
    cSystemData s;
    // Holds addresses, so its size is the number of different fields that the compatibility pages
    // bind.
    std::set<const void*> switches;
    for (int nPage = 0; nPage < kSysPageCount; ++nPage) {
        const SysPageBinds b = SysPageBindsFor(nPage, s);
        const std::vector<WORD> ids = AllIds(b);
        // An id listed twice, say as a number and as a box, leaves the set one smaller than the
        // vector.
        EXPECT_EQ(std::set<WORD>(ids.begin(), ids.end()).size(), ids.size()) << "page " << nPage + 1;
        // Relies on the compatibility pages having the highest page numbers. A page added after
        // them would have its boxes counted as switches too.
        if (nPage >= kSysPageCompat1) {
            for (const auto& r : b.checks)
                switches.insert(r.lpValue);
        }
    }
    EXPECT_EQ(switches.size(), static_cast<std::size_t>(cSystemData::kCompatCount));
    EXPECT_EQ(switches.count(&s.Compat(1)), 1u);
    EXPECT_EQ(switches.count(&s.Compat(41)), 1u);
    // The stock page: every target has its two boxes, every sound its edit.
    const SysPageBinds stock = SysPageBindsFor(kSysPageStock, s);
    // The two boxes of a target are those of m_vStock and m_vStockReset; the remaining byte boxes
    // are the loop boxes of the music entries, one for each.
    EXPECT_EQ(stock.byteChecks.size(), static_cast<std::size_t>(2 * cSystemData::kStockCount + cSystemData::kMusicCount));
    EXPECT_EQ(stock.texts.size(), static_cast<std::size_t>(cSystemData::kSoundCount));
    // The terms page: one edit per term.
    EXPECT_EQ(SysPageBindsFor(kSysPageTerms, s).texts.size(), static_cast<std::size_t>(cSystemData::kTermCount));
}

// Row 8 of the System.ini keys is the only text value; each row stores its own kind, whatever a
// file said.
TEST(SystemPages, IniRowsChooseTheirValueControlByRow)
{
    cSystemData s;
    // The stored kinds are made to disagree with the rows: text in a number row, number in the
    // text row, and a stray 7.
    s.m_vIniKeys[2].m_nKind = cSysIniKey::kKindText;
    s.m_vIniKeys[8].m_nKind = cSysIniKey::kKindNumber;
    s.m_vIniKeys[9].m_nKind = 7;
    const SysPageBinds b = SysPageBindsFor(kSysPageIni, s);
    // Ten number values are bound although row 2 claims to be text, so the choice does not come
    // from the stored kind.
    EXPECT_EQ(b.ints.size(), 10u);
    EXPECT_EQ(FindBound(b, 1428).lpField, &s.m_vIniKeys[2].m_nDefault);
    EXPECT_EQ(FindBound(b, 1442).lpField, &s.m_vIniKeys[8].m_strDefault);
    // The text list also holds the edits of the key names, so it cannot be expected to have a
    // single entry. What matters is that the text default of row 2 is not among them.
    for (const auto& r : b.texts)
        EXPECT_NE(r.lpText, &s.m_vIniKeys[2].m_strDefault);
    // Corrects the record itself: row 2 goes from text to number, row 8 from number to text, and
    // row 9 from 7 to number.
    FixSysIniKinds(s);
    for (int i = 0; i < cSystemData::kIniKeyCount; ++i)
        EXPECT_EQ(s.m_vIniKeys[i].m_nKind, i == 8 ? cSysIniKey::kKindText : cSysIniKey::kKindNumber) << i;
}

// A record of a damaged file with short vectors still binds within them.
TEST(SystemPages, ShortVectorsAreBroughtBackBeforeBinding)
{
    cSystemData s;
    // Two kinds of damage: a vector cut to its first three entries, and a nested one with none
    // left.
    s.m_vTerms.resize(3);
    s.m_vRanking[1].m_vItems.clear();
    // Binding changes the record. The vector has to reach its full length before pointers to its
    // elements are taken, because growing it afterwards could leave them dangling.
    const SysPageBinds terms = SysPageBindsFor(kSysPageTerms, s);
    // Fatal, because the next checks index term 28 and read through the last bind.
    ASSERT_EQ(s.m_vTerms.Size(), cSystemData::kTermCount);
    EXPECT_EQ(terms.texts.back().lpText, &s.m_vTerms[28]);
    // The entries that were cut off come back with their default wording, not as empty strings.
    EXPECT_EQ(*terms.texts.back().lpText, "F3キーでランキングへ登録");
    // Called only for its effect on the record; the returned binds are not needed.
    SysPageBindsFor(kSysPageStory, s);
    EXPECT_EQ(s.m_vRanking[1].m_vItems.size(), static_cast<std::size_t>(cSysValue::kItemCount));
}

TEST(SystemPages, TextBindsKeepTheirCharacterLimit)
{
    std::string text;
    const EditStrBind chars = SysTextBind({1391, &text, 24, 1});
    // 24 double-byte characters and the terminating NUL.
    EXPECT_EQ(EditReadLimit(chars.nLimit, true), 49);
    EXPECT_EQ(chars.bDbcs, 1);
    // Without the double-byte flag the limit is passed through as it is: 64 stays 64, with no
    // doubling and no extra byte for the terminator.
    const EditStrBind bytes = SysTextBind({1441, &text, 64, 0});
    EXPECT_EQ(EditReadLimit(bytes.nLimit, false), 64);
}

TEST(SystemPages, EnableRules)
{
    struct Case
    {
        int nPage;
        WORD nTarget;
        // The values of the controls the rule looks at, by id. A control not named here reads as
        // 0.
        std::map<WORD, int> state;
        bool bEnabled;
        // Belongs to the rule and does not depend on the state: targets 1356 and 1358 both have 1,
        // one with box 1320 clear and the other with it set.
        int bClear;
    };
    // Rules work in both directions. Control 1318 is enabled while box 1320 is set, whereas
    // control 1321 is disabled while box 1327 is set.
    const Case cases[] = {
        {kSysPageGeneral, 1318, {{1320, 1}}, true, 0},
        {kSysPageGeneral, 1318, {{1320, 0}}, false, 0},
        {kSysPageGeneral, 1327, {{1357, 0}}, false, 0},
        {kSysPageGeneral, 1329, {{1361, 1}}, true, 0},
        {kSysPageStory, 1321, {{1327, 1}}, false, 0},
        {kSysPageStory, 1337, {{1344, 0}}, true, 0},
        {kSysPageStory, 1356, {{1320, 0}}, false, 1},
        {kSysPageStory, 1358, {{1320, 1}}, true, 1},
        {kSysPageStory, 1353, {{1335, 0}}, false, 0},
        {kSysPageStory, 1339, {{1342, 1}}, true, 0},
        // The colour edits follow the bitmap format list: 0 is 8-bit.
        {kSysPageStock, 1410, {{1409, 0}}, false, 0},
        {kSysPageStock, 1414, {{1409, 1}}, true, 0},
        {kSysPageStock, 1457, {{1327, 0}}, false, 0},
        {kSysPageStock, 1481, {{1417, 1}}, true, 0},
        // Status window item 2: its symbol box follows "表示", its text needs the symbol clear.
        {kSysPageStatus, 1365, {{1364, 1}}, true, 0},
        {kSysPageStatus, 1365, {{1364, 0}}, false, 0},
        {kSysPageStatus, 1004, {{1364, 1}, {1365, 0}}, true, 0},
        {kSysPageStatus, 1004, {{1364, 1}, {1365, 1}}, false, 0},
        {kSysPageStatus, 1004, {{1364, 0}, {1365, 0}}, false, 0},
        {kSysPageStatus, 1372, {{1370, 0}}, false, 0},
        {kSysPageStatus, 1023, {{1390, 1}}, true, 0},
        {kSysPageStatus, 1024, {{1387, 0}}, false, 0},
        {kSysPageStatus, 1027, {{1387, 1}}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.nPage + 1 << " control " << c.nTarget);
        const std::vector<SysEnableRule> rules = SysEnableRulesFor(c.nPage);
        // Counts the rules for the target. Without it, a target that has no rule would pass
        // unnoticed, since the loop would check nothing.
        int nRules = 0;
        for (const SysEnableRule& rule : rules) {
            if (rule.nTarget != c.nTarget)
                continue;
            ++nRules;
            // Stands in for reading the controls of a window, so the rules can be evaluated
            // without one. For target 1004 with 1364 at 1 and 1365 at 0 the rule gives enabled;
            // setting 1365 to 1 turns it off.
            const auto state = [&c](WORD nId) {
                auto it = c.state.find(nId);
                return it == c.state.end() ? 0 : it->second;
            };
            EXPECT_EQ(SysRuleEnabled(rule, state), c.bEnabled);
            EXPECT_EQ(rule.bClear, c.bClear);
        }
        // Exactly one, so that two rules can never give the same target different states.
        EXPECT_EQ(nRules, 1);
    }
    // These pages have no controls that depend on another, so an empty list is the expected
    // result.
    for (int nPage : {kSysPageTerms, kSysPageIni, kSysPageCompat1, kSysPageCompat2, kSysPageCompat3})
        EXPECT_TRUE(SysEnableRulesFor(nPage).empty()) << nPage;
}

TEST(SystemPages, PreviewFontAndButtons)
{
    const LOGFONTA lf = SysPreviewFont(kSysFontDefault);
    EXPECT_STREQ(lf.lfFaceName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(lf.lfHeight, 16);
    // Number 121 still has a face of its own. The numbers 122 and -1 lie outside the table and
    // fall back to the face of the default font.
    EXPECT_STREQ(SysPreviewFont(121).lfFaceName, "Sydnie");
    EXPECT_STREQ(SysPreviewFont(122).lfFaceName, "ＭＳ Ｐゴシック");
    EXPECT_STREQ(SysPreviewFont(-1).lfFaceName, "ＭＳ Ｐゴシック");

    struct Button
    {
        WORD nId;
        // -1 where the control is not a button of a sound; nMusic uses -1 in the same way.
        int nSound;
        bool bPlay;
        int nMusic;
    };
    // Each sound has two buttons, and only the second plays: 1356 and 1357 belong to sound 0, 1406
    // and 1407 to sound 16. Control 1355 lies just below the first pair and gives no sound.
    // Control 1404 is the list of music 3, not its button, so it gives no music either.
    const Button buttons[] = {
        {1356, 0, false, -1}, {1357, 0, true, -1}, {1402, 15, true, -1}, {1406, 16, false, -1},
        {1407, 16, true, -1}, {1355, -1, false, -1}, {1350, -1, false, 0}, {1351, -1, false, 1},
        {1403, -1, false, 3}, {1404, -1, false, -1},
    };
    for (const Button& b : buttons) {
        bool bPlay = false;
        EXPECT_EQ(SysSoundOfButton(b.nId, &bPlay), b.nSound) << b.nId;
        // The play flag is compared only when a sound was found; its value for other controls is
        // left open.
        if (b.nSound >= 0) {
            EXPECT_EQ(bPlay, b.bPlay) << b.nId;
        }
        // Every id goes through both lookups, so a sound button must also be refused as a music
        // button, and the reverse.
        EXPECT_EQ(SysMusicOfButton(b.nId), b.nMusic) << b.nId;
    }
    // "なし", entries of the table, values past it.
    EXPECT_EQ(SysMusicToPlay(0, 7), 0);
    EXPECT_EQ(SysMusicToPlay(1, 7), 1);
    EXPECT_EQ(SysMusicToPlay(6, 7), 6);
    // A table of 7 entries ends at index 6, so 7 is the first value past it. Both 7 and -1 become
    // 0, the same result as for "なし".
    EXPECT_EQ(SysMusicToPlay(7, 7), 0);
    EXPECT_EQ(SysMusicToPlay(-1, 7), 0);
}
