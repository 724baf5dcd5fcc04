/*
 * Builds, reads, converts and writes the one System.dat record of the game, g_SystemData. A load
 * runs in a fixed order: the registered members, the lists in file order, Convert for a file of an
 * older data version, Repair for lengths and index ranges, then a clamp of the music indexes
 * against the database. Save writes the same sequence with the same version tests, so the two
 * chains and RegisterMembers have to change together. The default tables feed SetDefaults, and
 * through a default-built object they also feed Repair. Because the music clamp asks g_Database
 * for its table size, the database has to be loaded first.
 */
#include "project/SystemData.h"

#include <algorithm>

#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/SystemNames.h"
#include "project/VectorFile.h"

// data\System.dat, after the u32 data version of the file (v):
//   the registered part: u32 count of plain members, the members below that v stores, u32 1 and
//   the game title;
//   V1 stock u8 flags; V2 stock reset u8 flags (v >= 501); V3 HUD cSysEntry records;
//   V4 initial lives i32; V5 infinite lives i32 (v >= 191); V6 rankings cSysValue (v >= 186);
//   V7 terms strings; V8 sound files strings; V9 music i32; V10 music loop u8 (v >= 202);
//   V11 title menu, V12 map menu, V13 option menu cSysText; V14 ranking kind names strings
//   (v >= 674); V15 System.ini keys cSysIniKey.
// Every vector is a u32 count followed by its elements. Plain members, in file order, with the
// first version that stores them: see RegisterMembers.

namespace
{
// First data version that stores each compatibility switch C1 to C41.
const uint32_t kCompatFrom[] = {
    214, 261,                               // C1, C2
    525, 555, 637, 669, 677, 695,           // C3 to C8
    697, 721, 728, 733, 744, 749, 752, 763, // C9 to C16
    763, 768, 773, 781, 782, 783, 793, 805, // C17 to C24
    808, 818, 818, 819, 822, 827, 831, 833, // C25 to C32
    837, 839, 841, 845, 845, 845, 845, 861, // C33 to C40
    875,                                    // C41
};
// The array takes its length from its initialisers, so a switch added to kCompatCount without a
// version here stops the build instead of letting RegisterMembers read past the end.
static_assert(sizeof(kCompatFrom) / sizeof(kCompatFrom[0]) == cSystemData::kCompatCount,
              "one first version per compatibility switch");

// The size is fixed here, so a missing initialiser would silently become 0; a new flag needs its
// value written at its own index.
const uint8_t kStockDefaults[cSystemData::kStockCount] = {
    1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0,
};

// The position is the identity of a term. Convert inserts at literal positions of this list, for
// example 8 and 9 for the two remaining-HP and remaining-SP texts, so a change of order here has
// to be matched there.
const char* const kTermDefaults[] = {
    "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア",
    "スコア", "残り時間", "クリア時間", "残りHP", "残りSP",
    "ステージに挑む", "やっぱりやめる",
    "セーブする", "やっぱりやめる",
    "オートセーブＯＮ", "オートセーブＯＦＦ", "保存先が不明です！一度は「セーブ」して下さい！",
    "タイトルへ戻る", "やっぱりやめる",
    "しゅうりょう", "つづける", "リトライ", "マップへ戻る",
    "リトライ", "マップへ戻る",
    "Vキーでジャンルの切り替え", "スペースキーでタイトルへ戻る", "スペースキーで終了",
    "F3キーでランキングへ登録",
};
static_assert(sizeof(kTermDefaults) / sizeof(kTermDefaults[0]) == cSystemData::kTermCount,
              "one default per game term");

const char* const kTitleMenuDefaults[] = {
    "はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう",
};
static_assert(sizeof(kTitleMenuDefaults) / sizeof(kTitleMenuDefaults[0]) ==
                  cSystemData::kTitleMenuCount,
              "one default per title menu entry");

const char* const kMapMenuDefaults[] = {"セーブ", "オートセーブ", "もどる", "タイトルへ"};
static_assert(sizeof(kMapMenuDefaults) / sizeof(kMapMenuDefaults[0]) == cSystemData::kMapMenuCount,
              "one default per world-map menu entry");

// Colour (256-colour screens only), music, sound effects, ranking registration, ranking name, back.
const char* const kOptionMenuDefaults[] = {"", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる"};
static_assert(sizeof(kOptionMenuDefaults) / sizeof(kOptionMenuDefaults[0]) ==
                  cSystemData::kOptionMenuCount,
              "one default per option menu entry");

const char* const kRankKindDefaults[] = {
    "手動登録（登録名入力）", "手動登録（登録名固定）", "自動登録（登録名入力）", "自動登録（登録名固定）",
};
static_assert(sizeof(kRankKindDefaults) / sizeof(kRankKindDefaults[0]) == cSystemData::kRankKindCount,
              "one default per ranking registration kind");

// Runs parallel to kHudTexts: index 0 is a score of 4 digits, index 4 the lives with 2. Indexes 2
// and 3 (HP and SP) are the ones Convert gives a bar threshold.
const int32_t kHudDigits[cSystemData::kHudCount] = {4, 3, 0, 0, 2};
const char* const kHudTexts[cSystemData::kHudCount] = {"スコア", "スコア", "HP", "SP", "人"};

// Keys are reached by index (kKeyVSync, kKeyEnglish and others) and Convert inserts at fixed
// places, so the order of these calls is part of the data format and not a matter of display.
cVector<cSysIniKey> DefaultIniKeys()
{
    cVector<cSysIniKey> vKeys;
    vKeys.push_back(cSysIniKey::Number("Direct3D", 2));
    vKeys.push_back(cSysIniKey::Number("WindowMode", 0));
    vKeys.push_back(cSysIniKey::Number("Bpp", 0));
    vKeys.push_back(cSysIniKey::Number("VSync", 2));
    vKeys.push_back(cSysIniKey::Number("D3D_FontCache", 0));
    vKeys.push_back(cSysIniKey::Number("DD_FontCache", 1));
    vKeys.push_back(cSysIniKey::Number("DD_VideoStretch", 0));
    vKeys.push_back(cSysIniKey::Number("ShowFps", 1));
    vKeys.push_back(cSysIniKey::Text("FreeStage", ""));
    vKeys.push_back(cSysIniKey::Number("English", 0));
    vKeys.push_back(cSysIniKey::Number("Midi_DirectMusic", 1));
    return vKeys;
}

cVector<cSysText> MenuOf(const char* const* lpTexts, int nCount)
{
    cVector<cSysText> vMenu;
    for (int i = 0; i < nCount; ++i)
        vMenu.push_back(cSysText(1, lpTexts[i]));
    return vMenu;
}

cVector<std::string> TextsOf(const char* const* lpTexts, int nCount)
{
    return cVector<std::string>(lpTexts, lpTexts + nCount);
}

// Makes the vector nCount entries long (new entries default), moves the entries from nAt up by
// one (the last one drops) and puts x at nAt. Stored indexes keep their meaning when a list grows.
template <class T>
void InsertFixed(cVector<T>& v, int nCount, int nAt, const T& x)
{
    // The first resize makes nAt a valid place even in a short list, the last one drops the entry
    // pushed over the end. A list of 21 terms is padded to 29 with empty texts, and the eight term
    // inserts that Convert makes for a file below 169 push exactly those eight out again.
    v.resize(nCount);
    v.insert(v.begin() + nAt, x);
    v.resize(nCount);
}

// Makes the vector nCount entries long: a longer one is cut, a shorter one takes the entries of
// vDefaults from its own length on.
template <class T>
void FitLength(cVector<T>& v, const cVector<T>& vDefaults)
{
    // The length wanted is that of the defaults. With 5 defaults and 3 entries read, defaults 3
    // and 4 are appended and the 3 entries stay as they were read.
    const std::size_t nCount = vDefaults.size();
    if (v.size() > nCount)
        v.resize(nCount);
    for (std::size_t i = v.size(); i < nCount; ++i)
        v.push_back(vDefaults[i]);
}

// Moves a value outside the range to the nearer end: with a count of 3, -1 becomes 0 and 7 becomes
// 2. ClampMusic differs in that it sends both to 0.
void ClampIndex(int32_t& nValue, int nCount)
{
    nValue = std::max(0, std::min(nValue, nCount - 1));
}
} // namespace

cSystemData::cSystemData()
{
    SetDefaults();
}

// The order of the plain members is their order in the file, and each test names the first version
// that stores the member. A new member needs its own version test at the place where the file
// holds it; without the test, older files would be read out of step from there on.
void cSystemData::RegisterMembers(uint32_t v)
{
    ClearRegistrations();
    AddString(&m_strTitle);
    if (v >= 185) AddInt(&m_bClear1Up, 1);
    AddInt(&m_nScorePer1Up, 1);
    if (v >= 838) AddInt(&m_bSpacePause, 1);
    AddInt(&m_bHideOnPause, 1);
    AddInt(&m_bSymbolText, 1);
    if (v >= 205) AddInt(&m_nFont, 1);
    if (v >= 170) AddInt(&m_bEvenSpacing, 1);
    if (v >= 113) AddInt(&m_bTestFlowsAlways, 1);
    if (v >= 855) AddInt(&m_nDrawType, 1);
    if (v >= 184) AddInt(&m_bReplaySave, 1);
    if (v >= 157) AddInt(&m_bGameModeBmp, 1);
    if (v >= 821) AddInt(&m_bStorySaveFirst, 1);
    AddInt(&m_bStorySharedLives, 1);
    if (v >= 191) AddInt(&m_bStoryMapAfterDeath, 1);
    if (v >= 191) AddInt(&m_bStoryLivesOnMap, 1);
    AddInt(&m_nChallengeWorlds, 1);
    AddInt(&m_bChallengeAllWorlds, 1);
    if (v >= 167) AddInt(&m_bStoryHighScore, 1);
    if (v >= 167) AddInt(&m_bStoryTotalScore, 1);
    if (v >= 188) AddInt(&m_bStoryRestoreVars, 1);
    if (v >= 224) AddInt(&m_bStoryRetryCleared, 1);
    if (v >= 167) AddInt(&m_bChallengeHighScore, 1);
    if (v >= 167) AddInt(&m_bChallengeTotalScore, 1);
    if (v >= 188) AddInt(&m_bChallengeRestoreVars, 1);
    if (v >= 224) AddInt(&m_bChallengeRetryCleared, 1);
    if (v >= 188) AddInt(&m_bFreeRestoreVars, 1);
    if (v >= 192) AddInt(&m_bTestRestoreVars, 1);
    if (v >= 187) {
        AddInt(&m_nBitmapFormat, 1);
        AddByte(&m_byTransRed, 1);
        AddByte(&m_byTransGreen, 1);
        AddByte(&m_byTransBlue, 1);
    }
    if (v >= kCompatFrom[0]) AddInt(&m_bCompat[0], 1);
    // Stored by versions 221 to 259 alone. It still has to be registered for them, or its four
    // bytes would be taken for the next member.
    if (v >= 221 && v <= 259) AddInt(&m_nDropped34, 1);
    if (v >= kCompatFrom[1]) AddInt(&m_bCompat[1], 1);
    if (v >= 272) AddInt(&m_bDeathByStatus, 1);
    if (v >= 287) AddInt(&m_bInvincibleEffect, 1);
    if (v >= 515) AddInt(&m_nInvincibleSpeed, 1);
    if (v >= 289) AddInt(&m_bInvincibleColorAnime, 1);
    if (v >= 757) AddInt(&m_bStoryMapFromPause, 1);
    // The switches are not contiguous in the file: C3 to C8 stand here, m_bHidden47 follows, and
    // then come C9 onwards. That is why there are two loops.
    for (int i = 2; i < 8; ++i) {
        if (v >= kCompatFrom[i]) AddInt(&m_bCompat[i], 1);
    }
    if (v >= 696) AddInt(&m_bHidden47, 1);
    for (int i = 8; i < kCompatCount; ++i) {
        if (v >= kCompatFrom[i]) AddInt(&m_bCompat[i], 1);
    }
    if (v >= 670) {
        AddInt(&m_nDepthD3D, 1);
        AddInt(&m_nDepthDD, 1);
    }
    if (v >= 880) AddInt(&m_bFreeStageToTitle, 1);
}

void cSystemData::SetDefaults()
{
    // Has to come before the assignments, which it would otherwise undo. Members without a line
    // below, such as the compatibility switches, keep what it leaves.
    Clear();
    m_bClear1Up = 0;
    m_nScorePer1Up = 100;
    m_bSpacePause = 0;
    m_bHideOnPause = 1;
    m_bSymbolText = 0;
    m_nFont = kSysFontDefault;
    m_bReplaySave = 1;
    m_bGameModeBmp = 1;
    m_bStorySaveFirst = 1;
    m_bStorySharedLives = 1;
    m_bStoryMapAfterDeath = 1;
    m_bStoryLivesOnMap = 1;
    m_nChallengeWorlds = 40;
    m_bChallengeAllWorlds = 1;
    m_bStoryHighScore = 1;
    m_bStoryTotalScore = 1;
    m_bStoryRestoreVars = 1;
    m_bStoryRetryCleared = 1;
    m_bChallengeHighScore = 1;
    m_bChallengeTotalScore = 1;
    m_bChallengeRestoreVars = 1;
    m_bChallengeRetryCleared = 1;
    m_bFreeRestoreVars = 1;
    m_bTestRestoreVars = 0;
    m_nInvincibleSpeed = 16;
    m_bStoryMapFromPause = 1;
    m_nDepthD3D = 0;
    m_nDepthDD = 2;

    m_vStock.assign(kStockDefaults, kStockDefaults + kStockCount);
    m_vStockReset.assign(kStockCount, 0);
    // New data resets these two flags, while a file below version 501, which has no reset list,
    // gets all zeros from Convert.
    m_vStockReset[kStockHpLeft] = 1;
    m_vStockReset[kStockSpLeft] = 1;
    m_vHud.assign(kHudCount, cSysEntry());
    for (int i = 0; i < kHudCount; ++i) {
        m_vHud[i].m_bShown = 1;
        m_vHud[i].m_bSymbol = 1;
        m_vHud[i].m_nDigits = kHudDigits[i];
        m_vHud[i].m_strText = kHudTexts[i];
    }
    m_vLives = {5, 5, 5, 99};
    m_vInfiniteLives = {1, 1, 1, 1};
    m_vRanking.assign(kModeCount, cSysValue());
    // The first three modes rank all five items; the entries after them keep the cSysValue
    // defaults, ranking off and items 0. The literal bound needs kModeCount to be at least 3.
    for (int i = 0; i < 3; ++i) {
        m_vRanking[i].m_bRanking = 1;
        m_vRanking[i].m_vItems.assign(cSysValue::kItemCount, 1);
    }
    m_vTerms = TextsOf(kTermDefaults, kTermCount);
    m_vSounds.assign(kSoundCount, std::string());
    m_vMusic.assign(kMusicCount, 0);
    m_vMusicLoop.assign(kMusicCount, 1);
    m_vTitleMenu = MenuOf(kTitleMenuDefaults, kTitleMenuCount);
    m_vMapMenu = MenuOf(kMapMenuDefaults, kMapMenuCount);
    m_vOptionMenu = MenuOf(kOptionMenuDefaults, kOptionMenuCount);
    m_vRankKinds = TextsOf(kRankKindDefaults, kRankKindCount);
    m_vIniKeys = DefaultIniKeys();
}

// Reads into a copy and takes it over only when every part was read, so a file that ends early or
// fails in the middle leaves this object as it was.
int cSystemData::Load(cDataFile& file)
{
    cSystemData loaded(*this);
    if (!loaded.LoadParts(file))
        return 0;
    *this = loaded;
    return 1;
}

int cSystemData::LoadParts(cDataFile& file)
{
    // g_FileDataVersion must already hold the version of this file, since it decides which lists
    // are expected.
    const uint32_t v = g_FileDataVersion;
    // The chain follows the file order and stops at the first part that fails. A "v < N ||" test
    // skips a list that the file is too old to hold, without moving the read position.
    const bool bRead = cSerialObj::Load(file) && ReadFlagVector(m_vStock, file) &&
                       (v < 501 || ReadFlagVector(m_vStockReset, file)) &&
                       LoadRecordVector(file, m_vHud) && ReadIntVector(m_vLives, file) &&
                       (v < 191 || ReadIntVector(m_vInfiniteLives, file)) &&
                       (v < 186 || LoadRecordVector(file, m_vRanking)) &&
                       ReadStringVector(m_vTerms, file) && ReadStringVector(m_vSounds, file) &&
                       ReadIntVector(m_vMusic, file) &&
                       (v < 202 || ReadFlagVector(m_vMusicLoop, file)) &&
                       LoadRecordVector(file, m_vTitleMenu) && LoadRecordVector(file, m_vMapMenu) &&
                       LoadRecordVector(file, m_vOptionMenu) &&
                       (v < 674 || ReadStringVector(m_vRankKinds, file)) &&
                       LoadRecordVector(file, m_vIniKeys);
    if (!bRead)
        return 0;
    if (v < kDataVersion)
        Convert(v);
    // Runs for files of the current version too, because list lengths and index values come from
    // the file whatever its version. After Convert, it also covers the lists and values set there.
    Repair();
    ClampMusic(MusicTableSize());
    return 1;
}

// Writes the vectors that a file of g_DataVersion holds; the program always writes the current
// version, a lower one gives the layout of that older version.
int cSystemData::Save(cDataFile& file)
{
    const uint32_t v = g_DataVersion;
    // Changes the object itself and not just what is written: the music table may have become
    // shorter since the load, and an index past its end goes back to 0.
    ClampMusic(MusicTableSize());
    // Has to mirror the chain in LoadParts part by part, version tests included, or the file
    // cannot be read back.
    return cSerialObj::Save(file) && WriteFlagVector(m_vStock, file) &&
           (v < 501 || WriteFlagVector(m_vStockReset, file)) && SaveRecordVector(file, m_vHud) &&
           WriteIntVector(m_vLives, file) && (v < 191 || WriteIntVector(m_vInfiniteLives, file)) &&
           (v < 186 || SaveRecordVector(file, m_vRanking)) && WriteStringVector(m_vTerms, file) &&
           WriteStringVector(m_vSounds, file) && WriteIntVector(m_vMusic, file) &&
           (v < 202 || WriteFlagVector(m_vMusicLoop, file)) && SaveRecordVector(file, m_vTitleMenu) &&
           SaveRecordVector(file, m_vMapMenu) && SaveRecordVector(file, m_vOptionMenu) &&
           (v < 674 || WriteStringVector(m_vRankKinds, file)) && SaveRecordVector(file, m_vIniKeys);
}

void cSystemData::ClampMusic(int nMusicCount)
{
    const uint32_t nLimit = nMusicCount > 0 ? static_cast<uint32_t>(nMusicCount) : 0;
    for (int32_t& nMusic : m_vMusic) {
        // The unsigned cast lets one comparison catch negative values as well: with 10 entries, -1
        // turns into 4294967295 and becomes 0, 10 becomes 0 and 9 stays. With an empty table the
        // limit is 0, so all entries become 0.
        if (static_cast<uint32_t>(nMusic) >= nLimit)
            nMusic = 0;
    }
}

// Brings data of version v up to the current meaning. The steps have no else, so an old file
// passes through every later one. They run in rising version order where they touch the same list,
// because each insert position counts the entries as that version had them.
void cSystemData::Convert(uint32_t v)
{
    if (v < 113) m_bTestFlowsAlways = 0;
    if (v < 157) m_bGameModeBmp = 0;
    if (v < 167) m_bStoryHighScore = m_bStoryTotalScore = m_bChallengeHighScore = m_bChallengeTotalScore = 1;
    // In a file below 168 this entry does not stay at 16: the insert at 14 for version 201 moves
    // it to 17, and the one at 9 for version 210 to 18.
    if (v < 168) InsertFixed<uint8_t>(m_vStock, kStockCount, 16, 1);
    if (v < 169) {
        InsertFixed(m_vMapMenu, kMapMenuCount, 1, cSysText(1, "オートセーブ"));
        // Three inserts at one place go in reverse, the last one ending up first: ON at 12, OFF at
        // 13, the message at 14. The two inserts at 8 and 9 below then move them to 14, 15 and 16,
        // their places in kTermDefaults.
        InsertFixed<std::string>(m_vTerms, kTermCount, 12, "保存先が不明です！一度は「セーブ」して下さい！");
        InsertFixed<std::string>(m_vTerms, kTermCount, 12, "オートセーブＯＦＦ");
        InsertFixed<std::string>(m_vTerms, kTermCount, 12, "オートセーブＯＮ");
    }
    if (v < 170) m_bEvenSpacing = 0;
    if (v < 181) {
        for (cSysValue& ranking : m_vRanking) {
            // Gives the list all its items before two of them are written by index.
            ranking.m_vItems.resize(cSysValue::kItemCount);
            ranking.m_vItems[cSysValue::kItemHpLeft] = 0;
            ranking.m_vItems[cSysValue::kItemSpLeft] = 0;
        }
        InsertFixed<std::string>(m_vTerms, kTermCount, 8, "残りHP");
        InsertFixed<std::string>(m_vTerms, kTermCount, 9, "残りSP");
    }
    if (v < 184) m_bReplaySave = 1;
    if (v < 185) m_bClear1Up = 1;
    if (v < 187) {
        m_nBitmapFormat = 0;
        m_byTransRed = 0;
        m_byTransGreen = 177;
        m_byTransBlue = 0;
    }
    if (v < 188) m_bStoryRestoreVars = m_bChallengeRestoreVars = m_bFreeRestoreVars = 1;
    if (v < 191) {
        m_vInfiniteLives = {0, 0, 0, 1};
        m_bStoryMapAfterDeath = 0;
        m_bStoryLivesOnMap = 0;
    }
    if (v < 192) m_bTestRestoreVars = 1;
    if (v < 193) {
        InsertFixed<std::string>(m_vTerms, kTermCount, 22, "リトライ");
        InsertFixed<std::string>(m_vTerms, kTermCount, 23, "マップへ戻る");
    }
    if (v < 201) InsertFixed<uint8_t>(m_vStock, kStockCount, 14, 0);
    if (v < 202) m_vMusicLoop.assign(kMusicCount, 1);
    if (v < 205) m_nFont = kSysFontDefault;
    if (v < 210) InsertFixed<uint8_t>(m_vStock, kStockCount, 9, 0);
    // Compat counts the switches from 1, whereas kCompatFrom and m_bCompat count from 0; hence the
    // n - 1 in the loops below.
    if (v < 214) Compat(1) = 1;
    if (v < 224) m_bStoryRetryCleared = m_bChallengeRetryCleared = 0;
    if (v < 261) Compat(2) = 1;
    if (v < 272) m_bDeathByStatus = 0;
    if (v < 286) {
        InsertFixed(m_vIniKeys, kIniKeyCount, kKeyDirect3D, cSysIniKey::Number("Direct3D", 1));
        // Comes after the Direct3D insert, since the kKey indexes count with that entry in place.
        if (m_vIniKeys[kKeyVSync].m_nDefault >= 3)
            m_vIniKeys[kKeyVSync].m_nDefault = 2;
    }
    if (v < 287) m_bInvincibleEffect = 0;
    // Depends on m_nBitmapFormat, which the step for version 187 has set to 0 for files that do
    // not store it, so those get 1 here.
    if (v < 289) m_bInvincibleColorAnime = m_nBitmapFormat == 0 ? 1 : 0;
    if (v < 501) m_vStockReset.assign(kStockCount, 0);
    if (v < 515) m_nInvincibleSpeed = 16;
    if (v < 525) Compat(3) = 1;
    if (v < 555) Compat(4) = 1;
    if (v < 567) InsertFixed(m_vIniKeys, kIniKeyCount, 4, cSysIniKey::Number("DD_VideoStretch", 0));
    if (v < 568) {
        // The stretch key placed at 4 by the step above moves on to 6 as the two cache keys take 4
        // and 5, which is the order of DefaultIniKeys.
        InsertFixed(m_vIniKeys, kIniKeyCount, 4, cSysIniKey::Number("D3D_FontCache", 0));
        InsertFixed(m_vIniKeys, kIniKeyCount, 5, cSysIniKey::Number("DD_FontCache", 1));
    }
    if (v < 587) {
        // Makes sure that entries 2 and 3, the HP and SP bars, exist before they are given a
        // threshold of 33 percent.
        m_vHud.resize(kHudCount);
        for (int i : {2, 3}) {
            m_vHud[i].m_nBarThreshold = 33;
            m_vHud[i].m_nBarUnit = cSysEntry::kUnitPercent;
        }
    }
    // Not simply 1 for older files: up to version 616 the switch is on, from 617 to 636 it is off.
    if (v < 637) Compat(5) = v <= 616 ? 1 : 0;
    if (v < 669) Compat(6) = 1;
    if (v < 670) {
        m_nDepthD3D = 0;
        m_nDepthDD = 2;
    }
    if (v < 672) {
        // This key is written at its index and not inserted, so nothing after it moves; the resize
        // makes the index valid in a shorter list.
        m_vIniKeys.resize(kIniKeyCount);
        m_vIniKeys[kKeyEnglish] = cSysIniKey::Number("English", 0);
    }
    if (v < 677) Compat(7) = 1;
    if (v < 695) Compat(8) = 1;
    if (v < 696) m_bHidden47 = 1;
    // C9 to C15 and from C16 on: each switch is 1 for the files that precede it.
    for (int n = 9; n <= 31; ++n) {
        if (v < kCompatFrom[n - 1]) Compat(n) = 1;
    }
    // Pushes the retry and back-to-map pair from 22 and 23 to 23 and 24, which leaves 22 for the
    // same back-to-map text in the group before it.
    if (v < 756) InsertFixed<std::string>(m_vTerms, kTermCount, 22, "マップへ戻る");
    if (v < 757) m_bStoryMapFromPause = 0;
    if (v < 821) m_bStorySaveFirst = 0;
    // C32 is left out of the loops on both sides because it is switched on for versions 817 to 832
    // only; older files do not get 1 here.
    if (v >= 817 && v <= 832) Compat(32) = 1;
    for (int n = 33; n <= 38; ++n) {
        if (v < kCompatFrom[n - 1]) Compat(n) = 1;
    }
    if (v < 838) m_bSpacePause = 1;
    if (v < 842) {
        m_vIniKeys.resize(kIniKeyCount);
        m_vIniKeys[kKeyMidiDirectMusic] = cSysIniKey::Number("Midi_DirectMusic", 1);
    }
    // On for versions 656 to 844, off for anything older, so it cannot join the loop above.
    if (v < 845) Compat(39) = v >= 656 ? 1 : 0;
    if (v < 855) m_nDrawType = 1;
    if (v < 861) Compat(40) = 1;
    if (v < 875) Compat(41) = 1;
}

void cSystemData::Repair()
{
    // The constructor fills this object through SetDefaults. SetDefaults must therefore not call
    // Repair, or the two would recurse without end.
    const cSystemData defaults;
    FitLength(m_vStock, defaults.m_vStock);
    FitLength(m_vStockReset, defaults.m_vStockReset);
    FitLength(m_vHud, defaults.m_vHud);
    FitLength(m_vLives, defaults.m_vLives);
    FitLength(m_vInfiniteLives, defaults.m_vInfiniteLives);
    FitLength(m_vRanking, defaults.m_vRanking);
    // Comes after the ranking list has its length, so that entries just added are covered too;
    // item flags a file lacks become 0.
    for (cSysValue& ranking : m_vRanking)
        ranking.m_vItems.resize(cSysValue::kItemCount);
    FitLength(m_vTerms, defaults.m_vTerms);
    FitLength(m_vSounds, defaults.m_vSounds);
    FitLength(m_vMusic, defaults.m_vMusic);
    FitLength(m_vMusicLoop, defaults.m_vMusicLoop);
    FitLength(m_vTitleMenu, defaults.m_vTitleMenu);
    FitLength(m_vMapMenu, defaults.m_vMapMenu);
    FitLength(m_vOptionMenu, defaults.m_vOptionMenu);
    FitLength(m_vRankKinds, defaults.m_vRankKinds);
    FitLength(m_vIniKeys, defaults.m_vIniKeys);

    ClampIndex(m_nFont, kSysFontCount);
    ClampIndex(m_nDrawType, kSysDrawTypeCount);
    ClampIndex(m_nBitmapFormat, kSysBitmapFormatCount);
    ClampIndex(m_nDepthD3D, kSysDepthCountD3D);
    ClampIndex(m_nDepthDD, kSysDepthCountDD);
}

int MusicTableSize()
{
    return g_Database.m_Bgms.Size();
}

int LoadSystemDataFile()
{
    const char* lpPath = g_PathTable[kPathSystem];
    if (!g_SystemData.LoadFromPath(lpPath)) {
        ReportLoadFailure(lpPath);
        return 0;
    }
    return 1;
}

int LoadDatabaseAndSystemData()
{
    // The order matters: reading the system data clamps its music indexes against the database's
    // table, and with that table still empty every music index would be set to 0. A failed
    // database load also keeps the system data from being read.
    return g_Database.Load() && LoadSystemDataFile();
}
