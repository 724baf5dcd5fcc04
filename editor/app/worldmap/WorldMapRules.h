#pragma once
// The rules of the world map window without a window: the cursor cell under a view point, the
// chips a pen stroke paints, the block a right-button pick takes, and the cells of the two
// pictures that a chip or an event icon is drawn from.
class cWorldMap;
class cWorldEventPage;
class cWorldMapEditState;

constexpr int kWorldCellPixels = 32;

// The cursor record: the map cell and its view position in pixels.
struct WorldCursor
{
    int nMapX;
    int nMapY;
    int nViewX;
    int nViewY;
};

// The cell under view point (x, y) of a view of w x h pixels scrolled to (nPosH, nPosV); a point
// outside the view is first held at its edge. The map cell is not held within the map.
WorldCursor WorldCursorAt(int x, int y, int w, int h, int nPosH, int nPosV);

// The rectangle between two cells: top-left corner and size in cells.
struct WorldRect
{
    int x;
    int y;
    int w;
    int h;
};
WorldRect WorldPickRect(int nAnchorX, int nAnchorY, int nCursorX, int nCursorY);

// One pen stroke in chip mode with the pen's top-left at map cell (x, y): each pen entry inside
// the selection, the pen block and the map that is a chip type number replaces its cell; others
// leave their cells. Returns the number of cells written.
int PaintChipPen(cWorldMap& map, const cWorldMapEditState& state, int x, int y);

// The end of a right-button pick from the anchor to cell (x, y): the selection takes the
// rectangle's size (held within the pen block, whose top-left part a larger pick keeps), and the
// pen block the chips of its cells inside the map; the rest of the block keeps its values.
void PickChipPen(const cWorldMap& map, cWorldMapEditState& state, int x, int y);

// The 32 x 32 source cell of map cell (x, y) in the chip picture of w x h pixels (5 cells a row):
// false when the cell is outside the map, its chip is not a chip type, or the graphic's cell is
// not inside the picture.
bool ChipSourceCell(const cWorldMap& map, int x, int y, int w, int h, int& sx, int& sy);
// The source cell of an event page's icon in the event picture of w x h pixels: column 1 for a
// page without a world number, else column 0, the graphic number's row; false outside the picture.
bool EventSourceCell(const cWorldEventPage& page, int w, int h, int& sx, int& sy);
// The x of a world number written over an icon at nIconX: 4 to the right for one digit, at it for
// two, 8 to the left for three.
int WorldNumberX(int nIconX, int nNumber);

// The map chip palette: chip n at column n % 5, row n / 5 of 32-pixel cells, 160 pixels wide.
constexpr int kChipPaletteColumns = 5;
constexpr int kChipPaletteClientW = kChipPaletteColumns * kWorldCellPixels;
constexpr int kChipPaletteMaxClientH = 480;
// Rows of chips for nCount chip types; one row when there are none.
int ChipPaletteRows(int nCount);
// The client height the palette opens with: its rows (the largest height without chip types), at
// most 480, and at most what the work area leaves below its top (nWorkBottom) once the frame and
// bars (nFrameH) are added; never below 0.
int ChipPaletteClientHeight(int nCount, int nFrameH, int nWorkBottom);
// The chip number under client point (x, y) with row nTopRow at the top; -1 left of or above the
// cells. The number may lie past the chip types.
int ChipPaletteHit(int x, int y, int nTopRow);
