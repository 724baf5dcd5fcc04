// Sprite copies on a real device, read back: clipping, transparent colour, draw groups, mirrored
// views and copies, the virtual back buffer and modulated copies.
#include <cstring>
#include <vector>

#include "game/display/Blit.h"
#include "game/display/Fill.h"
#include "game/display/Scene.h"
#include "game/display/SurfaceLock.h"
#include "tests/game/display/ui/DrawDeviceTest.h"

namespace {

using Blits = DrawDeviceTest;

// Red carries the column number, so a pixel read back tells which source column it came from. The
// widest picture here has 80 columns, and 79 * 3 = 237 still fits a byte; from column 86 on the
// values would wrap and repeat.
Rgb Column(int x, int)
{
    return Rgb{static_cast<std::uint8_t>(x * 3), 100, 50};
}

const Rgb kMagenta = {255, 0, 255};
const Rgb kGreen = {0, 200, 0};
const Rgb kRed = {200, 0, 0};

// Clipping the destination must move the source start by the same amount. At x = -10 ten of the 50
// columns fall away, so destination 0..39 shows source 30..69 although the call names source
// column 20.
TEST_F(Blits, CopyFromLeftOfTheDestinationStartsInsideTheSource)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        DDSURFACEDATA* lpSrc = Loaded(MakeBmp(80, 8, 24, Column), 0);
        DDSURFACEDATA* lpDest = Empty(64, 8);
        // Column 40 is the first one past the clipped copy. Its value is taken beforehand because
        // nothing has filled the surface.
        const std::uint32_t before = PixelOf(lpDest, 40, 0);
        DDBlt(lpDest, -10, 0, 50, 8, lpSrc, 20, 0, 0);
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(PixelOf(lpDest, x, 3) & 0xFFFFFF, Rgb32(Column(30 + x, 0))) << x;
        EXPECT_EQ(PixelOf(lpDest, 40, 0), before);
        // Nothing left after clipping draws nothing.
        EXPECT_EQ(DDBlt(lpDest, -60, 0, 50, 8, lpSrc, 0, 0, 0), 0);
        // Column 64 is the first outside the 64-wide destination, just as -60 + 50 ends left of
        // column 0.
        EXPECT_EQ(DDBlt(lpDest, 64, 0, 50, 8, lpSrc, 0, 0, 0), 0);
        // The surfaces go before the display that made them, so that the next pass can start the
        // other interface afresh.
        ReleaseMade();
        DDRelease();
    }
}

TEST_F(Blits, OpaqueCopyOfAKeyedSourceLeavesTransparentTexelsClear)
{
    ASSERT_TRUE(Start(1));
    // The key must be set before the loads, because loading is what turns magenta texels into 0.
    DDSetTransmit(255, 0, 255);
    // Magenta (transparent) on the diagonal, green elsewhere.
    const std::string keyed = MakeBmp(4, 4, 24, [](int x, int y) { return x == y ? kMagenta : kGreen; });
    DDSURFACEDATA* lpSrc = Loaded(keyed, 1);
    DDSURFACEDATA* lpSysSrc = Loaded(keyed, 1, DTMEMORYTYPE_SYSTEM);
    DDSURFACEDATA* lpDest = Empty(16, 4);
    // Opaque blue under the copies separates a texel left out (still blue) from a clear texel
    // copied over it (0).
    ASSERT_EQ(DDFillSurfaceLocked(lpDest, 0xFF0000FF), 1);
    ASSERT_EQ(PixelOf(lpDest, 0, 0), 0xFF0000FFu);

    DDBlt(lpDest, 0, 0, 4, 4, lpSrc, 0, 0, 0);
    DDBlt(lpDest, 4, 0, 4, 4, lpSrc, 0, 0, DDBLTFAST_SRCCOLORKEY);
    DDBlt(lpDest, 8, 0, 4, 4, lpSysSrc, 0, 0, DDBLTFAST_SRCCOLORKEY); // pixel by pixel
    DDBlt(lpDest, 12, 0, 4, 4, lpSysSrc, 0, 0, 0);
    const std::uint32_t kGreenTexel = 0xFF000000u | Rgb32(kGreen);
    struct Case
    {
        const char* label;
        int x;
        std::uint32_t transparent;
    } cases[] = {
        {"flags 0: the clear colour", 0, 0u},
        {"flags 1: the previous contents", 4, 0xFF0000FFu},
        {"system memory, flags 1", 8, 0xFF0000FFu},
        {"system memory, flags 0: copied as they are", 12, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Texel (1, 1) lies on the diagonal and is transparent; (1, 0) beside it is green and must
        // arrive opaque in all four cases.
        EXPECT_EQ(PixelOf(lpDest, c.x + 1, 1), c.transparent);
        EXPECT_EQ(PixelOf(lpDest, c.x + 1, 0), kGreenTexel);
    }
}

TEST_F(Blits, GroupsDrawSortedOrInOrderAndPauseDrawsAtOnce)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpA = Loaded(SolidBmp(8, 8, 24, kRed), 0);
    DDSURFACEDATA* lpB = Loaded(SolidBmp(8, 8, 24, kGreen), 0);
    DDSURFACEDATA* lpDest = Empty(32, 8);
    // A, B, A on one place: sorted, both copies of A come first and B ends on top.
    for (int bSort : {1, 0}) {
        SCOPED_TRACE(bSort);
        // With sorting the copies are grouped by source, giving A, A, B and green on top. Without
        // it the order of the calls stands and the last A leaves red.
        DDBeginDrawGroup(bSort);
        DDBlt(lpDest, 0, 0, 8, 8, lpA, 0, 0, 0);
        DDBlt(lpDest, 0, 0, 8, 8, lpB, 0, 0, 0);
        DDBlt(lpDest, 0, 0, 8, 8, lpA, 0, 0, 0);
        EXPECT_EQ(g_CurDrawGroup->m_Records.Size(), 3) << "queued, not drawn";
        EXPECT_EQ(DDEndDrawGroup(), 1);
        EXPECT_EQ(PixelOf(lpDest, 4, 4) & 0xFFFFFF, Rgb32(bSort ? kGreen : kRed));
    }
    EXPECT_EQ(g_CurDrawGroup, nullptr);
    // Paused copies are drawn at once, before the queued ones; groups nest.
    DDBeginDrawGroup(0);
    DDBlt(lpDest, 8, 0, 8, 8, lpA, 0, 0, 0);
    DDPauseDrawGroup();
    DDBlt(lpDest, 8, 0, 8, 8, lpB, 0, 0, 0);
    // The red copy queued before the pause has not been drawn yet, so green shows here. It turns
    // red once the outer group ends and draws its queue over it.
    EXPECT_EQ(PixelOf(lpDest, 12, 4) & 0xFFFFFF, Rgb32(kGreen));
    DDResumeDrawGroup();
    DDBeginDrawGroup(1);
    DDBlt(lpDest, 16, 0, 8, 8, lpB, 0, 0, 0);
    // Ending the inner group draws its own copy at column 16 and leaves the outer queue waiting.
    EXPECT_EQ(DDEndDrawGroup(), 1);
    EXPECT_EQ(PixelOf(lpDest, 20, 4) & 0xFFFFFF, Rgb32(kGreen));
    EXPECT_EQ(PixelOf(lpDest, 12, 4) & 0xFFFFFF, Rgb32(kGreen)) << "the outer group is still open";
    EXPECT_EQ(DDEndDrawGroup(), 1);
    EXPECT_EQ(PixelOf(lpDest, 12, 4) & 0xFFFFFF, Rgb32(kRed));
    EXPECT_EQ(DDEndDrawGroup(), 0) << "no group open";
}

TEST_F(Blits, BatchedCopiesDrawTheSamePixelsAsCopiesDrawnOneByOne)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpSrc = Loaded(MakeBmp(32, 16, 24, [](int x, int y) {
                                      return Rgb{static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 16),
                                                 static_cast<std::uint8_t>(255 - x * 8)};
                                  }),
                                  0);
    // Half-transparent copies that overlap show their order; a copy into another target, a
    // stretched and mirrored one and clipped ones sit between them.
    struct Copy
    {
        int nTarget;
        // Destination rectangle, then source rectangle. A negative sw mirrors, with sx as the
        // right edge: sx 16 and sw -16 read columns 15 down to 0.
        int x, y, w, h, sx, sy, sw, sh;
        D3DCOLOR dwDiffuse;
    };
    std::vector<Copy> copies = {
        {0, 0, 0, 16, 16, 0, 0, 16, 16, 0xFFFFFFFF},   {0, 8, 4, 16, 16, 8, 0, 16, 16, 0x80FFFFFF},
        {0, 12, 8, 16, 16, 4, 0, 16, 16, 0x80FFFFFF},  {1, 0, 0, 32, 16, 0, 0, 32, 16, 0xFFFFFFFF},
        {0, 14, 2, 16, 16, 12, 0, 16, 16, 0x80FFFFFF}, {0, 30, 2, 32, 16, 16, 0, -16, 8, 0x80FF8040},
        {0, 56, 20, 16, 16, 0, 0, 16, 16, 0x80FFFFFF}, {1, 4, 4, 16, 16, 0, 0, 16, 16, 0x80FFFFFF},
        {0, -6, 24, 16, 16, 0, 0, 16, 16, 0x80FFFFFF},
    };
    // Then more copies than any batch before, so that the batch outgrows what it drew so far.
    for (int i = 0; i < 300; ++i)
        copies.push_back({0, (i * 13) % 62, (i * 7) % 30, 4, 4, (i * 5) % 28, (i * 3) % 12, 4, 4, 0x80FFFFFF});

    DDSURFACEDATA* lpBatched[2] = {Empty(64, 32), Empty(64, 32)};
    DDSURFACEDATA* lpAtOnce[2] = {Empty(64, 32), Empty(64, 32)};
    // All four targets need the same starting pixels, because half-transparent copies blend with
    // what lies beneath them.
    for (DDSURFACEDATA* lpSD : {lpBatched[0], lpBatched[1], lpAtOnce[0], lpAtOnce[1]})
        ASSERT_EQ(DDFillSurfaceLocked(lpSD, 0xFF204060), 1);
    // Draws copies nFirst up to but not including nEnd. The draw colour is reset straight after
    // each call, so a queued copy has to keep the colour that was set when it was queued; reading
    // it when the group ends would lose the tint and the transparency.
    auto draw = [&](DDSURFACEDATA* const* lpTargets, size_t nFirst, size_t nEnd) {
        for (size_t i = nFirst; i < nEnd; ++i) {
            const Copy& c = copies[i];
            DDSetDrawColor(c.dwDiffuse);
            D3DBlt(lpTargets[c.nTarget], c.x, c.y, c.w, c.h, lpSrc, c.sx, c.sy, c.sw, c.sh, DDBLTFAST_SRCCOLORKEY);
            DDResetDrawColor();
        }
    };
    DDBeginDrawGroup(1);
    draw(lpBatched, 0, 9);
    EXPECT_EQ(DDEndDrawGroup(), 1);
    // The second group holds the 300 small copies. Their positions reach column 61 and row 29, so
    // some 4x4 copies run past the 64x32 target and are clipped, while their source rectangles
    // stay inside the 32x16 picture.
    DDBeginDrawGroup(1);
    draw(lpBatched, 9, copies.size());
    EXPECT_EQ(DDEndDrawGroup(), 1);
    // No group is open now, so each copy is drawn during its own call and gives the reference
    // picture.
    draw(lpAtOnce, 0, copies.size());

    auto pixels = [](DDSURFACEDATA* lpSD) {
        std::vector<std::uint32_t> v;
        cSurfaceLock lock;
        EXPECT_TRUE(lock.Lock(lpSD));
        // If the lock failed there is no surface to read. The list then stays empty and the size
        // check below stops the test before pixels are compared.
        for (int y = 0; lock.Surface() && y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                v.push_back(ReadPixel(lock.Pixel(x, y), 32));
        return v;
    };
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const std::vector<std::uint32_t> batched = pixels(lpBatched[t]);
        const std::vector<std::uint32_t> atOnce = pixels(lpAtOnce[t]);
        ASSERT_EQ(batched.size(), 64u * 32u);
        ASSERT_EQ(atOnce.size(), batched.size());
        int nDrawn = 0;
        for (size_t i = 0; i < batched.size(); ++i) {
            ASSERT_EQ(batched[i], atOnce[i]) << "pixel " << i % 64 << ", " << i / 64;
            nDrawn += batched[i] != 0xFF204060u;
        }
        // Two untouched targets would also be equal, so a fair number of pixels must differ from
        // the fill. In target 1 the first copy alone covers 32 * 16 = 512.
        EXPECT_GT(nDrawn, 200);
    }
}

TEST_F(Blits, BeginsBeyondTheLimitAreCountedAndTheirEndsCloseNothing)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpA = Loaded(SolidBmp(8, 8, 24, kRed), 0);
    DDSURFACEDATA* lpDest = Empty(8, 8);
    for (int i = 0; i < kMaxDrawGroups; ++i)
        DDBeginDrawGroup(0);
    // The last group that fits stays current. The two begins that follow add no group and do not
    // change which one receives copies.
    cDrawGroup* lpInnermost = g_CurDrawGroup;
    DDBeginDrawGroup(1);
    DDBeginDrawGroup(1);
    EXPECT_EQ(g_DrawGroups.Size(), kMaxDrawGroups);
    EXPECT_EQ(g_CurDrawGroup, lpInnermost);
    DDBlt(lpDest, 0, 0, 8, 8, lpA, 0, 0, 0);
    // These two ends are matched against the two surplus begins, so they neither close a real
    // group nor draw its queue.
    DDEndDrawGroup();
    DDEndDrawGroup();
    EXPECT_EQ(g_DrawGroups.Size(), kMaxDrawGroups);
    EXPECT_EQ(lpInnermost->m_Records.Size(), 1) << "the copy waits in the innermost open group";
    for (int i = 0; i < kMaxDrawGroups; ++i)
        DDEndDrawGroup();
    // As many ends as there were real groups empty the stack, which shows that the surplus count
    // was used up and swallowed none of them.
    EXPECT_TRUE(g_DrawGroups.empty());
    EXPECT_EQ(PixelOf(lpDest, 0, 0) & 0xFFFFFF, Rgb32(kRed));
}

TEST_F(Blits, MirroredViewsAndMirroredLoads)
{
    ASSERT_TRUE(Start(1));
    // A view on a substitute with 32-column mirror cells reads each cell backwards.
    DDSURFACEDATA* lpBase = Loaded(MakeBmp(64, 4, 24, Column), 0);
    DDSURFACEDATA* lpView = Loaded(MakeBmp(64, 4, 24, Column), 0, 0, lpBase, 32);
    // The view owns no texture; its copies take their texels from lpBase.
    EXPECT_EQ(lpView->lpDT->lpTexture, nullptr);
    DDSURFACEDATA* lpDest = Empty(16, 4);
    // Source column 40 lies 8 into the cell 32..63 and so reads column 55. The next columns go
    // backwards, down to 40 for k = 15.
    DDBlt(lpDest, 0, 0, 16, 4, lpView, 40, 0, 0);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(PixelOf(lpDest, k, 2) & 0xFFFFFF, Rgb32(Column(55 - k, 0))) << k;

    // A picture loaded with mirror cells is redrawn mirrored cell by cell; the part after the last
    // whole cell stays as loaded.
    DDSURFACEDATA* lpMirrored = Loaded(MakeBmp(72, 4, 24, Column), 0, 0, nullptr, 32);
    EXPECT_EQ(lpMirrored->nMirrorW, 32);
    for (int x = 0; x < 72; ++x) {
        // The two whole cells turn around separately: 31 - x in the first, and 32 + 63 - x = 95 -
        // x in the second, so column 40 holds column 55. Columns 64..71 do not fill a cell and
        // keep their place.
        const int nSource = x < 32 ? 31 - x : x < 64 ? 95 - x : x;
        EXPECT_EQ(PixelOf(lpMirrored, x, 1), 0xFF000000u | Rgb32(Column(nSource, 0))) << x;
    }
}

TEST_F(Blits, VirtualBackBufferIsCopiedBackWhenSwitchedOff)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpA = Loaded(SolidBmp(8, 8, 24, kRed), 0);
    ASSERT_TRUE(D3DSetRenderTarget(0, &g_BackBufferSD));
    // The real back buffer is made blue before the switch, so later drawing that reached it too
    // early would show.
    lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    DDUseVirBackBuffer(1);
    DDFillSurfaceLocked(&g_BackBufferSD, 0xFF00FF00);
    DDBlt(&g_BackBufferSD, 0, 0, 8, 8, lpA, 0, 0, 0);
    // Locks the real surface itself, because drawing and fills through g_BackBufferSD are
    // redirected at this point. Rows are Pitch bytes apart, which can be more than the width times
    // 4, and the value is fetched before the unlock ends the pointer's validity.
    auto realBackBuffer = [](int x, int y) {
        D3DLOCKED_RECT locked;
        EXPECT_EQ(g_BackBufferSD.lpDT->lpSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const std::uint32_t v = ReadPixel(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 32);
        g_BackBufferSD.lpDT->lpSurface->UnlockRect();
        return v & 0xFFFFFF;
    };
    EXPECT_EQ(realBackBuffer(4, 4), 0x0000FFu) << "drawn into the virtual back buffer";
    DDUseVirBackBuffer(0);
    EXPECT_EQ(realBackBuffer(4, 4), Rgb32(kRed));
    // This point lies outside the 8x8 red copy, so it shows that the green fill came across too
    // and not just the last sprite.
    EXPECT_EQ(realBackBuffer(100, 100), 0x00FF00u);
    // The copy back must not leave its own state behind: the alpha operation and the in-progress
    // flag are checked because later copies depend on them.
    EXPECT_EQ(g_D3DContext->m_dwAlphaOp, static_cast<DWORD>(D3DTOP_SELECTARG1));
    EXPECT_EQ(g_D3DContext->m_bCopyingVirBackBuffer, 0);
}

TEST_F(Blits, ModulatedCopiesTakeTheirColourForThisCopyOnly)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpWhite = Loaded(SolidBmp(4, 4, 24, Rgb{255, 255, 255}), 0);
    DDSURFACEDATA* lpColumns = Loaded(MakeBmp(4, 4, 24, Column), 0);
    DDSURFACEDATA* lpDest = Empty(16, 4);
    DDBltModulate(lpDest, 0, 0, 4, 4, lpWhite, 0, 0, 0, ModulateSettings{0xFF0000FF, D3DTOP_MODULATE});
    // The colour is back to opaque white right after the call. The plain copy of the white picture
    // that follows would otherwise come out blue.
    EXPECT_EQ(g_D3DContext->m_dwDiffuse, 0xFFFFFFFFu);
    EXPECT_EQ(g_D3DContext->m_dwColorOp, static_cast<DWORD>(D3DTOP_MODULATE));
    DDBlt(lpDest, 4, 0, 4, 4, lpWhite, 0, 0, 0);
    // Stretched to twice the width and mirrored: columns 3, 3, 2, 2, 1, 1, 0, 0.
    D3DBlt(lpDest, 8, 0, 8, 4, lpColumns, 4, 0, -4, 4, 0);
    EXPECT_EQ(PixelOf(lpDest, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(lpDest, 5, 1), 0xFFFFFFFFu);
    // Destination columns 8 and 9 both show source column 3. Column 14 is the seventh of eight and
    // shows column 0.
    EXPECT_EQ(PixelOf(lpDest, 8, 1), 0xFF000000u | Rgb32(Column(3, 0)));
    EXPECT_EQ(PixelOf(lpDest, 14, 1), 0xFF000000u | Rgb32(Column(0, 0)));
}

// A texel of every kind of alpha: opaque, none and between, as text composed with smooth edges
// holds them.
std::uint32_t MixedTexel(int x, int y)
{
    // Along a row the index runs 0, 3, 2, 1, so four neighbouring texels hold all four alphas.
    static const std::uint32_t kAlpha[4] = {0x00, 0x40, 0x9F, 0xFF};
    // The masks keep each product inside its own channel when the arguments are swapped: a y of 39
    // gives 468, which would spill into red. Blue is fixed at 0x5A, so a texel without alpha is
    // still not 0 as a whole.
    return (kAlpha[(x * 7 + y * 3) % 4] << 24) | (static_cast<std::uint32_t>(x * 6 & 0xFF) << 16) |
           (static_cast<std::uint32_t>(y * 12 & 0xFF) << 8) | 0x5Au;
}

// The texel source is a plain function pointer, so a lambda passed here must not capture. A failed
// lock leaves just this function, and the caller carries on.
void WriteTexels(DDSURFACEDATA* lpSD, int w, int h, std::uint32_t (*texel)(int, int))
{
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(lpSD));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            WritePixel(lock.Pixel(x, y), 32, texel(x, y));
}

constexpr int kSrcW = 40;
constexpr int kSrcH = 20;
// The low byte 0x60 never occurs in a MixedTexel, whose low byte is 0x5A, so a copied pixel cannot
// be mistaken for background.
constexpr std::uint32_t kBackground = 0xFF204060u;

// Copies from a system-memory texture (MixedTexel) into a 64 x 32 destination, each pixel checked
// against the pixel copy's rule: inside the rectangle and the source, and with the key not
// transparent, the source pixel as it is; else the background. A render-target destination is not
// read back from the device.
void ExpectCopiesAsThePixelRule(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc)
{
    struct Copy
    {
        const char* label;
        int x, y, w, h, sx, sy;
        DWORD dwFlags;
    } copies[] = {
        {"opaque: every pixel as it is, alpha too", 0, 0, kSrcW, kSrcH, 0, 0, 0},
        {"keyed: pixels without alpha left out", 10, 5, kSrcW, kSrcH, 0, 0, DDBLTFAST_SRCCOLORKEY},
        {"over the left and top edges", -5, -3, 30, 15, 2, 1, DDBLTFAST_SRCCOLORKEY},
        {"from left of and above the source", 30, 10, 20, 10, -4, -2, 0},
        {"past the source's right and bottom", 2, 2, 30, 20, 25, 8, DDBLTFAST_SRCCOLORKEY},
        {"over the right and bottom edges", 50, 25, kSrcW, kSrcH, 0, 0, 0},
    };
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(DDFillSurfaceLocked(lpDest, kBackground), 1);
        // Counted after the fill and compared before the check's own lock, so that a lock made by
        // the copy is the one thing that can change it.
        const unsigned long long nLocks = RenderTargetLockCount();
        EXPECT_EQ(DDBlt(lpDest, c.x, c.y, c.w, c.h, lpSrc, c.sx, c.sy, c.dwFlags), 1);
        EXPECT_EQ(RenderTargetLockCount(), nLocks) << "the target was read back";
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(lpDest));
        int nCopied = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Work back from the destination pixel to its texel. With the copy at (-5, -3)
                // from source (2, 1), pixel (0, 0) is k = 5, j = 3 and must show texel (7, 4).
                const int k = x - c.x;
                const int j = y - c.y;
                const int rx = c.sx + k;
                const int ry = c.sy + j;
                std::uint32_t expected = kBackground;
                // Both rectangles are half-open. From source column -4 the first four columns keep
                // the background, and from column 25 only 15 of the 30 columns exist. The key
                // looks at alpha alone and drops 0; 0x40 and 0x9F are copied whole, not blended.
                if (k >= 0 && k < c.w && j >= 0 && j < c.h && rx >= 0 && rx < kSrcW && ry >= 0 && ry < kSrcH &&
                    !((c.dwFlags & DDBLTFAST_SRCCOLORKEY) && (MixedTexel(rx, ry) >> 24) == 0)) {
                    expected = MixedTexel(rx, ry);
                    ++nCopied;
                }
                ASSERT_EQ(ReadPixel(lock.Pixel(x, y), 32), expected) << x << ", " << y;
            }
        }
        // Guards against a case whose rectangle misses everything and would pass by comparing
        // background with background.
        EXPECT_GT(nCopied, 0);
    }
}

TEST_F(Blits, SystemMemoryCopiesIntoRenderTargetsKeepEachPixelAsItIsWithoutReadingTheTargetBack)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpSrc = NewRecord();
    ASSERT_TRUE(DDCreateOffScreen(lpSrc, kSrcW, kSrcH, 0, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0));
    WriteTexels(lpSrc, kSrcW, kSrcH, MixedTexel);
    ExpectCopiesAsThePixelRule(Empty(64, 32), lpSrc);
    // The back buffer shows the colours; the source's new pixels show in the next copy.
    WriteTexels(lpSrc, kSrcW, kSrcH, [](int x, int y) { return MixedTexel(y, x) | 0xFF000000u; });
    const unsigned long long nLocks = RenderTargetLockCount();
    EXPECT_EQ(DDBlt(&g_BackBufferSD, 100, 50, kSrcW, kSrcH, lpSrc, 0, 0, 0), 1);
    EXPECT_EQ(RenderTargetLockCount(), nLocks) << "the back buffer was read back";
    // The swapped arguments match the rewritten source. Texels kept from the first copy would show
    // at (13, 7), where red and green differ between the two pictures. The last point is the far
    // corner of the 40x20 source.
    for (const POINT& p : {POINT{0, 0}, POINT{13, 7}, POINT{39, 19}})
        EXPECT_EQ(PixelOf(&g_BackBufferSD, 100 + p.x, 50 + p.y) & 0xFFFFFF, MixedTexel(p.y, p.x) & 0xFFFFFF)
            << p.x << ", " << p.y;
}

// Between system-memory textures (a list's work surface, a font's texts) the copies go row by row
// and the fills too: the pixels are still those of the pixel rule, at every edge.
TEST_F(Blits, SystemMemoryCopiesAndFillsBetweenSystemTexturesKeepThePixelRuleAtEveryEdge)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpSrc = NewRecord();
    ASSERT_TRUE(DDCreateOffScreen(lpSrc, kSrcW, kSrcH, 0, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0));
    WriteTexels(lpSrc, kSrcW, kSrcH, MixedTexel);
    DDSURFACEDATA* lpDest = NewRecord();
    ASSERT_TRUE(DDCreateOffScreen(lpDest, 64, 32, 0, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0));
    ExpectCopiesAsThePixelRule(lpDest, lpSrc);

    struct Fill
    {
        const char* label;
        int x, y, w, h;
    } fills[] = {
        {"inside", 3, 4, 10, 5},
        {"over the left and top edges", -7, -2, 12, 6},
        {"over the right and bottom edges", 58, 29, 20, 20},
        {"the whole surface and beyond", -1, -1, 70, 40},
        {"outside", 64, 0, 5, 5},
    };
    // The half alpha must be stored as given: a fill replaces the pixel and does not blend with
    // the background.
    constexpr std::uint32_t kFill = 0x80C0A030u;
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.label);
        ASSERT_EQ(DDFillSurfaceLocked(lpDest, kBackground), 1);
        // A fill that lies wholly outside also returns 1, and the loop below then expects
        // background everywhere.
        EXPECT_EQ(DDFillRectLocked(lpDest, f.x, f.y, f.w, f.h, kFill), 1);
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(lpDest));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                // The right and bottom edges are excluded. The fill at (-7, -2) of 12x6 therefore
                // covers columns 0..4 and rows 0..3, and the one at (58, 29) covers columns 58..63
                // and rows 29..31.
                const bool bIn = x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h;
                ASSERT_EQ(ReadPixel(lock.Pixel(x, y), 32), bIn ? kFill : kBackground) << x << ", " << y;
            }
    }
}

} // namespace
