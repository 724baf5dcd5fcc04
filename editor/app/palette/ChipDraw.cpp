/*
 * Draws one palette record's picture into a cell of a target bitmap. The three record functions
 * unpack a block, character or item and pass its fields to DrawChip, which picks the source sheet
 * by graphic kind and finally lays the overlay mark on top. Sheets are numbered down their
 * columns, so a number splits into column by division and row by remainder. Characters
 * additionally choose a mirrored sheet by facing and shift their column by the anime set; a
 * missing image is skipped without an error.
 */
#include "editor/app/palette/ChipDraw.h"

#include "common/Bitmap.h"
#include "editor/app/ProjectLoad.h"
#include "project/Block.h"
#include "project/Chara.h"
#include "project/Globals.h"
#include "project/Item.h"

namespace {
// Character sheets: eight files of 15 chips per column, each followed by its mirrored copy; a
// sheet holds 20 columns, the columns from 20 on name the mirrored copy.
constexpr int kCharaFiles = 8;
constexpr int kCharaMirrorColumn = 20;
constexpr int kMaxGiant = 16;

bool HasImage(const cBitmap& bmp)
{
    return bmp.Handle() != nullptr;
}

// The whole chip at (x, y) or shrunk into the top-right quarter.
void PutCell(cBitmap& dst, int x, int y, const cBitmap& src, int sx, int sy, int nSize, int bHalf)
{
    if (!HasImage(src))
        return;
    // Half size needs a stretch whatever the source size is; at full size a 32-pixel source is
    // copied one to one, and other frame sizes, such as giant characters, are scaled down to the
    // cell.
    if (bHalf)
        dst.StretchBlt(x + 16, y, 16, 16, src, sx, sy, nSize, nSize, 0);
    else if (nSize == 32)
        dst.Blt(x, y, 32, 32, src, sx, sy, 0);
    else
        dst.StretchBlt(x, y, 32, 32, src, sx, sy, nSize, nSize, 0);
}

int Facing(const cEdChara& chara)
{
    return chara.m_bFaceRight ? 1 : 0;
}

// The three anime-set column offsets that the character's switches turn on; false when its anime
// set names no entry of the database's table.
bool AnimeColumns(const cEdChara& chara, int* lpColumns)
{
    const int nSet = chara.m_sAnimeSet;
    if (nSet < 0 || nSet >= g_Database.m_AnimeSets.Size())
        return false;
    // The offsets add up: an invincible, flying character is shifted by the sum of both offsets,
    // and one with no switch on gets 0.
    const cDbAnimeSet& set = g_Database.m_AnimeSets.At(nSet);
    int n = 0;
    if (chara.m_byInvincible)
        n += set.m_nInvincibleOffset;
    if (chara.m_bBlock)
        n += set.m_nBlockOffset;
    if (chara.m_byFlight)
        n += set.m_nFlightOffset;
    *lpColumns = n;
    return true;
}

void DrawCharaSheet(cBitmap& bmp, int x, int y, int nRecord, int n, int e, const cEdChara* lpChara, int bHalf)
{
    // Number 37 gives file 2 and row 7, so sy is 224 and the sheet index is kEdBmpChara + 4. The
    // last number that fits the eight files is 119.
    const int nFile = n / 15;
    if (nFile >= kCharaFiles)
        return;
    const int sy = (n % 15) * 32;
    int nIndex = kEdBmpChara + nFile * 2;
    int sx;
    // A character record takes its side from its facing and its column from e plus the anime
    // offsets. For the other records the column itself carries the side: column 23 means column 3
    // of the mirrored copy.
    if (nRecord == kChipChara) {
        int nColumns = 0;
        if (!lpChara || !AnimeColumns(*lpChara, &nColumns))
            return;
        sx = (e + nColumns) * 32;
        nIndex += Facing(*lpChara);
    } else if (e < kCharaMirrorColumn) {
        sx = e * 32;
    } else {
        sx = (e - kCharaMirrorColumn) * 32;
        nIndex += 1;
    }
    PutCell(bmp, x, y, g_EditorBitmaps[nIndex], sx, sy, 32, bHalf);
}

void DrawShot(cBitmap& bmp, int x, int y, int nRecord, int n, const cEdChara* lpChara, int bHalf)
{
    // Shots are 16 x 16, 30 to a column, with columns 32 pixels apart: number 34 lies at (32, 64).
    const int sx = (n / 30) * 32;
    const int sy = (n % 30) * 16;
    // The 8 x 8 shot is centred in the top-right quarter, which starts at (x + 16, y). This size
    // uses the unmirrored sheet and needs no character.
    if (bHalf) {
        const cBitmap& src = g_EditorBitmaps[kEdBmpShot];
        if (HasImage(src))
            bmp.StretchBlt(x + 20, y + 4, 8, 8, src, sx, sy, 16, 16, 0);
        return;
    }
    int bMirror = 0;
    if (nRecord == kChipChara) {
        if (!lpChara)
            return;
        bMirror = Facing(*lpChara);
    }
    const cBitmap& src = g_EditorBitmaps[bMirror ? kEdBmpShotMirror : kEdBmpShot];
    if (HasImage(src))
        bmp.Blt(x + 8, y + 8, 16, 16, src, sx, sy, 0);
}

void DrawSpecial(cBitmap& bmp, int x, int y, int nRecord, int n, int e, const cEdChara* lpChara, int bHalf)
{
    const cVector<cDbCharaBmp>& table = g_Database.m_CharaBmps;
    // The database table and the loaded images are separate lists, so n is checked here against
    // the table and the image index further down against the images.
    if (n >= table.Size())
        return;
    int nFacing = 0;
    if (nRecord == kChipChara) {
        int nColumns = 0;
        if (!lpChara || !AnimeColumns(*lpChara, &nColumns))
            return;
        // The shift must be added before the frame position is worked out, because it can carry
        // the frame into a later row; it can also make e negative, which is rejected below.
        e += nColumns;
        nFacing = Facing(*lpChara);
    }
    const cDbCharaBmp& entry = table.At(n);
    int r = 1;
    if (entry.m_bGiant) {
        // A size outside 1 to 16 leaves no whole frame in a row (or divides by zero).
        if (entry.m_nGiantSize < 1 || entry.m_nGiantSize > kMaxGiant)
            return;
        r = entry.m_nGiantSize;
    }
    if (e < 0)
        return;
    // A sheet row is 16 cells wide. At giant size 3 it holds 5 frames of 96 pixels, so frame 7
    // lies at (192, 96); at size 1 it holds 16 frames of 32 pixels.
    const int nPerRow = 16 / r;
    const int nFrame = r * 32;
    const int sx = (e % nPerRow) * nFrame;
    const int sy = (e / nPerRow) * nFrame;
    // The images are stored in pairs per table entry, the second one for characters facing right:
    // entry 4 uses images 8 and 9.
    const int nIndex = 2 * n + nFacing;
    if (nIndex >= g_CharaBmpImages.Size())
        return;
    PutCell(bmp, x, y, g_CharaBmpImages.At(nIndex), sx, sy, nFrame, bHalf);
}
} // namespace

void DrawChip(cBitmap& bmp, int x, int y, int nRecord, int nKind, int nNo, int nColumn,
              const cEdChara* lpChara, int bOverlay, int nOverlayNo, int bHalf)
{
    // Number 0 is "no graphic"; a negative number names no chip.
    if (nNo <= 0)
        return;
    switch (nKind) {
    case 0:
        // Block 17 is column 1, row 2 of the sheet, at (32, 64).
        PutCell(bmp, x, y, g_EditorBitmaps[kEdBmpBlock], (nNo / 15) * 32, (nNo % 15) * 32, 32, bHalf);
        break;
    case 1:
        DrawCharaSheet(bmp, x, y, nRecord, nNo, nColumn, lpChara, bHalf);
        break;
    case 2:
        // The half size has a sheet of its own with 16-pixel rows, copied without scaling. On the
        // full sheet the columns are 64 pixels apart although 32 are drawn: item 17 lies at (64,
        // 64) there and at (32, 32) on the small one.
        if (bHalf) {
            const cBitmap& src = g_EditorBitmaps[kEdBmpItemMini];
            if (HasImage(src))
                bmp.Blt(x + 16, y, 16, 16, src, (nNo / 15) * 32, (nNo % 15) * 16, 0);
        } else {
            PutCell(bmp, x, y, g_EditorBitmaps[kEdBmpItem], (nNo / 15) * 64, (nNo % 15) * 32, 32, 0);
        }
        break;
    case 3:
        DrawShot(bmp, x, y, nRecord, nNo, lpChara, bHalf);
        break;
    case 4:
        DrawSpecial(bmp, x, y, nRecord, nNo, nColumn, lpChara, bHalf);
        break;
    default:
        break;
    }
    // An early return inside the helpers above ends just the helper, so a record whose sheet or
    // frame was rejected still gets its mark. Mark number 0 is drawn, unlike graphic number 0.
    if (bOverlay)
        DrawOverlayChip(bmp, x, y, nOverlayNo, bHalf);
}

void DrawBlockGraphic(cBitmap& bmp, int x, int y, const cEdBlock& block, int bHalf)
{
    DrawChip(bmp, x, y, kChipBlock, block.m_byGraphicKind, block.m_sGraphicNo, block.m_sGraphicFrame, nullptr,
             block.m_byMarkDisp, block.m_sMarkNo, bHalf);
}

void DrawRecordGraphic(cBitmap& bmp, int x, int y, const cEdChara* lpChara, int bHalf)
{
    if (!lpChara)
        return;
    DrawChip(bmp, x, y, kChipChara, lpChara->m_byGraphicKind, lpChara->m_sGraphicNo, lpChara->m_sGraphicShift,
             lpChara, lpChara->m_byMarkDisp, lpChara->m_sMarkNo, bHalf);
}

void DrawItemGraphic(cBitmap& bmp, int x, int y, const cEdItem& item, int bHalf)
{
    DrawChip(bmp, x, y, kChipItem, item.m_byGraphicKind, item.m_sGraphicNo, item.m_sGraphicFrame, nullptr,
             item.m_byMarkDisp, item.m_sMarkNo, bHalf);
}

void DrawOverlayChip(cBitmap& bmp, int x, int y, int nNo, int bHalf)
{
    if (nNo < 0)
        return;
    PutCell(bmp, x, y, g_EditorBitmaps[kEdBmpMark], (nNo / 15) * 32, (nNo % 15) * 32, 32, bHalf);
}
