// Stage 1 of the sample project played in this process on both drawing paths: started directly as
// the game's start-up does, the right key held through the injected key source for 60 frames of
// play on an injected clock, then the frame read back and compared with the sample's own sheets;
// then X and Z pressed, and the hero's attack and jump poses read back the same way.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/FrameTimer.h"
#include "game/app/GameGlobals.h"
#include "game/app/RuntimeTables.h"
#include "game/app/SystemBmpTable.h"
#include "game/display/Font.h"
#include "game/display/FontCache.h"
#include "game/display/Palette.h"
#include "game/objects/CharaEffectInst.h"
#include "game/objects/PlayerChara.h"
#include "game/objects/ScrEffectInst.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StageStart.h"
#include "project/CmdParamTable.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/ProjectData.h"
#include "project/StageLoad.h"
#include "tests/game/display/FontFixtures.h"
#include "tests/game/display/ui/DrawDeviceTest.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/BuildTree.h"
#include "tools/sample/SampleProject.h"
#include "tools/sample/SamplePictures.h"

namespace {

// The key held (0 none).
int s_nHeld = 0;
DWORD s_nNow = 1000;

SHORT TestKeys(int nKey)
{
    return s_nHeld != 0 && nKey == s_nHeld ? static_cast<SHORT>(0x8000) : 0;
}

DWORD TestClock()
{
    return s_nNow;
}

// A picture of the sample read as the display reads it (top row first).
struct Sheet
{
    BmpPixels bmp = {};
    bool Read(const char* lpPath) { return ReadBmpPixels(lpPath, &bmp) == 1 && bmp.nBits == 8; }
    int Index(int x, int y) const { return bmp.Bits[static_cast<size_t>(y) * bmp.nPitch + x]; }
    std::uint32_t Colour(int nIndex) const
    {
        const RGBQUAD& q = bmp.Table[nIndex];
        return (static_cast<std::uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    }
};

class SamplePlayTest : public DrawDeviceTest
{
protected:
    void SetUp() override
    {
        DrawDeviceTest::SetUp();
        GetCurrentDirectoryA(MAX_PATH, m_szPrevDir);
        ASSERT_TRUE(CopyTree(BuildFolder("sample"), m_Dir.File("project")));
        ASSERT_TRUE(SetCurrentDirectoryA(m_Dir.File("project").c_str()));
        std::memcpy(m_SavedTable, g_SystemBmpTable, sizeof(m_SavedTable));
        SetLoadFailureTexts(LoadFailureTexts::Game);
        SetStageLoadProgram(StageLoadProgram::Game);
        // The start-up's steps that the stage's play reads.
        InitCmdParamTable();
        ASSERT_EQ(LoadProjectData(), 1);
        BuildDbRuntimeArrays(g_AnimeSteps, g_Database.m_Animes);
        BuildDbRuntimeArrays(g_EffectSteps, g_Database.m_Effects);
        PrepareCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
        PrepareScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
        g_StorySave.Reset(g_SystemData.m_nChallengeWorlds);
        m_SavedKeys = g_KeyConfig;
        SetDefaultKeyConfig(g_KeyConfig);
        g_Pads.assign(1, cPadState());
        g_Pads.At(0).SetRepeat(18, 6);
        g_Pads.At(0).InitButtonMasks();
        s_nHeld = 0;
        s_nNow = 1000;
        SetMillisecondSource(TestClock);
        ResetFrameTimers();
        SetKeyStateSource(TestKeys);
        g_SystemIni.m_nShowFps = 0;
    }
    void TearDown() override
    {
        g_SceneManager.DestroyAll();
        g_SceneManager.m_nCurScene = kSceneTitle;
        g_SceneManager.m_nPrevScene = kSceneTitle;
        g_SceneManager.m_nPlayMode = 0;
        g_Charas.clear();
        g_Items.clear();
        g_Players.clear();
        g_BlockGrid.clear();
        g_Stage.ResetToDefault();
        g_bDirectStart = 0;
        Font16.Release();
        SetKeyStateSource(nullptr);
        SetMillisecondSource(nullptr);
        g_KeyConfig = m_SavedKeys;
        SetStageLoadProgram(StageLoadProgram::Editor);
        SetLoadFailureTexts(LoadFailureTexts::Editor);
        DrawDeviceTest::TearDown();
        std::memcpy(g_SystemBmpTable, m_SavedTable, sizeof(m_SavedTable));
        std::memset(g_SystemSurfaces, 0, sizeof(g_SystemSurfaces));
        SetCurrentDirectoryA(m_szPrevDir);
    }

    // The display on the sample's pictures and palette, and the direct start of stage 1.
    cStageScene* Start(int bUseD3D)
    {
        if (!DDInit(bUseD3D, m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, g_SystemSurfaces, g_SystemBmpTable,
                    kSystemBmpCount, 0))
            return nullptr;
        InitSlotPointerTables();
        const char* lpPalette = g_SystemBmpTable[0].szFile;
        if (!DDLoadPaletteFromFile(g_Palette, lpPalette, 1) || !DDSetTransmitFromFile(lpPalette))
            return nullptr;
        std::memcpy(g_BasePalette, g_Palette, sizeof(g_BasePalette));
        const FontSpec desc = TestFontDesc(16, 0);
        if (Font16.Create(&desc) != 1)
            return nullptr;
        g_bDirectStart = 1;
        if (!StartStageFromFile(SampleStagePaths().front().c_str(), 1))
            return nullptr;
        g_SceneManager.DestroyAll();
        g_SceneManager.m_nPlayMode = 2;
        g_SceneManager.m_nPrevScene = kSceneTitle;
        g_SceneManager.m_nCurScene = kSceneStage;
        return Frame() ? g_pStageScene : nullptr;
    }

    // One frame as the game thread runs it, 17 ms after the last.
    bool Frame()
    {
        s_nNow += 17;
        return g_SceneManager.Frame();
    }
    // One frame of the stage's play, left on the back buffer to be read (Direct3D discards the back
    // buffer when it presents).
    static void DrawnFrame(cStageScene& scene)
    {
        s_nNow += 17;
        g_SceneManager.PollInput(g_Pads);
        scene.Frame();
    }
    // The cell of the hero's row of Character1.bmp that the drawn frame shows where the player
    // stands, either way round; -1 when none matches.
    static int HeroCellShown(const Sheet& charas)
    {
        const cPlayerChara& player = *g_Players.At(0);
        const int px = player.m_rcScreen[0];
        const int py = player.m_rcScreen[1];
        if (px < 0 || py < 0 || px + 32 > 640 || py + 32 > 480)
            return -1;
        for (int nCell = 0; nCell < 20; ++nCell)
            for (bool bMirror : {false, true})
                if (CellMismatches(charas, nCell * 32, art::kCharaHero * 32, bMirror, px, py) == 0)
                    return nCell;
        return -1;
    }

    // Opaque pixels of the 32 x 32 cell at (sx, sy) of the sheet (mirrored across the cell when
    // asked) that differ from the screen at (x, y); -1 when the cell has no opaque pixel.
    static int CellMismatches(const Sheet& sheet, int sx, int sy, bool bMirror, int x, int y)
    {
        // The screen read back once (a lock a pixel takes long on a busy machine).
        const std::vector<std::uint32_t> frame = PixelsOf(&g_BackBufferSD, 640, 480);
        if (frame.empty())
            return 32 * 32;
        const auto screen = [&](int px, int py) {
            return px < 0 || py < 0 || px >= 640 || py >= 480 ? 0xFFFFFFFFu
                                                             : frame[static_cast<size_t>(py) * 640 + px] & 0xFFFFFF;
        };
        int nOpaque = 0, nWrong = 0;
        for (int dy = 0; dy < 32; ++dy) {
            for (int dx = 0; dx < 32; ++dx) {
                const int nIndex = sheet.Index(sx + (bMirror ? 31 - dx : dx), sy + dy);
                if (nIndex == 0)
                    continue;
                ++nOpaque;
                nWrong += screen(x + dx, y + dy) != sheet.Colour(nIndex);
            }
        }
        return nOpaque ? nWrong : -1;
    }

    char m_szPrevDir[MAX_PATH] = "";
    SystemBmpRecord m_SavedTable[kSystemBmpCount];
    KeyConfig m_SavedKeys;
};

TEST_F(SamplePlayTest, StageOneShowsTheGroundThePlayerMovedRightAndItsAttackAndJumpPoses)
{
    Sheet blocks, charas;
    ASSERT_TRUE(blocks.Read("bmp\\Block.bmp"));
    ASSERT_TRUE(charas.Read("bmp\\Character1.bmp"));
    cBoxRecorder boxes;
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        cStageScene* lpScene = Start(bUseD3D);
        ASSERT_NE(lpScene, nullptr);
        // The fade-in and the start display, then the player settled on the ground.
        for (int i = 0; i < 600 && !(lpScene->State() == 2 && !g_Players.At(0)->m_bFalling); ++i)
            ASSERT_TRUE(Frame());
        ASSERT_EQ(lpScene->State(), 2);
        const cPlayerChara& player = *g_Players.At(0);
        const double x0 = player.m_dX;
        const double dBottom = player.m_dBottom;

        // 60 frames with the key held; the last one is read back before it is presented (Direct3D
        // discards the back buffer when it presents).
        s_nHeld = VK_RIGHT;
        for (int i = 0; i < 59; ++i)
            ASSERT_TRUE(Frame());
        DrawnFrame(*lpScene);
        s_nHeld = 0;
        ASSERT_EQ(lpScene->State(), 2);
        EXPECT_EQ(player.m_bDying, 0);
        EXPECT_EQ(player.m_bFalling, 0);
        EXPECT_EQ(TruncToInt(player.m_dBottom), TruncToInt(dBottom));
        EXPECT_GT(player.m_dX, x0 + 32) << "walked right from " << x0;
        EXPECT_EQ(player.m_bRight, 1);

        // The ground: every ground block above the direct start's caption (y 456) shows its cell of
        // Block.bmp.
        const int X = static_cast<int>(lpScene->m_axisX.m_dPos);
        const int Y = static_cast<int>(lpScene->m_axisY.m_dPos);
        int nGroundCells = 0;
        for (int nRow = (Y >> 5); nRow <= (Y >> 5) + 15; ++nRow) {
            for (int nColumn = X >> 5; nColumn <= (X >> 5) + 20; ++nColumn) {
                const int x = 32 * nColumn - X;
                const int y = 32 * nRow - Y;
                if (x < 0 || y < 0 || x + 32 > 640 || y + 32 > 456)
                    continue;
                const int nCell = (nRow << lpScene->m_axisX.m_nShift) + nColumn;
                if (nCell >= g_BlockGrid.Size())
                    continue;
                const int a = g_BlockGrid[nCell].m_sGraphicNo;
                if (a != art::kBlockGround && a != art::kBlockEarth)
                    continue;
                EXPECT_EQ(CellMismatches(blocks, a / 15 * 32, a % 15 * 32, false, x, y), 0)
                    << "block " << a << " at " << x << "," << y;
                ++nGroundCells;
            }
        }
        EXPECT_GE(nGroundCells, 15);

        // The player where it stands: one of the hero's cells.
        EXPECT_GE(HeroCellShown(charas), 0) << "the hero's cell at " << player.m_rcScreen[0] << ","
                                             << player.m_rcScreen[1];

        // X and Z, each pressed for a frame once the hero stands: the attack and the jump show their
        // poses from the press, the first cell of each animation on the frame after it.
        const struct
        {
            int nKey;
            int nCell;
        } poses[] = {{'X', art::kHeroAttack}, {'Z', art::kHeroJump}};
        for (const auto& pose : poses) {
            SCOPED_TRACE(pose.nCell);
            for (int i = 0; i < 120 && (player.m_bFalling || !g_Players.At(0)->m_lAnimes.empty()); ++i)
                ASSERT_TRUE(Frame());
            s_nHeld = pose.nKey;
            ASSERT_TRUE(Frame());
            s_nHeld = 0;
            DrawnFrame(*lpScene);
            EXPECT_EQ(HeroCellShown(charas), pose.nCell);
            ASSERT_TRUE(Frame());
        }
        g_SceneManager.DestroyAll();
        Font16.Release();
        ReleaseMade();
        DDRelease();
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

} // namespace
