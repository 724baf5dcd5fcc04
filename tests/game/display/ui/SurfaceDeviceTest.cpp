// Surfaces and textures on a real device: loading, transparent texels, substitutes, lists, locks
// and damaged pictures.
#include <cstring>
#include <vector>

#include "game/display/PictureFailure.h"
#include "game/display/Scene.h"
#include "game/display/SurfaceLock.h"
#include "tests/game/display/DisplayFixtures.h"
#include "tests/game/display/ui/DisplayDeviceTest.h"
#include "tests/support/BoxRecorder.h"

namespace {

using Surfaces = DisplayDeviceTest;

// As an opaque 32-bit pixel this is 0xFFFF00FF, the number the key colour checks compare with.
const Rgb kMagenta = {255, 0, 255};
// 200 is 0xC8, so an opaque green texel reads 0xFF00C800.
const Rgb kGreen = {0, 200, 0};

// Magenta at the top-left corner and on the diagonal, green elsewhere.
std::string KeyedPicture(int nBits)
{
    // In a picture 6 wide and 4 high the diagonal is (0,0), (1,1), (2,2) and (3,3). Columns 4 and
    // 5 hold no magenta, so a surface keyed by column or by row would be noticed.
    return MakeBmp(6, 4, nBits, [](int x, int y) { return x == y ? kMagenta : kGreen; });
}

// Compares addresses, not contents: the device list holds pointers to the callers' own records, so
// a copy of a listed record does not count as listed.
bool IsListed(const DDSURFACEDATA* lpSD)
{
    for (const DDSURFACEDATA* lpEntry : g_D3DSurfaceList)
        if (lpEntry == lpSD)
            return true;
    return false;
}

// The picture sets the key colour and is then loaded as a keyed surface, once at 24 bits and once
// with a palette. The texels must come out the same for both depths.
TEST_F(Surfaces, Direct3DKeyColourFromTheTopLeftPixel)
{
    ASSERT_TRUE(Start(1));
    for (int nBits : {24, 8}) {
        SCOPED_TRACE(nBits);
        const std::string file = Fixture("key.bmp", KeyedPicture(nBits));
        ASSERT_EQ(DDSetTransmitFromFile(file.c_str()), 1);
        EXPECT_EQ(g_D3DContext->m_dwKeyColor, 0xFFFF00FFu);
        // Under Direct3D the key lives in the context. The clear colour and g_ColorKey, which the
        // DirectDraw test reads, stay 0.
        EXPECT_EQ(g_D3DContext->m_dwClearColor, 0u);
        EXPECT_EQ(g_ColorKey, 0u);

        DDSURFACEDATA sd;
        ClearSurfaceRecord(&sd);
        // 0 means success here, the opposite of DDCreateOffScreen, which returns true when it
        // worked. The third argument asks for the colour key and shows up as bColorKey.
        ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0), 0);
        EXPECT_EQ(sd.lpDT->bColorKey, 1);
        EXPECT_TRUE(IsListed(&sd));
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&sd));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                const std::uint8_t* p = lock.Pixel(x, y);
                if (x == y) {
                    // The whole 32-bit value is compared, so a texel that lost its alpha but kept
                    // its magenta (0x00FF00FF) would fail.
                    EXPECT_EQ(ReadPixel(p, 32), 0u) << x << "," << y << ": keyed texels are all zero";
                } else {
                    EXPECT_EQ(ReadPixel(p, 32), 0xFF00C800u) << x << "," << y;
                }
            }
        }
        // The lock object lives to the end of the loop body, so it has to be unlocked by hand
        // before the surface below is released.
        lock.Unlock();
        // The list holds the address of this local record. Without the release the entry would
        // still point here after the loop body ends.
        DDReleaseSurface(&sd);
        EXPECT_FALSE(IsListed(&sd));
    }
}

TEST_F(Surfaces, DirectDrawTransparentColourAt32Bits)
{
    ASSERT_TRUE(Start(0));
    DDSetTransmit(255, 0, 128);
    // At 32 bits the key is packed as 0x00RRGGBB: 255, 0, 128 gives FF, 00, 80.
    EXPECT_EQ(g_ColorKey, 0x00FF0080u);
    EXPECT_EQ(g_DDContext->rgbTransmit.rgbtRed, 255);
    EXPECT_EQ(g_DDContext->rgbTransmit.rgbtBlue, 128);

    const std::string file = Fixture("key.bmp", KeyedPicture(24));
    ASSERT_EQ(DDSetTransmitFromFile(file.c_str()), 1);
    // The key now comes from the picture's top-left pixel instead of from three numbers. The top
    // byte is masked off, since it carries no colour.
    EXPECT_EQ(g_ColorKey & 0x00FFFFFFu, 0x00FF00FFu);

    // A keyed surface carries the colour as its source key.
    DDSURFACEDATA sd;
    ClearSurfaceRecord(&sd);
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0), 0);
    DDCOLORKEY key = {};
    // Asks the DirectDraw surface itself, so this shows that the key reached the surface and not
    // just the global.
    ASSERT_EQ(sd.lpDDS->lpSurface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, g_ColorKey);
    EXPECT_STREQ(sd.szName, "OffScreenFromFile");
    EXPECT_EQ(sd.nWidth, 6);
    DDReleaseSurface(&sd);
    // The release clears the pointer in the record, so a later look at the record finds no surface
    // instead of a freed one.
    EXPECT_EQ(sd.lpDDS, nullptr);
}

// First a load that fails, then two surfaces that borrow the pixels of a third. Both kinds end up
// with a record that has no texture of its own and no place in the device list.
TEST_F(Surfaces, MissingFileAndSubstitutes)
{
    ASSERT_TRUE(Start(1));
    cErrorLogCapture log;
    DDSURFACEDATA sd;
    ClearSurfaceRecord(&sd);
    const std::string missing = m_Dir.File("missing.bmp");
    const int nResult = DDCreateSurfaceFromFile(&sd, missing.c_str(), 0, 32, 0, 0, nullptr, 0, 0, 0, 0);
    // 8 is the result for a picture that could not be loaded, and CheckSurfaceResult turns it into
    // false. Damaged files give the same number further down.
    EXPECT_EQ(nResult, 8);
    EXPECT_FALSE(CheckSurfaceResult(nResult));
    EXPECT_TRUE(log.Has("LOADIMAGE_ERR"));
    EXPECT_TRUE(log.Has("LoadImage Err " + missing));
    // The failed creation leaves texture data attached with no texture in it, so lpDT can be read
    // here. The record still goes through DDReleaseSurface.
    EXPECT_EQ(sd.lpDT->lpTexture, nullptr);
    EXPECT_FALSE(IsListed(&sd));
    DDReleaseSurface(&sd);

    // Both creations with a substitute own no texture and stay out of the list.
    DDSURFACEDATA base, empty, loaded;
    ClearSurfaceRecord(&base);
    ClearSurfaceRecord(&empty);
    ClearSurfaceRecord(&loaded);
    ASSERT_TRUE(DDCreateOffScreen(&base, 64, 32, 0, 0, 0, nullptr, 0));
    // Counted after base was made, so the number includes base and must not change when the two
    // borrowing surfaces are created.
    const size_t nListed = g_D3DSurfaceList.size();
    ASSERT_TRUE(DDCreateOffScreen(&empty, 32, 32, 1, 1, 0, &base, 0));
    const std::string file = Fixture("sub.bmp", SolidBmp(40, 20, 24, kGreen));
    // The picture is 40 by 20 while base is 64 by 32. The record keeps the picture's own size, and
    // the 32 near the end of the arguments becomes nMirrorW.
    ASSERT_EQ(DDCreateSurfaceFromFile(&loaded, file.c_str(), 0, 32, 0, 0, &base, 0, 32, 0, 0), 0);
    for (DDSURFACEDATA* lpSD : {&empty, &loaded}) {
        ASSERT_NE(lpSD->lpDT, nullptr);
        EXPECT_EQ(lpSD->lpDT->lpTexture, nullptr);
        EXPECT_EQ(lpSD->lpDT->lpVB, nullptr);
        EXPECT_EQ(lpSD->lpSubstitute, &base);
        EXPECT_FALSE(IsListed(lpSD));
    }
    EXPECT_EQ(g_D3DSurfaceList.size(), nListed);
    EXPECT_EQ(empty.nWidth, 32);
    EXPECT_EQ(loaded.nWidth, 40);
    EXPECT_EQ(loaded.nHeight, 20);
    EXPECT_EQ(loaded.nMirrorW, 32);
    // A lock reaches the substitute's pixels.
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(&empty));
    // Surface() names the record whose pixels were really locked, which need not be the one passed
    // to Lock.
    EXPECT_EQ(lock.Surface(), &base);
    lock.Unlock();
    // Releasing a substitute user leaves the substitute alone.
    DDReleaseSurface(&empty);
    // Both users go before base, because their lpSubstitute holds its address.
    DDReleaseSurface(&loaded);
    EXPECT_TRUE(IsListed(&base));
    EXPECT_NE(base.lpDT->lpTexture, nullptr);
    DDReleaseSurface(&base);
}

// A lock may hand out other memory than the caller named: the virtual back buffer in place of the
// back buffer, or a copy of a render target that is written back when the lock ends.
TEST_F(Surfaces, LockFollowsTheVirtualBackBufferAndUploadsOnUnlock)
{
    ASSERT_TRUE(Start(1));
    DDUseVirBackBuffer(1);
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&g_BackBufferSD));
        // The caller passes the back buffer and receives the virtual one, so code that needs the
        // locked record has to ask Surface() for it.
        EXPECT_EQ(lock.Surface(), &g_VirBackBufferSD);
        // RowLength counts pixels and Pitch counts bytes. At 32 bits they differ by a factor of 4.
        EXPECT_EQ(lock.RowLength() * 4, lock.Pitch());
    }
    // The braces above ended the first lock, so the buffers are switched while neither is locked.
    DDUseVirBackBuffer(0);
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&g_BackBufferSD));
        EXPECT_EQ(lock.Surface(), &g_BackBufferSD);
    }

    DDSURFACEDATA rt;
    ClearSurfaceRecord(&rt);
    // The video render target type is needed because GetRenderTargetData, used below, accepts no
    // other kind of source.
    ASSERT_TRUE(DDCreateOffScreen(&rt, 8, 8, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, 0));
    ASSERT_EQ(rt.lpDT->bRenderTarget, 1);
    IDirect3DSurface9* lpReadBack = nullptr;
    // GetRenderTargetData needs a system memory surface of the same size and format as its source,
    // so these are taken from the texture's description and not from the 8 by 8 asked for.
    ASSERT_EQ(lpDevice->CreateOffscreenPlainSurface(rt.lpDT->Desc.Width, rt.lpDT->Desc.Height, rt.lpDT->Desc.Format,
                                                    D3DPOOL_SYSTEMMEM, &lpReadBack, nullptr),
              D3D_OK);
    // Copies the whole target from the device on each call and then reads one pixel. Rows are
    // Pitch bytes apart, which may be more than width times 4, so (3,5) lies 5 pitches and 12
    // bytes from the start.
    auto gpuPixel = [&](int x, int y) {
        EXPECT_EQ(lpDevice->GetRenderTargetData(rt.lpDT->lpSurface, lpReadBack), D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(lpReadBack->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const std::uint32_t v = ReadPixel(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 32);
        // The surface has to be unlocked here, because the next call copies into it again and that
        // fails while it is locked.
        lpReadBack->UnlockRect();
        return v;
    };
    // The first content of a new render target is not assumed. It is read, and the check under the
    // lock compares with it.
    const std::uint32_t before = gpuPixel(3, 5);
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&rt));
        WritePixel(lock.Pixel(3, 5), 32, 0xFF123456);
        // Read while the lock is still held: the write has gone to the lock's copy and the device
        // must not show it yet.
        EXPECT_EQ(gpuPixel(3, 5), before) << "changed before the unlock";
    }
    // Unlock was not called. The end of the scope did it, so the destructor both unlocks and
    // uploads.
    EXPECT_EQ(gpuPixel(3, 5), 0xFF123456u);
    // The test created this surface and owns its reference. A reference left over would also keep
    // the device from being destroyed.
    lpReadBack->Release();
    DDReleaseSurface(&rt);
}

TEST_F(Surfaces, DDLockServesDirectDrawOnly)
{
    ASSERT_TRUE(Start(1));
    cErrorLogCapture log;
    DDSURFACEDESC2 desc;
    // A value that is not null shows that the failing call clears the pointer itself. It is not
    // dereferenced.
    void* lpBits = reinterpret_cast<void*>(1);
    EXPECT_FALSE(DDLock(&g_WorkSD, &desc, &lpBits, 32));
    EXPECT_EQ(lpBits, nullptr);
    EXPECT_TRUE(log.Has("D3DではDDLockは未対応"));
}

// The surfaces and their descriptions are two parallel lists that must keep the same order and
// length through every insertion and removal.
TEST_F(Surfaces, ListsInsertAppendAndRemove)
{
    ASSERT_TRUE(Start(1));
    DDSurfaceList surfaces;
    SystemBmpList descs;
    ASSERT_TRUE(DDAppendOffScreen(surfaces, descs, 10, 10, 0, 0, 0, nullptr));
    // A negative position counts as the front. The widths go 10, then 20 10, then 20 10 30
    // (position 2 is the end), then 20 40 10 30.
    ASSERT_TRUE(DDInsertOffScreen(surfaces, descs, -3, 20, 20, 1, 0, 0, nullptr));
    ASSERT_TRUE(DDInsertOffScreen(surfaces, descs, 2, 30, 30, 0, 0, 0, nullptr));
    ASSERT_TRUE(DDInsertOffScreen(surfaces, descs, 1, 40, 40, 0, 0, 0, nullptr));
    std::vector<int> widths, descWidths;
    for (const DDSURFACEDATA& sd : surfaces)
        widths.push_back(sd.nWidth);
    for (const SystemBmpRecord& d : descs)
        descWidths.push_back(d.nWidth);
    EXPECT_EQ(widths, (std::vector<int>{20, 40, 10, 30}));
    EXPECT_EQ(descWidths, widths);
    // "E" in place of a file name marks an empty surface made from the size in its description;
    // the loader test below uses the same mark.
    EXPECT_STREQ(descs.front().szFile, "E");
    EXPECT_EQ(descs.front().bColorKey, 1);
    for (DDSURFACEDATA& sd : surfaces)
        EXPECT_TRUE(IsListed(&sd));

    DDSURFACEDATA stranger;
    ClearSurfaceRecord(&stranger);
    // A record that is not in the list is refused, and nothing is taken out in its place.
    EXPECT_FALSE(DDRemoveOffScreen(surfaces, descs, &stranger));
    EXPECT_EQ(surfaces.size(), 4u);
    // The record of width 40. The pointer must not be used after the removal.
    DDSURFACEDATA* lpSecond = &surfaces.At(1);
    ASSERT_TRUE(DDRemoveOffScreen(surfaces, descs, lpSecond));
    EXPECT_EQ(surfaces.size(), 3u);
    EXPECT_EQ(descs.size(), 3u);
    // From 20 40 10 30 the second goes, so 10 moves up to position 1 in both lists.
    EXPECT_EQ(surfaces.At(1).nWidth, 10);
    EXPECT_EQ(descs.At(1).nWidth, 10);
    DDReleaseSurfaceArray(surfaces);
    // The two entries left are not this test's surfaces: they belong to the started display and
    // are the base count for the checks below.
    EXPECT_EQ(g_D3DSurfaceList.size(), 2u);

    // A vector that grows moves its records: the device list follows them.
    cVector<DDSURFACEDATA> vec;
    cVector<SystemBmpRecord> vecDescs;
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(DDAddOffScreen(vec, vecDescs, 4 + i, 4, 0, 0, 0, nullptr));
    for (DDSURFACEDATA& sd : vec)
        EXPECT_TRUE(IsListed(&sd));
    // The 2 from before plus the 9 new ones. A higher count would mean that old addresses stayed
    // in the list after the vector moved its records.
    EXPECT_EQ(g_D3DSurfaceList.size(), 11u);
    DDReleaseSurfaces(vec);
    EXPECT_EQ(g_D3DSurfaceList.size(), 2u);
}

// Three descriptions cover the three cases: a file that exists, an empty surface given by its
// size, and an optional file that is absent.
TEST_F(Surfaces, SystemSurfacesFromTheirDescriptions)
{
    ASSERT_TRUE(Start(1));
    cBoxRecorder boxes;
    DDSURFACEDATA table[3];
    SystemBmpRecord descs[3];
    std::memset(table, 0, sizeof(table));
    std::memset(descs, 0, sizeof(descs));
    const std::string file = Fixture("sys.bmp", SolidBmp(12, 6, 8, kGreen));
    lstrcpynA(descs[0].szFile, file.c_str(), MAX_PATH);
    // No file is read for this entry, so its size has to stand in the description.
    lstrcpynA(descs[1].szFile, "E", MAX_PATH);
    descs[1].nWidth = 16;
    descs[1].nHeight = 8;
    lstrcpynA(descs[2].szFile, m_Dir.File("gone.bmp").c_str(), MAX_PATH);
    descs[2].bOptional = 1;
    // The display keeps plain pointers to these local arrays. They must be taken back before the
    // test returns.
    g_Display.lpSystemSurfaces = table;
    g_Display.lpSystemBmps = descs;
    g_Display.nSystemCount = 3;
    const int indices[] = {0, 1, 2};
    // The load succeeds although the third file is absent, because its description is marked
    // optional.
    EXPECT_TRUE(LoadSystemSurfaces(table, indices, 3));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(table[0].nWidth, 12);
    EXPECT_NE(table[0].lpDT->lpTexture, nullptr);
    EXPECT_EQ(table[1].nWidth, 16);
    EXPECT_STREQ(table[1].szName, "OffScreen");
    // An optional picture that is absent is not an error worth a line on every visit.
    EXPECT_EQ(ReportText().find("gone.bmp"), std::string::npos) << ReportText();

    // The same description is no longer optional, and the list of indices picks it alone, so the
    // failure can come from no other entry.
    descs[2].bOptional = 0;
    const int last[] = {2};
    EXPECT_FALSE(LoadSystemSurfaces(table, last, 1));
    ASSERT_EQ(boxes.Count(), 1u);
    // The box gives the file name, then the reason; here the text says that the file was not
    // found.
    EXPECT_EQ(boxes.Last().text, descs[2].szFile + std::string(" の読み込みに失敗！\nファイルが見つかりません。"));
    EXPECT_NE(ReportText().find("LoadImage Err " + std::string(descs[2].szFile)), std::string::npos) << ReportText();
    // The release takes the table's surfaces too.
    DDRelease();
    // DDRelease reached these records through g_Display, so the table had to be still attached
    // when it was called.
    EXPECT_EQ(table[0].lpDT, nullptr);
    EXPECT_EQ(table[1].lpDT, nullptr);
    g_Display.lpSystemSurfaces = nullptr;
    g_Display.lpSystemBmps = nullptr;
}

// A picture that is there but cannot be read (its header claims 60000 x 60000) is told in one box
// naming it and the damage, on both paths: an optional one once a run, and the loading goes on
// without it; one that is not optional stops the loading. An optional picture that is simply
// absent stays silent.
TEST_F(Surfaces, AnUnreadablePictureIsToldAnOptionalOneOnceAndTheLoadingGoesOn)
{
    std::string huge = SolidBmp(8, 8, 24, kGreen);
    // Offsets 18 and 22 are the width and height of a BMP header, stored low byte first: 60000 is
    // 0xEA60, so the bytes become 60 EA 00 00. At 24 bits that claims about 10.8 billion bytes of
    // pixels, more than 32 bits can count.
    for (size_t nOffset : {18, 22})
        for (int i = 0; i < 4; ++i)
            huge[nOffset + i] = static_cast<char>((60000u >> (8 * i)) & 0xFF);
    const std::string told = " の読み込みに失敗！\nファイルが壊れています（途中で切れているか、読めない値があります）。";
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        // The display is started twice in this test, and the second round expects its own first
        // box, so the record of pictures already told is emptied.
        ForgetToldPictures();
        cBoxRecorder boxes;
        DDSURFACEDATA table[3];
        SystemBmpRecord descs[3];
        std::memset(table, 0, sizeof(table));
        std::memset(descs, 0, sizeof(descs));
        // The display lets go of the table however the checks below end.
        struct Release
        {
            // ASSERT leaves the function at once and would skip clean-up written at the end. This
            // object is declared after the tables, so it is destroyed before them, while the
            // display can still reach their surfaces.
            ~Release()
            {
                DDRelease();
                g_Display.lpSystemSurfaces = nullptr;
                g_Display.lpSystemBmps = nullptr;
            }
        } release;
        const std::string good = Fixture("good.bmp", SolidBmp(12, 6, 8, kGreen));
        const std::string damaged = Fixture("back.bmp", huge);
        lstrcpynA(descs[0].szFile, damaged.c_str(), MAX_PATH);
        // Entry 0 is damaged and optional, entry 1 is good, entry 2 is absent and optional. Of
        // these three, entry 0 alone may show a box.
        descs[0].bOptional = 1;
        lstrcpynA(descs[1].szFile, good.c_str(), MAX_PATH);
        lstrcpynA(descs[2].szFile, m_Dir.File("absent.bmp").c_str(), MAX_PATH);
        descs[2].bOptional = 1;
        g_Display.lpSystemSurfaces = table;
        g_Display.lpSystemBmps = descs;
        g_Display.nSystemCount = 3;
        const int indices[] = {0, 1, 2};
        EXPECT_TRUE(LoadSystemSurfaces(table, indices, 3));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, damaged + told);
        EXPECT_EQ(table[1].nWidth, 12) << "the pictures after it are made";
        // The stage starts again: no second box.
        EXPECT_TRUE(LoadSystemSurfaces(table, indices, 3));
        EXPECT_EQ(boxes.Count(), 1u);
        // Not optional: told each time, and the loading stops.
        descs[0].bOptional = 0;
        // The count of 1 loads just the damaged entry. Having been told before silences it only
        // while it is optional.
        EXPECT_FALSE(LoadSystemSurfaces(table, indices, 1));
        ASSERT_EQ(boxes.Count(), 2u);
        EXPECT_EQ(boxes.Last().text, damaged + told);
    }
}

// Damaged pictures load nothing on either path, and nothing crashes.
TEST_F(Surfaces, DamagedPicturesLoadNothing)
{
    // Rows of 8 pixels at 24 bits take 24 bytes and need no padding, so cutting 5 bytes off the
    // end removes real pixel data.
    const std::string good = SolidBmp(8, 8, 24, kGreen);
    // Writes four bytes, low byte first, into a fresh copy, so each case has one damaged field.
    // 0xFFFFFFF0 at offset 18 reads as a width of -16.
    auto patch32 = [&](size_t nOffset, std::uint32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i)
            s[nOffset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    auto patch16 = [&](size_t nOffset, unsigned v) {
        std::string s = good;
        s[nOffset] = static_cast<char>(v & 0xFF);
        s[nOffset + 1] = static_cast<char>((v >> 8) & 0xFF);
        return s;
    };
    const struct
    {
        const char* lpLabel;
        // A std::string keeps its length, which matters because the pictures contain zero bytes.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 30)},
        {"truncated pixels", good.substr(0, good.size() - 5)},
        {"not BM", "XY" + good.substr(2)},
        {"huge width", patch32(18, 0x7FFFFFFF)},
        {"huge height", patch32(22, 0x40000000)},
        {"negative width", patch32(18, 0xFFFFFFF0)},
        {"zero height", patch32(22, 0)},
        {"bit count 7", patch16(28, 7)},
        {"bit count 64", patch16(28, 64)},
        {"RLE compression", patch32(30, BI_RLE8)},
        {"pixel offset past the end", patch32(10, 0x7FFFFFF0)},
        {"small info header", patch32(14, 12)},
    };
    for (int bUseD3D : {1, 0}) {
        ASSERT_TRUE(Start(bUseD3D));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (bUseD3D ? "Direct3D " : "DirectDraw ") << c.lpLabel);
            const std::string file = Fixture("bad.bmp", c.bytes);
            DDSURFACEDATA sd;
            ClearSurfaceRecord(&sd);
            // Taken before each load, so an entry left behind is blamed on the case that caused
            // it.
            const size_t nListed = g_D3DSurfaceList.size();
            // Whatever the damage, the result is the same 8 as for a missing file.
            EXPECT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 1, 32, 0, 0, nullptr, 1, 4, 0, 0), 8);
            EXPECT_TRUE(sd.lpDT == nullptr || sd.lpDT->lpTexture == nullptr);
            EXPECT_EQ(g_D3DSurfaceList.size(), nListed);
            DDReleaseSurface(&sd);
            PALETTEENTRY pal[256];
            // The fill value shows whether a failed palette load wrote anything: 0x33 must still
            // be there.
            std::memset(pal, 0x33, sizeof(pal));
            EXPECT_FALSE(DDLoadPaletteFromFile(pal, file.c_str(), 0));
            EXPECT_EQ(pal[0].peRed, 0x33);
            EXPECT_EQ(DDSetTransmitFromFile(file.c_str()), 0);
            // 5 is neither yes nor no, so the later check proves that the failing call stored 0.
            int bLarger = 5;
            if (!bUseD3D) {
                EXPECT_EQ(IsBitmapLargerThan(&bLarger, file.c_str(), 1, 1), 0);
                EXPECT_EQ(bLarger, 0);
            }
        }
        DDRelease();
    }
}

// DirectDraw at 32 bits: each mirror cell is mirrored in place; a narrower last cell shows the
// columns its mirror image has and stays transparent where that image lies outside the picture.
TEST_F(Surfaces, DirectDrawCopyMirrorsCellByCell)
{
    ASSERT_TRUE(Start(0));
    DDSetTransmit(255, 0, 255);
    // Red tells the column and green the row, so a wrong pixel shows where it came from. The 33
    // colours fit a palette, and blue 7 keeps them all apart from the key.
    auto colourOf = [](int x, int y) { return Rgb{static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(y), 7}; };
    for (int nBits : {24, 8}) {
        SCOPED_TRACE(nBits);
        // With cells of 4, a width of 11 gives two full cells and a last one of 3.
        const std::string file = Fixture("mirror.bmp", MakeBmp(11, 3, nBits, colourOf));
        DDSURFACEDATA sd;
        ClearSurfaceRecord(&sd);
        ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 1, 32, 1, 0, nullptr, 0, 4, 0, 0), 0);
        EXPECT_EQ(sd.nMirrorW, 4);
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&sd));
        // Columns 8, 9, 10 form the last cell: 8 would show column 11 (outside), 9 shows 10, 10 shows 9.
        const int sources[11] = {3, 2, 1, 0, 7, 6, 5, 4, -1, 10, 9};
        // In a cell that starts at column c, column x shows 2c + 3 - x. Column 5 shows 8 + 3 - 5 =
        // 6, and column 8 would show 16 + 3 - 8 = 11, which the picture does not have.
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 11; ++x) {
                const std::uint32_t v = ReadPixel(lock.Pixel(x, y), 32) & 0x00FFFFFF;
                if (sources[x] < 0) {
                    // The key set above has a zero top byte, so it can be compared with the masked
                    // pixel directly.
                    EXPECT_EQ(v, g_ColorKey) << x << "," << y;
                } else {
                    const Rgb c = colourOf(sources[x], y);
                    // Column 0 of row 2 shows column 3, whose colour is 30, 2, 7, so 0x1E0207 is
                    // expected.
                    EXPECT_EQ(v, (static_cast<std::uint32_t>(c.r) << 16) | (c.g << 8) | c.b) << x << "," << y;
                }
            }
        }
        // The reload below draws on the same surface, which DirectDraw refuses while it is locked.
        lock.Unlock();
        // Reloading from the surface's own file gives the same picture.
        EXPECT_TRUE(DDReloadSurfaceBitmap(&sd, 32));
        int bLarger = 5;
        // The return value tells whether the file could be read; the answer is in bLarger. Height
        // 3 exceeds 2, and one side is enough. At 11 by 3 the picture just fits and is not larger.
        EXPECT_EQ(IsBitmapLargerThan(&bLarger, file.c_str(), 11, 2), 1);
        EXPECT_EQ(bLarger, 1);
        EXPECT_EQ(IsBitmapLargerThan(&bLarger, file.c_str(), 11, 3), 1);
        EXPECT_EQ(bLarger, 0);
        DDReleaseSurface(&sd);
    }
}

} // namespace
