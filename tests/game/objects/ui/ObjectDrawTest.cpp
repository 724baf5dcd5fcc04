// The objects' drawing on a real display, on Direct3D 9 and on DirectDraw 7 at 32 bits, read back
// frame by frame from a 640 x 480 target: characters with their marks and chara effects, gauges,
// the player's box views, pictures and effect animations. The system pictures are small pictures
// written by the test; the stage is the objects' test context scrolled to (320, 320), so a
// character at stage dot (x, y) is drawn at screen (x, y).
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Fill.h"
#include "game/display/Palette.h"
#include "game/display/Surface.h"
#include "game/objects/CharaDraw.h"
#include "game/objects/EffectInst.h"
#include "game/objects/PictureInst.h"
#include "tests/game/display/ui/DrawDeviceTest.h"
#include "tests/game/objects/StageContext.h"

namespace
{
// Checks drawing by comparing single screen dots with colours worked out from the test pictures. A
// test calls Start for one drawing path, sets up a character, item or effect, draws it into
// m_Target and reads dots back through At, then Stop frees that path before the next one starts.
// Most expected values are paired: the last dot inside a shape and the first dot outside it, which
// must still show the blue background. The tests write to program globals such as the palette, the
// system data and the database, so a test must set what it depends on before it draws.
const Rgb kMagenta = {255, 0, 255};
const Rgb kYellow = {250, 250, 0};
// Held as 0xRRGGBB, the form At returns, so it is compared directly; the Rgb constants go through
// Rgb32 first.
const std::uint32_t kBlue = 0x0000FF;

// The chara picture: 4 frames x 2 numbers of 32 x 32 cells; each cell has four quadrants of
// their own colour.
Rgb CharaPixel(int x, int y)
{
    // Red tells the column, green the row and blue the quadrant, so a wrong cell or a shifted
    // source shows up as a wrong colour. Dot (10, 37) is column 0, row 1, upper left quadrant:
    // (40, 100, 60). Red is at least 40, so no dot can be mistaken for the blue background.
    const int cx = x / 32;
    const int cy = y / 32;
    const int qx = (x % 32) / 16;
    const int qy = (y % 32) / 16;
    return Rgb{static_cast<std::uint8_t>(40 + 40 * cx), static_cast<std::uint8_t>(40 + 60 * cy),
               static_cast<std::uint8_t>(60 + 60 * qx + 100 * qy)};
}

// Fixture that owns the window, the target and the list of surfaces to free. SetUp leaves the
// display closed; each test opens it with Start, since the drawing path is chosen there.
class ObjectDraw : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        ASSERT_TRUE(CreateReportLog(m_Dir.File("Report_Game.txt").c_str()));
        m_hWnd = CreateWindowExA(0, "STATIC", "game", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        // Entries a test does not set are black, so the colours expected from the palette come
        // from the entries that test fills in.
        std::memset(g_Palette, 0, sizeof(g_Palette));
        g_ColorKey = 0;
        // With this scroll a raw stage position is 320 more than its screen position: 420 on the
        // stage is 100 on the screen. The effect and player tests give raw positions and depend on
        // it.
        m_Scene.m_axisX.m_dPos = 320;
        m_Scene.m_axisY.m_dPos = 320;
        m_nSavedFrameRate = g_SceneManager.m_nFrameRate;
        // The table is a writable global and one test replaces an entry, so it is copied here and
        // put back in TearDown.
        std::memcpy(m_SavedColours, kInvincibleColors, sizeof(m_SavedColours));
    }
    void TearDown() override
    {
        // Runs again even if the test has already stopped the display; by then m_Made is empty and
        // no surface is released twice. A test that leaves early or has no Stop of its own is
        // closed here, while the window still exists.
        Stop();
        DestroyWindow(m_hWnd);
        g_SceneManager.m_nFrameRate = m_nSavedFrameRate;
        std::memcpy(kInvincibleColors, m_SavedColours, sizeof(m_SavedColours));
        g_CharaEffectInsts.clear();
        g_CharaEffectInstsRev.clear();
        g_EffectSteps.clear();
        StageContext::TearDown();
    }

    // Starts the display with the system pictures the drawing reads, and the target filled blue.
    void Start(int bUseD3D)
    {
        ASSERT_TRUE(DDInit(bUseD3D, m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
        // The transparent colour equals kMagenta, which the test pictures use for their
        // see-through parts.
        DDSetTransmit(255, 0, 255);
        const std::string chara = MakeBmp(128, 64, 24, CharaPixel);
        // Both surfaces get the same picture, so the expected colours hold whichever of the two is
        // read.
        for (int i : {22, 23})
            Load(&g_SystemSurfaces[i], chara);
        // Mark 1: a yellow 8 x 8 square at the cell's top-left, the rest transparent.
        Load(&g_SystemSurfaces[kSurfaceMark],
             MakeBmp(32, 64, 24, [](int x, int y) { return y >= 32 && x < 8 && y < 40 ? kYellow : kMagenta; }));
        // Gauges: background, bar, warning bar, loss and gain rows of 16 dots from row 128.
        Load(&g_SystemSurfaces[kSurfaceAccessory], MakeBmp(128, 208, 24, [](int, int y) {
                 // The height of 208 is 128 plus five rows of 16, so the index runs from 0 to 4:
                 // (207 - 128) / 16 = 4.
                 static const Rgb rows[] = {{128, 128, 128}, {0, 200, 0}, {200, 0, 0}, {250, 250, 0}, {0, 250, 250}};
                 return y < 128 ? kMagenta : rows[(y - 128) / 16];
             }));
        for (int i : {kSurfaceWork, kSurfaceLensWork}) {
            ASSERT_TRUE(DDCreateOffScreen(&g_SystemSurfaces[i], 640, 480, 1, 0, 0, nullptr, 0));
            m_Made.push_back(&g_SystemSurfaces[i]);
        }
        // The record is a plain member that is used again for the second path, so it is cleared
        // before a surface is created in it.
        ClearSurfaceRecord(&m_Target);
        ASSERT_TRUE(DDCreateOffScreen(&m_Target, 640, 480, 0, 0, 0, nullptr, 0));
        m_Made.push_back(&m_Target);
        Clear();
    }
    // Writes the picture to a file, loads it into lpSD and notes the pointer for Stop. The record
    // must stay at its address until then, so a vector of surfaces gets its full size before its
    // elements are loaded.
    void Load(DDSURFACEDATA* lpSD, const std::string& bmp)
    {
        // The counter runs on over both paths, so each load has a file name of its own: Start
        // takes p0 to p3 the first time, and later loads go on from there.
        const std::string file = m_Dir.File("p" + std::to_string(m_nFiles++) + ".bmp");
        ASSERT_TRUE(WriteFileBytes(file, bmp));
        ASSERT_EQ(DDCreateSurfaceFromFile(lpSD, file.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0), 0);
        m_Made.push_back(lpSD);
    }
    // Frees everything one path made, so that the next Start begins with an empty list.
    void Stop()
    {
        // Must come before the vectors are cleared: m_Made may point into g_EffectSurfaces and
        // g_CharaBmpSurfaces, and clearing them first would leave those pointers dangling.
        for (DDSURFACEDATA* lpSD : m_Made)
            DDReleaseSurface(lpSD);
        m_Made.clear();
        g_EffectSurfaces.clear();
        g_CharaBmpSurfaces.clear();
        DDRelease();
        g_DisplayReady = 0;
    }
    // The Direct3D value carries a full alpha byte; At masks that byte off, so both paths read
    // back as kBlue.
    void Clear() { ASSERT_EQ(DDFillSurfaceLocked(&m_Target, g_D3DContext ? 0xFF0000FF : 0x0000FF), 1); }
    std::uint32_t At(int x, int y) { return PixelOf(&m_Target, x, y) & 0xFFFFFF; }

    // CharaEffect entry 1: kind, time, start, end, p3, p4; the prepared tables are rebuilt.
    static void SetCharaEffect(int nKind, int nTime, int nStart, int nEnd, int p3 = 0, int p4 = 0)
    {
        // Both tables get the same entry, and they grow to two elements if needed so that index 1
        // exists.
        for (cVector<cDbCharaEffect>* lpTable : {&g_Database.m_CharaEffects, &g_Database.m_CharaEffectsCopy}) {
            if (lpTable->Size() < 2)
                lpTable->resize(2);
            cDbCharaEffect& entry = lpTable->At(1);
            entry.m_nType = nKind;
            const int params[5] = {nTime, nStart, nEnd, p3, p4};
            for (int i = 0; i < 5; ++i)
                entry.m_anParams[i] = params[i];
        }
        // Comes last because the lists are prepared from the tables just written; a test calls
        // this before it starts effect 1 on a character.
        PrepareCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    }

    // A character of chara picture 1, number 1 (row 1), with its graphic's top-left at screen (x, y).
    TestChara& Chara(int x, int y)
    {
        // The reference is to a character held elsewhere, so changes made through it are what Draw
        // sees; it must not be used once that character is removed.
        TestChara& chara = Walker(x, y);
        chara.m_Def.m_byGraphicKind = kGraphicChara;
        chara.m_nImage = 1;
        return chara;
    }

    cTempDir m_Dir;
    HWND m_hWnd = nullptr;
    DDSURFACEDATA m_Target;
    // Pointers only, in the order of loading. The records belong to the globals, to this fixture
    // or to a test's local variable.
    std::vector<DDSURFACEDATA*> m_Made;
    int m_nFiles = 0;
    int m_nSavedFrameRate = 60;
    InvincibleColor m_SavedColours[10];
};

const char* PathName(int bUseD3D)
{
    return bUseD3D ? "Direct3D" : "DirectDraw";
}

// The cell covers 40 to 71 both ways. Screen (50, 45) is 10 right and 5 down in the cell, and
// number 1 adds 32 to y, giving picture dot (10, 37). Column 72 is the first one outside.
TEST_F(ObjectDraw, CellAndMarkOnBothPaths)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        TestChara& chara = Chara(40, 40);
        chara.m_Def.m_byMarkDisp = 1;
        chara.m_Def.m_sMarkNo = 1;
        // A kind outside the table draws plainly.
        chara.m_Effect.m_nEffect = 1;
        chara.m_Effect.m_nKind = 40;
        chara.Draw(&m_Target, 0);
        EXPECT_EQ(At(41, 41), Rgb32(kYellow)) << "the mark over the graphic";
        EXPECT_EQ(At(50, 45), Rgb32(CharaPixel(10, 37)));
        EXPECT_EQ(At(70, 70), Rgb32(CharaPixel(30, 62)));
        EXPECT_EQ(At(72, 50), kBlue);
        Stop();
    }
}

TEST_F(ObjectDraw, BlinkWithIntervalTwoShowsOnFramesThreeFourSevenEight)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        // Time 10 is one second, 60 frames, so the ten frames drawn here all lie within the
        // effect.
        SetCharaEffect(6, 10, 2, 0);
        TestChara& chara = Chara(40, 40);
        chara.m_Effect.Start(1, 0, 0);
        std::string shown;
        for (int nFrame = 1; nFrame <= 10; ++nFrame) {
            // Without this a hidden frame would still show the picture of an earlier one and count
            // as shown.
            Clear();
            chara.Draw(&m_Target, 0);
            shown += At(50, 50) == kBlue ? '.' : 'X';
        }
        EXPECT_EQ(shown, "..XX..XX..");
        Stop();
    }
}

// At double size the character covers 60 to 123, in quarters of 32 dots. The 10 dots of the effect
// grow with the size to 20, so the top-left quarter goes from 60 to 40 and the bottom-right one
// from 92 to 112. Each picture dot covers two screen dots: (71 - 40) / 2 = 15.
TEST_F(ObjectDraw, EnlargedCharacterBurstsAfterItsDoubleSizeDrawing)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        SetCharaEffect(1, 10, 10, 10); // "破裂" held at 10 dots for one second
        TestChara& chara = Chara(60, 60);
        chara.m_Def.m_byGiant = 2;
        chara.m_nImgW = chara.m_nImgH = 64;
        chara.m_Effect.Start(1, 0, 0);
        chara.Draw(&m_Target, 0);
        // Quarters of 32 dots moved 20 dots apart: top-left from (40, 40), bottom-right from (112, 112).
        EXPECT_EQ(At(40, 40), Rgb32(CharaPixel(0, 32)));
        EXPECT_EQ(At(71, 71), Rgb32(CharaPixel(15, 47)));
        EXPECT_EQ(At(72, 72), kBlue);
        EXPECT_EQ(At(39, 39), kBlue);
        EXPECT_EQ(At(112, 112), Rgb32(CharaPixel(16, 48)));
        EXPECT_EQ(At(143, 143), Rgb32(CharaPixel(31, 63)));
        EXPECT_EQ(At(144, 144), kBlue);
        Stop();
    }
}

TEST_F(ObjectDraw, HpGaugeShowsItsChangeAndWarningRow)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        g_SystemData.m_vHud[2].m_nBarUnit = cSysEntry::kUnitValue;
        g_SystemData.m_vHud[2].m_nBarThreshold = 10;
        TestChara& chara = Chara(40, 40);
        chara.m_Def.m_nHp = 100;
        chara.m_nHp = 30;
        // The timer is 120 frames, the change is a loss of 10 that shrinks by 1/6 a frame, and the
        // bar is 30 dots long.
        chara.m_HpGauge = cGaugeAnime{120, -10, -10.0 / 60, 30};
        // x = 40 + 16 - 25 = 31, y = 40 - 3: bar 31..60, loss 61..70, background to 80.
        chara.DrawHpGauge(&m_Target);
        EXPECT_EQ(At(31, 37), 0x00C800u) << "bar";
        EXPECT_EQ(At(70, 38), 0xFAFA00u) << "loss";
        EXPECT_EQ(At(71, 37), 0x808080u) << "background";
        EXPECT_EQ(At(80, 37), 0x808080u);
        EXPECT_EQ(At(81, 37), kBlue);
        // Brings the count to 31 drawings. The loss has then shrunk by 31 / 6, about 5.17, to
        // 4.83, of which 4 whole dots are drawn: 61 to 64.
        for (int n = 2; n <= 31; ++n)
            chara.DrawHpGauge(&m_Target);
        Clear();
        // The HP equals the threshold, which already counts as a warning. The bar keeps its 30
        // dots, as its length follows the gauge's own values and not this change.
        chara.m_nHp = 10;
        chara.DrawHpGauge(&m_Target); // the 32nd frame: 4 dots of loss left
        EXPECT_EQ(At(31, 37), 0xC80000u) << "warning row at the threshold";
        EXPECT_EQ(At(64, 37), 0xFAFA00u);
        EXPECT_EQ(At(67, 37), 0x808080u);
        // Up to 61 drawings in all; the next one is the first checked after the change has run
        // out.
        for (int n = 33; n <= 61; ++n)
            chara.DrawHpGauge(&m_Target);
        Clear();
        chara.DrawHpGauge(&m_Target);
        EXPECT_EQ(At(61, 37), 0x808080u) << "no change part after 60 frames";
        // Drawings 63 to 120 use up the timer, so the 121st leaves the cleared target blue.
        for (int n = 63; n <= 120; ++n)
            chara.DrawHpGauge(&m_Target);
        Clear();
        chara.DrawHpGauge(&m_Target);
        EXPECT_EQ(At(31, 37), kBlue) << "gone after 120 frames";
        EXPECT_EQ(chara.m_HpGauge.nTimer, 0);
        Stop();
    }
}

TEST_F(ObjectDraw, BoxViewsAreDrawnLargestFirst)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        // Box colour 0 is read from entry 208 and colour 2 from entry 216.
        g_Palette[208] = PALETTEENTRY{200, 0, 0, 0};
        g_Palette[216] = PALETTEENTRY{0, 200, 0, 0};
        g_Stage.m_nHeroBoxShow[0] = 0;
        g_Stage.m_nHeroBoxShow[1] = 1; // contact box: red
        g_Stage.m_nHeroBoxColor[1] = 0;
        g_Stage.m_nHeroBoxShow[2] = 1; // shot box: green
        g_Stage.m_nHeroBoxColor[2] = 2;
        g_Stage.m_nHeroBoxShow[3] = 0;
        cPlayerChara& player = Player();
        // The boxes are expected even though the player is set transparent.
        player.m_Def.m_bTransparent = 1;
        player.m_nImgW = player.m_nImgH = 32;
        // Stage 360 less the scroll of 320 is screen 40. The contact box then covers 40 to 71 and
        // the shot box, 12 dots in and 8 wide, covers 52 to 59, so (55, 55) lies in both and shows
        // which was drawn last.
        player.m_dX = 360;
        player.m_dY = 360;
        player.m_ShotBox.SetCur(12, 12, 8, 8);
        player.m_ContactBox.SetCur(0, 0, 32, 32);
        // The views and the screen rectangle are derived from the boxes and the position, so both
        // calls follow those settings and precede Draw.
        player.RebuildBoxViews();
        player.UpdateScreenRect();
        player.Draw(&m_Target, 0);
        EXPECT_EQ(At(42, 42), 0xC80000u);
        EXPECT_EQ(At(55, 55), 0x00C800u) << "the small shot box over the contact box";
        Stop();
    }
}

// Centring puts a 16 x 16 picture at 320 - 8 = 312 and 240 - 8 = 232; the second picture is 100
// dots lower so that the two do not overlap.
TEST_F(ObjectDraw, CentredPictureWithoutFollowScreenScrollsAwayWithTheStage)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        DDSURFACEDATA picture;
        ClearSurfaceRecord(&picture);
        Load(&picture, MakeBmp(16, 16, 24, [](int, int) { return kYellow; }));
        cPictureInst fixed(1, cPictureInst::kScreenCentre, 0, 0, 0, 0, 16, 16, 1, 0, 100, 1, 0, 0, 0, 0, 0);
        cPictureInst scrolling(1, cPictureInst::kScreenCentre, 0, 0, 0, 100, 16, 16, 0, 0, 100, 1, 0, 0, 0, 0, 0);
        EXPECT_EQ(fixed.Draw(&m_Target, &picture, 0), 0);
        EXPECT_EQ(scrolling.Draw(&m_Target, &picture, 0), 0);
        EXPECT_EQ(At(312, 232), Rgb32(kYellow));
        EXPECT_EQ(At(312, 332), Rgb32(kYellow));
        // Scrolling 10 dots right moves the second picture left to 302 to 317, so column 318,
        // which it covered before, is now background.
        m_Scene.m_axisX.m_dPos += 10;
        Clear();
        fixed.Draw(&m_Target, &picture, 0);
        scrolling.Draw(&m_Target, &picture, 0);
        EXPECT_EQ(At(312, 232), Rgb32(kYellow)) << "follows the screen";
        EXPECT_EQ(At(302, 332), Rgb32(kYellow)) << "moved with the stage";
        EXPECT_EQ(At(318, 332), kBlue);
        // The record is a local variable, so it is released and its pointer taken off m_Made
        // before it goes out of scope. pop_back takes the right entry because this was the last
        // load.
        DDReleaseSurface(&picture);
        m_Made.pop_back();
        Stop();
    }
}

TEST_F(ObjectDraw, EffectAnimationFramesPlainAndStretched)
{
    g_Database.m_Effects.resize(2);
    cDbEffect& e = g_Database.m_Effects.At(1);
    e.m_nWidth = 16;
    e.m_nHeight = 16;
    e.m_Frames.clear();
    for (int f = 0; f < 3; ++f) {
        cDbEffectFrame frame;
        frame.m_nFrame = f;
        frame.m_nTime = 1;
        e.m_Frames.push_back(frame);
    }
    // Built after the frames are filled in, and once for both paths: Stop leaves the steps alone
    // and TearDown clears them.
    BuildDbRuntimeArrays(g_EffectSteps, g_Database.m_Effects);
    const Rgb frames[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        g_EffectSurfaces.assign(2, DDSURFACEDATA());
        const std::string bmp = MakeBmp(48, 16, 24, [&](int x, int) { return frames[x / 16]; });
        for (DDSURFACEDATA& sd : g_EffectSurfaces) {
            ClearSurfaceRecord(&sd);
            Load(&sd, bmp);
        }
        cEffectInst plain(1, 420, 420, 16, 16, 0);
        cEffectInst stretched(1, 460, 420, 32, 32, 0);
        // The target is not cleared between drawings, so the sixth one decides what is read, and
        // by then the animation is on its second frame. The plain effect covers 100 to 115 and the
        // stretched one 140 to 171.
        for (int n = 0; n < 6; ++n) {
            plain.Draw(&m_Target, 0);
            stretched.Draw(&m_Target, 0);
        }
        EXPECT_EQ(At(100, 100), Rgb32(frames[1]));
        EXPECT_EQ(At(115, 115), Rgb32(frames[1]));
        EXPECT_EQ(At(116, 100), kBlue);
        EXPECT_EQ(At(140, 100), Rgb32(frames[1]));
        EXPECT_EQ(At(171, 131), Rgb32(frames[1]));
        EXPECT_EQ(At(172, 100), kBlue);
        Stop();
    }
}

TEST_F(ObjectDraw, InvincibleCharacterIsTintedOnDirect3DWithinItsColours)
{
    Start(1);
    g_SystemData.m_bInvincibleEffect = 1;
    // Modulating multiplies each channel by the tint. Full red keeps the picture's red and removes
    // green and blue, so (80, 100, 60) becomes (80, 0, 0).
    kInvincibleColors[3] = InvincibleColor{0xFFFF0000, D3DTOP_MODULATE};
    // The invincible frame offset of the anime set shows frame 1.
    g_Database.m_AnimeSets.At(0).m_nInvincibleOffset = 1;
    TestChara& chara = Chara(40, 40);
    chara.m_Def.m_sAnimeSet = 0;
    chara.m_Def.m_byInvincible = 1;
    // Adding 32 to x picks the second column, the frame chosen by the offset above.
    const Rgb plain = CharaPixel(32 + 10, 37);
    const struct
    {
        int nEffect;
        std::uint32_t colour;
    } rows[] = {{3, static_cast<std::uint32_t>(plain.r) << 16}, {0, Rgb32(plain)}, {10, Rgb32(plain)}, {255, Rgb32(plain)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nEffect);
        chara.m_Def.m_byInvincibleEffect = static_cast<uint8_t>(row.nEffect);
        Clear();
        chara.Draw(&m_Target, 0);
        EXPECT_EQ(At(50, 45), row.colour);
    }
}

// Runs 16 kinds at two sizes on each path. Besides the first picture it checks that each effect
// ends by itself and takes the same number of frames whatever its kind.
TEST_F(ObjectDraw, EveryEffectKindDrawsAndEndsOnBothPathsPlainAndEnlarged)
{
    const struct
    {
        int nKind, nStart, nEnd, p3, p4;
        // False just skips the check on the first frame; it does not demand that the dot stays
        // blue.
        bool bDrawn; // something of the character at its centre on the first frame
    } rows[] = {
        {1, 0, 32, 0, 0, true},   {2, 0, 32, 4, 0, true},   {3, 0, 32, 4, 0, true},    {4, 0, 32, 2, 2, true},
        {5, 0, 32, 2, 2, true},   {6, 2, 0, 0, 0, false},   {7, 0, 360, 0, 0, true},   {8, 0, 360, 0, 0, true},
        {9, 0, 256, 0, 0, false}, {10, 32, 0, 2, 0, true},  {11, 32, 80, 0, 0, true},  {12, 5, 100, 4, -4, false},
        {13, 1, 4, 31, 0, true},  {14, 9999, 0, 0, 0, true}, {15, 1, 4, 0, 0, true},   {16, 1, 4, 0, 0, true},
    };
    // The row for kind 13 passes 31 as its third parameter, so that palette entry gets a visible
    // colour.
    g_Palette[31] = PALETTEENTRY{255, 255, 255, 0};
    for (int bUseD3D : {1, 0}) {
        Start(bUseD3D);
        for (int nScale : {1, 2}) {
            for (const auto& row : rows) {
                SCOPED_TRACE(std::string(PathName(bUseD3D)) + " scale " + std::to_string(nScale) + " kind " +
                             std::to_string(row.nKind));
                SetCharaEffect(row.nKind, 1, row.nStart, row.nEnd, row.p3, row.p4);
                TestChara& chara = Chara(100, 100);
                chara.m_Def.m_byGiant = static_cast<uint8_t>(nScale);
                chara.m_nImgW = chara.m_nImgH = 32 * nScale;
                chara.m_Effect.Start(1, 0, 0);
                Clear();
                chara.Draw(&m_Target, 0);
                if (row.bDrawn) {
                    // The dot read lies a quarter of the way into the picture, at 108 for size 1
                    // and 116 for size 2.
                    EXPECT_NE(At(100 + 8 * nScale, 100 + 8 * nScale), kBlue);
                }
                int nFrames = 1;
                // The limit of 20 makes an effect that does not end fail the count below instead
                // of looping forever.
                while (chara.m_Effect.m_nEffect != 0 && nFrames < 20) {
                    chara.Draw(&m_Target, 0);
                    ++nFrames;
                }
                // Time 1 is 6 frames at 60 a second, and the seventh drawing clears the effect
                // number.
                EXPECT_EQ(nFrames, 7) << "one tenth of a second, ended at the frame after it";
                // Removes this row's character so that they do not pile up; the reference chara is
                // dead from here on.
                g_Charas.pop_back();
            }
        }
        Stop();
    }
}

TEST_F(ObjectDraw, ItemWithItsMarkAndTheBlinkingMarkerOfACarriedItem)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        Load(&g_SystemSurfaces[41], MakeBmp(128, 64, 24, CharaPixel));
        Load(&g_SystemSurfaces[kSurfaceItemMini], MakeBmp(64, 32, 24, [](int x, int y) {
                 return Rgb{static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(10 + y), 30};
             }));
        cItemObj item;
        item.m_Item.m_byGraphicKind = kGraphicItem;
        item.m_Item.m_byMarkDisp = 1;
        item.m_Item.m_sMarkNo = 1;
        item.m_nImage = 1;
        item.m_nImgW = item.m_nImgH = item.m_nBaseImgW = item.m_nBaseImgH = 32;
        item.m_rcScreen[0] = item.m_rcScreen[1] = 200;
        item.m_anime.Set(kItemAnimeSeq);
        item.m_anime.SetAnime(0, 1);
        item.Draw(&m_Target, 0);
        EXPECT_EQ(At(201, 201), Rgb32(kYellow));
        EXPECT_EQ(At(220, 220), Rgb32(CharaPixel(20, 52)));
        // With the drawing above this makes 16, the last of which shows the next column of the
        // picture.
        for (int n = 0; n < 15; ++n)
            item.Draw(&m_Target, 0);
        EXPECT_EQ(At(220, 220), Rgb32(CharaPixel(32 + 20, 52))) << "the item anime's second cell";

        cNpcChara& carrier = AddNpc(CharaDef(1), 0, 0, &item);
        carrier.m_CarriedItem.m_bHeld = 1;
        carrier.m_bOnScreen = 1;
        // The screen rectangle and the on-screen flag are set by hand because no update of the
        // carrier runs here.
        carrier.m_rcScreen[0] = carrier.m_rcScreen[1] = 100;
        carrier.m_nImgW = 32;
        // Icon at (100 + 16 - 8, 100 - 16).
        std::string shown;
        // Two full turns of 96 frames, 63 hidden and 33 shown. Frame 192 is a shown one and
        // nothing clears the target after it, so the icon's colour can be read below.
        for (int n = 1; n <= 192; ++n) {
            Clear();
            carrier.DrawMarker(&m_Target);
            shown += At(108, 84) == kBlue ? '.' : 'X';
        }
        EXPECT_EQ(shown, std::string(63, '.') + std::string(33, 'X') + std::string(63, '.') + std::string(33, 'X'));
        EXPECT_EQ(At(108, 84), Rgb32(Rgb{10, 26, 30})) << "item 1 of the small items: cell (0, 16)";
        Stop();
    }
}

// The picture is twice the screen in each direction, so it still covers the whole screen when its
// middle lies on a character anywhere on it. Centred on (116, 116), the hole falls exactly on the
// character, 100 to 131, and the dots at 99 and 132 are black.
TEST_F(ObjectDraw, SightPictureIsCentredOnTheCharacterOrInFrontOfIt)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        // Black with a transparent 32 x 32 hole in the middle of 1280 x 960.
        Load(&g_SystemSurfaces[kSurfaceSight], MakeBmp(1280, 960, 24, [](int x, int y) {
                 return x >= 624 && x < 656 && y >= 464 && y < 496 ? kMagenta : Rgb{0, 0, 0};
             }));
        TestChara& chara = Chara(100, 100);
        chara.DrawSight(&m_Target);
        EXPECT_EQ(At(110, 110), kBlue) << "no sight: nothing drawn";
        chara.m_Def.m_byViewShape = 1;
        chara.DrawSight(&m_Target);
        EXPECT_EQ(At(110, 110), kBlue);
        EXPECT_EQ(At(99, 110), 0u);
        EXPECT_EQ(At(132, 131), 0u);
        // Needed because the black of the first drawing would stay in the place where the hole is
        // expected next.
        Clear();
        chara.m_Def.m_byViewShape = 2;
        chara.m_bRight = 1;
        // The expected shift of 32 dots to the right moves the hole to 132 to 163, so the
        // character's own place turns black.
        chara.m_nSight = 48;
        chara.DrawSight(&m_Target);
        EXPECT_EQ(At(140, 110), kBlue) << "32 dots in front";
        EXPECT_EQ(At(110, 110), 0u);
        Stop();
    }
}

// One range sits on the character and three in a flow, so both sources must be read. The graphic
// covers 100 to 131, which puts the borders at 100 - 32 = 68 and 132 + 32 = 164, and the circle
// around (116, 116) crosses its row at 148.
TEST_F(ObjectDraw, DistanceRangesAreDrawnAtTheirBorders)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        // Four entries from 100 on get the same red, so the check does not depend on which of them
        // a border uses.
        for (int i = 100; i < 104; ++i)
            g_Palette[i] = PALETTEENTRY{200, 0, 0, 0};
        auto range = [](int nMode, int nShow) {
            cCond cond;
            cond.m_byKind = 7;
            cond.m_byLeftKind = static_cast<uint8_t>(nShow);
            cond.m_byDirection = static_cast<uint8_t>(nMode);
            cond.m_nValue = 2; // 32 dots
            cond.m_byItem = 100;
            return cond;
        };
        TestChara& chara = Chara(100, 100);
        chara.m_Def.m_vCond.push_back(range(0, 1));
        cEdFlow flow;
        flow.m_vCond.push_back(range(6, 1));
        flow.m_vCond.push_back(range(3, 0)); // not shown
        flow.m_vCond.push_back(range(3, 2)); // shown in a test play only
        chara.m_Def.m_vFlow.push_back(flow);
        DrawDistanceRanges(&m_Target);
        // Heights 5 and 400 are far from the character: the borders run along the screen and do
        // not stop at the graphic.
        EXPECT_EQ(At(68, 5), 0xC80000u) << "left border: 32 dots before the graphic";
        EXPECT_EQ(At(164, 400), 0xC80000u) << "right border: 32 dots after it";
        EXPECT_EQ(At(69, 5), kBlue);
        EXPECT_EQ(At(148, 116), 0xC80000u) << "the radius around the centre";
        EXPECT_EQ(At(20, 68), kBlue) << "the vertical range is not shown outside a test play";
        // Set just for this one drawing and reset at once, because the flag is a global that other
        // tests would see.
        g_TestPlay = 1;
        DrawDistanceRanges(&m_Target);
        g_TestPlay = 0;
        EXPECT_EQ(At(20, 68), 0xC80000u) << "the vertical range of a test play";
        Stop();
    }
}
TEST_F(ObjectDraw, StretchOptionOfDirectDrawDrawsFromTheFirstPictures)
{
    Start(0);
    // Plain yellow does not occur in the chara picture, so the colour read tells which surface was
    // the source.
    Load(&g_SystemSurfaces[4], MakeBmp(128, 64, 24, [](int, int) { return kYellow; }));
    TestChara& chara = Chara(40, 40);
    g_SystemIni.m_nDDVideoStretch = 1;
    chara.Draw(&m_Target, 0);
    // Put back before the check so that the second drawing, and any later test, runs without the
    // option.
    g_SystemIni.m_nDDVideoStretch = 0;
    EXPECT_EQ(At(50, 50), Rgb32(kYellow));
    Clear();
    chara.Draw(&m_Target, 0);
    EXPECT_EQ(At(50, 50), Rgb32(CharaPixel(10, 42)));
}
TEST_F(ObjectDraw, SpecialBitmapWithLargeCellsAndShotCells)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(PathName(bUseD3D));
        Start(bUseD3D);
        // Special bitmap 1 of the database, "巨大キャラ" of 2 blocks: cells of 64 dots, 8 a row.
        g_Database.m_CharaBmps.resize(2);
        g_Database.m_CharaBmps.At(1).m_bGiant = 1;
        g_Database.m_CharaBmps.At(1).m_nGiantSize = 2;
        // Four surfaces with the same picture, sized before loading because Load keeps a pointer
        // to each element.
        g_CharaBmpSurfaces.assign(4, DDSURFACEDATA());
        const std::string big = MakeBmp(512, 128, 24, [](int x, int y) {
            return Rgb{static_cast<std::uint8_t>(20 + x / 64 * 20), static_cast<std::uint8_t>(20 + y / 64 * 100), 90};
        });
        for (DDSURFACEDATA& sd : g_CharaBmpSurfaces) {
            ClearSurfaceRecord(&sd);
            Load(&sd, big);
        }
        TestChara& giant = Chara(100, 100);
        giant.m_Def.m_byGraphicKind = kGraphicSpecial;
        giant.m_Def.m_byGiant = 2;
        giant.m_nImgW = giant.m_nImgH = 64;
        // 9 = 1 x 8 + 1, so column 1 and row 1: red 20 + 20 = 40, green 20 + 100 = 120, blue 90,
        // which is 0x28785A.
        giant.m_Def.m_sGraphicShift = 9; // frame 9: the second row's second cell
        giant.Draw(&m_Target, 0);
        EXPECT_EQ(At(100, 100), 0x28785Au);
        EXPECT_EQ(At(163, 163), 0x28785Au);
        EXPECT_EQ(At(164, 100), kBlue);

        // The shot picture has the chara picture's layout here, so number 1 again means the second
        // row: screen (310, 110) is picture dot (10, 42).
        Load(&g_SystemSurfaces[64], MakeBmp(128, 64, 24, CharaPixel));
        TestChara& shot = Chara(300, 100);
        shot.m_Def.m_byGraphicKind = kGraphicShot;
        shot.m_nImage = 1;
        shot.Draw(&m_Target, 0);
        EXPECT_EQ(At(310, 110), Rgb32(CharaPixel(10, 42)));
        Stop();
    }
}
} // namespace
