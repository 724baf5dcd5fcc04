#pragma once
// The static tables of the game's system pictures and fonts: which bitmap each of the 72 system
// surfaces is made from (g_SystemBmpTable), the three font descriptions (g_FontSpecs) and the
// descriptions of the fonts' work surfaces (g_FontSurfaceSpecs). The tables are filled during static
// construction, at their place in the global-object unit; start-up creates the surfaces from them.
//
// System pictures (entries not listed have a file of their own and no link):
//   0 palette, 1 debug, 2-3 blocks, 4-19 characters 1-8 (even: as stored, odd: mirrored in 32-dot
//   cells), 20-21 shots (21 mirrored in 16-dot cells), 22-39 the DirectDraw system-memory copies of
//   4-21, 40-41 items, 42 small items, 43-44 marks, 45 loading, 46 window, 47 status window, 48 title,
//   49 game mode, 50 accessory, 51 symbol, 52 word, 53-55 world map, 56-63 background layers 1-8
//   (named by the stage at its start), 64-71 empty work surfaces ("E").
// A linked entry gets no texture of its own under Direct3D: it is drawn through its link surface,
// mirrored by its mirror cell width where it has one. Under DirectDraw it is a surface of its own.
#include "game/display/FontSpec.h"
#include "game/display/SurfaceData.h"

constexpr int kSystemBmpCount = 72;
// Entry of the loading picture ("bmp\\Loading.bmp").
constexpr int kSystemBmpLoading = 45;
constexpr int kGameFontCount = 3;
// The file name that makes an empty surface of the record's width and height.
constexpr const char* kEmptySurfaceName = "E";

// The entry a system surface is linked to; -1 for none and for indexes outside the table.
int SystemBmpLink(int nEntry);

// Copies a name (cut to 259 bytes) and the ten fields into one record. Field 4 (the link) is the
// surface the record's surface is drawn through, or null; field 5 is the loader's palette-map option
// and field 8 the mirror cell height, 0 in every system entry.
void SetSystemBmpRecord(SystemBmpRecord& record, const char* lpFile, int bColorKey, int nDDMemoryType,
                        int nD3DMemoryType, DDSURFACEDATA* lpLink, int bPalMap, int bOptional, int nMirrorW,
                        int nMirrorH, int nWidth, int nHeight);

// Fills g_SystemBmpTable; links point into g_SystemSurfaces.
void InitSystemBmpNames();
// Fills g_FontSpecs: "ＭＳ ゴシック" at heights 9, 16 and 30 in cells of 10, 16 and 32 dots.
void InitFontSpecs();
// Fills g_FontSurfaceSpecs: no name, colour key, every other field 0.
void InitFontSurfaceSpecs();
// Sets the substitute of every linked system surface to its link surface (SystemBmpLink). Start-up
// calls it once, right after the display device has been opened.
void InitSlotPointerTables();
