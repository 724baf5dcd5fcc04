/*
 * Turns the System data and the replay state into values ready for use: direction codes, counts,
 * text boxes, a gauge test, help texts and the window caption. The functions keep no state of
 * their own; some are given the System data, others read g_SystemData. For a menu's text block,
 * TextListWidth measures, MakeTextListLayout builds box and text, and DrawTextList puts them on
 * g_BackBufferSD. An index argument outside the data yields 0 or an empty line, not an access.
 */
#include "game/app/RecordOps.h"

#include <windows.h>

#include <algorithm>

#include "common/DataFile.h"
#include "common/StrUtil.h"
#include "game/display/Display.h"
#include "game/display/Font.h"
#include "game/scenes/SceneManager.h"
#include "project/Cond.h"
#include "project/Globals.h"

namespace {

// Width in pixels of one character of the 16-pixel font.
constexpr int kCharWidth = 16;
// Height in pixels of one line of the 16-pixel font.
constexpr int kLineHeight = 16;
// The System data's key helps of a test play and of a stage started directly.
constexpr int kTermTestPlayHelp = 26;
constexpr int kTermDirectStartHelp = 27;

// The front of a character facing right (nSide non-zero) or left.
int OwnGroup(int nSide)
{
    return nSide != 0 ? 3 : 2;
}

} // namespace

// Entry 0 is not used by TargetSettingToGroup, which answers that setting from the facing; entry 9
// is the "no direction" result.
const int kTargetGroupTable[kTargetGroupCount] = {0, 2, 3, 6, 7, 8, 9, 10, 11, 0};

constexpr int kTitleCmdReplay = 4;

bool IsReplayPlaying()
{
    return g_SceneManager.m_nTitleCmd == kTitleCmdReplay;
}

int CompareByOperator(int32_t a, int32_t b, uint8_t byOperator)
{
    return CompareCondValues(byOperator, a, b) ? 1 : 0;
}

int TargetSettingToGroup(int nSetting, int nFlag, int nSide)
{
    if (nSetting < 0 || nSetting >= kTargetGroupCount)
        return 0;
    if (nSetting == 0)
        return OwnGroup(nSide);
    if (nSetting != 9)
        return kTargetGroupTable[nSetting];
    // Both version cases ignore nFlag. Facing right with nFlag 1, version 778 gives 3 but 780
    // gives 0; with nFlag 0, version 777 gives 0 but 780 gives 3.
    if (IsReplayPlaying()) {
        if (g_FileDataVersion <= 777)
            return kTargetGroupTable[9];
        if (g_FileDataVersion <= 779)
            return OwnGroup(nSide);
    }
    return nFlag == 0 ? OwnGroup(nSide) : kTargetGroupTable[9];
}

int CountTextListEntries(const cSystemData& system, int nPlayMode)
{
    if (nPlayMode < 0 || nPlayMode >= system.m_vRanking.Size())
        return 0;
    const cSysValue& ranking = system.m_vRanking[nPlayMode];
    if (!ranking.m_bRanking)
        return 0;
    // Any non-zero byte counts as on: items 1, 0, 2 give 2.
    return static_cast<int>(std::count_if(ranking.m_vItems.begin(), ranking.m_vItems.end(),
                                          [](uint8_t bItem) { return bItem != 0; }));
}

int TextListWidth(int nFirst, int nCount)
{
    const cVector<std::string>& terms = g_SystemData.m_vTerms;
    // The range is clipped to the terms, in 64 bits so that the sum cannot overflow. With 10
    // terms, nFirst -2 and nCount 5 measure terms 0 to 2.
    const int64_t nBegin = std::max<int64_t>(nFirst, 0);
    const int64_t nEnd = std::min<int64_t>(static_cast<int64_t>(nFirst) + std::max(nCount, 0), terms.Size());
    int nWidth = 0;
    for (int64_t nLine = nBegin; nLine < nEnd; ++nLine)
        nWidth = std::max(nWidth, CountTextChars(terms[static_cast<int>(nLine)].c_str()));
    return nWidth;
}

int MeasureTextList(int x, int nFirst, int nCount, int bBlank)
{
    // For x 320, a longest line of 5 characters and a blank, the width is 96 and the result 272.
    const int nWidth = (TextListWidth(nFirst, nCount) + (bBlank ? 1 : 0)) * kCharWidth;
    return x - nWidth / 2;
}

TextListLayout MakeTextListLayout(int x, int y, int nFirst, int nCount, int bBlank)
{
    TextListLayout layout{x, y, 0, 0, std::string()};
    if (nCount <= 0)
        return layout;
    // The same formula as in MeasureTextList; the two must stay equal, or a block placed by that
    // function is no longer centred. Here x is already the left edge.
    layout.nWidth = (TextListWidth(nFirst, nCount) + (bBlank ? 1 : 0)) * kCharWidth;
    layout.nHeight = nCount * kLineHeight;
    const cVector<std::string>& terms = g_SystemData.m_vTerms;
    for (int i = 0; i < nCount; ++i) {
        const int64_t nLine = static_cast<int64_t>(nFirst) + i;
        // The feed goes before each line but the first, so the text has no empty line at its end.
        if (i > 0)
            layout.text += '\n';
        if (bBlank)
            layout.text += ' ';
        // A line outside the terms keeps its feed and blank, so the text still has the nCount
        // lines that the height counts.
        if (nLine >= 0 && nLine < terms.Size())
            layout.text += terms[static_cast<int>(nLine)];
    }
    return layout;
}

int TestGaugeThreshold(int nGauge, int32_t nValue, int32_t nMaximum)
{
    const cVector<cSysEntry>& gauges = g_SystemData.m_vHud;
    if (nGauge < 0 || nGauge >= gauges.Size())
        return 0;
    const cSysEntry& gauge = gauges[nGauge];
    if (gauge.m_nBarUnit == cSysEntry::kUnitPercent) {
        // Answered without dividing: a negative value counts as below the threshold, any other as
        // above it.
        if (nMaximum == 0)
            return nValue < 0 ? 1 : 0;
        // Computed in double, so the product cannot overflow and fractions count: 25 of 200 is
        // 12.5, which passes a threshold of 13 but not 12.
        return static_cast<double>(nValue) * 100.0 / nMaximum <= gauge.m_nBarThreshold ? 1 : 0;
    }
    return nValue <= gauge.m_nBarThreshold ? 1 : 0;
}

void DrawTextList(void*, int x, int y, int nFirst, int nCount, int bBlank)
{
    if (nCount <= 0)
        return;
    const TextListLayout layout = MakeTextListLayout(x, y, nFirst, nCount, bBlank);
    Font16.DrawTextBox(&g_BackBufferSD, layout.x, layout.y, layout.nWidth, layout.nHeight, layout.text.c_str(), 0);
}

const char* StageKeyHelp(const cSystemData& system, int bDirectStart, int bTestPlay)
{
    if (!bDirectStart && !bTestPlay)
        return "";
    if (!system.m_bSpacePause)
        return "Escキーで終了";
    // With both flags set, the direct start's text wins.
    return system.Term(bDirectStart ? kTermDirectStartHelp : kTermTestPlayHelp);
}

std::string GameCaption(const cSystemData& system)
{
    if (!system.m_strTitle.empty())
        return system.m_strTitle;
    char szFolder[MAX_PATH] = "";
    // The call returns 0 on failure and the needed size when the buffer is too small; both leave
    // the folder empty.
    const DWORD n = GetCurrentDirectoryA(sizeof(szFolder), szFolder);
    std::string folder = n > 0 && n < sizeof(szFolder) ? szFolder : "";
    // A separator at the end would otherwise make the cut below return nothing. "D:\Games\Foo\"
    // becomes "D:\Games\Foo" and then "Foo".
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    const std::size_t nCut = folder.find_last_of("\\/:");
    return nCut == std::string::npos ? folder : folder.substr(nCut + 1);
}
