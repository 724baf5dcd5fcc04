/*
 * Fills the records that the system surfaces and fonts are created from. One constant link array
 * feeds both the records in g_SystemBmpTable and, through InitSlotPointerTables, the surfaces in
 * g_SystemSurfaces, so the two agree on which entry is drawn through which. SetFileEntry and
 * SetEmptyEntry are the two ways into the picture table, and both end in SetSystemBmpRecord, which
 * clears a record before filling it. The entry numbers are shared by position with the links and
 * the font descriptions, so moving a picture means changing them together.
 */
#include "game/app/SystemBmpTable.h"

#include <array>
#include <cstring>

#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"

namespace {

constexpr int kCharaSheets = 8;
constexpr int kFirstChara = 4;        // 4 + 2(k - 1): character sheet k, 5 + 2(k - 1) mirrored
constexpr int kFirstShot = 20;        // 21 mirrored
constexpr int kFirstCharaCopy = 22;   // DirectDraw system-memory copies of 4 .. 21
constexpr int kFirstBackLayer = 56;
constexpr int kBackLayers = 8;
constexpr int kCharaMirrorW = 32;
constexpr int kShotMirrorW = 16;

constexpr int kNoLink = -1;

// Evaluated at compile time, so the links are ready before any static constructor fills a table
// from them.
constexpr std::array<int, kSystemBmpCount> MakeLinks()
{
    std::array<int, kSystemBmpCount> links{};
    // Zero is a valid entry number, so "no link" has to be written into each element first.
    for (int& n : links)
        n = kNoLink;
    links[3] = 2;
    // The bound includes kFirstShot, so the shot sheet follows the same pattern as the eight
    // character sheets. The step of 2 visits the entries stored as they are, and each becomes the
    // link of its mirrored form and of both system-memory copies.
    for (int i = kFirstChara; i <= kFirstShot; i += 2) {
        links[i + 1] = i;                                      // 5 -> 4 .. 21 -> 20
        links[i - kFirstChara + kFirstCharaCopy] = i;          // 22 -> 4 .. 38 -> 20
        links[i - kFirstChara + kFirstCharaCopy + 1] = i;      // 23 -> 4 .. 39 -> 20
    }
    // The remaining pairs tie a system-memory entry to the video-memory entry of the same picture
    // or size just before it.
    links[41] = 40;
    links[44] = 43;
    links[69] = 68;
    return links;
}

constexpr std::array<int, kSystemBmpCount> kLinks = MakeLinks();

DDSURFACEDATA* LinkOf(int nEntry)
{
    // Gives an address inside g_SystemSurfaces, which stays right whether or not that surface has
    // been created yet. nEntry must lie inside the table; only SystemBmpLink checks its index.
    return kLinks[nEntry] == kNoLink ? nullptr : &g_SystemSurfaces[kLinks[nEntry]];
}

// An entry with a file, colour key and DirectDraw memory type; links from kLinks.
void SetFileEntry(int nEntry, const char* lpFile, int bColorKey, int nDDMemoryType, int bOptional = 0, int nMirrorW = 0)
{
    // Width and height stay 0 here, unlike in SetEmptyEntry, which has to state a size because it
    // has no file to take one from.
    SetSystemBmpRecord(g_SystemBmpTable[nEntry], lpFile, bColorKey, nDDMemoryType, 0, LinkOf(nEntry), 0, bOptional,
                       nMirrorW, 0, 0, 0);
}

// An empty work surface of the given size.
void SetEmptyEntry(int nEntry, int bColorKey, int nDDMemoryType, int nD3DMemoryType, int nWidth, int nHeight)
{
    SetSystemBmpRecord(g_SystemBmpTable[nEntry], kEmptySurfaceName, bColorKey, nDDMemoryType, nD3DMemoryType,
                       LinkOf(nEntry), 0, 0, 0, 0, nWidth, nHeight);
}

void SetFontSpec(FontSpec& font, const char* lpFace, int nHeight, int nCell, int nCache)
{
    // Clears the fields not set below along with the unused end of the face name.
    std::memset(&font, 0, sizeof(font));
    FormatBounded(font.szFace, sizeof(font.szFace), "%s", lpFace);
    font.nCharWidth = 0;
    font.nHeight = nHeight;
    font.nCellWidth = nCell;
    font.nCellHeight = nCell;
    font.nTextColor = 241;
    // 46 and 51 are the table entries of Window.bmp and Symbol.bmp; they must follow if those
    // pictures are renumbered.
    font.nWindowBmp = 46;
    font.nFrameThickness = 1;
    font.nFrameColor = 240;
    font.nSymbolBmp = 51;
    font.nCache = nCache;
}

} // namespace

int SystemBmpLink(int nEntry)
{
    // The range is tested before the array is read, so a caller may pass an unchecked index.
    return nEntry >= 0 && nEntry < kSystemBmpCount ? kLinks[nEntry] : kNoLink;
}

void SetSystemBmpRecord(SystemBmpRecord& record, const char* lpFile, int bColorKey, int nDDMemoryType,
                        int nD3DMemoryType, DDSURFACEDATA* lpLink, int bPalMap, int bOptional, int nMirrorW,
                        int nMirrorH, int nWidth, int nHeight)
{
    std::memset(&record, 0, sizeof(record));
    // A null name is stored as an empty one. The name goes in as an argument of "%s", so a percent
    // sign in it is plain text.
    FormatBounded(record.szFile, sizeof(record.szFile), "%s", lpFile ? lpFile : "");
    record.bColorKey = bColorKey;
    record.nDDMemoryType = nDDMemoryType;
    record.nD3DMemoryType = nD3DMemoryType;
    record.lpSubstitute = lpLink;
    record.bPalMap = bPalMap;
    record.bOptional = bOptional;
    record.nMirrorW = nMirrorW;
    record.nMirrorH = nMirrorH;
    record.nWidth = nWidth;
    record.nHeight = nHeight;
}

void InitSystemBmpNames()
{
    SetFileEntry(0, "bmp\\plt\\Palette.bmp", 0, DDMEMORYTYPE_SYSTEM);
    SetFileEntry(1, "bmp\\Debug.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(2, "bmp\\Block.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(3, "bmp\\Block.bmp", 1, DDMEMORYTYPE_SYSTEM);
    // Sheet 3 fills entry 8, its mirror 9 and the copies 26 and 27; MakeLinks ties 9, 26 and 27 to
    // 8. Both places compute the numbers from kFirstChara and kFirstCharaCopy.
    for (int k = 1; k <= kCharaSheets; ++k) {
        char szFile[MAX_PATH];
        FormatBounded(szFile, sizeof(szFile), "bmp\\Character%d.bmp", k);
        const int nEntry = kFirstChara + 2 * (k - 1);
        // Sheet 1 is required, sheets 2 to 8 are marked optional.
        const int bOptional = k >= 2 ? 1 : 0;
        SetFileEntry(nEntry, szFile, 1, DDMEMORYTYPE_VIDEO, bOptional);
        SetFileEntry(nEntry + 1, szFile, 1, DDMEMORYTYPE_VIDEO, bOptional, kCharaMirrorW);
        const int nCopy = kFirstCharaCopy + 2 * (k - 1);
        SetFileEntry(nCopy, szFile, 1, DDMEMORYTYPE_SYSTEM, bOptional);
        SetFileEntry(nCopy + 1, szFile, 1, DDMEMORYTYPE_SYSTEM, bOptional, kCharaMirrorW);
    }
    // 22 + (20 - 4) = 38, the copy of the shot sheet, with its mirror at 39.
    const int nShotCopy = kFirstCharaCopy + (kFirstShot - kFirstChara);
    SetFileEntry(kFirstShot, "bmp\\Shot.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(kFirstShot + 1, "bmp\\Shot.bmp", 1, DDMEMORYTYPE_VIDEO, 0, kShotMirrorW);
    SetFileEntry(nShotCopy, "bmp\\Shot.bmp", 1, DDMEMORYTYPE_SYSTEM);
    SetFileEntry(nShotCopy + 1, "bmp\\Shot.bmp", 1, DDMEMORYTYPE_SYSTEM, 0, kShotMirrorW);
    SetFileEntry(40, "bmp\\Item.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(41, "bmp\\Item.bmp", 1, DDMEMORYTYPE_SYSTEM);
    SetFileEntry(42, "bmp\\Item_Mini.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(43, "bmp\\Mark.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(44, "bmp\\Mark.bmp", 1, DDMEMORYTYPE_SYSTEM);
    SetFileEntry(kSystemBmpLoading, "bmp\\Loading.bmp", 1, DDMEMORYTYPE_VIDEO, 1);
    SetFileEntry(46, "bmp\\Window.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(47, "bmp\\StatusWindow.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(48, "bmp\\Title.bmp", 0, DDMEMORYTYPE_VIDEO);
    SetFileEntry(49, "bmp\\GameMode.bmp", 1, DDMEMORYTYPE_VIDEO, 1);
    SetFileEntry(50, "bmp\\Accessory.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(51, "bmp\\Symbol.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(52, "bmp\\Word.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(53, "bmp\\WorldMapChip.bmp", 1, DDMEMORYTYPE_VIDEO);
    SetFileEntry(54, "bmp\\WorldEvent.bmp", 1, DDMEMORYTYPE_SYSTEM);
    SetFileEntry(55, "bmp\\WorldBack.bmp", 0, DDMEMORYTYPE_SYSTEM, 1);
    // Default names with numbers 1 to 8 for entries 56 to 63, all optional.
    for (int i = 0; i < kBackLayers; ++i) {
        char szFile[MAX_PATH];
        FormatBounded(szFile, sizeof(szFile), "背景その%d.bmp", i + 1);
        SetFileEntry(kFirstBackLayer + i, szFile, 1, DDMEMORYTYPE_VIDEO, 1);
    }
    // The DirectDraw and Direct3D memory types are chosen separately: a surface in system memory
    // under DirectDraw can be a render target under Direct3D.
    SetEmptyEntry(64, 1, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT, 256, 960);
    SetEmptyEntry(65, 1, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT, 256, 960);
    SetEmptyEntry(66, 1, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT, 640, 480);
    SetEmptyEntry(67, 0, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT, 640, 480);
    SetEmptyEntry(68, 1, DDMEMORYTYPE_VIDEO, DTMEMORYTYPE_VIDEO_RT, 640, 480);
    // Same size as 68 and linked to it, as MakeLinks sets out; a change of size belongs in both
    // lines.
    SetEmptyEntry(69, 1, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT, 640, 480);
    SetEmptyEntry(70, 1, DDMEMORYTYPE_VIDEO, DTMEMORYTYPE_VIDEO_NORT, 1024, 1024);
    SetEmptyEntry(71, 1, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_SYSTEM, 1024, 1024);
}

void InitFontSpecs()
{
    // Cells are at least as high as the font: height 9 sits in 10 dots, 30 in 32.
    SetFontSpec(g_FontSpecs[0], "ＭＳ ゴシック", 9, 10, 2);
    SetFontSpec(g_FontSpecs[1], "ＭＳ ゴシック", 16, 16, 2);
    SetFontSpec(g_FontSpecs[2], "ＭＳ ゴシック", 30, 32, 0);
}

void InitFontSurfaceSpecs()
{
    // Going through SetSystemBmpRecord zeroes each record before its colour key is set.
    for (SystemBmpRecord& record : g_FontSurfaceSpecs)
        SetSystemBmpRecord(record, "", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0);
}

void InitSlotPointerTables()
{
    for (int i = 0; i < kSystemBmpCount; ++i) {
        // Surfaces without a link are left as they are, not reset to null, so this relies on their
        // pointer being right beforehand.
        if (kLinks[i] != kNoLink)
            g_SystemSurfaces[i].lpSubstitute = &g_SystemSurfaces[kLinks[i]];
    }
}
