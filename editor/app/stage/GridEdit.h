#pragma once
// The window-free rules of the stage editor's grid editing: the cell under the mouse, the cells a
// pen stamp, a line or a rectangle covers with the pen element each one takes, the flood fill and
// the pick of a rectangle into a pen. A grid is a vector of records with cell (x, y) at
// (y << pitch shift) + x; a pen is a vector of records, element i * pen width + j being the pen's
// cell in row i, column j.
#include <cstdint>
#include <vector>

#include "common/Vector.h"

struct GridShape
{
    int nWidth;
    int nHeight;
    int nPitchShift;

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < nWidth && y < nHeight; }
    int Cell(int x, int y) const { return (y << nPitchShift) + x; }
    // Cells of a grid of this shape: pitch x height.
    int CellCount() const { return (1 << nPitchShift) * nHeight; }
};

// The cell under the mouse: column and row of the stage, and the cell's pixel position in the view
// (column and row offsets from the view origin times 32).
struct CursorCell
{
    int nColumn;
    int nRow;
    int nViewX;
    int nViewY;
};

// The cursor cell for a point (pixels from the top-left of a drawing area of nDrawW x nDrawH pixels
// that shows the view origin nViewCol, nViewRow). Inside the area the cell replaces io when it lies
// inside the stage and io stays otherwise; a point outside the area is first brought into it and
// the cell then held within the stage. 32-pixel cells.
void CursorFromPoint(int x, int y, int nDrawW, int nDrawH, int nViewCol, int nViewRow, int nStageW, int nStageH,
                     CursorCell& io);

// One cell that a tool places, with the pen element it takes.
struct PenCell
{
    int x;
    int y;
    int nElem;
};

// The pen stamped with its top-left at (x, y): rows stop at the stage's height, columns at its
// width.
std::vector<PenCell> PenStampCells(int x, int y, int nPenW, int nPenH, int nStageW, int nStageH);

// The walk of a line from the middle of cell (x0, y0) to cell (x1, y1), one cell of the longer
// axis a step, at most 200 cells, the target included; cell k takes element k mod nPenW of the
// pen's first row. Cells outside the stage are in the list too (the caller skips them).
std::vector<PenCell> LineCells(int x0, int y0, int x1, int y1, int nPenW);
constexpr int kLineMaxSteps = 200;

// A cell of a grid.
struct GridPoint
{
    int x;
    int y;
};

// The straight run of cells from (x0, y0) to (x1, y1), one cell of the longer axis a step
// (Bresenham's line): (x0, y0) is left out and (x1, y1) comes last; empty when the two are the same
// cell. A pen stroke places the pen on each, so that a quick hand, whose moves come several cells
// apart, leaves no cell of its way empty.
std::vector<GridPoint> StrokeRun(int x0, int y0, int x1, int y1);

// The rectangle between two corner cells, the pen tiled from its top-left corner; rows stop at the
// stage's height, columns at its width.
std::vector<PenCell> RectCells(int x0, int y0, int x1, int y1, int nPenW, int nPenH, int nStageW, int nStageH);

// The pen element that cell (x, y) takes in a fill clicked at (x0, y0) where the pen's column p0,
// row q0 lies: ((y - y0 + q0) mod pen height) x pen width + (x - x0 + p0) mod pen width, the
// remainders never negative. -1 for an empty pen size.
int FillElement(int x, int y, int x0, int y0, int p0, int q0, int nPenW, int nPenH);

// The flood fill of the region of cells equal to the clicked cell's record (T::IsDifferent) and
// joined to it left, right, up or down. Each cell of the region takes its FillElement when the pen
// holds that element and stays as it is otherwise. Walks a work list: any region size. vVisit is
// the visit table, one entry per grid cell, zero on entry. The number of cells written.
template <class T>
int FloodFillGrid(cVector<T>& grid, const GridShape& shape, int x0, int y0, int p0, int q0, const cVector<T>& pen,
                  int nPenW, int nPenH, std::vector<std::uint8_t>& vVisit)
{
    if (!shape.Inside(x0, y0) || nPenW <= 0 || nPenH <= 0)
        return 0;
    const int nCells = shape.CellCount();
    if (grid.Size() < nCells || static_cast<int>(vVisit.size()) < nCells)
        return 0;
    const T seed = grid.At(shape.Cell(x0, y0));
    std::vector<int> work;
    work.push_back(shape.Cell(x0, y0));
    vVisit[static_cast<std::size_t>(shape.Cell(x0, y0))] = 1;
    const int nMask = (1 << shape.nPitchShift) - 1;
    int nWritten = 0;
    while (!work.empty()) {
        const int nCell = work.back();
        work.pop_back();
        const int x = nCell & nMask;
        const int y = nCell >> shape.nPitchShift;
        const int nElem = FillElement(x, y, x0, y0, p0, q0, nPenW, nPenH);
        if (nElem >= 0 && nElem < pen.Size()) {
            grid.At(nCell) = pen.At(nElem);
            ++nWritten;
        }
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (!shape.Inside(n[0], n[1]))
                continue;
            const int nNext = shape.Cell(n[0], n[1]);
            if (vVisit[static_cast<std::size_t>(nNext)] || T::IsDifferent(grid.At(nNext), seed))
                continue;
            vVisit[static_cast<std::size_t>(nNext)] = 1;
            work.push_back(nNext);
        }
    }
    return nWritten;
}

// The rectangle of w x h cells from (x, y) picked into the pen: the pen becomes w x h default
// records and each rectangle cell inside the stage is copied into its element.
template <class T>
void PickRect(const cVector<T>& grid, const GridShape& shape, int x, int y, int w, int h, cVector<T>& pen)
{
    pen.clear();
    if (w <= 0 || h <= 0)
        return;
    pen.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            if (!shape.Inside(x + j, y + i))
                continue;
            const int nCell = shape.Cell(x + j, y + i);
            if (nCell < grid.Size())
                pen.At(i * w + j) = grid.At(nCell);
        }
    }
}

// Calls f(cell index) for every cell of the w x h rectangle from (x, y) that lies inside the stage.
template <class F>
void ForRectCells(const GridShape& shape, int x, int y, int w, int h, F f)
{
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            if (shape.Inside(x + j, y + i))
                f(shape.Cell(x + j, y + i));
}
