/*
 * Answers the database window's questions that need no window: which template, list and limits a
 * page has, which ranges a field allows, which text a list line or error shows. The functions keep
 * no state between calls; they work from their arguments, the constant tables here and the
 * project's tables of direction names, effect notes and parameter descriptions. Page numbers index
 * or search the tables, so the page order in the header ties them together.
 */
#include "editor/database/DatabaseRules.h"

#include <algorithm>

#include "common/FileDialog.h"
#include "common/HeldFiles.h"
#include "common/StrUtil.h"
#include "project/DbAnime.h"
#include "project/DbEffect.h"
#include "project/DbSwordType.h"
#include "project/EffectTables.h"
#include "project/LoadFailure.h"
#include "resources/EditorResource.h"

namespace {

// DbPageAt indexes this table by page number, so the rows must stay in the order of the DbPage
// enum.
const DbPageInfo kPages[kDbPageCount] = {
    {IDD_DB_ANIME_SET, "基本アニメセット", IDC_DB_SET_LIST, 0, 999},
    {IDD_DB_ANIME, "アニメ", IDC_DB_ANIME_LIST, 1, 999},
    {IDD_DB_CHARA_BMP, "キャラの専用bmp", IDC_DB_CHARA_BMP_LIST, 1, 999},
    {IDD_DB_SWORD_TYPE, "ソードタイプ", IDC_DB_SWORD_LIST, 0, 128},
    {IDD_DB_EFFECT, "エフェクト", IDC_DB_EFFECT_LIST, 1, 999},
    {IDD_DB_CHARA_EFFECT, "キャラエフェクト", IDC_DB_CHARA_EFFECT_LIST, 1, 999},
    {IDD_DB_SCR_EFFECT, "画面エフェクト", IDC_DB_SCR_EFFECT_LIST, 1, 999},
    {IDD_DB_PICTURE, "ピクチャー", IDC_DB_PICTURE_LIST, 1, 999},
    {IDD_DB_SOUND, "効果音", IDC_DB_SOUND_LIST, 1, 9999},
    {IDD_DB_BGM, "BGM", IDC_DB_BGM_LIST, 1, 999},
    {IDD_DB_WORLD_CHIP, "ワールドチップ", IDC_DB_WORLD_CHIP_LIST, 0, 999},
};

const char kSaveFailedHead[] = "次のファイルの保存に失敗しました！";

} // namespace

const DbPageInfo& DbPageAt(int nPage)
{
    // A page outside the table gets the nearest row instead of an invalid reference: -1 gives row
    // 0 and 11 gives row 10.
    return kPages[std::clamp(nPage, 0, kDbPageCount - 1)];
}

int DbMinTableSize(int nFirst)
{
    return nFirst == 1 ? 2 : 1;
}

int DbListedCount(int nSize, int nFirst)
{
    // With nFirst 1, a table of 5 entries lists 4; an empty table lists 0, not -1.
    return std::max(0, nSize - nFirst);
}

int DbEntryNumber(int nIndex, int nFirst)
{
    // Lists count from 1 for the user either way: index 3 shows as 3 when entry 0 is hidden, and
    // as 4 when entry 0 is listed.
    return nFirst == 1 ? nIndex : nIndex + 1;
}

bool DbCountAccepted(int nCount, int nMaxCount)
{
    return nCount >= 1 && nCount <= nMaxCount;
}

AnimeSequence MakePreviewSequence(const cDbAnime& anime)
{
    AnimeSequence seq;
    seq.reserve(anime.m_Frames.size() + 1);
    for (const cDbAnimeFrame& f : anime.m_Frames) {
        // Clamped before scaling, so a stored time of 0 still lasts 6 ticks and 9999 gives 59994.
        const int nTime = std::clamp(static_cast<int>(f.m_nTime), kAnimeTimeMin, kAnimeTimeMax);
        seq.push_back({f.m_nFrame, nTime * kTicksPerTenth, 0});
    }
    seq.push_back({-2, 0, 0});
    return seq;
}

// The fields are filled by position: start enabled, start range, number range, picker. Kinds other
// than 1 and 4, unknown ones included, take the default rule with the start frame disabled.
SampleKindRule SampleKindRuleFor(int nKind, int nCharaBmpCount)
{
    switch (nKind) {
    case 1:
        return {true, 0, 19, 1, 119, true};
    // Entry 0 is reserved, so a table of 10 entries allows the numbers 1 to 9.
    case 4:
        // Fewer than two special bitmaps leave only number 1 (never an inverted range).
        return {true, 0, 239, 1, std::max(1, nCharaBmpCount - 1), false};
    default:
        return {false, 0, 19, 1, 119, true};
    }
}

int PreviewCell(int nStart, int nFrame, int nSetRow, int nFlightShift)
{
    // With start 10, frame 2 and shift 20, row 3 draws cell 32 while row 1 draws cell 12.
    return nStart + nFrame + (nSetRow >= 2 ? nFlightShift : 0);
}

std::string AnimeLineText(const cDbAnime& anime)
{
    std::string line;
    StrFormat(line, "%s ×%d", anime.m_Name.c_str(), static_cast<int>(anime.m_Frames.size()));
    return line;
}

std::string AnimeFrameLineText(int nFrame, int nTime, int bCommand)
{
    std::string line;
    // Both formats take the same two numbers in the same order, so only the prefix depends on
    // bCommand.
    StrFormat(line, bCommand ? "実行 %d-%d" : "%d-%d", nFrame, nTime);
    return line;
}

std::string DbSaveFailureText(const std::vector<std::string>& failedPaths)
{
    std::string text;
    for (const std::string& path : failedPaths) {
        if (!HeldFileKept(path.c_str()))
            text += "\n" + path + "（" + SaveFailureReason(path.c_str()) + "）";
    }
    // Each path brings its own leading line break, so the heading needs none; without a reported
    // path the heading is dropped too, and Save takes the empty text as nothing to show.
    return text.empty() ? text : std::string(kSaveFailedHead) + text;
}

// ---- pages 2 to 10 ----

namespace {

const char kBmpFilter[] = "BitmapFile ( *.bmp )";

// Several pages share IDC_DB_BROWSE, so a row is found by page and button together; the sword page
// has one row for each of its two bitmaps.
const DbBrowseSetting kBrowse[] = {
    {kDbPageCharaBmp, IDC_DB_BROWSE, IDC_DB_PATH, "bmp\\chara_sp\\", "専用bmpの選択", kBmpFilter, "*.bmp", "bmp"},
    {kDbPageSwordType, IDC_DB_SWORD_LEFT_BROWSE, IDC_DB_SWORD_LEFT, "bmp\\sword\\", "ビットマップの選択", kBmpFilter,
     "*.bmp", "bmp"},
    {kDbPageSwordType, IDC_DB_SWORD_RIGHT_BROWSE, IDC_DB_SWORD_RIGHT, "bmp\\sword\\", "ビットマップの選択",
     kBmpFilter, "*.bmp", "bmp"},
    {kDbPageEffect, IDC_DB_BROWSE, IDC_DB_PATH, "bmp\\effect\\", "ビットマップの選択", kBmpFilter, "*.bmp", "bmp"},
    {kDbPagePicture, IDC_DB_BROWSE, IDC_DB_PATH, "bmp\\picture\\", "ビットマップの選択", kBmpFilter, "*.bmp",
     "bmp"},
    {kDbPageSound, IDC_DB_BROWSE, IDC_DB_PATH, "wave", "効果音の選択", "WaveFile ( *.wav )", "*.wav", "wav"},
    {kDbPageBgm, IDC_DB_BROWSE, IDC_DB_PATH, "bgm\\", "BGMの選択", "BgmFile ( *.mid;*.ogg )", "*.mid;*.ogg",
     "mid;ogg"},
};

} // namespace

const DbBrowseSetting* DbBrowseFor(int nPage, int nButton)
{
    for (const DbBrowseSetting& s : kBrowse) {
        if (s.nPage == nPage && s.nButton == nButton)
            return &s;
    }
    return nullptr;
}

std::string DbBrowseFilter(const DbBrowseSetting& setting)
{
    return FileDialogFilter(setting.lpFilterName, setting.lpPattern);
}

// Only the last extension is cut: "bmp\effect\fire.01.bmp" gives "fire.01". A dot in a folder name
// does not count, because the search runs on the file part alone. lpName may be null when only the
// result matters.
bool NameFromPath(const std::string& path, std::string* lpName)
{
    // The file name starts after the last folder separator; a double-byte character's second byte
    // may be '\\', so the scan steps over lead bytes.
    std::size_t nStart = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            // Skips the trail byte along with the loop's own step, so a 0x5C there is not taken
            // for a folder separator.
            ++i;
            continue;
        }
        if (c == '\\' || c == '/' || c == ':')
            nStart = i + 1;
    }
    const std::string file = path.substr(std::min(nStart, path.size()));
    const std::size_t nDot = file.rfind('.');
    if (nDot == std::string::npos)
        return false;
    if (lpName)
        *lpName = file.substr(0, nDot);
    return true;
}

std::string SwordPosLineText(const cDbSwordPos& pos)
{
    const int nDirCount = 4;
    // The conditional yields a temporary string, which the const reference keeps alive until the
    // function returns. A direction outside 0 to 3 prints as no text.
    const std::string& dir =
        pos.m_nDirection >= 0 && pos.m_nDirection < nDirCount ? g_SwordDirNames[pos.m_nDirection] : std::string();
    std::string line;
    StrFormat(line, "%s(%d,%d) 横%d 縦%d 時間%d", dir.c_str(), static_cast<int>(pos.m_nOffsetX),
              static_cast<int>(pos.m_nOffsetY), static_cast<int>(pos.m_nWidth), static_cast<int>(pos.m_nHeight),
              static_cast<int>(pos.m_nTime));
    return line;
}

std::string EffectFrameLineText(const cDbEffectFrame& frame)
{
    std::string line;
    StrFormat(line, "%d-%d", static_cast<int>(frame.m_nFrame), static_cast<int>(frame.m_nTime));
    return line;
}

EffectKindView EffectKindViewFor(bool bChara, int nKind)
{
    EffectKindView view;
    const int nCount = bChara ? kCharaEffectTypeCount : kScrEffectTypeCount;
    // Checked before any table is read, since kind 0 would index the notes at -1.
    if (nKind < 1 || nKind > nCount)
        return view;
    view.bKnown = true;
    // Notes are stored from index 0 but parameter rows are indexed by the kind itself: kind 1
    // reads note 0 and row 1.
    view.note = bChara ? g_CharaEffectNotes[nKind - 1] : g_ScrEffectNotes[nKind - 1];
    const cEffectParamDesc* lpDescs = bChara ? g_CharaEffectParams[nKind] : g_ScrEffectParams[nKind];
    for (int i = 0; i < kEffectParamCount; ++i) {
        const cEffectParamDesc& d = lpDescs[i];
        view.labels[i] = d.m_Label;
        view.bEnabled[i] = d.IsUsed();
        view.nMin[i] = d.m_nMin;
        view.nMax[i] = d.m_nMax;
        view.nDefault[i] = d.m_nDefault;
    }
    // The screen effect page has its own kind numbers, so the same number there shows no colour
    // sample.
    view.bColourSample = bChara && nKind == kCharaEffectColourKind;
    return view;
}

ChipCellPos WorldChipCell(int nGraphic)
{
    // Held within the bitmap's cells: 7 gives (64, 32), and 74 or more gives the last cell at
    // (128, 448).
    const int n = std::clamp(nGraphic, 0, kWorldChipGraphicMax);
    return {(n % 5) * 32, (n / 5) * 32};
}
