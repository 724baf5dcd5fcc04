#include "editor/app/stage/GridEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/Block.h"

namespace {
// The cells of a tool as "x,y:elem" texts, easy to compare and to read in a failure.
std::vector<std::string> Texts(const std::vector<PenCell>& cells)
{
    std::vector<std::string> out;
    for (const PenCell& c : cells)
        out.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + ":" + std::to_string(c.nElem));
    return out;
}

cEdBlock Block(int n)
{
    cEdBlock b;
    b.m_sGraphicNo = static_cast<int16_t>(n);
    return b;
}

// A grid of the shape whose cells all hold block n.
cVector<cEdBlock> Grid(const GridShape& shape, int n)
{
    cVector<cEdBlock> grid;
    grid.assign(static_cast<std::size_t>(shape.CellCount()), Block(n));
    return grid;
}
} // namespace

TEST(GridEdit, CursorCellFollowsThePointAndIsHeldWithinTheStageOutsideTheArea)
{
    // A 640 x 480 area showing a 30 x 20 stage from column 12, row 10 (the last 18 x 10 cells of
    // the stage fill part of the area).
    const struct
    {
        const char* lpLabel;
        int x, y;
        CursorCell expected;
    } cases[] = {
        {"inside", 70, 40, {14, 11, 64, 32}},
        {"last stage cell", 17 * 32 + 31, 9 * 32 + 31, {29, 19, 17 * 32, 9 * 32}},
        {"inside the area beyond the stage keeps the cursor", 18 * 32, 5, {1, 2, 3, 4}},
        {"left of the area", -50, 40, {12, 11, 0, 32}},
        {"above and right of the area", 700, -3, {29, 10, 17 * 32, 0}},
        {"below the area", 40, 900, {13, 19, 32, 9 * 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        CursorCell cell = {1, 2, 3, 4};
        CursorFromPoint(c.x, c.y, 640, 480, 12, 10, 30, 20, cell);
        EXPECT_EQ(cell.nColumn, c.expected.nColumn);
        EXPECT_EQ(cell.nRow, c.expected.nRow);
        EXPECT_EQ(cell.nViewX, c.expected.nViewX);
        EXPECT_EQ(cell.nViewY, c.expected.nViewY);
    }
}

TEST(GridEdit, StampLineAndRectangleCells)
{
    const struct
    {
        const char* lpLabel;
        std::vector<PenCell> cells;
        std::vector<std::string> expected;
    } cases[] = {
        {"2 x 2 pen on the last column and row of a 10 x 8 stage", PenStampCells(9, 7, 2, 2, 10, 8), {"9,7:0"}},
        {"2 x 2 pen one cell in", PenStampCells(8, 6, 2, 2, 10, 8), {"8,6:0", "9,6:1", "8,7:2", "9,7:3"}},
        {"3 x 1 pen on the right edge", PenStampCells(8, 0, 3, 1, 10, 8), {"8,0:0", "9,0:1"}},
        {"horizontal line, 3-wide pen",
         LineCells(0, 0, 5, 0, 3),
         {"0,0:0", "1,0:1", "2,0:2", "3,0:0", "4,0:1", "5,0:2"}},
        {"line to the left", LineCells(3, 2, 0, 2, 2), {"3,2:0", "2,2:1", "1,2:0", "0,2:1"}},
        {"vertical line", LineCells(1, 1, 1, 3, 1), {"1,1:0", "1,2:0", "1,3:0"}},
        {"diagonal", LineCells(0, 0, 2, 2, 4), {"0,0:0", "1,1:1", "2,2:2"}},
        {"shallow slope", LineCells(0, 0, 4, 2, 5), {"0,0:0", "1,0:1", "2,1:2", "3,2:3", "4,2:4"}},
        {"one cell", LineCells(4, 4, 4, 4, 2), {"4,4:0"}},
        {"rectangle dragged from bottom-right to top-left, 2 x 1 pen",
         RectCells(6, 5, 2, 3, 2, 1, 20, 20),
         {"2,3:0", "3,3:1", "4,3:0", "5,3:1", "6,3:0", "2,4:0", "3,4:1", "4,4:0", "5,4:1", "6,4:0", "2,5:0",
          "3,5:1", "4,5:0", "5,5:1", "6,5:0"}},
        {"rectangle with a 2 x 2 pen", RectCells(0, 0, 2, 2, 2, 2, 20, 20),
         {"0,0:0", "1,0:1", "2,0:0", "0,1:2", "1,1:3", "2,1:2", "0,2:0", "1,2:1", "2,2:0"}},
        {"rectangle cut at the stage edges", RectCells(8, 6, 11, 9, 1, 1, 10, 8),
         {"8,6:0", "9,6:0", "8,7:0", "9,7:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        EXPECT_EQ(Texts(c.cells), c.expected);
    }

    // A long line ends after 200 cells, short of its target.
    const std::vector<PenCell> longLine = LineCells(0, 0, 300, 0, 1);
    ASSERT_EQ(longLine.size(), static_cast<std::size_t>(kLineMaxSteps));
    EXPECT_EQ(longLine.back().x, kLineMaxSteps - 1);
}

TEST(GridEdit, StrokeRunCoversEveryCellBetweenTwoMoves)
{
    const auto texts = [](const std::vector<GridPoint>& cells) {
        std::vector<std::string> out;
        for (const GridPoint& p : cells)
            out.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
        return out;
    };
    const struct
    {
        const char* lpLabel;
        int x0, y0, x1, y1;
        std::vector<std::string> expected;
    } cases[] = {
        {"a jump of five cells to the right", 1, 1, 6, 1, {"2,1", "3,1", "4,1", "5,1", "6,1"}},
        {"to the left", 6, 3, 3, 3, {"5,3", "4,3", "3,3"}},
        {"down", 2, 0, 2, 3, {"2,1", "2,2", "2,3"}},
        {"up and left on the diagonal", 4, 4, 1, 1, {"3,3", "2,2", "1,1"}},
        {"shallow slope", 0, 0, 5, 2, {"1,0", "2,1", "3,1", "4,2", "5,2"}},
        {"steep slope", 0, 0, 1, 3, {"0,1", "1,2", "1,3"}},
        {"the next cell", 7, 7, 8, 8, {"8,8"}},
        {"the same cell", 3, 3, 3, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        EXPECT_EQ(texts(StrokeRun(c.x0, c.y0, c.x1, c.y1)), c.expected);
    }

    // Any two cells: each step goes to a neighbour (sides or corners), the run ends on the target
    // and takes one cell of the longer axis a step.
    int nWrong = 0;
    for (int x1 = -6; x1 <= 6; ++x1) {
        for (int y1 = -6; y1 <= 6; ++y1) {
            const std::vector<GridPoint> run = StrokeRun(0, 0, x1, y1);
            const int nLong = std::max(std::abs(x1), std::abs(y1));
            nWrong += static_cast<int>(run.size()) != nLong;
            GridPoint prev = {0, 0};
            for (const GridPoint& p : run) {
                nWrong += std::max(std::abs(p.x - prev.x), std::abs(p.y - prev.y)) != 1;
                prev = p;
            }
            nWrong += prev.x != x1 || prev.y != y1;
        }
    }
    EXPECT_EQ(nWrong, 0);
}

TEST(GridEdit, FillCoversTheWholeRegionWithThePenAnchoredAtTheClick)
{
    // 120 x 100 cells, all empty: one region of 12000 cells, far deeper than any recursion.
    const GridShape shape = {120, 100, 7};
    cVector<cEdBlock> grid = Grid(shape, 0);
    cVector<cEdBlock> pen;
    for (int n : {11, 12, 13, 14})
        pen.push_back(Block(n));
    std::vector<std::uint8_t> visit(static_cast<std::size_t>(shape.CellCount()), 0);
    EXPECT_EQ(FloodFillGrid(grid, shape, 5, 5, 0, 0, pen, 2, 2, visit), 12000);
    int nWrong = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 120; ++x) {
            const int nElem = ((y - 5) % 2 + 2) % 2 * 2 + ((x - 5) % 2 + 2) % 2;
            nWrong += grid.At(shape.Cell(x, y)).m_sGraphicNo != 11 + nElem;
        }
    }
    EXPECT_EQ(nWrong, 0);
    // The pitch's spare cells beyond the width stay untouched.
    EXPECT_EQ(grid.At(shape.Cell(120, 50)).m_sGraphicNo, 0);

    EXPECT_EQ(FillElement(4, 4, 5, 5, 0, 0, 2, 2), 3);
    EXPECT_EQ(FillElement(7, 2, 5, 5, 1, 0, 3, 2), 1 * 3 + 0);
    EXPECT_EQ(FillElement(0, 0, 0, 0, 0, 0, 0, 1), -1);
}

TEST(GridEdit, FillStopsAtOtherRecordsAndSkipsMissingPenElements)
{
    // A 6 x 3 stage: a wall of block 9 in column 2 closes the left region off, and one cell of
    // block 7 inside it is no part of the region either.
    const GridShape shape = {6, 3, 3};
    cVector<cEdBlock> grid = Grid(shape, 0);
    for (int y = 0; y < 3; ++y)
        grid.At(shape.Cell(2, y)) = Block(9);
    grid.At(shape.Cell(0, 2)) = Block(7);
    // The pen says 2 x 2 but holds one element (a size that outgrew its vector): cells whose
    // element is missing stay as they are, and the fill goes on past them.
    cVector<cEdBlock> pen;
    pen.push_back(Block(5));
    std::vector<std::uint8_t> visit(static_cast<std::size_t>(shape.CellCount()), 0);
    EXPECT_EQ(FloodFillGrid(grid, shape, 0, 0, 0, 0, pen, 2, 2, visit), 1);
    const int expected[3][6] = {{5, 0, 9, 0, 0, 0}, {0, 0, 9, 0, 0, 0}, {7, 0, 9, 0, 0, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(grid.At(shape.Cell(x, y)).m_sGraphicNo, expected[y][x]) << x << "," << y;
    // The region was walked all the same.
    EXPECT_EQ(visit[static_cast<std::size_t>(shape.Cell(1, 2))], 1);
    EXPECT_EQ(visit[static_cast<std::size_t>(shape.Cell(3, 0))], 0);

    // A click outside the stage, a short grid or visit table, or an empty pen size fill nothing.
    std::vector<std::uint8_t> fresh(static_cast<std::size_t>(shape.CellCount()), 0);
    EXPECT_EQ(FloodFillGrid(grid, shape, 6, 0, 0, 0, pen, 1, 1, fresh), 0);
    EXPECT_EQ(FloodFillGrid(grid, shape, 0, 0, 0, 0, pen, 0, 1, fresh), 0);
    std::vector<std::uint8_t> shortVisit(4, 0);
    EXPECT_EQ(FloodFillGrid(grid, shape, 3, 0, 0, 0, pen, 1, 1, shortVisit), 0);
}

TEST(GridEdit, PickCopiesTheRectangleAndLeavesDefaultsOutsideTheStage)
{
    const GridShape shape = {4, 3, 2};
    cVector<cEdBlock> grid = Grid(shape, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            grid.At(shape.Cell(x, y)) = Block(10 * y + x + 1);
    cVector<cEdBlock> pen;
    pen.push_back(Block(99));
    PickRect(grid, shape, 2, 1, 3, 3, pen);
    ASSERT_EQ(pen.Size(), 9);
    const int expected[9] = {13, 14, 0, 23, 24, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pen.At(i).m_sGraphicNo, expected[i]) << i;

    int nCount = 0;
    ForRectCells(shape, 3, 2, 2, 2, [&](int nCell) {
        EXPECT_EQ(nCell, shape.Cell(3, 2));
        ++nCount;
    });
    EXPECT_EQ(nCount, 1);
}
