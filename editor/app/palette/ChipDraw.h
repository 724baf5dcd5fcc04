#pragma once
// The 32 x 32 chips of block, character and item records, drawn from the editor's chip pictures
// (g_EditorBitmaps) and the special character bitmaps (g_CharaBmpImages). "Half" draws the chip at
// 16 x 16 into the top-right quarter of the cell at (x + 16, y).
class cBitmap;
class cEdBlock;
class cEdChara;
class cEdItem;

// Record kinds.
enum ChipRecord : int
{
    kChipBlock = 0,
    kChipChara = 1,
    kChipItem = 2,
};

// Graphic kinds: 0 block sheet, 1 character sheets, 2 item sheet, 3 shot sheet, 4 special
// character bitmap. Graphic number 0 draws nothing (no overlay either); a negative number, a
// character sheet past the eighth file, an anime set outside the database's table or a giant size
// outside 1 to 16 draws nothing either. The overlay follows when bOverlay is set.
void DrawChip(cBitmap& bmp, int x, int y, int nRecord, int nKind, int nNo, int nColumn,
              const cEdChara* lpChara, int bOverlay, int nOverlayNo, int bHalf);
void DrawBlockGraphic(cBitmap& bmp, int x, int y, const cEdBlock& block, int bHalf);
void DrawRecordGraphic(cBitmap& bmp, int x, int y, const cEdChara* lpChara, int bHalf);
void DrawItemGraphic(cBitmap& bmp, int x, int y, const cEdItem& item, int bHalf);
// The overlay mark (15 per column of the mark sheet).
void DrawOverlayChip(cBitmap& bmp, int x, int y, int nNo, int bHalf);
