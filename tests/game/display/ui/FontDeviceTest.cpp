// The game fonts on a real device: caches, placement of cell copies and glyph renders (recorded),
// text that reaches the picture on both paths, symbols and window boxes.
#include <cstring>
#include <vector>

#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "tests/game/display/FontFixtures.h"
#include "tests/game/display/ui/DrawDeviceTest.h"

namespace {

const Rgb kGreen = {0, 200, 0};

class Fonts : public DrawDeviceTest
{
protected:
    void SetUp() override
    {
        DrawDeviceTest::SetUp();
        g_Palette[241] = PALETTEENTRY{255, 255, 255, 0};
        g_Palette[240] = PALETTEENTRY{200, 0, 0, 0};
        std::memset(m_System, 0, sizeof(m_System));
        SetFontDrawRecorder(&m_Records);
    }
    void TearDown() override
    {
        SetFontDrawRecorder(nullptr);
        m_Font.Release();
        EXPECT_TRUE(g_FontList.empty());
        DrawDeviceTest::TearDown();
        g_Display.lpSystemSurfaces = nullptr;
        g_Display.nSystemCount = 0;
    }
    // Starts the display with a two-entry system table: 0 the frame picture, 1 the symbols.
    bool StartWithPictures(int bUseD3D)
    {
        if (!Start(bUseD3D))
            return false;
        g_Display.lpSystemSurfaces = m_System;
        g_Display.nSystemCount = 2;
        const std::string frame = Fixture("frame.bmp", SolidBmp(640, 480, 24, kGreen));
        const std::string symbols = Fixture("sym.bmp", MakeBmp(26 * 16, 16, 24, [](int x, int) {
            return Rgb{static_cast<std::uint8_t>(x / 16 * 8 + 10), 0, 0};
        }));
        return DDCreateSurfaceFromFile(&m_System[0], frame.c_str(), 0, 32, 0, 0, nullptr, 0, 0, 0, 0) == 0 &&
               DDCreateSurfaceFromFile(&m_System[1], symbols.c_str(), 0, 32, 0, 0, nullptr, 0, 0, 0, 0) == 0;
    }
    // A font with the fixture's window (system picture 0) and symbols (1), framed in colour 240.
    static FontSpec Desc(int nCell, int nCache, const char* lpFace = "ＭＳ ゴシック")
    {
        FontSpec desc = TestFontDesc(nCell, nCache, lpFace);
        desc.nWindowBmp = 0;
        desc.nFrameThickness = 1;
        desc.nFrameColor = 240;
        desc.nSymbolBmp = 1;
        return desc;
    }
    // The records with their character, what and position, as text ("F あ 24,4").
    std::vector<std::string> Taken()
    {
        std::vector<std::string> out;
        for (const FontDrawRecord& r : m_Records) {
            const char* kinds = "HFRS";
            out.push_back(std::string(1, kinds[r.nWhat]) + " " + r.szChar + " " + std::to_string(r.x) + "," +
                          std::to_string(r.y));
        }
        m_Records.clear();
        return out;
    }

    Font m_Font;
    DDSURFACEDATA m_System[2];
    cVector<FontDrawRecord> m_Records;
};

TEST_F(Fonts, CachesHoldTheFixedListAndGrowWithNewCharacters)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        const FontSpec desc = Desc(16, 1);
        ASSERT_EQ(m_Font.Create(&desc), 1);
        cFontCache* lpFull = m_Font.m_lpFastFont_FullAdd.get();
        ASSERT_NE(lpFull, nullptr);
        ASSERT_NE(m_Font.m_lpFastFont_Half, nullptr);
        EXPECT_EQ(lpFull->m_nColumns, 32);
        EXPECT_EQ(lpFull->m_nRows, bUseD3D ? 32 : 30);
        EXPECT_EQ(lpFull->m_nCount, 258);
        m_Records.clear();

        // A new kanji is rendered once into the next free cell (258: column 2, row 8), then copied.
        m_Font.DrawText(&g_BackBufferSD, 8, 4, "Aあ\n漢");
        EXPECT_EQ(Taken(), (std::vector<std::string>{"H A 8,4", "F あ 24,4", "R 漢 32,128", "F 漢 8,20"}));
        EXPECT_EQ(lpFull->m_nCount, 259);
        m_Font.DrawText(&g_BackBufferSD, 0, 0, "漢");
        EXPECT_EQ(Taken(), (std::vector<std::string>{"F 漢 0,0"}));

        // A full cache answers 0; its characters are then rendered directly every time.
        while (lpFull->AddGlyph("＠")) {
        }
        EXPECT_EQ(lpFull->AddGlyph("＠"), 0);
        for (int i = 0; i < 2; ++i) {
            m_Font.DrawText(&g_BackBufferSD, 40, 2, "鬱");
            // Direct3D draws in place on the back buffer, DirectDraw composes on the work surface.
            EXPECT_EQ(Taken(), (std::vector<std::string>{bUseD3D ? "R 鬱 40,2" : "R 鬱 0,0"}));
        }
        m_Font.Release();
        ReleaseMade();
        DDRelease();
    }
}

TEST_F(Fonts, TextReachesThePictureWithAndWithoutCaches)
{
    for (int bUseD3D : {1, 0}) {
        for (int nCache : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (bUseD3D ? "Direct3D" : "DirectDraw") << " caches " << nCache);
            ASSERT_TRUE(Start(bUseD3D));
            const FontSpec desc = Desc(16, nCache);
            ASSERT_EQ(m_Font.Create(&desc), 1);
            EXPECT_EQ(m_Font.m_lpFastFont_FullAdd != nullptr, nCache == 1);
            DDFillSurfacePal(&g_BackBufferSD, 0);
            ASSERT_EQ(m_Font.DrawText(&g_BackBufferSD, 100, 100, "■"), 1);
            EXPECT_EQ(PixelOf(&g_BackBufferSD, 108, 108) & 0xFFFFFF, 0xFFFFFFu);
            EXPECT_EQ(PixelOf(&g_BackBufferSD, 140, 108) & 0xFFFFFF, 0u);
            if (bUseD3D) {
                // A destination that is no render target gets the text composed on the work surface.
                DDSURFACEDATA* lpSystem = NewRecord();
                ASSERT_TRUE(DDCreateOffScreen(lpSystem, 64, 32, 0, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0));
                DDFillSurfacePal(lpSystem, 0);
                m_Font.DrawText(lpSystem, 20, 4, "■");
                EXPECT_EQ(PixelOf(lpSystem, 28, 12) & 0xFFFFFF, 0xFFFFFFu);
                EXPECT_EQ(PixelOf(lpSystem, 4, 12) & 0xFFFFFF, 0u);
            }
            m_Font.Release();
            ReleaseMade();
            DDRelease();
        }
    }
}

TEST_F(Fonts, TextsDrawnAgainGiveThePixelsOfTheirFirstComposition)
{
    // Half- and full-width characters, one of them outside the caches' first list.
    const char* const kText = "Ab■あ12亜";
    for (int bUseD3D : {1, 0}) {
        for (int nCache : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (bUseD3D ? "Direct3D" : "DirectDraw") << " caches " << nCache);
            ASSERT_TRUE(Start(bUseD3D));
            const FontSpec desc = Desc(16, nCache);
            ASSERT_EQ(m_Font.Create(&desc), 1);
            ASSERT_NE(m_Font.m_lpTextImages, nullptr);
            // Direct3D composes the text for a destination in system memory, DirectDraw for any.
            DDSURFACEDATA* lpDest = NewRecord();
            ASSERT_TRUE(DDCreateOffScreen(lpDest, 160, 32, 0, 0, bUseD3D ? DTMEMORYTYPE_SYSTEM : 0, nullptr, 0));
            auto draw = [&] {
                DDFillSurfacePal(lpDest, 0);
                m_Font.DrawText(lpDest, 7, 5, kText);
                std::vector<std::uint32_t> pixels = PixelsOf(lpDest, 160, 32);
                for (std::uint32_t& c : pixels)
                    c &= 0xFFFFFF;
                return pixels;
            };
            // As each text was composed before the images were kept.
            m_Font.m_lpTextImages.reset();
            const std::vector<std::uint32_t> composed = draw();
            m_Font.m_lpTextImages.reset(new cTextImageCache());
            EXPECT_EQ(draw(), composed) << "composed and kept";
            const unsigned long long nLocks = RenderTargetLockCount();
            EXPECT_EQ(draw(), composed) << "from its image";
            if (bUseD3D && nCache == 0) {
                EXPECT_EQ(RenderTargetLockCount(), nLocks) << "the work surface was read back again";
            }
            // With caches every glyph is copied from them (DirectDraw) or the destination takes the
            // cells from them (Direct3D): no image.
            EXPECT_EQ(m_Font.m_lpTextImages->Count(), nCache ? 0 : 1);
            int nLit = 0;
            for (std::uint32_t c : composed)
                nLit += c == 0xFFFFFFu;
            EXPECT_GT(nLit, 50);
            m_Font.Release();
            ReleaseMade();
            DDRelease();
        }
    }
}

TEST_F(Fonts, BracketShiftSymbolsAndBoxes)
{
    ASSERT_TRUE(StartWithPictures(1));
    // In the proportional face without centring and caches, "（" is drawn a quarter cell right.
    FontSpec desc = Desc(16, 0, "ＭＳ Ｐゴシック");
    ASSERT_EQ(m_Font.Create(&desc), 1);
    m_Records.clear();
    m_Font.DrawText(&g_BackBufferSD, 0, 0, "（");
    EXPECT_EQ(Taken(), (std::vector<std::string>{"R （ 4,0"}));
    desc.nCache = 1;
    ASSERT_EQ(m_Font.Create(&desc), 1);
    m_Records.clear();
    m_Font.DrawText(&g_BackBufferSD, 0, 0, "（");
    EXPECT_EQ(Taken(), (std::vector<std::string>{"F （ 0,0"}));

    // Symbols on: "ab" draws the first two symbol images one cell apart, no glyphs.
    m_Font.DrawText(&g_BackBufferSD, 10, 20, "ab");
    EXPECT_EQ(Taken(), (std::vector<std::string>{"S a 10,20", "S b 26,20"}));
    EXPECT_EQ(PixelOf(&g_BackBufferSD, 30, 25) & 0xFFFFFF, 18u << 16);
    m_Font.m_bSymbols = 0;
    m_Font.DrawText(&g_BackBufferSD, 10, 20, "ab");
    EXPECT_EQ(Taken(), (std::vector<std::string>{"H a 10,20", "H b 26,20"}));

    // x = 10000 centres a 200-pixel box on the 640-pixel frame picture: x = 220.
    DDFillSurfacePal(&g_BackBufferSD, 0);
    m_Font.DrawWindow(&g_BackBufferSD, 10000, 10, 200, 50);
    EXPECT_EQ(PixelOf(&g_BackBufferSD, 220, 30) & 0xFFFFFF, Rgb32(kGreen));
    EXPECT_EQ(PixelOf(&g_BackBufferSD, 419, 30) & 0xFFFFFF, Rgb32(kGreen));
    EXPECT_EQ(PixelOf(&g_BackBufferSD, 219, 30) & 0xFFFFFF, 0xC80000u);
    EXPECT_EQ(PixelOf(&g_BackBufferSD, 217, 30) & 0xFFFFFF, 0u);

    // A text box with w = 0 is the indent plus the text wide, h = 0 the text high.
    DDFillSurfacePal(&g_BackBufferSD, 0);
    m_Records.clear();
    DrawTextBoxF(&m_Font, &g_BackBufferSD, 10, 100, 0, 0, "%s%d", "A", 7);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"H A 10,100", "H 7 26,100"}));
    EXPECT_EQ(PixelOf(&g_BackBufferSD, 41, 114) & 0xFFFFFF, Rgb32(kGreen));
    EXPECT_EQ(PixelOf(&g_BackBufferSD, 42, 114) & 0xFFFFFF, 0xC80000u);
    EXPECT_EQ(PixelOf(&g_BackBufferSD, 41, 116) & 0xFFFFFF, 0xC80000u);
}

} // namespace
