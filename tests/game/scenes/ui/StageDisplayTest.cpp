// A small project written by the test (its pictures drawn here), started on a stage file as the
// game's direct start does, and its first frame's layers read back on both drawing paths; the world
// map's lives box on the same pictures.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/SystemBmpTable.h"
#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "game/display/FontCache.h"
#include "game/display/Palette.h"
#include "game/display/PictureFailure.h"
#include "game/display/Scene.h"
#include "game/display/Sound.h"
#include "game/display/SurfaceLock.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/StageStart.h"
#include "game/scenes/WorldMapScene.h"
#include "project/Cmd.h"
#include "project/Globals.h"
#include "project/StageLoad.h"
#include "project/WorldMap.h"
#include "tests/game/display/FontFixtures.h"
#include "tests/game/display/ui/DrawDeviceTest.h"
#include "tests/game/scenes/SceneTestSupport.h"
#include "tests/support/BoxRecorder.h"

namespace {

const Rgb kMagenta = {255, 0, 255}; // the transparent colour
const Rgb kRed = {200, 0, 0};
const Rgb kGreen = {0, 200, 0};
const Rgb kCyan = {0, 200, 200};
const Rgb kGrey = {128, 128, 128};
const Rgb kDark = {50, 50, 50};
const Rgb kOrange = {255, 128, 0};
const Rgb kPink = {255, 100, 100};
const Rgb kBlue = {0, 0, 255};     // palette colour 16
const Rgb kYellow = {255, 255, 0}; // palette colour 17
const Rgb kViolet = {120, 0, 200};  // every cell of the character pictures

// The whole back buffer read back with one lock, row after row (RGB); empty when it cannot be read.
std::vector<std::uint32_t> Snapshot()
{
    std::vector<std::uint32_t> pixels = PixelsOf(&g_BackBufferSD, 640, 480);
    for (std::uint32_t& c : pixels)
        c &= 0xFFFFFF;
    return pixels;
}

class StageDisplayTest : public DrawDeviceTest
{
protected:
    void SetUp() override
    {
        DrawDeviceTest::SetUp();
        char szDir[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, szDir);
        m_PrevDir = szDir;
        std::memcpy(m_SavedTable, g_SystemBmpTable, sizeof(m_SavedTable));
        m_SavedSystem = g_SystemData;
        m_SavedStory = g_StorySave;
        ASSERT_TRUE(SetCurrentDirectoryA(m_Dir.Path().c_str()));
        for (const char* lpDir : {"bmp", "bmp\\plt", "data", "data\\stgk"})
            CreateDirectoryA(lpDir, nullptr);
        WriteProject();
        SetStageLoadProgram(StageLoadProgram::Game);
        g_bDirectStart = 1;
        g_Palette[16] = PALETTEENTRY{kBlue.r, kBlue.g, kBlue.b, 0};
        g_Palette[17] = PALETTEENTRY{kYellow.r, kYellow.g, kYellow.b, 0};
    }
    void TearDown() override
    {
        g_SceneManager.DestroyAll();
        g_SceneManager.m_nCurScene = kSceneTitle;
        g_SceneManager.m_nPrevScene = kSceneTitle;
        g_SceneManager.m_nFrameRate = 60;
        g_Charas.clear();
        g_Items.clear();
        g_Players.clear();
        g_BlockGrid.clear();
        g_Stage.ResetToDefault();
        g_SystemData = m_SavedSystem;
        g_StorySave = m_SavedStory;
        g_bDirectStart = 0;
        g_TestPlay = 0;
        Font16.Release();
        SetStageLoadProgram(StageLoadProgram::Editor);
        DrawDeviceTest::TearDown();
        std::memcpy(g_SystemBmpTable, m_SavedTable, sizeof(m_SavedTable));
        std::memset(g_SystemSurfaces, 0, sizeof(g_SystemSurfaces));
        SetCurrentDirectoryA(m_PrevDir.c_str());
    }

    void Picture(const char* lpName, int w, int h, const std::function<Rgb(int, int)>& colour)
    {
        Fixture(lpName, MakeBmp(w, h, 24, colour));
    }

    // The system pictures that must load, and the pictures of the stage.
    void WriteProject()
    {
        for (const char* lpName : {"bmp\\plt\\Palette.bmp", "bmp\\Debug.bmp", "bmp\\Item.bmp",
                                   "bmp\\Item_Mini.bmp", "bmp\\Mark.bmp", "bmp\\Window.bmp", "bmp\\Title.bmp",
                                   "bmp\\Symbol.bmp", "bmp\\Word.bmp", "bmp\\WorldMapChip.bmp",
                                   "bmp\\WorldEvent.bmp"})
            Picture(lpName, 32, 32, [](int, int) { return kMagenta; });
        Picture("bmp\\Shot.bmp", 128, 480, [](int, int) { return kMagenta; });
        Picture("bmp\\Character1.bmp", 640, 64, [](int, int) { return kViolet; });
        // Block graphic 1 is the cell at (0, 32).
        Picture("bmp\\Block.bmp", 64, 64, [](int, int y) { return y >= 32 ? kCyan : kMagenta; });
        Picture("bmp\\StatusWindow.bmp", 640, 20, [](int, int) { return kGrey; });
        // Symbols on row 32, the gauge's back on row 128, its fills on rows 144 and 160.
        Picture("bmp\\Accessory.bmp", 128, 176, [](int, int y) {
            if (y >= 160)
                return kPink;
            if (y >= 144)
                return kOrange;
            if (y >= 128)
                return kDark;
            return kMagenta;
        });
        // Layer 0: red with a transparent square; layer 1: green with a transparent left half.
        Picture("bmp\\back0.bmp", 64, 64, [](int x, int y) { return x < 16 && y < 16 ? kMagenta : kRed; });
        Picture("bmp\\back1.bmp", 64, 64, [](int x, int) { return x < 32 ? kMagenta : kGreen; });
    }

    // A 20 x 15 stage: the player on (1, 1), a block on (5, 5), two layers behind the characters,
    // the status window with the HP gauge only.
    void WriteStage(bool bLayersShown)
    {
        g_Stage.ResetToDefault();
        ASSERT_EQ(g_Stage.SetSize(20, 15, 0, 0), 1);
        cEdChara player;
        player.m_byOperation = 0;
        player.m_sGraphicNo = 1;
        player.m_byGraphicKind = 1; // a cell of Character1.bmp
        player.m_nHp = 100;
        g_Stage.PlaceChara(g_Stage.CellIndex(1, 1), player);
        cEdBlock block;
        block.m_sGraphicNo = 1;
        block.m_byBlockType = 1;
        block.m_byIgnoreFaction = 255;
        g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(5, 5)) = block;
        g_Stage.m_vBackLayer.assign(2, cStageBackLayer());
        for (int i = 0; i < 2; ++i) {
            cStageBackLayer& layer = g_Stage.m_vBackLayer[i];
            layer.m_bShowAtStart = bLayersShown ? 1 : 0;
            layer.m_bColorFill = 0;
            layer.m_bFront = 0;
            layer.m_dScrollX = 0;
            layer.m_dScrollY = 0;
            layer.m_strPicture = i == 0 ? "bmp\\back0.bmp" : "bmp\\back1.bmp";
        }
        g_Stage.m_bStatusWindow = 1;
        ASSERT_EQ(g_Stage.SaveToPath("data\\stgk\\T.stgk_890"), 1);
        g_Stage.ResetToDefault();
        for (int e = 0; e < g_SystemData.m_vHud.Size(); ++e)
            g_SystemData.m_vHud[e].m_bShown = 0;
        cSysEntry& hp = g_SystemData.m_vHud.At(2);
        hp.m_bShown = 1;
        hp.m_bSymbol = 1;
        hp.m_bNumber = 0;
    }

    // The display on the game's system tables, the direct start, the stage's first frame; then
    // the stage's layers in the frame's order over a back buffer filled with colour 17.
    cStageScene* StartAndDraw(int bUseD3D)
    {
        if (!DDInit(bUseD3D, m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, g_SystemSurfaces, g_SystemBmpTable,
                    kSystemBmpCount, 0))
            return nullptr;
        InitSlotPointerTables();
        DDSetTransmit(kMagenta.r, kMagenta.g, kMagenta.b);
        if (!StartStageFromFile("data\\stgk\\T.stgk_890", 0))
            return nullptr;
        g_SceneManager.DestroyAll();
        g_SceneManager.m_nPrevScene = kSceneTitle;
        g_SceneManager.m_nCurScene = kSceneStage;
        if (!g_SceneManager.Frame() || !g_pStageScene)
            return nullptr;
        cStageScene& scene = *g_pStageScene;
        g_Players.At(0)->m_nHp = 150; // above its maximum of 100
        DDFillRectPal(&g_BackBufferSD, 0, 0, 640, 480, 17);
        scene.ScrollBackLayers();
        scene.DrawBackLayers(&g_BackBufferSD, 0);
        scene.DrawBlockLayer(&g_BackBufferSD, 0);
        scene.DrawBlockLayer(&g_BackBufferSD, 1);
        scene.DrawBackLayers(&g_BackBufferSD, 1);
        scene.DrawStatusWindow(&g_BackBufferSD);
        scene.DrawTimeLeft(&g_BackBufferSD, 0);
        return &scene;
    }

    static std::uint32_t Screen(int x, int y) { return PixelOf(&g_BackBufferSD, x, y) & 0xFFFFFF; }

    std::string m_PrevDir;
    SystemBmpRecord m_SavedTable[kSystemBmpCount];
    cSystemData m_SavedSystem;
    cStorySave m_SavedStory;
};

TEST_F(StageDisplayTest, HiddenLayersLeaveColour16BehindEverything)
{
    WriteStage(false);
    // No entry of the status window is shown: not even its bar is drawn.
    g_SystemData.m_vHud.At(2).m_bShown = 0;
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_NE(StartAndDraw(bUseD3D), nullptr);
        EXPECT_EQ(Screen(300, 300), Rgb32(kBlue));
        EXPECT_EQ(Screen(20, 460), Rgb32(kBlue));
        EXPECT_EQ(Screen(100, 1), Rgb32(kBlue));
        g_SceneManager.DestroyAll();
        DDRelease();
    }
}

TEST_F(StageDisplayTest, LayersBlocksAndTheGaugeOfADirectStart)
{
    WriteStage(true);
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        cStageScene* lpScene = StartAndDraw(bUseD3D);
        ASSERT_NE(lpScene, nullptr);
        // The view stands at the stage's top-left: the layers' tiles start at the screen's corner.
        ASSERT_EQ(lpScene->m_axisX.m_dPos, 320);
        ASSERT_EQ(lpScene->m_axisY.m_dPos, 320);
        // The second layer is keyed: its transparent half shows the first.
        EXPECT_EQ(Screen(40, 100), Rgb32(kGreen));
        EXPECT_EQ(Screen(20, 100), Rgb32(kRed));
        EXPECT_EQ(Screen(84, 300), Rgb32(kRed));
        // The first layer is opaque: nothing of the colour-17 fill shows through its keyed square.
        EXPECT_NE(Screen(5, 69), Rgb32(kYellow));
        EXPECT_NE(Screen(5, 69), Rgb32(kRed));
        // The block on stage cell (5, 5), in front of the layers behind the characters.
        EXPECT_EQ(Screen(161, 161), Rgb32(kCyan));
        EXPECT_EQ(Screen(190, 190), Rgb32(kCyan));
        EXPECT_EQ(Screen(230, 161), Rgb32(kGreen));
        // The status window: bar, then the HP gauge of 50 pixels at x = 286 + 16 however far the HP
        // exceeds its maximum.
        EXPECT_EQ(Screen(100, 1), Rgb32(kGrey));
        EXPECT_EQ(Screen(302, 10), Rgb32(kOrange));
        EXPECT_EQ(Screen(351, 10), Rgb32(kOrange));
        EXPECT_EQ(Screen(360, 10), Rgb32(kGrey));
        g_SceneManager.DestroyAll();
        DDRelease();
    }
}

TEST_F(StageDisplayTest, StageResourcesAndTheViewMask)
{
    Picture("bmp\\chara.bmp", 192, 96, [](int x, int) { return x < 96 ? kRed : kGreen; });
    Picture("bmp\\sword.bmp", 32, 32, [](int, int) { return kGreen; });
    cDatabase& db = g_Database;
    const cDatabase saved = db;
    db.m_CharaBmps.assign(2, cDbCharaBmp());
    db.m_CharaBmps[1].m_Path = "bmp\\chara.bmp";
    db.m_CharaBmps[1].m_bGiant = 1;
    db.m_CharaBmps[1].m_nGiantSize = 3;
    db.m_SwordTypes.assign(1, cDbSwordType());
    db.m_SwordTypes[0].m_BmpLeft = "bmp\\sword.bmp";
    db.m_SwordTypes[0].m_BmpRight = "bmp\\sword.bmp";
    db.m_Effects.assign(3, cDbEffect());
    db.m_Effects[1].m_Path = "bmp\\sword.bmp";
    db.m_Effects[2].m_Path = "bmp\\missing.bmp";
    cErrorLogCapture log;
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(DDInit(bUseD3D, m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, g_SystemSurfaces, g_SystemBmpTable,
                           kSystemBmpCount, 0));
        cStageScene scene;
        scene.LoadStageBitmaps();
        scene.LoadStageSwords();
        scene.LoadStageEffects();
        // Entry 0 of the special bitmaps and of the effects makes no surface; sword entry 0 does.
        ASSERT_EQ(g_CharaBmpSurfaces.Size(), 4);
        ASSERT_EQ(g_SwordSurfaces.Size(), 4);
        ASSERT_EQ(g_EffectSurfaces.Size(), 4);
        EXPECT_EQ(g_CharaBmpRecords[1].nMirrorW, 96);
        EXPECT_EQ(g_CharaBmpRecords[3].nMirrorW, 96);
        EXPECT_EQ(g_CharaBmpSurfaces[0].nWidth, 192);
        EXPECT_EQ(g_CharaBmpSurfaces[2].lpSubstitute, &g_CharaBmpSurfaces[0]);
        EXPECT_EQ(g_SwordSurfaces[3].lpSubstitute, &g_SwordSurfaces[1]);
        EXPECT_EQ(g_EffectSurfaces[1].lpSubstitute, &g_EffectSurfaces[0]);
        EXPECT_TRUE(log.Has("エフェクト bmp\\missing.bmp 読み込み失敗！"));
        // Loading again replaces the collection.
        scene.LoadStageEffects();
        EXPECT_EQ(g_EffectSurfaces.Size(), 4);

        // The view mask: plain without a range, a square hole of the range for the square shapes.
        g_Players.clear();
        g_Players.push_back(std::make_unique<cPlayerChara>());
        cEdChara& def = g_Players.At(0)->m_Def;
        def.m_byViewShape = 4;
        def.m_byViewRange = 0;
        DDSURFACEDATA* lpMask = NewRecord();
        DDSURFACEDATA* lpHole = NewRecord();
        ASSERT_TRUE(ResizeWorkSurfaces(lpMask, lpHole));
        EXPECT_EQ(lpMask->nWidth, 1280);
        EXPECT_EQ(lpMask->nHeight, 960);
        EXPECT_EQ(PixelOf(lpMask, 640, 480) & 0xFFFFFF, Rgb32(kBlue));
        def.m_byViewRange = 3;
        ASSERT_TRUE(ResizeWorkSurfaces(lpMask, lpHole));
        EXPECT_EQ(lpMask->nWidth, 1376);
        EXPECT_EQ(lpMask->nHeight, 1056);
        EXPECT_NE(PixelOf(lpMask, 640, 480) & 0xFFFFFF, Rgb32(kBlue));
        EXPECT_NE(PixelOf(lpMask, 735, 575) & 0xFFFFFF, Rgb32(kBlue));
        EXPECT_EQ(PixelOf(lpMask, 639, 480) & 0xFFFFFF, Rgb32(kBlue));
        EXPECT_EQ(PixelOf(lpMask, 736, 575) & 0xFFFFFF, Rgb32(kBlue));
        ReleaseMade();
        DDReleaseSurfaces(g_CharaBmpSurfaces);
        DDReleaseSurfaces(g_SwordSurfaces);
        DDReleaseSurfaces(g_EffectSurfaces);
        g_CharaBmpSurfaces.clear();
        g_SwordSurfaces.clear();
        g_EffectSurfaces.clear();
        g_Players.clear();
        DDRelease();
    }
    db = saved;
}

// The database's pictures of a stage: one that is there but cannot be read (its header claims
// 60000 x 60000) and a named sword picture that is not there are each told once a run, however
// many surfaces and stage starts load them; an effect picture that is simply absent is left out
// without a word. The stage loads on.
TEST_F(StageDisplayTest, ADatabasePictureThatCannotBeReadIsToldOnceARun)
{
    std::string huge = MakeBmp(32, 32, 24, [](int, int) { return kGreen; });
    for (size_t nOffset : {18, 22})
        for (int i = 0; i < 4; ++i)
            huge[nOffset + i] = static_cast<char>((60000u >> (8 * i)) & 0xFF);
    Fixture("bmp\\bad.bmp", huge);
    Picture("bmp\\chara.bmp", 32, 32, [](int, int) { return kRed; });
    cDatabase& db = g_Database;
    const cDatabase saved = db;
    db.m_CharaBmps.assign(3, cDbCharaBmp());
    db.m_CharaBmps[1].m_Path = "bmp\\chara.bmp";
    db.m_CharaBmps[2].m_Path = "bmp\\bad.bmp";
    db.m_SwordTypes.assign(2, cDbSwordType());
    db.m_SwordTypes[1].m_BmpLeft = "bmp\\nosword.bmp";
    db.m_SwordTypes[1].m_BmpRight = "bmp\\chara.bmp";
    db.m_Effects.assign(2, cDbEffect());
    db.m_Effects[1].m_Path = "bmp\\noeffect.bmp";
    ForgetToldPictures();
    cBoxRecorder boxes;
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(DDInit(bUseD3D, m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, g_SystemSurfaces, g_SystemBmpTable,
                           kSystemBmpCount, 0));
        cStageScene scene;
        for (int nStart = 0; nStart < 2; ++nStart) {
            scene.LoadStageBitmaps();
            scene.LoadStageSwords();
            scene.LoadStageEffects();
        }
        EXPECT_EQ(g_CharaBmpSurfaces[0].nWidth, 32) << "the good picture is made";
        DDReleaseSurfaces(g_CharaBmpSurfaces);
        DDReleaseSurfaces(g_SwordSurfaces);
        DDReleaseSurfaces(g_EffectSurfaces);
        g_CharaBmpSurfaces.clear();
        g_SwordSurfaces.clear();
        g_EffectSurfaces.clear();
        DDRelease();
    }
    db = saved;
    std::vector<std::string> shown;
    for (const RecordedBox& box : boxes.Boxes())
        shown.push_back(box.text);
    const std::vector<std::string> told = {
        "bmp\\bad.bmp の読み込みに失敗！\nファイルが壊れています（途中で切れているか、読めない値があります）。",
        "bmp\\nosword.bmp の読み込みに失敗！\nファイルが見つかりません。"};
    EXPECT_EQ(shown, told);
}

TEST_F(StageDisplayTest, TheFrameRemovesEndedCharactersPicturesAndEffectsAndKeepsTheOthers)
{
    WriteStage(true);
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        cStageScene* lpScene = StartAndDraw(bUseD3D);
        ASSERT_NE(lpScene, nullptr);
        // A computer character whose dying display is over leaves the stage; a living one stays.
        for (int bDying : {1, 0}) {
            auto lpChara = std::make_unique<cNpcChara>();
            lpChara->m_Def.m_byOperation = 1;
            lpChara->m_nOperation = 1;
            lpChara->m_bDying = bDying;
            g_Charas.push_back(std::move(lpChara));
        }
        // An ended timed picture behind the stage, and one in front that the key-0 pass leaves.
        for (int bFront : {0, 1}) {
            cPictureInst picture;
            picture.m_nDispKind = cPictureInst::kTimed;
            picture.m_bFront = bFront;
            lpScene->m_lPictures.push_back(picture);
            g_PictureSurfaces.push_back(DDSURFACEDATA());
            g_PictureBmpRecords.push_back(SystemBmpRecord());
        }
        lpScene->DrawPictures(&g_BackBufferSD, 0, 0);
        ASSERT_EQ(lpScene->m_lPictures.size(), 1u);
        EXPECT_EQ(lpScene->m_lPictures.front().m_bFront, 1);
        EXPECT_EQ(g_PictureSurfaces.size(), 1u);
        EXPECT_EQ(g_PictureBmpRecords.size(), 1u);

        // An effect animation whose entry the table lacks ends at its first drawing and leaves
        // the list.
        lpScene->m_lEffects.push_back(cEffectInst());
        lpScene->m_lEffects.back().m_nEffect = g_Database.m_Effects.Size();

        const int nState = lpScene->State();
        lpScene->Draw(1, 0, 1, 0);
        EXPECT_TRUE(lpScene->m_lEffects.empty());
        ASSERT_EQ(g_Charas.size(), 1u);
        EXPECT_EQ(g_Charas.front()->m_bDying, 0);
        EXPECT_TRUE(lpScene->m_lPictures.empty()) << "the front picture ended in the frame's own pass";
        EXPECT_TRUE(g_PictureSurfaces.empty());
        // The player is not dying: drawn, no miss resolved.
        EXPECT_EQ(lpScene->State(), nState);
        g_Charas.clear();
        g_SceneManager.DestroyAll();
        DDRelease();
    }
}

TEST_F(StageDisplayTest, ThePlayFrameDrawsTheStageThePlayerAndTheDirectStartCaption)
{
    WriteStage(true);
    // A direct start of a test play: the direct-start caption wins (the System data's own key help,
    // while Space opens the stage menu).
    g_TestPlay = 1;
    g_SystemData.m_bSpacePause = 1;
    g_SystemData.m_vTerms.At(26) = "TEST PLAY";
    g_SystemData.m_vTerms.At(27) = "DIRECT";
    const Rgb kWhite = {255, 255, 255};
    g_Palette[241] = PALETTEENTRY{kWhite.r, kWhite.g, kWhite.b, 0};
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        cStageScene* lpScene = StartAndDraw(bUseD3D);
        ASSERT_NE(lpScene, nullptr);
        const FontSpec desc = TestFontDesc(16, 0);
        ASSERT_EQ(Font16.Create(&desc), 1);
        DDFillRectPal(&g_BackBufferSD, 0, 0, 640, 480, 17);
        cVector<FontDrawRecord> draws;
        cVector<FontDrawRecord>* lpPrevRecorder = SetFontDrawRecorder(&draws);
        lpScene->Draw(1, 0, 1, 1);
        SetFontDrawRecorder(lpPrevRecorder);
        std::string text;
        for (const FontDrawRecord& r : draws)
            text += r.szChar;
        EXPECT_EQ(text, "DIRECT");
        EXPECT_EQ(Screen(161, 161), Rgb32(kCyan));
        EXPECT_EQ(Screen(100, 1), Rgb32(kGrey));
        // The player where set-up put it: stage cell (1, 1) with the view at the stage's top-left,
        // its 32 x 32 cell drawn there and nowhere beside it.
        const cPlayerChara& player = *g_Players.At(0);
        EXPECT_EQ(player.m_rcScreen[0], 32);
        EXPECT_EQ(player.m_rcScreen[1], 32);
        const int px = player.m_rcScreen[0];
        const int py = player.m_rcScreen[1];
        for (const auto& at : {std::make_pair(px, py), std::make_pair(px + 31, py + 31), std::make_pair(px + 16, py + 16)})
            EXPECT_EQ(Screen(at.first, at.second), Rgb32(kViolet)) << at.first << "," << at.second;
        for (const auto& at : {std::make_pair(px - 1, py + 16), std::make_pair(px + 32, py + 16),
                               std::make_pair(px + 16, py - 1), std::make_pair(px + 16, py + 32)})
            EXPECT_NE(Screen(at.first, at.second), Rgb32(kViolet)) << at.first << "," << at.second;
        // On DirectDraw the text's pixels: six half-width characters from x = 320 - 8 x 6 at y 456,
        // in the text colour; nothing else on the screen is that light. (Wine's Direct3D font
        // renders nothing readable here; the record above shows the text was drawn.)
        if (bUseD3D) {
            Font16.Release();
            g_SceneManager.DestroyAll();
            DDRelease();
            continue;
        }
        const std::vector<std::uint32_t> frame = Snapshot();
        ASSERT_EQ(frame.size(), 640u * 480u);
        int x0 = 640, y0 = 480, y1 = -1;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const std::uint32_t c = frame[static_cast<size_t>(y) * 640 + x];
                if ((c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) > 200) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        EXPECT_GE(x0, 272);
        EXPECT_LT(x0, 280);
        EXPECT_GE(y0, 456);
        EXPECT_LT(y1, 456 + 16);
        Font16.Release();
        g_SceneManager.DestroyAll();
        DDRelease();
    }
}

TEST_F(StageDisplayTest, TheStageMenuAndTheRankingTableOnTheScreen)
{
    WriteStage(true);
    const Rgb kCursor = {10, 250, 10};
    const Rgb kIcon = {250, 10, 250};
    // The menu cursor at (64, 0) and the place icon at (16, 48) of "Accessory".
    Picture("bmp\\Accessory.bmp", 128, 176, [&](int x, int y) {
        if (y < 16 && x >= 64 && x < 80)
            return kCursor;
        if (y >= 48 && y < 64 && x >= 16 && x < 32)
            return kIcon;
        return kMagenta;
    });
    for (int i = 0; i < 4; ++i)
        g_SystemData.m_vTerms.At(19 + i) = std::string("ITEM") + static_cast<char>('A' + i);
    const int nSavedMode = g_SceneManager.m_nPlayMode;
    g_SceneManager.m_nPlayMode = 2; // free play: the map item is left out
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        cStageScene* lpScene = StartAndDraw(bUseD3D);
        ASSERT_NE(lpScene, nullptr);
        const FontSpec desc = TestFontDesc(16, 0);
        ASSERT_EQ(Font16.Create(&desc), 1);
        DDFillRectPal(&g_BackBufferSD, 0, 0, 640, 480, 17);
        g_Pads.At(0).m_wButtons = 0;
        g_Pads.At(0).m_wDir = 0;
        cVector<FontDrawRecord> draws;
        cVector<FontDrawRecord>* lpPrevRecorder = SetFontDrawRecorder(&draws);
        lpScene->StageMenu();
        SetFontDrawRecorder(lpPrevRecorder);
        // Three rows of five characters: the window spans 96 pixels centred on 320, from y 272.
        const int x = 320 - 48;
        // Direct3D records the characters where they land; DirectDraw renders them onto the font's
        // work surface first, so there only the text is compared.
        std::string text;
        for (const FontDrawRecord& r : draws)
            text += r.szChar;
        EXPECT_NE(text.find("ITEMAITEMBITEMC"), std::string::npos);
        EXPECT_EQ(text.find("ITEMD"), std::string::npos);
        auto firstAt = [&draws](int y) {
            for (const FontDrawRecord& r : draws) {
                if (r.y == y)
                    return r.x;
            }
            return -1;
        };
        if (bUseD3D) {
            EXPECT_EQ(firstAt(272), x + 16);
            EXPECT_EQ(firstAt(288), x + 16);
            EXPECT_EQ(firstAt(304), x + 16);
            EXPECT_EQ(firstAt(320), -1);
        }
        // The cursor on row 1.
        EXPECT_EQ(g_MenuCursor.Row(), 1);
        EXPECT_EQ(Screen(x + 8, 288 + 8), Rgb32(kCursor));
        EXPECT_NE(Screen(x + 8, 272 + 8), Rgb32(kCursor));

        // The ranking table at (184, 64) with the icon beside place 1.
        g_Rankings.Reset();
        g_Rankings.m_vRankings[0].Add("AB", 500);
        g_Rankings.m_vRankings[0].Add("CD", 400);
        DDFillRectPal(&g_BackBufferSD, 0, 0, 640, 480, 17);
        draws.clear();
        lpPrevRecorder = SetFontDrawRecorder(&draws);
        g_Rankings.Draw(&g_BackBufferSD, 184, 64, 0, 1);
        SetFontDrawRecorder(lpPrevRecorder);
        ASSERT_FALSE(draws.empty());
        // The heading inside the box, which starts at (185, 65).
        if (bUseD3D) {
            EXPECT_EQ(draws[0].x, 184 + 8);
            EXPECT_EQ(draws[0].y, 64 + 3);
        }
        EXPECT_EQ(Screen(184 + 8, 64 + 32 + 8), Rgb32(kIcon));
        EXPECT_NE(Screen(184 + 8, 64 + 16 + 8), Rgb32(kIcon));
        g_Rankings.Reset();
        Font16.Release();
        g_SceneManager.DestroyAll();
        DDRelease();
    }
    g_SceneManager.m_nPlayMode = nSavedMode;
}

// The ranking table's heading ("ランキング" and the category) inside its box, on both drawing paths
// and in both languages (System.ini's English: "Ranking" and the category), with the category of the
// longest label, "クリア時間": its ink clear of the box's frame by a pixel at least on the left, the
// top and the right, and above the first place's ink. The box is found by its frame (a colour of
// its own here) where the ranking screen draws the table; the heading is the table's only text while
// its places are empty, and the first place's ink is what a used place adds.
TEST_F(StageDisplayTest, TheRankingTablesHeadingLiesInsideItsBox)
{
    const PALETTEENTRY savedInk = g_Palette[241];
    const PALETTEENTRY savedFrame = g_Palette[240];
    const int nSavedEnglish = g_SystemIni.m_nEnglish;
    g_Palette[241] = PALETTEENTRY{255, 255, 255, 0};
    g_Palette[240] = PALETTEENTRY{kRed.r, kRed.g, kRed.b, 0};
    const int x0 = 184, y0 = 64;
    constexpr int kClearTime = 2;
    for (int bUseD3D : {1, 0}) {
        for (int bEnglish : {0, 1}) {
            SCOPED_TRACE(std::string(bUseD3D ? "Direct3D" : "DirectDraw") + (bEnglish ? ", English" : ""));
            g_SystemIni.m_nEnglish = bEnglish;
            ASSERT_TRUE(DDInit(bUseD3D, m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, g_SystemSurfaces, g_SystemBmpTable,
                               kSystemBmpCount, 0));
            FontSpec desc = TestFontDesc(16, 0);
            desc.nFrameThickness = 1;
            desc.nFrameColor = 240;
            ASSERT_EQ(Font16.Create(&desc), 1);
            const auto drawn = [&](bool bPlace) {
                g_Rankings.Reset();
                if (bPlace)
                    g_Rankings.m_vRankings[kClearTime].Add("AB", 500);
                DDFillRectPal(&g_BackBufferSD, 0, 0, 640, 480, 17);
                g_Rankings.Draw(&g_BackBufferSD, x0, y0, kClearTime, -1);
                return Snapshot();
            };
            const std::vector<std::uint32_t> heading = drawn(false);
            const std::vector<std::uint32_t> placed = drawn(true);
            ASSERT_EQ(heading.size(), 640u * 480u);
            ASSERT_EQ(placed.size(), heading.size());
            int fx0 = 640, fy0 = 480, fx1 = -1, fy1 = -1;     // the frame
            int hx0 = 640, hy0 = 480, hx1 = -1, hy1 = -1, nInk = 0; // the heading's ink
            int py0 = 480;                                    // the first place's ink
            for (int y = 0; y < 480; ++y) {
                for (int x = 0; x < 640; ++x) {
                    const std::uint32_t c = heading[static_cast<size_t>(y) * 640 + x];
                    if (c == Rgb32(kRed)) {
                        fx0 = std::min(fx0, x);
                        fy0 = std::min(fy0, y);
                        fx1 = std::max(fx1, x);
                        fy1 = std::max(fy1, y);
                    } else if (c != Rgb32(kYellow) && y < y0 + 48) {
                        hx0 = std::min(hx0, x);
                        hy0 = std::min(hy0, y);
                        hx1 = std::max(hx1, x);
                        hy1 = std::max(hy1, y);
                        ++nInk;
                    }
                    if (placed[static_cast<size_t>(y) * 640 + x] != c)
                        py0 = std::min(py0, y);
                }
            }
            ASSERT_EQ(fx1 - fx0 + 1, 272);
            ASSERT_EQ(fy1 - fy0 + 1, 352);
            ASSERT_GT(nInk, 20) << "no heading drawn";
            EXPECT_GE(hx0, fx0 + 2) << "the heading reaches the box's left edge";
            EXPECT_GE(hy0, fy0 + 2) << "the heading reaches the box's top edge";
            EXPECT_LE(hx1, fx1 - 2) << "the heading reaches the box's right edge";
            EXPECT_LT(hy1, py0) << "the heading reaches the first place's row";
            g_Rankings.Reset();
            Font16.Release();
            DDRelease();
        }
    }
    g_SystemIni.m_nEnglish = nSavedEnglish;
    g_Palette[241] = savedInk;
    g_Palette[240] = savedFrame;
}

int CountDifferences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

TEST_F(StageDisplayTest, ScreenEffectsAndTheScreenColourOverTheFrame)
{
    WriteStage(true);
    const cDatabase saved = g_Database;
    const struct
    {
        int nKind;
        int p[5];
    } entries[] = {
        {0, {0, 0, 0, 0, 0}},
        {1, {10, 100, 0, 100, 0}},    // 1 "移動" held 100 dots to the right
        {11, {10, 640, 640, 0, 0}},   // 2 "拡大" at the screen's own width
        // Damaged records: no time, no strips, no roughness, a kind without a handler.
        {1, {0, 0, 0, 640, 480}},     // 3
        {2, {0, 4, 4, 0, 0}},         // 4
        {4, {0, 0, 16, 0, 0}},        // 5
        {7, {10, 0, 16, 0, 0}},       // 6
        {10, {10, 0, 200, 0, 0}},     // 7
        {12, {0, 0, 100, 0, 0}},      // 8
        {13, {10, 0, 0, 0, 0}},       // 9
        {14, {10, 1, 2, 3, 4}},       // 10
        {9, {10, 0, 90, 0, 0}},       // 11 "回転"
    };
    const int nEntries = static_cast<int>(sizeof(entries) / sizeof(entries[0]));
    g_Database.m_ScrEffects.assign(nEntries, cDbScrEffect());
    for (int n = 0; n < nEntries; ++n) {
        g_Database.m_ScrEffects[n].m_nType = entries[n].nKind;
        for (int i = 0; i < 5; ++i)
            g_Database.m_ScrEffects[n].m_anParams[i] = entries[n].p[i];
    }
    g_Database.m_ScrEffectsCopy = g_Database.m_ScrEffects;
    PrepareScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
    const Rgb kTint = {200, 0, 0};
    cEdCmd tint;
    tint.m_vParams.assign(8, 0);
    tint.m_vParams[0] = kTint.r;
    tint.m_vParams[3] = 100;
    cErrorLogCapture log;
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        cStageScene* lpScene = StartAndDraw(bUseD3D);
        ASSERT_NE(lpScene, nullptr);
        cStageScene& scene = *lpScene;
        scene.Draw(1, 1, 0, 0);
        const std::vector<std::uint32_t> plain = Snapshot();
        ASSERT_EQ(plain.size(), 640u * 480u);
        auto plainAt = [&plain](int x, int y) { return plain[static_cast<size_t>(y) * 640 + x]; };
        ASSERT_EQ(plainAt(20, 100), Rgb32(kRed));
        ASSERT_EQ(plainAt(40, 100), Rgb32(kGreen));

        // "拡大" at 640 draws the screen as it is; a held frame does not advance it.
        scene.StartScreenEffect(2, 0, 0);
        scene.Draw(1, 1, 0, 0);
        EXPECT_EQ(scene.m_scrEffect.m_dElapsed, 0);
        if (bUseD3D) {
            EXPECT_EQ(g_D3DContext->m_bUseVirBackBuffer, 1);
        }
        DDUseVirBackBuffer(0);
        EXPECT_EQ(CountDifferences(Snapshot(), plain), 0);

        // "移動" from (100, 0) to (100, 0): the picture 100 dots to the right, colour 16 left of it.
        scene.StartScreenEffect(1, 0, 0);
        for (int bHold : {0, 1}) {
            SCOPED_TRACE(bHold ? "held" : "advanced");
            const double dValue = scene.m_scrEffect.m_dValue;
            scene.Draw(1, bHold, 0, 0);
            if (bHold) {
                EXPECT_EQ(scene.m_scrEffect.m_dValue, dValue);
            } else {
                EXPECT_GT(scene.m_scrEffect.m_dValue, dValue);
            }
            DDUseVirBackBuffer(0);
            EXPECT_EQ(Screen(0, 100), Rgb32(kBlue));
            EXPECT_EQ(Screen(99, 300), Rgb32(kBlue));
            EXPECT_EQ(Screen(120, 100), Rgb32(kRed));
            EXPECT_EQ(Screen(140, 100), Rgb32(kGreen));
            EXPECT_EQ(Screen(261, 261), plainAt(161, 261));
            EXPECT_EQ(Screen(639, 479), plainAt(539, 479));
        }

        // Damaged records play a few frames each; the kind without a handler ends at once.
        for (int n = 3; n < nEntries; ++n) {
            SCOPED_TRACE(n);
            scene.StartScreenEffect(n, 0, 0);
            for (int f = 0; f < 3; ++f)
                scene.Draw(1, 0, 0, 0);
            if (entries[n].nKind == 14) {
                EXPECT_EQ(scene.m_scrEffect.m_nEffect, 0);
            }
        }
        scene.StartScreenEffect(0, 0, 0);
        scene.Draw(1, 0, 0, 0);

        // A red tint at full strength at once: over the whole screen on Direct3D, with and without
        // the virtual back buffer; DirectDraw at 32 bits has no tint and ends the change.
        scene.m_scrColor.Set(tint);
        for (int nEffect : {0, 2}) {
            SCOPED_TRACE(nEffect);
            scene.StartScreenEffect(nEffect, 0, 0);
            scene.Draw(1, 0, 0, 0);
            DDUseVirBackBuffer(0);
            if (bUseD3D) {
                EXPECT_EQ(scene.m_scrColor.m_bActive, 1);
                EXPECT_EQ(Screen(20, 100), Rgb32(kTint));
                EXPECT_EQ(Screen(600, 400), Rgb32(kTint));
            } else {
                EXPECT_EQ(scene.m_scrColor.m_bActive, 0);
                EXPECT_EQ(Screen(20, 100), Rgb32(kRed));
                EXPECT_EQ(Screen(40, 100), Rgb32(kGreen));
            }
        }
        // The set-up clears both.
        ASSERT_EQ(scene.SetStage(1, 0), 1);
        EXPECT_EQ(scene.m_scrEffect.m_nEffect, 0);
        EXPECT_EQ(scene.m_scrColor.m_bActive, 0);
        EXPECT_EQ(scene.m_scrColor.m_nPrevLevel, 255);
        g_SceneManager.DestroyAll();
        DDRelease();
    }
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("err V"), std::string::npos) << line;
    g_ScrEffectInsts.clear();
    g_ScrEffectInstsRev.clear();
    g_Database = saved;
}

// Which pixels of a 16 x 16 cell of the back buffer differ from its top-left pixel, where the
// glyph of a character drawn at the cell leaves the background.
std::vector<bool> InkOf(int x0, int y0)
{
    std::vector<bool> ink;
    cSurfaceLock lock;
    if (!lock.Lock(&g_BackBufferSD))
        return ink;
    const std::uint32_t nBack = ReadPixel(lock.Pixel(x0, y0), 32) & 0xFFFFFF;
    for (int y = y0; y < y0 + 16; ++y)
        for (int x = x0; x < x0 + 16; ++x)
            ink.push_back((ReadPixel(lock.Pixel(x, y), 32) & 0xFFFFFF) != nBack);
    return ink;
}

// The world map with infinite story lives: the lives box at the top right holds the font's "∞"
// right of the symbol, pixel for pixel the shape the same font gives the character on its own.
TEST_F(StageDisplayTest, TheWorldMapsLivesBoxShowsInfinityForInfiniteLives)
{
    const cWorldMap savedMap = g_WorldMap;
    const PALETTEENTRY savedInk = g_Palette[241];
    g_Palette[241] = PALETTEENTRY{255, 255, 255, 0};
    g_WorldMap = cWorldMap();
    g_WorldMap.m_nBgColor = 17;
    g_SystemData.m_bStoryLivesOnMap = 1;
    g_StorySave.m_nLives = cStorySave::kInfiniteLives;
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(DDInit(bUseD3D, m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, g_SystemSurfaces, g_SystemBmpTable,
                           kSystemBmpCount, 0));
        DDSetTransmit(kMagenta.r, kMagenta.g, kMagenta.b);
        const FontSpec desc = TestFontDesc(16, 0);
        ASSERT_EQ(Font16.Create(&desc), 1);
        {
            cWorldMapScene scene;
            scene.Init();
            scene.DrawScreen();
            // One character: the box starts at 605 - 16, the symbol fills its first cell.
            const std::vector<bool> shown = InkOf(605, 19);
            ASSERT_EQ(shown.size(), 256u);
            EXPECT_GT(std::count(shown.begin(), shown.end(), true), 8);

            DDFillRectPal(&g_BackBufferSD, 0, 0, 640, 480, 17);
            Font16.DrawText(&g_BackBufferSD, 100, 300, "∞");
            Font16.DrawText(&g_BackBufferSD, 200, 300, "?");
            const std::vector<bool> infinity = InkOf(100, 300);
            EXPECT_EQ(shown, infinity);
            // The font has the character: it is not drawn as the stand-in of a missing one.
            EXPECT_NE(infinity, InkOf(200, 300));
        }
        Font16.Release();
        DDRelease();
    }
    g_WorldMap = savedMap;
    g_Palette[241] = savedInk;
}

// The challenge list on both paths: every frame shows the list exactly as drawn on its work
// surface (the window, the texts with their smooth edges, the cleared sign), and a cursor step
// draws the same list again from the texts composed before. On Direct3D neither the frames nor
// the redrawn list read a render target back from the device.
TEST_F(StageDisplayTest, TheChallengeListShowsItsListAsDrawn)
{
    const PALETTEENTRY savedInk = g_Palette[241];
    g_Palette[241] = PALETTEENTRY{255, 255, 255, 0};
    g_SystemData.m_nChallengeWorlds = 4;
    g_SystemData.m_bChallengeAllWorlds = 1;
    g_SystemData.m_bChallengeHighScore = 1;
    g_SystemData.m_bChallengeTotalScore = 1;
    g_StorySave.Reset(4);
    g_StorySave.m_vChallenge.At(1).m_bCleared = 1;
    g_StorySave.m_vChallenge.At(1).m_nBest = 4500;
    g_StorySave.m_nTotalScore = 4500;
    g_SceneManager.m_bRanking = 0;
    g_SceneManager.m_nSelectCursor = 0;
    g_SceneManager.m_nSelectTop = 0;
    g_Pads.assign(1, cPadState());
    auto pixels = [](DDSURFACEDATA* lpSD) {
        std::vector<std::uint32_t> v;
        cSurfaceLock lock;
        EXPECT_TRUE(lock.Lock(lpSD));
        for (int y = 0; lock.Surface() && y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                v.push_back(ReadPixel(lock.Pixel(x, y), 32) & 0xFFFFFF);
        return v;
    };
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(DDInit(bUseD3D, m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, g_SystemSurfaces, g_SystemBmpTable,
                           kSystemBmpCount, 0));
        DDSetTransmit(kMagenta.r, kMagenta.g, kMagenta.b);
        // The fonts as the game makes them by default: the 32-dot one without glyph caches, the
        // 16-dot one with them on DirectDraw only.
        const FontSpec big = TestFontDesc(32, 0);
        const FontSpec small = TestFontDesc(16, bUseD3D ? 0 : 1);
        ASSERT_EQ(g_Fonts[2].Create(&big), 1);
        ASSERT_EQ(Font16.Create(&small), 1);
        {
            cStageSelectScene scene;
            for (int i = 0; i < 30 && scene.State() != 1; ++i)
                scene.Frame();
            ASSERT_EQ(scene.State(), 1);
            const std::vector<std::uint32_t> list = pixels(scene.WorkSurface());
            ASSERT_EQ(list.size(), 640u * 480u);
            // The texts (their smooth edges and, on Direct3D, their insides too in shades of the ink)
            // on the list's blue.
            EXPECT_GT(list.size() - std::count(list.begin(), list.end(), Rgb32(kBlue)), 2000u) << "the texts";
            const unsigned long long nLocks = RenderTargetLockCount();
            scene.Frame();
            if (bUseD3D) {
                EXPECT_EQ(RenderTargetLockCount(), nLocks) << "the frame read a render target back";
            }
            // Row 0's cursor (the accessory's cell 0, 0: transparent here) leaves the list as it is.
            EXPECT_EQ(pixels(&g_BackBufferSD), list);
            // Down and up again: the list is drawn twice from the texts composed before.
            const unsigned long long nBeforeSteps = RenderTargetLockCount();
            PressPad(scene, kPadDown, 0);
            EXPECT_EQ(g_MenuCursor.Row(), 1);
            PressPad(scene, kPadUp, 0);
            EXPECT_EQ(g_MenuCursor.Row(), 0);
            if (bUseD3D) {
                EXPECT_EQ(RenderTargetLockCount(), nBeforeSteps) << "a redrawn list read a render target back";
            }
            EXPECT_EQ(pixels(scene.WorkSurface()), list);
        }
        g_Fonts[2].Release();
        Font16.Release();
        for (DDSURFACEDATA& sd : g_SystemSurfaces)
            DDReleaseSurface(&sd);
        DDRelease();
    }
    g_Palette[241] = savedInk;
}

} // namespace
