// The stage scene's object, its scroll axes and the stage set-up: the runtime stage (block grid,
// player, characters, items, flows) is rebuilt from g_Stage at every entry and after every miss.
#include "game/scenes/StageScene.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/display/Display.h"
#include "game/display/FrameTiming.h"
#include "game/display/Palette.h"
#include "game/display/Scene.h"
#include "game/display/Surface.h"
#include "game/objects/FlowInst.h"
#include "game/objects/StepValues.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Replay.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageStart.h"
#include "project/Globals.h"

cStageScene* g_pStageScene = nullptr;

cGameScene* MakeStageScene()
{
    return new cStageScene();
}

namespace {
[[maybe_unused]] const SceneFactory s_PreviousStageFactory = RegisterSceneFactory(kSceneStage, MakeStageScene);
} // namespace

namespace {

// Compatibility switches read here.
constexpr int kCompatPreStartFlows = 9; // "ステージ開始前" flows also for characters that have not appeared, as up to 6.96
constexpr int kCompatStockReset = 30;   // the stock's reset after death, as up to 8.25
// Trigger kind "ステージ開始前".
constexpr int kTriggerPreStart = 21;
// System pictures of a stage: 0 to 55, the background layers 56 to 63.
constexpr int kStageSystemBmps = 64;
constexpr int kFirstBackLayerBmp = 56;
constexpr int kBackLayerBmps = 8;
// The 60 action-group switches of the computer characters.
constexpr int kActGroupCount = 60;
// The scene's fade-out state.
constexpr int kStateFadeOut = 7;

// Bit length of a positive value (0 for 0).
int BitLength(int n)
{
    int nBits = 0;
    while (n > 0 && (n >> nBits) != 0)
        ++nBits;
    return nBits;
}

// Copies a file name into a 260-byte name field (cut to fit).
void SetBmpName(SystemBmpRecord& record, const std::string& name)
{
    std::snprintf(record.szFile, sizeof(record.szFile), "%s", name.c_str());
}

// Step 4 of Init: the background layer pictures become the names of system pictures 56 to 63
// (a layer that is missing or a colour fill gets no picture).
void SetBackLayerNames()
{
    for (int i = 0; i < kBackLayerBmps; ++i) {
        SystemBmpRecord& record = g_SystemBmpTable[kFirstBackLayerBmp + i];
        if (i < g_Stage.m_vBackLayer.Size() && !g_Stage.m_vBackLayer[i].m_bColorFill &&
            !g_Stage.m_vBackLayer[i].m_strPicture.empty()) {
            SetBmpName(record, g_Stage.m_vBackLayer[i].m_strPicture);
            int bLarger = 0;
            IsBitmapLargerThan(&bLarger, record.szFile, 640, 480);
            record.nDDMemoryType = bLarger ? 1 : 0;
        } else {
            SetBmpName(record, "");
        }
    }
}

bool LoadSystemRange(int nFirst, int nCount)
{
    int indices[kStageSystemBmps];
    for (int i = 0; i < nCount; ++i)
        indices[i] = nFirst + i;
    return LoadSystemSurfaces(g_SystemSurfaces, indices, nCount);
}

// The work pictures after the stage's own (shot cell sheets, view mask and hole, the screen's
// copies): made once, when the first stage of a run finds them missing; the display's release
// frees them.
bool MakeMissingWorkSurfaces()
{
    for (int n = kStageSystemBmps; n < kSystemBmpCount; ++n) {
        const DDSURFACEDATA& sd = g_SystemSurfaces[n];
        const bool bMade = (sd.lpDT && sd.lpDT->lpTexture) || (sd.lpDDS && sd.lpDDS->lpSurface);
        if (!bMade && !LoadSystemSurfaces(g_SystemSurfaces, &n, 1))
            return false;
    }
    return true;
}

bool AnySideOn(const cStageSection& section)
{
    for (int s = 0; s < 4; ++s) {
        if (section.m_bOn[s])
            return true;
    }
    return false;
}

} // namespace

// --- cScrollAxis ---

void cScrollAxis::Step()
{
    m_dPos += m_dScrollSpeed;
    Clamp();
}

void cScrollAxis::Clamp()
{
    if (m_dPos <= m_nMin) {
        m_dPos = m_nMin;
        m_bAtEdge = 1;
    } else if (m_dPos + m_nView >= m_nMax) {
        m_dPos = m_nMax - m_nView;
        if (m_dPos < m_nMin)
            m_dPos = m_nMin;
        m_bAtEdge = 1;
    } else {
        m_bAtEdge = 0;
    }
}

int cScrollAxis::SetAutoScroll(int bOn, int nValue)
{
    if (bOn) {
        const int nSteps = StepsPerFrame() > 0 ? StepsPerFrame() : 1;
        m_bAutoScroll = 1;
        m_dScrollSpeed = nValue * 0.1 / nSteps;
    } else {
        m_bAutoScroll = 0;
        m_dScrollSpeed = 0;
    }
    return 0;
}

void cScrollAxis::SetLimits(int a, int b, int bUseA, int bUseB)
{
    m_nMin = bUseA ? m_nStageMin + a * 32 : m_nStageMin;
    if (bUseB) {
        m_nMax = m_nStageMin + (b + 1) * 32;
        if (m_nMax < m_nMin)
            m_nMax = m_nMin;
    } else {
        m_nMax = m_nStageMax;
    }
}

void cScrollAxis::SetUp(int nAxis, int nSize)
{
    *this = cScrollAxis();
    m_nAxis = nAxis;
    m_nView = nAxis == 0 ? 640 : 480;
    m_nMargin = 10;
    m_nCells = nSize + 20;
    m_nStageMin = m_nMargin * 32;
    m_nStageMax = (nSize + 10) * 32 > 0 ? (nSize + 10) * 32 : 0;
    m_nOuter = nSize * 32 + 640;
    if (nAxis == 0) {
        m_nShift = BitLength(nSize + 19);
        m_nPitch = 1 << m_nShift;
    } else {
        m_nShift = 0;
        m_nPitch = nSize + 20;
    }
    m_nMin = m_nStageMin;
    m_nMax = m_nStageMax;
}

void ClearWorldSums(cStorySave& story)
{
    story.m_nWorldScore = 0;
    story.m_nSumRestTime = 0;
    story.m_nSumClearTime = 0;
    story.m_nSumRestHp = 0;
    story.m_nSumRestSp = 0;
}

// --- cStageScene ---

// The state handlers of the play (states 0 to 7) come with the play frame.
cStageScene::cStageScene()
{
    g_StorySave.m_nBgm = 0;
    // States 1 to 6; 3 to 6 are the stage menu, the result, the choice and the key wait.
    SetHandlers({static_cast<Handler>(&cStageScene::StartDisplay), static_cast<Handler>(&cStageScene::UpdatePlay),
                 static_cast<Handler>(&cStageScene::StageMenu), static_cast<Handler>(&cStageScene::Result),
                 static_cast<Handler>(&cStageScene::Choice), static_cast<Handler>(&cStageScene::KeyWait)});
}

cStageScene::~cStageScene()
{
    if (m_bOwnsSurfaces) {
        for (int i = 0; i < kStageSystemBmps; ++i)
            DDReleaseSurface(&g_SystemSurfaces[i]);
        DDReleaseSurfaces(g_CharaBmpSurfaces);
        g_CharaBmpRecords.clear();
        DDReleaseSurfaces(g_SwordSurfaces);
        g_SwordBmpRecords.clear();
        DDReleaseSurfaces(g_EffectSurfaces);
        g_EffectBmpRecords.clear();
        ClearPictures();
        ClearMessageSurfaces();
    }
}

void cStageScene::Frame()
{
    // A close that ended a pause thread is carried out in whatever state the stage is: when only
    // the play posted it again, a close during the stage menu, the result or a key wait was lost,
    // and every pause those states started returned at once, so the game took no key while its
    // frames went on.
    if (m_bExit) {
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
        return;
    }
    if (m_bBackToTitle) {
        m_bBackToTitle = 0;
        g_SceneManager.m_nNextScene = kSceneTitle;
        g_MenuCursor.Row() = g_SceneManager.m_nTitleCmd;
        m_nPhase = 0;
        m_nState = kStateFadeOut;
    }
    RunFrame(-1);
}

void cStageScene::Init()
{
    DrawLoadingPicture();
    m_vRankPos.assign(5, 0);
    m_vRankValue.assign(5, 0);
    SelectWorkSurfaces();
    SetBackLayerNames();
    if (g_SceneManager.m_nPrevScene != kSceneStage) {
        if (!LoadSystemRange(0, kStageSystemBmps) || !MakeMissingWorkSurfaces()) {
            PostCloseMainWindow();
            return;
        }
        m_bOwnsSurfaces = 1;
        BuildShotCellSheets();
        LoadStageBitmaps();
        LoadStageSwords();
        LoadStageEffects();
        EnterReset();
        if (!IsReplayPlaying())
            TakeLife(g_StorySave);
        SetStage(0, 1);
    } else {
        if (!LoadSystemRange(kFirstBackLayerBmp, kBackLayerBmps)) {
            PostCloseMainWindow();
            return;
        }
        SetStage(1, 1);
    }
    g_MenuCursor.Reset();
    m_nPhase = 0;
}

void cStageScene::EnterReset()
{
    const bool bReplay = IsReplayPlaying();
    cStorySave& story = g_StorySave;
    // A replay's story is the one its attempt started from, as its file holds it (lives, world
    // sums, the start cell): it shows from the first frame what the play showed.
    if (!bReplay) {
        if (story.m_bVarSet && story.m_nVarSetNo >= 0 && story.m_nVarSetNo < story.m_vCommonVars.Size())
            story.m_vCommonVars[story.m_nVarSetNo] = story.m_nVarSetValue;
        story.m_nLives = story.m_nStartLives;
        story.m_nScore = 0;
        ClearWorldSums(story);
        story.m_bNextStart = 0;
    }
    m_axisX.m_dPos = 0;
    m_axisY.m_dPos = 0;
    m_nPhase = 0;
    m_nStateFrames = 0;
    m_nStateFrames2 = 0;
    m_nPlayFrames = 0;
    m_nPlayTime = 0;
    m_bRegistered = 0;
    m_nMessageCount = 0;
    ClearMessageSurfaces();
    if (!bReplay) {
        g_Replay.Clear();
        g_LastReplay.Clear();
    }
    if (g_bDirectStart)
        story.m_nStageNo = 1;
    LoadRanking(g_Rankings, g_SceneManager.m_nPlayMode, story.m_strWorldPath.c_str(), story.m_bVarSet,
                story.m_nVarSetNo, story.m_nVarSetValue, UserFileRead::ToWriteBack);
}

bool cStageScene::TakeLife(cStorySave& story)
{
    if (g_bDirectStart || story.m_nLives == cStorySave::kInfiniteLives)
        return true;
    if (story.m_nLives <= 0)
        return false;
    --story.m_nLives;
    return true;
}

cVector<int32_t> cStageScene::ShotStepFlags(int nSteps, int nAccuracy)
{
    const int n = nSteps > 0 ? nSteps : 0;
    cVector<int32_t> flags(static_cast<size_t>(n), nAccuracy <= 0 ? 1 : 0);
    if (nAccuracy <= 0 || n == 0)
        return flags;
    int nSet = 0;
    for (int64_t k = 0;; ++k) {
        const int64_t nIndex = k * n / nAccuracy;
        if (nIndex >= n)
            break;
        flags[static_cast<int>(nIndex)] = 1;
        ++nSet;
    }
    if (nSet < nAccuracy)
        flags[n - 1] = 1;
    return flags;
}

void cStageScene::SetUpAxes()
{
    const cStage& st = g_Stage;
    m_axisX.SetUp(0, st.m_nWidth);
    m_axisY.SetUp(1, st.m_nHeight);
    m_axisX.SetAutoScroll(st.m_nScrollKindX == 1, st.m_nAutoSpeedX);
    m_axisY.SetAutoScroll(st.m_nScrollKindY == 1, st.m_nAutoSpeedY);
    m_axisX.SetLimits(st.m_nScrollLimit[0], st.m_nScrollLimit[1], st.m_bScrollLimit[0], st.m_bScrollLimit[1]);
    m_axisY.SetLimits(st.m_nScrollLimit[2], st.m_nScrollLimit[3], st.m_bScrollLimit[2], st.m_bScrollLimit[3]);
}

NpcList::iterator cStageScene::EraseStageObject(NpcList& list, NpcList::iterator it)
{
    cCharaObj* lpChara = it->get();
    for (std::list<cCharaObj*>& group : m_vCharaGroups)
        group.remove(lpChara);
    if (m_lpCurActor == lpChara)
        m_lpCurActor = nullptr;
    ++g_nCharaListVersion;
    return list.erase(it);
}

int cStageScene::SetStage(int bLoadStage, int bEnter)
{
    WriteErrorLogF("In SetStage bLoadStage = %d", bLoadStage);
    const bool bReplay = IsReplayPlaying();
    // 3 (first part): a replay's file read again. The player chose it; when it can no longer be
    // read (its box told why) the stage stays as it is and the scene leaves for the title.
    if (bLoadStage && bReplay && !RereadReplay()) {
        m_bBackToTitle = 1;
        return 0;
    }
    m_nMessageCount = 0;

    // 2: the lists of the previous attempt.
    m_lpCurActor = nullptr;
    m_lpCurFlow = nullptr;
    m_lpCurCmd = nullptr;
    m_lpCurItem = nullptr;
    m_vCharaGroups.assign(kGroupCount, {});
    m_lShots.clear();
    m_vShotGroups.assign(kGroupCount, {});
    m_ShotSpares.Clear();
    m_ShotGroupSpares.Clear();
    g_Charas.clear();
    ++g_nCharaListVersion;
    g_Items.clear();

    // 3: the settings as loaded, and the player as placed (without last attempt's stock).
    const int nPlayerCell = FindPlayerStart(g_Stage);
    if (bLoadStage) {
        g_Stage.CopySettingsFrom(g_StageSnapshot);
        if (!bReplay && !g_SystemData.Compat(kCompatStockReset) && nPlayerCell >= 0)
            g_Stage.m_vCharaGrid.At(nPlayerCell) = g_PlayerDef;
    }
    if (nPlayerCell < 0) {
        ShowErrorText("主人公が配置されていないのでプレイできません！");
        PostCloseMainWindow();
        return 0;
    }

    // 4: the random seed of this run: a replay's own; otherwise a new one, and the recording of
    // the previous attempt is kept with the story save it started from.
    if (bReplay) {
        m_nSeed = static_cast<uint32_t>(g_Replay.m_nSeed);
        g_Replay.Rewind();
    } else {
        m_nSeed = timeGetTime();
        if (g_SystemData.m_bReplaySave) {
            g_StoryOfLastReplay = g_StoryAtStart;
            g_StoryAtStart = g_StorySave;
            g_LastReplay.Assign(g_Replay);
            g_Replay.Clear();
            g_Replay.m_nSeed = static_cast<int32_t>(m_nSeed);
        }
    }
    std::srand(m_nSeed);

    // 5: the stock carried into the stage.
    if (g_Stage.m_bStatusFromStock) {
        cPlayerChara scratch;
        scratch.m_Def = g_Stage.m_vCharaGrid.At(nPlayerCell);
        g_StorySave.ApplyStock(0, scratch);
        g_Stage.m_vCharaGrid.At(nPlayerCell) = scratch.m_Def;
    }

    // 6: the stage music.
    const int nBgm = g_Stage.m_nBgm;
    if (bEnter) {
        if (g_Stage.m_bKeepBgm && nBgm == g_StorySave.m_nBgm) {
            if (nBgm == 0)
                RequestBgmCommand(0, g_Stage.m_bBgmLoop);
        } else {
            RequestBgmCommand(nBgm, g_Stage.m_bBgmLoop);
        }
    } else if (nBgm != g_StorySave.m_nBgm) {
        RequestBgmCommand(nBgm, g_Stage.m_bBgmLoop);
    }
    g_SceneManager.m_nLastBgm = 0;

    // 7-8: counters, derived values, the scroll axes.
    m_nCharaSerial = 0;
    m_nItemSerial = 0;
    m_nShotSerial = 0;
    g_Stage.RecalcDerived(g_Stage.m_nHitLevel);
    SetUpAxes();

    // 9: the block grid, the stage with 10 empty cells on every side.
    const size_t nCells = static_cast<size_t>(m_axisY.m_nCells) << m_axisX.m_nShift;
    try {
        cEdBlock empty;
        empty.Validate();
        g_BlockGrid.assign(nCells, empty);
        for (int y = 0; y < g_Stage.m_nHeight; ++y) {
            for (int x = 0; x < g_Stage.m_nWidth; ++x) {
                const cEdBlock& placed = g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y));
                if (placed.IsOccupied())
                    g_BlockGrid.At(((y + 10) << m_axisX.m_nShift) + x + 10) = placed;
            }
        }
        g_BlockHits.Refresh();
    } catch (const std::bad_alloc&) {
        g_BlockGrid.clear();
        ShowErrorText("メモリ不足により、ステージの初期設定に失敗しました！");
        PostCloseMainWindow();
        return 0;
    }

    // 10-11: the player on its start cell.
    m_nPlayers = 1;
    g_Players.clear();
    g_Players.push_back(std::make_unique<cPlayerChara>());
    WriteErrorLog("A");
    cPlayerChara& player = *g_Players.At(0);
    {
        cEdChara rec = g_Stage.m_vCharaGrid.At(nPlayerCell);
        int nColumn = nPlayerCell & (g_Stage.m_nPitch - 1);
        int nRow = nPlayerCell >> g_Stage.m_nPitchShift;
        if (g_StorySave.m_bNextStart) {
            rec.m_bFaceRight = g_StorySave.m_nNextStartDir ? 1 : 0;
            nColumn = g_StorySave.m_nNextStartX;
            nRow = g_StorySave.m_nNextStartY;
            rec.m_sCellX = static_cast<int16_t>(nColumn);
            rec.m_sCellY = static_cast<int16_t>(nRow);
        }
        player.SetUp(m_nCharaSerial++, rec, (nColumn + 10) * 32 + 16, (nRow + 10) * 32 + 16);
        player.cCharaObj::PlaceAtCell(nColumn, nRow, 1);
        const double dx = rec.GetMirroredOffsetA(0, rec.m_bFaceRight);
        const double dy = rec.GetMirroredOffsetB(0, rec.m_bFaceRight);
        player.m_dX += dx;
        player.m_dRight += dx;
        player.m_dY += dy;
        player.m_dBottom += dy;
        player.m_dPrevX += dx;
        player.m_dPrevRight += dx;
        player.m_dPrevY += dy;
        player.m_dPrevBottom += dy;
        if (g_Stage.m_bStatusFromStock)
            g_StorySave.GetStockHpSp(0, &player.m_nHp, &player.m_nSp);
        player.m_bRight = rec.m_bFaceRight ? 1 : 0;
    }
    WriteErrorLog("B");

    // 12: the view on the player.
    m_axisX.m_dPos = player.m_dX - 320 + (player.m_nW >> 1);
    m_axisY.m_dPos = player.m_dY - 240 + (player.m_nH >> 1);
    m_axisX.Clamp();
    m_axisY.Clamp();
    player.UpdateScreenRect();
    if (player.m_Def.m_byViewShape != 0 && g_DisplayReady)
        ResizeWorkSurfaces(&g_SystemSurfaces[66], &g_SystemSurfaces[67]);

    // 13
    m_vStageVars.assign(kStageVarCount, 0);
    WriteErrorLog("10");

    // 14: the placed characters (with the items they carry) and the other placed items.
    WriteErrorLog("11");
    cVector<uint8_t> vCarried(static_cast<size_t>(g_Stage.m_vItemGrid.Size()), 0);
    for (int nCell = 0; nCell < g_Stage.m_vCharaGrid.Size(); ++nCell) {
        const cEdChara& rec = g_Stage.m_vCharaGrid[nCell];
        if (!rec.IsOccupied() || rec.m_byOperation == 0)
            continue;
        const int nColumn = nCell & (g_Stage.m_nPitch - 1);
        const int nRow = nCell >> g_Stage.m_nPitchShift;
        if (nColumn >= g_Stage.m_nWidth)
            continue;
        if (rec.m_bHoldItem && nCell < g_Stage.m_vItemGrid.Size() && g_Stage.m_vItemGrid[nCell].IsOccupied()) {
            cEdItem itemRec = g_Stage.m_vItemGrid[nCell];
            cItemObj carried;
            carried.SetUp(m_nItemSerial++, itemRec, 1);
            vCarried[nCell] = 1;
            CreateCharas(g_Charas, nColumn, nRow, m_nCharaSerial, rec, &carried);
        } else {
            CreateCharas(g_Charas, nColumn, nRow, m_nCharaSerial, rec, nullptr);
        }
    }
    WriteErrorLog("12");
    for (int nCell = 0; nCell < g_Stage.m_vItemGrid.Size(); ++nCell) {
        const cEdItem& rec = g_Stage.m_vItemGrid[nCell];
        const int nColumn = nCell & (g_Stage.m_nPitch - 1);
        if (!rec.IsOccupied() || vCarried[nCell] || nColumn >= g_Stage.m_nWidth)
            continue;
        CreateItems(g_Items, nColumn, nCell >> g_Stage.m_nPitchShift, m_nItemSerial, rec);
    }
    WriteErrorLog("C");

    // 15: the group lists.
    m_vCharaGroups.At(player.m_nGroup).push_back(&player);
    for (std::unique_ptr<cNpcChara>& lpChara : g_Charas)
        m_vCharaGroups.At(lpChara->m_nGroup).push_back(lpChara.get());
    WriteErrorLog("D");

    // 16-19: auto-vanish, effects, pictures, screen effect and colour, shot steps, time.
    m_bVanishChara = AnySideOn(g_Stage.m_Vanish[cStage::kVanishEnemy]) ? 1 : 0;
    m_bVanishBlock = AnySideOn(g_Stage.m_Vanish[cStage::kVanishEnemyBlock]) ? 1 : 0;
    m_bVanishItem = AnySideOn(g_Stage.m_Vanish[cStage::kVanishItem]) ? 1 : 0;
    m_lEffects.clear();
    m_EffectSpares.Clear();
    ReservePools();
    ClearPictures();
    m_scrEffect = cScrEffectInst();
    m_scrColor.Reset();
    ClearMessageSurfaces();
    m_vShotSteps = ShotStepFlags(StepsPerFrame(), g_Stage.m_nShotPrecision);
    m_nEndRequest = 0;
    m_nStateFrames = 0;
    m_nStateFrames2 = 0;
    if (g_Stage.m_bTimeLimit) {
        m_nTimeLeft = g_Stage.m_nTimeLimit;
        m_bNoTimeLimit = 0;
    } else {
        m_nTimeLeft = 999;
        m_bNoTimeLimit = 1;
    }
    m_nPlayFrames = 0;
    m_nPlayTime = 0;
    m_vActGroups.assign(kActGroupCount, 0);
    m_nNextStage = 0;
    m_bPendingDefeat = 0;
    m_bItemMsgShown = 0;

    // 20-23: the story's stage start, input, palette, frame rate.
    // A replay keeps the world score and sums its attempt started with (its file's story): its
    // status line and result box show what its play showed, also on a later stage of a world.
    g_StorySave.m_nScore = 0;
    if (g_bDirectStart)
        ClearWorldSums(g_StorySave);
    g_StorySave.KeepStageStart();
    for (cPadState& pad : g_Pads)
        pad.ClearHistory();
    g_MenuCursor.Reset();
    FrameSkipCounter(0, 60);
    for (cStageBackLayer& layer : g_Stage.m_vBackLayer) {
        layer.m_dAutoOffsetX = 0;
        layer.m_dAutoOffsetY = 0;
    }
    if (g_DisplayReady && !g_Display.bUseD3D && g_Display.nBpp == 8 && lpDDPalette) {
        // The shown palette from the game's own: a tint of the screen colour ends with the set-up.
        std::memcpy(g_BasePalette, g_Palette, sizeof(g_BasePalette));
        lpDDPalette->SetEntries(0, 0, 256, g_BasePalette);
    }
    g_SceneManager.m_nFrameRate = g_Stage.m_nFrameRate;

    // 24: the first targets.
    player.InitTargets(nullptr);
    for (std::unique_ptr<cNpcChara>& lpChara : g_Charas)
        lpChara->InitTargets(nullptr);

    // 25: trigger "ステージ開始前".
    const bool bAll = g_SystemData.Compat(kCompatPreStartFlows) != 0;
    if (!bAll)
        ActivateCharas();
    player.FireTrigger(kTriggerPreStart, nullptr, 0);
    for (auto it = g_Charas.begin(); it != g_Charas.end();) {
        cNpcChara& chara = **it;
        if (!bAll && !chara.m_bAppeared) {
            ++it;
            continue;
        }
        chara.FireTrigger(kTriggerPreStart, nullptr, 0);
        // A character that vanished or lost its HP leaves the stage (its defeat comes with the
        // play frame's defeat handling).
        if (chara.m_bRemoved || chara.m_nHp <= 0)
            it = EraseStageObject(g_Charas, it);
        else
            ++it;
    }
    ActivateCharas();

    // 26
    m_bStatusWindow = g_Stage.m_bStatusWindow;
    if (g_DisplayReady)
        DDUseVirBackBuffer(0);
    WriteErrorLog("Out SetStage");
    return 1;
}
