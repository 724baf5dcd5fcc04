/*
 * Loads a stage for play and prepares the story save for starts outside the world map.
 * LoadStageForPlay does the shared work and leaves its results in globals: the stage, its relative
 * path and the flag that it is to be shown first. StartStageFromFile builds a fresh story save on
 * top of that, while StartNewStory sets one up without loading a stage.
 */
#include "game/scenes/StageStart.h"

#include <cstdio>
#include <string>

#include "common/MsgBox.h"
#include "common/Path.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"
#include "project/StageLoad.h"
#include "project/WorldMap.h"

namespace {

// The System lives of a play mode (0 story, 2 free play); an index outside the lists gives 0.
int ModeValue(const cVector<int32_t>& values, int nMode)
{
    return nMode >= 0 && nMode < values.Size() ? values[nMode] : 0;
}

void SetLives(cStorySave& story, int nMode, bool bInfinite)
{
    // Either the caller or the System can make lives infinite. Otherwise the reserve is one less
    // than the start lives: 3 gives 2.
    if (bInfinite || ModeValue(g_SystemData.m_vInfiniteLives, nMode)) {
        story.m_nStartLives = cStorySave::kInfiniteLives;
        story.m_nLives = cStorySave::kInfiniteLives;
    } else {
        story.m_nStartLives = ModeValue(g_SystemData.m_vLives, nMode);
        story.m_nLives = story.m_nStartLives - 1;
    }
}

} // namespace

int FindPlayerStart(const cStage& stage)
{
    int x = 0;
    int y = 0;
    return stage.FindPlayer(x, y) ? stage.CellIndex(x, y) : -1;
}

int LoadStageForPlay(const char* lpPath, int bNewest, cStage* lpSnapshot, cEdChara* lpPlayer)
{
    {
        // A frame that waits for the stage reader lends its turn to draw meanwhile.
        const cDrawTurnLent lent;
        if (!LoadStageThreaded(lpPath, bNewest != 0, nullptr))
            return 0;
    }
    const int nPlayer = FindPlayerStart(g_Stage);
    if (nPlayer < 0) {
        ShowErrorText("主人公が配置されていないのでプレイできません！");
        return 0;
    }
    // Taken from the loaded stage, not from lpPath, which may name the stage without its number.
    g_PlayStagePath = g_Stage.m_strLoadPath;
    MakeRelativePathInPlace(g_PlayStagePath);
    if (lpSnapshot) {
        lpSnapshot->CopySettingsFrom(g_Stage);
        lpSnapshot->m_vBlockGrid.clear();
        lpSnapshot->m_vCharaGrid.clear();
        lpSnapshot->m_vItemGrid.clear();
        lpSnapshot->m_vPalBlock.clear();
        lpSnapshot->m_vPalChara.clear();
        lpSnapshot->m_vPalItem.clear();
    }
    // At(nPlayer) is in range because a negative index has returned above.
    if (lpPlayer)
        *lpPlayer = g_Stage.m_vCharaGrid.At(nPlayer);
    g_SceneManager.m_bShowBeforeNext = true;
    return 1;
}

void StartNewStory()
{
    // Reset comes first, as it would wipe the map position and lives set below.
    g_StorySave.Reset(g_SystemData.m_nChallengeWorlds);
    g_StorySave.m_nMapX = g_WorldMap.m_nStartX;
    g_StorySave.m_nMapY = g_WorldMap.m_nStartY;
    g_StorySave.m_nGameOvers = 0;
    SetLives(g_StorySave, 0, false);
}

int StartStageFromFile(const char* lpPath, int bNewest)
{
    char szPath[260] = {};
    std::snprintf(szPath, sizeof(szPath), "%s", lpPath ? lpPath : "");
    // The story is reset only once the stage has loaded, so a failed start changes nothing.
    if (!LoadStageForPlay(szPath, bNewest, &g_StageSnapshot, &g_PlayerDef))
        return 0;
    cStorySave& story = g_StorySave;
    story.Reset(g_SystemData.m_nChallengeWorlds);
    story.m_nWorldNo = 1;
    story.m_nStageNo = 1;
    SetLives(story, 2, g_bDirectStart != 0);
    std::string file = szPath;
    const size_t nDot = file.find_last_of('.');
    const size_t nSlash = file.find_last_of("\\/");
    // A point inside a folder name is no extension: in my.stages\01-1 the last point stands before
    // the slash, so nothing is cut.
    if (nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash))
        file.erase(nDot);
    story.SetStageFile(file.c_str(), 0, 0, 0);
    return 1;
}
