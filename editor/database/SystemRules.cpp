/*
 * Describes the System settings pages as data: which control edits which field of cSystemData,
 * within which limits, and which control switches another on or off. SysPageBindsFor repairs the
 * record and passes it to the Bind function of the page, which collects control ids together with
 * pointers into the record. SysEnableRulesFor lists the enable rules, and SysRuleEnabled judges
 * one of them through a callback that reports control states, so neither needs a window. The
 * remaining functions translate between button ids, sound or music indexes and edit ids, and keep
 * list values within their tables. Since the rows hold addresses, the record must outlive them and
 * its vectors must not be resized meanwhile.
 */
#include "editor/database/SystemRules.h"

#include <cstdio>
#include <cstring>

#include "project/SystemData.h"
#include "project/SystemNames.h"
#include "resources/EditorResource.h"

const std::string g_SysBarUnitNames[3] = {"  ", "％", ""};
const char kSysPreviewText[] = "abc ABC あいう 剣弾魔龍";

namespace {

// SysPageDialog indexes this by page number, so the order has to follow the kSysPage constants. An
// entry left out would become 0, which is also the answer for an unknown page.
const int kPageDialogs[kSysPageCount] = {
    IDD_SYS_GENERAL, IDD_SYS_STORY, IDD_SYS_STOCK,   IDD_SYS_STATUS,  IDD_SYS_TERMS,
    IDD_SYS_INI,     IDD_SYS_COMPAT1, IDD_SYS_COMPAT2, IDD_SYS_COMPAT3,
};

// Stock page: the stock box and the reset box of each of the 25 targets.
const WORD kStockBoxes[cSystemData::kStockCount] = {
    IDC_SYS3_STOCK_0,  IDC_SYS3_STOCK_1,  IDC_SYS3_STOCK_2,  IDC_SYS3_STOCK_3,  IDC_SYS3_STOCK_4,
    IDC_SYS3_STOCK_5,  IDC_SYS3_STOCK_6,  IDC_SYS3_STOCK_7,  IDC_SYS3_STOCK_8,  IDC_SYS3_STOCK_9,
    IDC_SYS3_STOCK_10, IDC_SYS3_STOCK_11, IDC_SYS3_STOCK_12, IDC_SYS3_STOCK_13, IDC_SYS3_STOCK_14,
    IDC_SYS3_STOCK_15, IDC_SYS3_STOCK_16, IDC_SYS3_STOCK_17, IDC_SYS3_STOCK_18, IDC_SYS3_STOCK_19,
    IDC_SYS3_STOCK_20, IDC_SYS3_STOCK_21, IDC_SYS3_STOCK_22, IDC_SYS3_STOCK_23, IDC_SYS3_STOCK_24,
};
// The reset box of target 24 is kFirstResetBox + 24. Giving these ids gaps in the resource header
// would compile and bind the wrong boxes, while the stock boxes come from the table above and may
// have ids in any order.
constexpr WORD kFirstResetBox = IDC_SYS3_RESET_0; // the reset boxes follow each other

// The 17 system sounds: edit, "参照", "再生" are three ids in a row.
const WORD kSoundEdits[cSystemData::kSoundCount] = {
    IDC_SYS3_SOUND_0,  IDC_SYS3_SOUND_1,  IDC_SYS3_SOUND_2,  IDC_SYS3_SOUND_3,  IDC_SYS3_SOUND_4,  IDC_SYS3_SOUND_5,
    IDC_SYS3_SOUND_6,  IDC_SYS3_SOUND_7,  IDC_SYS3_SOUND_8,  IDC_SYS3_SOUND_9,  IDC_SYS3_SOUND_10, IDC_SYS3_SOUND_11,
    IDC_SYS3_SOUND_12, IDC_SYS3_SOUND_13, IDC_SYS3_SOUND_14, IDC_SYS3_SOUND_15, IDC_SYS3_SOUND_16,
};

// The 4 music pieces: list, "再生", "ループ再生".
struct MusicIds
{
    WORD nCombo;
    WORD nPlay;
    // A check box bound to m_vMusicLoop, not a button that starts music; SysMusicOfButton does not
    // match it.
    WORD nLoop;
};
const MusicIds kMusic[cSystemData::kMusicCount] = {
    {IDC_SYS3_MUSIC_0, IDC_SYS3_MUSIC_PLAY_0, IDC_SYS3_MUSIC_LOOP_0},
    {IDC_SYS3_MUSIC_1, IDC_SYS3_MUSIC_PLAY_1, IDC_SYS3_MUSIC_LOOP_1},
    {IDC_SYS3_MUSIC_2, IDC_SYS3_MUSIC_PLAY_2, IDC_SYS3_MUSIC_LOOP_2},
    {IDC_SYS3_MUSIC_3, IDC_SYS3_MUSIC_PLAY_3, IDC_SYS3_MUSIC_LOOP_3},
};

// Status page: the boxes and edits of the five status window items.
struct HudIds
{
    WORD nShown;
    // While this box is ticked, the text edit of the same item is disabled.
    WORD nSymbol;
    WORD nText;
};
// The position is the index in m_vHud. Items 0, 1 and 4 also have a digits edit; items 2 and 3
// have a number box, a threshold and a unit, which BindStatus adds one by one.
const HudIds kHud[cSystemData::kHudCount] = {
    {IDC_SYS4_HUD_SHOWN_0, IDC_SYS4_HUD_SYMBOL_0, IDC_SYS4_HUD_TEXT_0},
    {IDC_SYS4_HUD_SHOWN_1, IDC_SYS4_HUD_SYMBOL_1, IDC_SYS4_HUD_TEXT_1},
    {IDC_SYS4_HUD_SHOWN_2, IDC_SYS4_HUD_SYMBOL_2, IDC_SYS4_HUD_TEXT_2},
    {IDC_SYS4_HUD_SHOWN_3, IDC_SYS4_HUD_SYMBOL_3, IDC_SYS4_HUD_TEXT_3},
    {IDC_SYS4_HUD_SHOWN_4, IDC_SYS4_HUD_SYMBOL_4, IDC_SYS4_HUD_TEXT_4},
};
struct MenuIds
{
    // Bound to the m_bShown of the menu item; it also enables the edit beside it.
    WORD nBox;
    WORD nEdit;
};
const MenuIds kTitleMenu[cSystemData::kTitleMenuCount] = {
    {IDC_SYS4_TITLE_SHOWN_0, IDC_SYS4_TITLE_TEXT_0}, {IDC_SYS4_TITLE_SHOWN_1, IDC_SYS4_TITLE_TEXT_1},
    {IDC_SYS4_TITLE_SHOWN_2, IDC_SYS4_TITLE_TEXT_2}, {IDC_SYS4_TITLE_SHOWN_3, IDC_SYS4_TITLE_TEXT_3},
    {IDC_SYS4_TITLE_SHOWN_4, IDC_SYS4_TITLE_TEXT_4}, {IDC_SYS4_TITLE_SHOWN_5, IDC_SYS4_TITLE_TEXT_5},
    {IDC_SYS4_TITLE_SHOWN_6, IDC_SYS4_TITLE_TEXT_6},
};
const MenuIds kMapMenu[cSystemData::kMapMenuCount] = {
    {IDC_SYS4_MAP_SHOWN_0, IDC_SYS4_MAP_TEXT_0},
    {IDC_SYS4_MAP_SHOWN_1, IDC_SYS4_MAP_TEXT_1},
    {IDC_SYS4_MAP_SHOWN_2, IDC_SYS4_MAP_TEXT_2},
    {IDC_SYS4_MAP_SHOWN_3, IDC_SYS4_MAP_TEXT_3},
};
const MenuIds kOptionMenu[cSystemData::kOptionMenuCount] = {
    {IDC_SYS4_OPT_SHOWN_0, IDC_SYS4_OPT_TEXT_0}, {IDC_SYS4_OPT_SHOWN_1, IDC_SYS4_OPT_TEXT_1},
    {IDC_SYS4_OPT_SHOWN_2, IDC_SYS4_OPT_TEXT_2}, {IDC_SYS4_OPT_SHOWN_3, IDC_SYS4_OPT_TEXT_3},
    {IDC_SYS4_OPT_SHOWN_4, IDC_SYS4_OPT_TEXT_4}, {IDC_SYS4_OPT_SHOWN_5, IDC_SYS4_OPT_TEXT_5},
};
// The option menu's "ランキング登録" item, whose box enables the four registration kinds.
constexpr int kOptionRanking = 3;

// Terms page: the character limit of each of the 29 terms; the edits follow each other.
const int kTermLimits[cSystemData::kTermCount] = {
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 12, 12, 12, 12, 12, 12, 24, 12, 12, 12, 12, 12, 12, 12, 12, 16, 16, 16, 16,
};

// System.ini page: identifier edit, value edit and its spin of each row (row 8: the text edit,
// no spin).
struct IniIds
{
    WORD nKey;
    // Bound as a number or as text, depending on what SysIniRowKind says for the row.
    WORD nValue;
    WORD nSpin;
};
// The row without a spin has to be the one SysIniRowKind calls text, cSystemData::kKeyFreeStage.
// If the two disagreed, a number would be bound with spin id 0 and a text to a number edit.
const IniIds kIni[cSystemData::kIniKeyCount] = {
    {IDC_SYS6_KEY_0, IDC_SYS6_VALUE_0, IDC_SYS6_VALUE_0_SPIN},
    {IDC_SYS6_KEY_1, IDC_SYS6_VALUE_1, IDC_SYS6_VALUE_1_SPIN},
    {IDC_SYS6_KEY_2, IDC_SYS6_VALUE_2, IDC_SYS6_VALUE_2_SPIN},
    {IDC_SYS6_KEY_3, IDC_SYS6_VALUE_3, IDC_SYS6_VALUE_3_SPIN},
    {IDC_SYS6_KEY_4, IDC_SYS6_VALUE_4, IDC_SYS6_VALUE_4_SPIN},
    {IDC_SYS6_KEY_5, IDC_SYS6_VALUE_5, IDC_SYS6_VALUE_5_SPIN},
    {IDC_SYS6_KEY_6, IDC_SYS6_VALUE_6, IDC_SYS6_VALUE_6_SPIN},
    {IDC_SYS6_KEY_7, IDC_SYS6_VALUE_7, IDC_SYS6_VALUE_7_SPIN},
    {IDC_SYS6_KEY_8, IDC_SYS6_TEXT_8, 0},
    {IDC_SYS6_KEY_9, IDC_SYS6_VALUE_9, IDC_SYS6_VALUE_9_SPIN},
    {IDC_SYS6_KEY_10, IDC_SYS6_VALUE_10, IDC_SYS6_VALUE_10_SPIN},
};

// Compatibility pages: the boxes of switches C1 to C41 in page order.
const WORD kCompat1[] = {
    IDC_SYS7_COMPAT_0,  IDC_SYS7_COMPAT_1,  IDC_SYS7_COMPAT_2,  IDC_SYS7_COMPAT_3,  IDC_SYS7_COMPAT_4,  IDC_SYS7_COMPAT_5,
    IDC_SYS7_COMPAT_6,  IDC_SYS7_COMPAT_7,  IDC_SYS7_COMPAT_8,  IDC_SYS7_COMPAT_9,  IDC_SYS7_COMPAT_10, IDC_SYS7_COMPAT_11,
    IDC_SYS7_COMPAT_12, IDC_SYS7_COMPAT_13, IDC_SYS7_COMPAT_14, IDC_SYS7_COMPAT_15, IDC_SYS7_COMPAT_16,
};
const WORD kCompat2[] = {
    IDC_SYS8_COMPAT_0, IDC_SYS8_COMPAT_1,  IDC_SYS8_COMPAT_2,  IDC_SYS8_COMPAT_3,  IDC_SYS8_COMPAT_4,
    IDC_SYS8_COMPAT_5, IDC_SYS8_COMPAT_6,  IDC_SYS8_COMPAT_7,  IDC_SYS8_COMPAT_8,  IDC_SYS8_COMPAT_9,
    IDC_SYS8_COMPAT_10, IDC_SYS8_COMPAT_11, IDC_SYS8_COMPAT_12, IDC_SYS8_COMPAT_13, IDC_SYS8_COMPAT_14,
};
const WORD kCompat3[] = {
    IDC_SYS9_COMPAT_0, IDC_SYS9_COMPAT_1, IDC_SYS9_COMPAT_2, IDC_SYS9_COMPAT_3, IDC_SYS9_COMPAT_4,
    IDC_SYS9_COMPAT_5, IDC_SYS9_COMPAT_6, IDC_SYS9_COMPAT_7, IDC_SYS9_COMPAT_8,
};
// The tables hold 17, 15 and 9 boxes, 41 together. The counts also fix the first switch of each
// later page, so a box added to one table moves the switches of the pages after it.
constexpr int kCompat1Count = sizeof(kCompat1) / sizeof(kCompat1[0]);
constexpr int kCompat2Count = sizeof(kCompat2) / sizeof(kCompat2[0]);
constexpr int kCompat3Count = sizeof(kCompat3) / sizeof(kCompat3[0]);
// Checks only the sum: a box moved from one table to another still passes, yet it can change which
// switch a box stands for.
static_assert(kCompat1Count + kCompat2Count + kCompat3Count == cSystemData::kCompatCount,
              "every compatibility switch has one box");

void BindGeneral(SysPageBinds& b, cSystemData& s)
{
    b.texts = {{IDC_SYS1_TITLE, &s.m_strTitle, 30, 1}};
    b.combos = {{IDC_SYS1_FONT, &s.m_nFont, g_SysFontNames}, {IDC_SYS1_DRAW_TYPE, &s.m_nDrawType, g_SysDrawTypeNames}};
    b.checks = {
        {IDC_SYS1_SPACE_PAUSE, &s.m_bSpacePause},       {IDC_SYS1_HIDE_ON_PAUSE, &s.m_bHideOnPause},
        {IDC_SYS1_SYMBOL, &s.m_bSymbolText},            {IDC_SYS1_EVEN_SPACING, &s.m_bEvenSpacing},
        {IDC_SYS1_DEATH_BY_STATUS, &s.m_bDeathByStatus}, {IDC_SYS1_CLEAR_1UP, &s.m_bClear1Up},
        {IDC_SYS1_TEST_FLOWS, &s.m_bTestFlowsAlways},    {IDC_SYS1_REPLAY_SAVE, &s.m_bReplaySave},
        {IDC_SYS1_INVINCIBLE, &s.m_bInvincibleEffect},   {IDC_SYS1_COLOR_ANIME, &s.m_bInvincibleColorAnime},
    };
    // The last two numbers of a row are its range. Both fields start at 1, so 0 lies outside.
    b.ints = {
        {IDC_SYS1_SCORE_1UP, IDC_SYS1_SCORE_1UP_SPIN, &s.m_nScorePer1Up, 1, 999999},
        {IDC_SYS1_INVINCIBLE_SPEED, IDC_SYS1_INVINCIBLE_SPEED_SPIN, &s.m_nInvincibleSpeed, 1, 32},
    };
}

// Appends the rows of one game mode: its ranking switch, an int, goes to checks, and its items,
// which are bytes, go to byteChecks. The array reference makes the compiler reject a list with too
// many ids, but a shorter one would be filled up with zeros.
void BindRanking(SysPageBinds& b, cSysValue& ranking, WORD nOn, const WORD (&items)[cSysValue::kItemCount])
{
    b.checks.push_back({nOn, &ranking.m_bRanking});
    for (int i = 0; i < cSysValue::kItemCount; ++i)
        b.byteChecks.push_back({items[i], &ranking.m_vItems.At(i)});
}

void BindStory(SysPageBinds& b, cSystemData& s)
{
    // Index 0 is the story, 1 the challenge and 2 the free mode, in m_vLives as well as in
    // m_vInfiniteLives and m_vRanking below.
    b.ints = {
        {IDC_SYS2_STORY_LIVES, IDC_SYS2_STORY_LIVES_SPIN, &s.m_vLives.At(0), 1, 99},
        {IDC_SYS2_CHAL_LIVES, IDC_SYS2_CHAL_LIVES_SPIN, &s.m_vLives.At(1), 1, 99},
        {IDC_SYS2_CHAL_WORLDS, IDC_SYS2_CHAL_WORLDS_SPIN, &s.m_nChallengeWorlds, 1, 99},
        {IDC_SYS2_FREE_LIVES, IDC_SYS2_FREE_LIVES_SPIN, &s.m_vLives.At(2), 1, 99},
    };
    b.checks = {
        {IDC_SYS2_STORY_INFINITE, &s.m_vInfiniteLives.At(0)},
        {IDC_SYS2_SHARED_LIVES, &s.m_bStorySharedLives},
        {IDC_SYS2_MAP_AFTER_DEATH, &s.m_bStoryMapAfterDeath},
        {IDC_SYS2_LIVES_ON_MAP, &s.m_bStoryLivesOnMap},
        {IDC_SYS2_STORY_HIGH, &s.m_bStoryHighScore},
        {IDC_SYS2_STORY_TOTAL, &s.m_bStoryTotalScore},
        {IDC_SYS2_STORY_RESTORE, &s.m_bStoryRestoreVars},
        {IDC_SYS2_STORY_RETRY, &s.m_bStoryRetryCleared},
        {IDC_SYS2_STORY_MAP, &s.m_bStoryMapFromPause},
        {IDC_SYS2_STORY_SAVE_FIRST, &s.m_bStorySaveFirst},
        {IDC_SYS2_CHAL_INFINITE, &s.m_vInfiniteLives.At(1)},
        {IDC_SYS2_CHAL_ALL_WORLDS, &s.m_bChallengeAllWorlds},
        {IDC_SYS2_CHAL_HIGH, &s.m_bChallengeHighScore},
        {IDC_SYS2_CHAL_TOTAL, &s.m_bChallengeTotalScore},
        {IDC_SYS2_CHAL_RESTORE, &s.m_bChallengeRestoreVars},
        {IDC_SYS2_CHAL_RETRY, &s.m_bChallengeRetryCleared},
        {IDC_SYS2_FREE_INFINITE, &s.m_vInfiniteLives.At(2)},
        {IDC_SYS2_FREE_RESTORE, &s.m_bFreeRestoreVars},
        {IDC_SYS2_TEST_RESTORE, &s.m_bTestRestoreVars},
    };
    // These calls append to b.checks, so they have to follow the assignment above, which would
    // throw their rows away.
    BindRanking(b, s.m_vRanking.At(0), IDC_SYS2_STORY_RANK_ON,
                {IDC_SYS2_STORY_RANK_0, IDC_SYS2_STORY_RANK_1, IDC_SYS2_STORY_RANK_2, IDC_SYS2_STORY_RANK_3,
                 IDC_SYS2_STORY_RANK_4});
    BindRanking(b, s.m_vRanking.At(1), IDC_SYS2_CHAL_RANK_ON,
                {IDC_SYS2_CHAL_RANK_0, IDC_SYS2_CHAL_RANK_1, IDC_SYS2_CHAL_RANK_2, IDC_SYS2_CHAL_RANK_3,
                 IDC_SYS2_CHAL_RANK_4});
    BindRanking(b, s.m_vRanking.At(2), IDC_SYS2_FREE_RANK_ON,
                {IDC_SYS2_FREE_RANK_0, IDC_SYS2_FREE_RANK_1, IDC_SYS2_FREE_RANK_2, IDC_SYS2_FREE_RANK_3,
                 IDC_SYS2_FREE_RANK_4});
}

void BindStock(SysPageBinds& b, cSystemData& s)
{
    // 25 targets with two boxes each give 50 rows; the loop boxes of the four music pieces bring
    // byteChecks to 54.
    for (int i = 0; i < cSystemData::kStockCount; ++i) {
        b.byteChecks.push_back({kStockBoxes[i], &s.m_vStock.At(i)});
        b.byteChecks.push_back({static_cast<WORD>(kFirstResetBox + i), &s.m_vStockReset.At(i)});
    }
    // With the last value 0, SysTextBind passes MAX_PATH on unchanged. The control counts the NUL
    // in that limit, so a path can have at most 259 bytes.
    for (int i = 0; i < cSystemData::kSoundCount; ++i)
        b.texts.push_back({kSoundEdits[i], &s.m_vSounds.At(i), MAX_PATH, 0});
    for (int i = 0; i < cSystemData::kMusicCount; ++i) {
        // The null name table tells cSysPage::OnInitDialog to use the page's own m_vMusicNames.
        // Those names come from the database when the page opens, so no fixed table can hold them.
        b.combos.push_back({kMusic[i].nCombo, &s.m_vMusic.At(i), nullptr});
        b.byteChecks.push_back({kMusic[i].nLoop, &s.m_vMusicLoop.At(i)});
    }
    b.combos.push_back({IDC_SYS3_BMP_FORMAT, &s.m_nBitmapFormat, g_SysBitmapFormatNames});
    b.bytes = {
        {IDC_SYS3_TRANS_R, IDC_SYS3_TRANS_R_SPIN, &s.m_byTransRed, 0, 255},
        {IDC_SYS3_TRANS_G, IDC_SYS3_TRANS_G_SPIN, &s.m_byTransGreen, 0, 255},
        {IDC_SYS3_TRANS_B, IDC_SYS3_TRANS_B_SPIN, &s.m_byTransBlue, 0, 255},
    };
}

void BindStatus(SysPageBinds& b, cSystemData& s)
{
    for (int i = 0; i < cSystemData::kHudCount; ++i) {
        cSysEntry& e = s.m_vHud.At(i);
        b.checks.push_back({kHud[i].nShown, &e.m_bShown});
        b.checks.push_back({kHud[i].nSymbol, &e.m_bSymbol});
        b.texts.push_back({kHud[i].nText, &e.m_strText, 5, 1});
    }
    // An assignment replaces the whole list, which is harmless for b.ints as it has no rows yet.
    // b.checks and b.texts already hold the rows of the loop above and are therefore only appended
    // to.
    b.ints = {
        {IDC_SYS4_HUD_DIGITS_0, IDC_SYS4_HUD_DIGITS_0_SPIN, &s.m_vHud.At(0).m_nDigits, 1, 9},
        {IDC_SYS4_HUD_DIGITS_1, IDC_SYS4_HUD_DIGITS_1_SPIN, &s.m_vHud.At(1).m_nDigits, 1, 9},
        {IDC_SYS4_HUD_DIGITS_4, IDC_SYS4_HUD_DIGITS_4_SPIN, &s.m_vHud.At(4).m_nDigits, 1, 2},
        {IDC_SYS4_HP_THRESHOLD, IDC_SYS4_HP_THRESHOLD_SPIN, &s.m_vHud.At(2).m_nBarThreshold, 0, 999999},
        {IDC_SYS4_SP_THRESHOLD, IDC_SYS4_SP_THRESHOLD_SPIN, &s.m_vHud.At(3).m_nBarThreshold, 0, 999999},
    };
    b.checks.push_back({IDC_SYS4_HUD_NUMBER_2, &s.m_vHud.At(2).m_bNumber});
    b.checks.push_back({IDC_SYS4_HUD_NUMBER_3, &s.m_vHud.At(3).m_bNumber});
    b.combos = {
        {IDC_SYS4_HP_UNIT, &s.m_vHud.At(2).m_nBarUnit, g_SysBarUnitNames},
        {IDC_SYS4_SP_UNIT, &s.m_vHud.At(3).m_nBarUnit, g_SysBarUnitNames},
    };
    b.checks.push_back({IDC_SYS4_TITLE_IMAGE, &s.m_bGameModeBmp});
    // Pairs entry i of the id table with element i of the vector, so both need nCount entries in
    // the same order. The three menus differ only in these two and in their length.
    auto menu = [&b](cVector<cSysText>& items, const MenuIds* lpIds, int nCount) {
        for (int i = 0; i < nCount; ++i) {
            b.checks.push_back({lpIds[i].nBox, &items.At(i).m_bShown});
            b.texts.push_back({lpIds[i].nEdit, &items.At(i).m_strText, 8, 1});
        }
    };
    menu(s.m_vTitleMenu, kTitleMenu, cSystemData::kTitleMenuCount);
    menu(s.m_vMapMenu, kMapMenu, cSystemData::kMapMenuCount);
    menu(s.m_vOptionMenu, kOptionMenu, cSystemData::kOptionMenuCount);
    // The edits are found by adding i to the first id, so their ids must be consecutive;
    // SysEnableRulesFor counts on the same.
    for (int i = 0; i < cSystemData::kRankKindCount; ++i)
        b.texts.push_back({static_cast<WORD>(IDC_SYS4_RANK_KIND_0 + i), &s.m_vRankKinds.At(i), 16, 1});
}

void BindTerms(SysPageBinds& b, cSystemData& s)
{
    // Term 16, for example, uses the edit IDC_SYS5_TERM_0 + 16 and keeps 24 characters, for which
    // the control gets a limit of 25.
    for (int i = 0; i < cSystemData::kTermCount; ++i)
        b.texts.push_back({static_cast<WORD>(IDC_SYS5_TERM_0 + i), &s.m_vTerms.At(i), kTermLimits[i], 1});
}

void BindIni(SysPageBinds& b, cSystemData& s)
{
    // Binds the number rows only, 10 of the 11; the value of row 8 is text and follows in the last
    // loop.
    for (int i = 0; i < cSystemData::kIniKeyCount; ++i) {
        if (SysIniRowKind(i) == cSysIniKey::kKindNumber)
            b.ints.push_back({kIni[i].nValue, kIni[i].nSpin, &s.m_vIniKeys.At(i).m_nDefault, 0, 99});
    }
    for (int i = 0; i < cSystemData::kIniKeyCount; ++i)
        b.texts.push_back({kIni[i].nKey, &s.m_vIniKeys.At(i).m_strKey, 64, 0});
    // Runs after the identifiers, so b.texts holds the 11 identifier rows first and the single
    // text value last.
    for (int i = 0; i < cSystemData::kIniKeyCount; ++i) {
        if (SysIniRowKind(i) == cSysIniKey::kKindText)
            b.texts.push_back({kIni[i].nValue, &s.m_vIniKeys.At(i).m_strDefault, MAX_PATH, 0});
    }
    b.combos = {
        {IDC_SYS6_DEPTH_D3D, &s.m_nDepthD3D, g_SysDepthNamesD3D},
        {IDC_SYS6_DEPTH_DD, &s.m_nDepthDD, g_SysDepthNamesDD},
    };
    b.checks = {{IDC_SYS6_FREE_STAGE_TO_TITLE, &s.m_bFreeStageToTitle}};
}

// Box i of the page stands for switch nFirstSwitch + i, and the switches count from 1. The first
// page gets 1 to 17, the second 18 (1 + 17) to 32 and the third 33 (1 + 17 + 15) to 41. The
// address of what Compat returns is kept, so it has to be a reference into the record.
void BindCompat(SysPageBinds& b, cSystemData& s, const WORD* lpIds, int nCount, int nFirstSwitch)
{
    for (int i = 0; i < nCount; ++i)
        b.checks.push_back({lpIds[i], &s.Compat(nFirstSwitch + i)});
}

} // namespace

int SysPageDialog(int nPage)
{
    return nPage >= 0 && nPage < kSysPageCount ? kPageDialogs[nPage] : 0;
}

// Decides which pages ask the sheet to apply on PSN_APPLY and report their destruction to it. The
// last comparison relies on the compatibility pages having the highest numbers; it has no upper
// bound, so a number beyond the last page also gives true.
bool SysPageEndsSheet(int nPage)
{
    return nPage == kSysPageGeneral || nPage == kSysPageStory || nPage >= kSysPageCompat1;
}

// A title limit of 30 with bDbcs set reaches the control as 31, while an identifier limit of 64
// without it stays 64 and leaves room for 63 bytes and the NUL.
EditStrBind SysTextBind(const SysTextRow& row)
{
    // The control counts the terminating NUL in its limit: a character limit of n keeps n
    // characters with a limit of n + 1.
    return {row.nId, row.lpText, row.bDbcs ? row.nLimit + 1 : row.nLimit, 0, 0, row.bDbcs};
}

// Changes the record as well as reading it: Repair comes before an address is taken, because a
// later resize could move the elements the rows point at. It runs again for each page built, when
// earlier pages already hold pointers, so it must leave vectors of the right length where they
// are. An unknown page gets empty lists.
SysPageBinds SysPageBindsFor(int nPage, cSystemData& sys)
{
    // The pages index the vectors: they hold their lengths while the sheet is open.
    sys.Repair();
    SysPageBinds b;
    switch (nPage) {
    case kSysPageGeneral:
        BindGeneral(b, sys);
        break;
    case kSysPageStory:
        BindStory(b, sys);
        break;
    case kSysPageStock:
        BindStock(b, sys);
        break;
    case kSysPageStatus:
        BindStatus(b, sys);
        break;
    case kSysPageTerms:
        BindTerms(b, sys);
        break;
    case kSysPageIni:
        BindIni(b, sys);
        break;
    case kSysPageCompat1:
        BindCompat(b, sys, kCompat1, kCompat1Count, 1);
        break;
    case kSysPageCompat2:
        BindCompat(b, sys, kCompat2, kCompat2Count, 1 + kCompat1Count);
        break;
    case kSysPageCompat3:
        BindCompat(b, sys, kCompat3, kCompat3Count, 1 + kCompat1Count + kCompat2Count);
        break;
    default:
        break;
    }
    return b;
}

// The fields of a rule are the target, the control that must be on, the control that must be off,
// and whether disabling also clears the target. An id of 0 means that there is no such condition.
// Pages without a case here get no rules, so UpdateEnables leaves their controls alone.
std::vector<SysEnableRule> SysEnableRulesFor(int nPage)
{
    std::vector<SysEnableRule> rules;
    switch (nPage) {
    case kSysPageGeneral:
        rules = {
            {IDC_SYS1_HIDE_ON_PAUSE, IDC_SYS1_SPACE_PAUSE, 0, 0},
            {IDC_SYS1_SCORE_1UP, IDC_SYS1_CLEAR_1UP, 0, 0},
            {IDC_SYS1_INVINCIBLE_SPEED, IDC_SYS1_INVINCIBLE, 0, 0},
        };
        break;
    case kSysPageStory: {
        // The lives edits use the second condition: ticking the infinite box disables the number.
        // The last two rows clear their box when it is disabled, whereas the other targets keep
        // their value and show it again once enabled.
        rules = {
            {IDC_SYS2_STORY_LIVES, 0, IDC_SYS2_STORY_INFINITE, 0},
            {IDC_SYS2_CHAL_LIVES, 0, IDC_SYS2_CHAL_INFINITE, 0},
            {IDC_SYS2_FREE_LIVES, 0, IDC_SYS2_FREE_INFINITE, 0},
            {IDC_SYS2_MAP_AFTER_DEATH, IDC_SYS2_SHARED_LIVES, 0, 1},
            {IDC_SYS2_LIVES_ON_MAP, IDC_SYS2_SHARED_LIVES, 0, 1},
        };
        const WORD on[3] = {IDC_SYS2_STORY_RANK_ON, IDC_SYS2_CHAL_RANK_ON, IDC_SYS2_FREE_RANK_ON};
        const WORD items[3][cSysValue::kItemCount] = {
            {IDC_SYS2_STORY_RANK_0, IDC_SYS2_STORY_RANK_1, IDC_SYS2_STORY_RANK_2, IDC_SYS2_STORY_RANK_3,
             IDC_SYS2_STORY_RANK_4},
            {IDC_SYS2_CHAL_RANK_0, IDC_SYS2_CHAL_RANK_1, IDC_SYS2_CHAL_RANK_2, IDC_SYS2_CHAL_RANK_3,
             IDC_SYS2_CHAL_RANK_4},
            {IDC_SYS2_FREE_RANK_0, IDC_SYS2_FREE_RANK_1, IDC_SYS2_FREE_RANK_2, IDC_SYS2_FREE_RANK_3,
             IDC_SYS2_FREE_RANK_4},
        };
        // Adds 15 rules to the 5 above: the five items of each mode depend on the ranking switch
        // of that mode.
        for (int m = 0; m < 3; ++m) {
            for (WORD nItem : items[m])
                rules.push_back({nItem, on[m], 0, 0});
        }
        break;
    }
    case kSysPageStock:
        // The condition is a list here, so its selected index is the state: entry 0 disables the
        // three colour edits and a later entry enables them.
        rules = {
            {IDC_SYS3_TRANS_R, IDC_SYS3_BMP_FORMAT, 0, 0},
            {IDC_SYS3_TRANS_G, IDC_SYS3_BMP_FORMAT, 0, 0},
            {IDC_SYS3_TRANS_B, IDC_SYS3_BMP_FORMAT, 0, 0},
        };
        for (int i = 0; i < cSystemData::kStockCount; ++i)
            rules.push_back({static_cast<WORD>(kFirstResetBox + i), kStockBoxes[i], 0, 0});
        break;
    case kSysPageStatus:
        // The symbol box needs the item shown; the text edit needs the item shown and the symbol
        // box not ticked. Only the tick of a condition box counts, not whether that box is itself
        // enabled.
        for (const HudIds& hud : kHud) {
            rules.push_back({hud.nSymbol, hud.nShown, 0, 0});
            rules.push_back({hud.nText, hud.nShown, hud.nSymbol, 0});
        }
        // Only items 0, 1 and 4 have digits to switch. The number box, threshold and unit of items
        // 2 and 3 have no rule and stay usable while the item is hidden.
        rules.push_back({IDC_SYS4_HUD_DIGITS_0, kHud[0].nShown, 0, 0});
        rules.push_back({IDC_SYS4_HUD_DIGITS_1, kHud[1].nShown, 0, 0});
        rules.push_back({IDC_SYS4_HUD_DIGITS_4, kHud[4].nShown, 0, 0});
        for (const MenuIds& m : kTitleMenu)
            rules.push_back({m.nEdit, m.nBox, 0, 0});
        for (const MenuIds& m : kMapMenu)
            rules.push_back({m.nEdit, m.nBox, 0, 0});
        for (const MenuIds& m : kOptionMenu)
            rules.push_back({m.nEdit, m.nBox, 0, 0});
        for (int i = 0; i < cSystemData::kRankKindCount; ++i)
            rules.push_back({static_cast<WORD>(IDC_SYS4_RANK_KIND_0 + i), kOptionMenu[kOptionRanking].nBox, 0, 0});
        break;
    default:
        break;
    }
    return rules;
}

// Both conditions must hold, and an id of 0 skips its test without calling state. For the text
// edit of a status item with shown = 1 and symbol = 1, the first test passes and the second
// returns false; with symbol = 0 the edit is enabled. Values other than 0 count as on, so a list
// index works like a tick.
bool SysRuleEnabled(const SysEnableRule& rule, const SysCtrlState& state)
{
    if (rule.nOn && state(rule.nOn) == 0)
        return false;
    if (rule.nOff && state(rule.nOff) != 0)
        return false;
    return true;
}

// Depends on the row alone and not on the kind stored in the record, so the bindings and
// FixSysIniKinds agree.
int SysIniRowKind(int nRow)
{
    return nRow == cSystemData::kKeyFreeStage ? cSysIniKey::kKindText : cSysIniKey::kKindNumber;
}

// Overwrites the stored kinds with those the page used for binding. Otherwise a key loaded with
// another kind would keep it although its value was edited as the row's kind. It follows the
// length of the vector, not kIniKeyCount.
void FixSysIniKinds(cSystemData& sys)
{
    for (int i = 0; i < sys.m_vIniKeys.Size(); ++i)
        sys.m_vIniKeys.At(i).m_nKind = SysIniRowKind(i);
}

LOGFONTA SysPreviewFont(int nFont)
{
    LOGFONTA lf{};
    // A positive height is the height of the character cell; a negative one would ask for the
    // character height without internal leading.
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // Catches the -1 of a list without a selection as well as an index past the names, either of
    // which would read outside g_SysFontNames below.
    if (nFont < 0 || nFont >= kSysFontCount)
        nFont = kSysFontDefault;
    // lfFaceName has room for 32 bytes, so a longer name is cut to 31 and still ends with a NUL.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", g_SysFontNames[nFont].c_str());
    return lf;
}

// If a sound's edit has id n, n + 1 gives its index with *lpPlay false and n + 2 gives the same
// index with true. The edit's own id n matches nothing, so its commands give -1. lpPlay may be
// null and stays unwritten when no sound matches.
int SysSoundOfButton(WORD nId, bool* lpPlay)
{
    for (int i = 0; i < cSystemData::kSoundCount; ++i) {
        if (nId == kSoundEdits[i] + 1 || nId == kSoundEdits[i] + 2) {
            if (lpPlay)
                *lpPlay = nId == kSoundEdits[i] + 2;
            return i;
        }
    }
    return -1;
}

int SysMusicOfButton(WORD nId)
{
    for (int i = 0; i < cSystemData::kMusicCount; ++i) {
        if (nId == kMusic[i].nPlay)
            return i;
    }
    return -1;
}

// An index outside the table gives 0; the callers look the id up among the bound edits and stop if
// they find none.
WORD SysSoundEdit(int nSound)
{
    return nSound >= 0 && nSound < cSystemData::kSoundCount ? kSoundEdits[nSound] : 0;
}

WORD SysMusicCombo(int nMusic)
{
    return nMusic >= 0 && nMusic < cSystemData::kMusicCount ? kMusic[nMusic].nCombo : 0;
}

// Entry 0 stands for no music, so the playable values run from 1 to nMusicCount - 1. With 5
// entries, 4 stays 4, while 5, 0 and -1 all become 0; an empty table gives 0 for every value.
int SysMusicToPlay(int nValue, int nMusicCount)
{
    return nValue >= 1 && nValue < nMusicCount ? nValue : 0;
}
