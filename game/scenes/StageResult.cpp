// The end of a cleared stage: the next stage of a numbered world, the registration of the result
// in the rankings, the decision which scene follows, the result panel and the number texts.
#include "game/scenes/StageResult.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "common/MainWnd.h"
#include "common/Path.h"
#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/display/Blit.h"
#include "game/display/Font.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StageStart.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/UserFile.h"
#include "project/Globals.h"

namespace
{
constexpr int kBmpAccessory = 50;
constexpr int kTermCategory = 5;
constexpr int kSoundRanking = 16; // "ランキング登録"
constexpr const char* kStageExt = "stgk";

int32_t ResultValue(int i)
{
    const cStorySave& s = g_StorySave;
    switch (i) {
    case 0: return s.m_nWorldScore;
    case 1: return s.m_nSumRestTime;
    case 2: return s.m_nSumClearTime;
    case 3: return s.m_nSumRestHp;
    default: return s.m_nSumRestSp;
    }
}
} // namespace

int CountDigits(std::int32_t v)
{
    int n = 0;
    for (int32_t q = v / 10; q != 0 && n < 9; q /= 10)
        ++n;
    return n + 1;
}

void FormatNumber(std::string& out, std::int32_t v, int nWidth, int bZeroPad, int bPlus)
{
    const int nDigits = CountDigits(v);
    const int w = nWidth != 0 && nWidth >= nDigits ? std::min(nWidth, 64) : nDigits;
    uint32_t a = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    std::string digits(static_cast<size_t>(w), '0');
    for (int i = w - 1; i >= 0; --i) {
        digits[static_cast<size_t>(i)] = static_cast<char>('0' + a % 10);
        a /= 10;
    }
    if (!bZeroPad) {
        for (int i = 0; i < w - 1 && digits[static_cast<size_t>(i)] == '0'; ++i)
            digits[static_cast<size_t>(i)] = ' ';
    }
    out.clear();
    if (v < 0)
        out = "-";
    else if (bPlus)
        out = "+";
    out += digits;
}

void FormatTime(std::string& out, std::int32_t t)
{
    const int32_t s = t / 100;
    const int32_t m = s / 60;
    auto twoDigits = [](int32_t v) {
        std::string text;
        StrFormat(text, "%s%02d", v < 0 ? "-" : "", std::abs(v));
        return text;
    };
    std::string hundredths;
    FormatNumber(hundredths, t % 100, 2, 1, 0);
    StrFormat(out, "%s:%s.%s", twoDigits(m).c_str(), twoDigits(s % 60).c_str(), hundredths.c_str());
}

bool RankCategoryShown(int i)
{
    const cVector<int32_t>& stage = g_Stage.m_vRankItem;
    if (i < 0 || i >= stage.Size() || stage[i] == 0)
        return false;
    const int nMode = g_SceneManager.m_nPlayMode;
    // A replay file keeps the stage but not the play mode it was recorded in: like a direct start,
    // it shows what the stage ranks.
    if (g_bDirectStart || IsReplayPlaying())
        return true;
    if (nMode < 0 || nMode >= g_SystemData.m_vRanking.Size())
        return false;
    const cVector<uint8_t>& items = g_SystemData.m_vRanking[nMode].m_vItems;
    return i < items.Size() && items[i] != 0;
}

void DrawResultPanel(DDSURFACEDATA* lpSurface, int x, int y, const cVector<std::int32_t>& vPositions)
{
    int nShown = 0;
    int nLabel = 1;
    int nValue = 1;
    for (int i = 0; i < cStage::kRankItemCount; ++i) {
        if (!RankCategoryShown(i))
            continue;
        ++nShown;
        nLabel = std::max(nLabel, CountTextChars(g_SystemData.Term(kTermCategory + i)));
        nValue = std::max(nValue, i == 2 ? 8 : CountDigits(ResultValue(i)));
    }
    if (nShown == 0)
        return;
    Font16.DrawWindow(lpSurface, x, y, (nValue + nLabel + 3) * 16, nShown * 16);
    int ry = y;
    std::string text;
    for (int i = 0; i < cStage::kRankItemCount; ++i) {
        if (!RankCategoryShown(i))
            continue;
        Font16.DrawText(lpSurface, x + 16, ry, g_SystemData.Term(kTermCategory + i));
        if (i == 2)
            FormatTime(text, ResultValue(i));
        else
            StrFormat(text, "%d", ResultValue(i));
        Font16.DrawText(lpSurface, x + 16 * (nLabel + 2), ry, text.c_str());
        ry += 16;
    }
    int r = y;
    for (int32_t p : vPositions) {
        if (p == -1)
            continue;
        DDBlt(lpSurface, x, r, 16, 16, &g_SystemSurfaces[kBmpAccessory], 16, 48, 1);
        r += 16;
    }
}

// --- cStageScene ---

int cStageScene::NextStageFileName(std::string& out, int n)
{
    out.clear();
    const cStorySave& s = g_StorySave;
    if (!s.m_bMultiStage || n == 0)
        return 0;
    std::string text = m_strNextStage.empty() ? s.m_strWorldPath : m_strNextStage;
    // A replay's stage and story come from the replay file: a stage they name outside the project
    // folder is not looked for.
    if (IsReplayPlaying() && !StaysInCurrentFolder(text)) {
        const char* lpName = m_strNextStage.empty() ? "m_strWorldPath" : "m_strNextStage";
        ReportUserFileBroughtIn(g_PlayStagePath, std::string(lpName) + " \"" + text + "\" → \"\"");
        return 0;
    }
    if (!text.empty())
        text.pop_back();
    if (!m_strNextStage.empty())
        StrFormat(out, "%s.%s", text.c_str(), kStageExt);
    else
        StrFormat(out, "%s-%d.%s", text.c_str(), n, kStageExt);
    if (FindLatestNumberedInPlace(out, kStageExt))
        return 1;
    out.clear();
    return 0;
}

int cStageScene::IsLastStage(int n)
{
    std::string scratch;
    return NextStageFileName(scratch, n) ? 0 : 1;
}

int cStageScene::TryNextStage()
{
    cStorySave& s = g_StorySave;
    if (!s.m_bMultiStage || m_nNextStage == 0)
        return 0;
    s.m_nStageNo = m_nNextStage;
    std::string path;
    if (!NextStageFileName(path, m_nNextStage))
        return 0;
    // The path names the newest numbered file already; its stem is given to the newest-file load.
    const size_t nUnderscore = path.rfind('_');
    const std::string stem = nUnderscore == std::string::npos ? path : path.substr(0, nUnderscore);
    if (!LoadStageForPlay(stem.c_str(), 1, &g_StageSnapshot, &g_PlayerDef))
        return -1;
    g_Replay.Clear();
    g_LastReplay.Clear();
    return 1;
}

int cStageScene::DecideNext()
{
    cStorySave& s = g_StorySave;
    if (g_Stage.m_bStatusToStock) {
        for (int i = 0; i < g_Players.Size(); ++i) {
            const cPlayerChara& p = *g_Players.At(i);
            s.StoreStock(i, p, p.m_nHp, p.m_nSp, p.m_Effect.m_nEffect, p.m_Effect.m_nExecType, p.m_Effect.m_bRepeat,
                         m_nTimeLeft, s.m_nLives, s.m_nBgm);
        }
    }
    const int32_t nStageNo = s.m_nStageNo;
    // A next stage that is there but cannot be loaded (its load told it) leaves the world
    // unfinished: nothing is counted as cleared, and the player goes back as from the pause menu's
    // return (the world map puts the walker before the entrance).
    const auto unfinished = [&](int nScene) {
        s.m_nStageNo = nStageNo;
        if (nScene == kSceneWorldMap)
            s.m_bMapReturn = 1;
        return nScene;
    };
    switch (g_SceneManager.m_nTitleCmd) {
    case 0:
    case 1: {
        const int nNext = TryNextStage();
        if (nNext > 0)
            return kSceneStage;
        if (nNext < 0)
            return unfinished(kSceneWorldMap);
        if (s.m_nWorldNo >= 0 && s.m_nWorldNo < s.m_vWorldClear.Size())
            s.m_vWorldClear[s.m_nWorldNo] = 1;
        s.RecordResult(s.m_strWorldPath, s.m_strResultKey, s.m_bVarSet, s.m_nVarSetNo, s.m_nVarSetValue,
                       s.m_nWorldScore);
        // A continued game knows no entry page: it counts as "しない".
        const int nClear = s.m_lpEntryPage ? s.m_lpEntryPage->m_nGameClear : kGameClearNone;
        if (nClear == kGameClearSecondRun || nClear == kGameClearToTitle) {
            // The story's end: a story that saves itself keeps this clear (or the start of its
            // second play-through) in its slot before the title, as it would on reaching the map.
            if (nClear == kGameClearSecondRun)
                s.GameOverToMap();
            s.AutoSave();
            g_MenuCursor.Row() = g_SceneManager.m_nTitleCmd;
            return kSceneTitle;
        }
        s.m_nStageNo = nStageNo;
        return kSceneWorldMap;
    }
    case 2: {
        const int nNext = TryNextStage();
        if (nNext > 0)
            return kSceneStage;
        if (nNext < 0)
            return unfinished(kSceneStageSelect);
        // A world number past the records changes none.
        const int nRecord = s.m_nWorldNo - 1;
        if (nRecord >= 0 && nRecord < s.m_vChallenge.Size()) {
            cChallengeStage& rec = s.m_vChallenge[nRecord];
            rec.m_bCleared = 1;
            if (s.m_nWorldScore > rec.m_nBest) {
                AddToTotal(s.m_nTotalScore, static_cast<int64_t>(s.m_nWorldScore) - rec.m_nBest);
                rec.m_nBest = s.m_nWorldScore;
            }
        }
        if (s.m_nOpenStages <= s.m_nWorldNo)
            s.m_nOpenStages = std::min(s.m_nWorldNo + 1, g_SystemData.m_nChallengeWorlds);
        SaveUserFile(s, kChallengeSavePath);
        s.m_nStageNo = nStageNo;
        return kSceneStageSelect;
    }
    case 3:
        if (s.m_bMultiStage && !g_bDirectStart) {
            if (TryNextStage() > 0)
                return kSceneStage;
            s.m_nStageNo = nStageNo;
            return kSceneTitle;
        }
        s.m_bNextStart = 0;
        return kSceneStage;
    case 4:
        s.RestoreStageStart(1);
        return kSceneStage;
    default:
        return kSceneStageSelect;
    }
}

void cStageScene::RegisterRanking()
{
    if (!g_SceneManager.m_bRanking || !m_bRankable || m_bRegistered)
        return;
    if (g_OptionData.m_nRankMode == 1 || g_OptionData.m_nRankMode == 3) {
        m_strRegName = g_OptionData.m_strFixedName;
    } else {
        m_strRegName = g_StorySave.m_strRankName;
        AskRankingName();
        g_StorySave.m_strRankName = m_strRegName;
    }
    PlaySystemSound(kSoundRanking);
    const cRankingSet stored = g_Rankings;
    for (int i = 0; i < cRankingSet::kRankings && i < m_vRankPos.Size(); ++i) {
        if (m_vRankPos[i] != -1 && i < static_cast<int>(g_Rankings.m_vRankings.size()))
            g_Rankings.m_vRankings[static_cast<size_t>(i)].Add(m_strRegName, m_vRankValue.At(i));
    }
    const cStorySave& s = g_StorySave;
    // A save that failed (told in its box) registered nothing: the ranking screen shows the
    // rankings as they are stored, without the new places.
    m_bRankSaved = SaveRanking(g_Rankings, g_SceneManager.m_nPlayMode, s.m_strWorldPath.c_str(), s.m_bVarSet,
                               s.m_nVarSetNo, s.m_nVarSetValue);
    if (!m_bRankSaved)
        g_Rankings = stored;
    m_bRegistered = 1;
    RunBlockingThread(thRanking, &RankingScreenProc, true);
}
