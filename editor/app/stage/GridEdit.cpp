/*
 * Turns mouse points and tool gestures into stage cells and pen elements, without touching a grid
 * or keeping state. The stamp, line and rectangle builders return lists for the caller to place,
 * while FillElement answers for one cell at a time, as FloodFillGrid needs. Pen elements are
 * numbered row by row: row times pen width plus column.
 */
#include "editor/app/stage/GridEdit.h"

#include "common/FrameTimer.h"

namespace {
constexpr int kCell = 32;

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The remainder of a by b (b > 0), never negative.
int Mod(int a, int b)
{
    // C++ remainders take the sign of the dividend: -1 % 3 is -1, which becomes 2 here.
    const int r = a % b;
    return r < 0 ? r + b : r;
}
} // namespace

void CursorFromPoint(int x, int y, int nDrawW, int nDrawH, int nViewCol, int nViewRow, int nStageW, int nStageH,
                     CursorCell& io)
{
    if (nDrawW <= 0 || nDrawH <= 0 || nStageW <= 0 || nStageH <= 0)
        return;
    const bool bInside = x >= 0 && y >= 0 && x < nDrawW && y < nDrawH;
    if (bInside) {
        const int nCol = nViewCol + x / kCell;
        // Integer division drops the offset within the cell: x = 70 lies 2 columns past the view
        // origin, at view x 64.
        const int nRow = nViewRow + y / kCell;
        if (nCol < nStageW && nRow < nStageH)
            io = {nCol, nRow, (x / kCell) * kCell, (y / kCell) * kCell};
        return;
    }
    x = Clamp(x, 0, nDrawW - 1);
    y = Clamp(y, 0, nDrawH - 1);
    const int nCol = Clamp(nViewCol + x / kCell, 0, nStageW - 1);
    const int nRow = Clamp(nViewRow + y / kCell, 0, nStageH - 1);
    // The view position comes from the held column and row, so it still matches the cell when the
    // stage edge pulled it back.
    io = {nCol, nRow, (nCol - nViewCol) * kCell, (nRow - nViewRow) * kCell};
}

std::vector<PenCell> PenStampCells(int x, int y, int nPenW, int nPenH, int nStageW, int nStageH)
{
    std::vector<PenCell> cells;
    for (int i = 0; i < nPenH && y + i < nStageH; ++i)
        for (int j = 0; j < nPenW && x + j < nStageW; ++j)
            cells.push_back({x + j, y + i, i * nPenW + j});
    return cells;
}

std::vector<PenCell> LineCells(int x0, int y0, int x1, int y1, int nPenW)
{
    std::vector<PenCell> cells;
    if (nPenW <= 0)
        nPenW = 1;
    // Starting at the cell's middle, the walk is cut back to whole cells by the casts below.
    double x = x0 + 0.5;
    double y = y0 + 0.5;
    // A line of one cell places that cell once.
    bool bReached = x0 == x1 && y0 == y1;
    int j = 0;
    for (int nStep = 0; nStep < kLineMaxSteps; ++nStep) {
        cells.push_back({static_cast<int>(x), static_cast<int>(y), j});
        j = j + 1 < nPenW ? j + 1 : 0;
        // Tested after the push, so the target cell is listed before the loop ends.
        if (bReached)
            break;
        bReached = StepToward(&x, &y, x1, y1, 1.0);
    }
    return cells;
}

std::vector<GridPoint> StrokeRun(int x0, int y0, int x1, int y1)
{
    std::vector<GridPoint> cells;
    // Widened before subtracting, so corners far apart cannot overflow int.
    const long long dx = x1 >= x0 ? static_cast<long long>(x1) - x0 : static_cast<long long>(x0) - x1;
    const long long dy = y1 >= y0 ? static_cast<long long>(y1) - y0 : static_cast<long long>(y0) - y1;
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const long long nSteps = dx > dy ? dx : dy;
    cells.reserve(static_cast<std::size_t>(nSteps));
    long long err = dx - dy;
    int x = x0;
    int y = y0;
    for (long long i = 0; i < nSteps; ++i) {
        // Each step moves along the longer axis, and along the other one when the error says so.
        const long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
        cells.push_back({x, y});
    }
    return cells;
}

std::vector<PenCell> RectCells(int x0, int y0, int x1, int y1, int nPenW, int nPenH, int nStageW, int nStageH)
{
    std::vector<PenCell> cells;
    if (nPenW <= 0 || nPenH <= 0)
        return cells;
    // The corners may come in either order; the smaller coordinates become the origin of the
    // tiling.
    const int x = x0 < x1 ? x0 : x1;
    const int y = y0 < y1 ? y0 : y1;
    const int w = (x0 < x1 ? x1 - x0 : x0 - x1) + 1;
    const int h = (y0 < y1 ? y1 - y0 : y0 - y1) + 1;
    for (int i = 0; i < h && y + i < nStageH; ++i) {
        // With a 2 x 2 pen, the cell at i = 1, j = 2 takes element 1 * 2 + 0 = 2.
        const int r = i % nPenH;
        for (int j = 0; j < w && x + j < nStageW; ++j)
            cells.push_back({x + j, y + i, r * nPenW + j % nPenW});
    }
    return cells;
}

int FillElement(int x, int y, int x0, int y0, int p0, int q0, int nPenW, int nPenH)
{
    if (nPenW <= 0 || nPenH <= 0)
        return -1;
    // Cells left of or above the click give negative offsets, hence Mod: x = 4, x0 = 5, p0 = 0 and
    // pen width 3 give column 2.
    return Mod(y - y0 + q0, nPenH) * nPenW + Mod(x - x0 + p0, nPenW);
}
