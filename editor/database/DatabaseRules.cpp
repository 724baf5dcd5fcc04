#include "editor/database/DatabaseRules.h"

#include <algorithm>

#include "common/StrUtil.h"
#include "project/DbAnime.h"
#include "resources/EditorResource.h"

namespace {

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
    return kPages[std::clamp(nPage, 0, kDbPageCount - 1)];
}

int DbMinTableSize(int nFirst)
{
    return nFirst == 1 ? 2 : 1;
}

int DbListedCount(int nSize, int nFirst)
{
    return std::max(0, nSize - nFirst);
}

int DbEntryNumber(int nIndex, int nFirst)
{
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
        const int nTime = std::clamp(static_cast<int>(f.m_nTime), kAnimeTimeMin, kAnimeTimeMax);
        seq.push_back({f.m_nFrame, nTime * kTicksPerTenth, 0});
    }
    seq.push_back({-2, 0, 0});
    return seq;
}

SampleKindRule SampleKindRuleFor(int nKind, int nCharaBmpCount)
{
    switch (nKind) {
    case 1:
        return {true, 0, 19, 1, 119, true};
    case 4:
        // Fewer than two special bitmaps leave only number 1 (never an inverted range).
        return {true, 0, 239, 1, std::max(1, nCharaBmpCount - 1), false};
    default:
        return {false, 0, 19, 1, 119, true};
    }
}

int PreviewCell(int nStart, int nFrame, int nSetRow, int nFlightShift)
{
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
    StrFormat(line, bCommand ? "実行 %d-%d" : "%d-%d", nFrame, nTime);
    return line;
}

std::string DbSaveFailureText(const std::vector<std::string>& failedPaths)
{
    std::string text = kSaveFailedHead;
    for (const std::string& path : failedPaths) {
        text += "\n";
        text += path;
    }
    return text;
}
