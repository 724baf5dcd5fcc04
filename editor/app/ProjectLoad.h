#pragma once
// The loading of the project of the current folder into the editor: the project's data files, the
// default stage, the two palettes of the editor's 256 colours, the editor's own pictures (with the
// five chip sheets of the graphic picker composed from them) and the special character bitmaps of
// the database; then the stage that was open when the editor last closed.
#include <windows.h>

#include <string>

#include "common/Bitmap.h"
#include "common/Vector.h"
#include "project/DbCharaBmp.h"

// Positions in the editor's picture table.
enum EditorBmp : int
{
    kEdBmpBack = 0,       // the stage's first background layer (no file: empty)
    kEdBmpBlock = 1,
    kEdBmpChara = 2,      // Character1 .. Character8 at 2, 4 .. 16, their mirrored copies at 3 .. 17
    kEdBmpItem = 18,
    kEdBmpItemMini = 19,
    kEdBmpShot = 20,
    kEdBmpShotMirror = 21,
    kEdBmpMark = 22,
    kEdBmpWorldBack = 23, // the world map's background picture (no file: empty)
    kEdBmpWorldChip = 24,
    kEdBmpWorldEvent = 25,
    kEdBmpSymbol = 26,
    kEdBmpAccessory = 27,
    kEdBmpPicker = 28,    // the graphic picker's sheets of blocks, characters, items, shots, marks
    kEditorBmpCount = 33,
};
constexpr int kPickerSheetCount = 5;
static_assert(kEdBmpPicker + kPickerSheetCount == kEditorBmpCount, "the picker sheets end the table");

// How each picture is made ("E": an empty 8-bit 256 x 480 sheet). Entries 0 and 23 take the file
// names of the stage's and the world map's background pictures at each load.
extern BitmapLoadDesc g_EditorBmpTable[kEditorBmpCount];
extern cBitmap g_EditorBitmaps[kEditorBmpCount];
// The colour table of "bmp\plt\Palette2.bmp", the colours that converted bitmaps may use.
extern RGBQUAD g_SecondPalette[256];
// The special character bitmaps: entry i of the database's table at 2i, its mirrored copy at
// 2i + 1; entry 0 and entries without a file stay empty.
extern cVector<cBitmap> g_CharaBmpImages;

// Loads the whole project; 1 on success, 0 after the failure was reported to the user.
int LoadProject();
// Opens the stage file of the last session when there is one: 1 when it was read. A stage that
// cannot be read leaves an empty 32 x 32 stage with no stage open and is reported by its name and
// what is wrong with it (missing, damaged or of a newer version).
int AfterProjectLoad(const std::string& lastStage);
// Rebuilds the special character bitmaps from the table: each file plain and mirrored in 32-pixel
// bands (a giant character in bands of its width). 0 when a file cannot be read, after the one box
// of the picture's load (cBitmap::Load), which names the file and what is wrong with it.
int LoadCharaBmpImages(cVector<cBitmap>& images, const cVector<cDbCharaBmp>& table);
// When data\stgk\ holds no "Default.stgk_NNN", copies the newest one of default\stgk\ there under
// its own name (an existing file is never replaced). 1 when a file was copied.
int CopyDefaultStage();
// Composes the graphic picker's sheets (8 columns of 32 pixels each) from the loaded pictures: the
// blocks as they are; the first column of each character picture; every other column of the item
// picture; each 16 x 16 shot centred in a 32 x 32 cell, shot k of source column j at
// (32 (k / 15) + 64 j + 8, 32 (k mod 15) + 8); the marks as they are.
void BuildPickerSheets();
