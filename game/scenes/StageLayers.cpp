// The stage's own layers on the back buffer: the background layers, the block layers behind and in
// front of the characters, the status window along the top of the screen and the remaining time.
#include "game/scenes/StageScene.h"

#include <algorithm>

#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/display/Blit.h"
#include "game/display/DrawHelpers.h"
#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "game/display/FrameTiming.h"
#include "game/display/Surface.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"

namespace {

// System pictures of the layers.
constexpr int kBmpBlock = 2;
constexpr int kBmpStatusBar = 47;
constexpr int kBmpAccessory = 50;
constexpr int kBmpTimeDigits = 52;
constexpr int kBmpBackLayer = 56;
// Layers with an index of 8 or more have no picture of their own; they can only be drawn as a
// colour fill.
constexpr int kBackLayerBmps = 8;
// The screen behind everything when no layer covers it.
constexpr DWORD kBackColour = 16;
// Bounds of the tiling loops.
constexpr int kMaxTiles = 1000;
// The status window's gauge width in pixels.
constexpr int kGaugeWidth = 50;

bool HasPicture(const DDSURFACEDATA& sd)
{
    return sd.lpDT != nullptr || sd.lpDDS != nullptr;
}

// v mod m in 0 .. m - 1 (m > 0).
int PositiveMod(int v, int m)
{
    // The remainder takes the sign of v in C++, so -50 % 200 is -50 and becomes 150; a scroll to
    // the left of the origin still picks a valid source column.
    const int r = v % m;
    return r < 0 ? r + m : r;
}

// One automatic offset step, wrapped into 0 .. size.
void StepOffset(double& dOffset, double dSpeed, int nSize)
{
    // A positive speed lowers the offset, which moves the picture right or down on the screen.
    // Just one picture size is added or taken off: offset 2 with speed 5 and size 640 gives -3,
    // then 637. A step longer than the picture can stay out of range, which DrawBackLayers evens
    // out with PositiveMod.
    dOffset -= dSpeed;
    if (dOffset < 0)
        dOffset += nSize;
    else if (dOffset >= nSize)
        dOffset -= nSize;
}

} // namespace

void DrawBlockCell(const cEdBlock& cell, DDSURFACEDATA* lpSurface, int x, int y)
{
    // Tiles are numbered down the columns of the picture, 15 to a column: number 17 lies at x 32,
    // y 64. Number 0 and negative numbers draw no tile, while for marks 0 is a valid number.
    const int n = cell.m_sGraphicNo;
    if (n > 0 && cell.m_byGraphicKind == 0)
        DDBlt(lpSurface, x, y, 32, 32, &g_SystemSurfaces[kBmpBlock], (n / 15) * 32, (n % 15) * 32, 1);
    if (cell.m_byMarkDisp && cell.m_sMarkNo >= 0 && g_lpBlockTagPicture)
        DDBlt(lpSurface, x, y, 32, 32, g_lpBlockTagPicture, (cell.m_sMarkNo / 15) * 32, (cell.m_sMarkNo % 15) * 32, 1);
}

// Moves the automatic offsets kept in the stage's layer records, which DrawBackLayers adds to the
// scroll position. In state 3 they stand still.
void cStageScene::ScrollBackLayers()
{
    if (m_nState == 3)
        return;
    cVector<cStageBackLayer>& layers = g_Stage.m_vBackLayer;
    for (int i = 0; i < layers.Size() && i < kBackLayerBmps; ++i) {
        cStageBackLayer& layer = layers[i];
        const DDSURFACEDATA& pic = g_SystemSurfaces[kBmpBackLayer + i];
        // A picture without size has nothing to wrap into.
        if (layer.m_bAutoX && pic.nWidth > 0)
            StepOffset(layer.m_dAutoOffsetX, layer.m_dAutoSpeedX, pic.nWidth);
        if (layer.m_bAutoY && pic.nHeight > 0)
            StepOffset(layer.m_dAutoOffsetY, layer.m_dAutoSpeedY, pic.nHeight);
    }
}

void cStageScene::DrawBackLayers(DDSURFACEDATA* lpSurface, int nKey)
{
    const cVector<cStageBackLayer>& layers = g_Stage.m_vBackLayer;
    // Layers of both keys count here. A stage with nothing but front layers therefore goes on into
    // the loop and gets its background from the fill at the end.
    const bool bAnyShown =
        std::any_of(layers.begin(), layers.end(), [](const cStageBackLayer& l) { return l.m_bShowAtStart != 0; });
    if (nKey == 0 && !bAnyShown) {
        DDFillRectPal(lpSurface, 0, 0, 640, 480, kBackColour);
        return;
    }
    // Counts layers really drawn, not visited: when the first one is skipped for lack of a
    // picture, the next one takes over the opaque role and still covers the old contents of the
    // buffer.
    int nDrawn = 0;
    for (int i = 0; i < layers.Size(); ++i) {
        const cStageBackLayer& layer = layers[i];
        if (layer.m_bFront != nKey || !layer.m_bShowAtStart)
            continue;
        if (layer.m_bColorFill) {
            DDFillRectPal(lpSurface, 0, 0, 640, 480, static_cast<DWORD>(layer.m_nColor));
            ++nDrawn;
            continue;
        }
        if (i >= kBackLayerBmps)
            continue;
        DDSURFACEDATA* lpPic = &g_SystemSurfaces[kBmpBackLayer + i];
        const int W = lpPic->nWidth;
        const int H = lpPic->nHeight;
        // A picture of no width or height cannot be tiled.
        if (!HasPicture(*lpPic) || W <= 0 || H <= 0)
            continue;
        // The margin is taken off so that a layer's origin lies at the first cell after it. The
        // horizontal position is rounded and the vertical one cut: 100.6 becomes 101 and 100.
        const double dScrollX = TruncToInt(m_axisX.m_dPos + 0.5) - m_axisX.m_nMargin * 32;
        const double dScrollY = TruncToInt(m_axisY.m_dPos) - m_axisY.m_nMargin * 32;
        // The layer's factor sets its pace against the blocks: with 0.5, a scroll of 200 pixels
        // moves it by 100.
        const int fx = TruncToInt(dScrollX * layer.m_dScrollX + (layer.m_bAutoX ? layer.m_dAutoOffsetX : 0));
        const int fy = TruncToInt(dScrollY * layer.m_dScrollY + (layer.m_bAutoY ? layer.m_dAutoOffsetY : 0));
        // Only the first layer behind everything is opaque.
        const DWORD dwFlags = nKey == 0 && nDrawn == 0 ? 0 : 1;
        DDBeginDrawGroup(0);
        // The first row and column start inside the picture and are cut short, the later ones
        // start at 0 with full size. With W 200 and fx -50 the first tile is 50 wide from source x
        // 150, and the next ones stand at 50, 250 and 450.
        int sy = PositiveMod(fy, H);
        int h = H - sy;
        int y = 0;
        for (int nRow = 0; nRow < kMaxTiles; ++nRow) {
            int sx = PositiveMod(fx, W);
            int w = W - sx;
            int x = 0;
            for (int nColumn = 0; nColumn < kMaxTiles; ++nColumn) {
                DDBlt(lpSurface, x, y, w, h, lpPic, sx, sy, dwFlags);
                x += w;
                if (x >= 640)
                    break;
                sx = 0;
                w = W;
            }
            y += h;
            if (y >= 480)
                break;
            sy = 0;
            h = H;
        }
        DDEndDrawGroup();
        ++nDrawn;
    }
    if (nKey == 0 && nDrawn == 0)
        DDFillRectPal(lpSurface, 0, 0, 640, 480, kBackColour);
}

void cStageScene::DrawBlockLayer(DDSURFACEDATA* lpSurface, int nKey)
{
    const int X = TruncToInt(m_axisX.m_dPos);
    const int Y = TruncToInt(m_axisY.m_dPos);
    DDBeginDrawGroup(1);
    // The mark tiles go over every block of the group.
    if (g_lpBlockTagPicture)
        DDDeferSurface(g_lpBlockTagPicture);
    // The screen holds 15 rows and 20 columns of 32 pixels; one more of each fills the edge when
    // the scroll position lies inside a cell. At X 70 the first column is 2, drawn at x -6.
    for (int r = 0; r < 16; ++r) {
        const int nRow = (Y >> 5) + r;
        if (nRow < 0 || nRow >= m_axisY.m_nCells)
            continue;
        for (int c = 0; c < 21; ++c) {
            const int nColumn = (X >> 5) + c;
            if (nColumn < 0 || nColumn >= m_axisX.m_nCells)
                continue;
            // Rows lie a power of two apart: with a shift of 7, row 3 and column 5 give cell 389.
            // The column must be checked before this, since one too large would land in another
            // row.
            const int nCell = (nRow << m_axisX.m_nShift) + nColumn;
            if (nCell >= g_BlockGrid.Size())
                continue;
            const cEdBlock& cell = g_BlockGrid[nCell];
            // CheckBlockConds may set the cell's latch, so the order matters: a transparent cell
            // in view still latches, but one without a graphic or of the other layer is not
            // evaluated here.
            if (cell.m_sGraphicNo != 0 && cell.m_bFront == nKey && CheckBlockConds(cell) && !cell.m_bTransparent)
                DrawBlockCell(cell, lpSurface, 32 * c - (X & 31), 32 * r - (Y & 31));
        }
    }
    DDEndDrawGroup();
}

void cStageScene::DrawStatusWindow(DDSURFACEDATA* lpSurface)
{
    if (!m_bStatusWindow)
        return;
    const cVector<cSysEntry>& hud = g_SystemData.m_vHud;
    const int nEntries = std::min(hud.Size(), 5);
    cCharaObj* lpPlayer = ThePlayer();
    // Width of each entry: the symbol or the label, then the gauge or the digits.
    int nWidths[5] = {};
    int nShown = 0;
    int nSum = 0;
    // The widths are needed before anything is drawn, because the gap between the entries depends
    // on their sum.
    for (int e = 0; e < nEntries; ++e) {
        if (!hud[e].m_bShown)
            continue;
        int w = hud[e].m_bSymbol ? 16 : CountTextChars(hud[e].m_strText.c_str()) * 16;
        w += e == 2 || e == 3 ? kGaugeWidth : hud[e].m_nDigits * 16;
        nWidths[e] = w;
        nSum += w;
        ++nShown;
    }
    if (nShown == 0)
        return;
    // Equal gaps go before, between and after the entries: widths 112, 66 and 66 leave 394 pixels,
    // so a gap of 98 and starts at 98, 308 and 472.
    const int g = (638 - nSum) / (nShown + 1);
    DDBlt(lpSurface, 0, 0, 640, 20, &g_SystemSurfaces[kBmpStatusBar], 0, 0, 1);
    DDSURFACEDATA* lpAcc = &g_SystemSurfaces[kBmpAccessory];
    const cStorySave& story = g_StorySave;
    int x = g;
    for (int e = 0; e < nEntries; ++e) {
        const cSysEntry& entry = hud[e];
        if (!entry.m_bShown)
            continue;
        const char* lpLabel = entry.m_strText.c_str();
        if (e == 0 || e == 1) {
            const int nValue = e == 0 ? story.m_nWorldScore : story.m_nScore;
            if (entry.m_bSymbol) {
                DDBlt(lpSurface, x, 3, 16, 16, lpAcc, 16 * e, 32, 1);
                Font16.DrawTextF(lpSurface, x + 16, 3, "%d", nValue);
            } else {
                Font16.DrawTextF(lpSurface, x, 3, "%s%d", lpLabel, nValue);
            }
        } else if (e == 2 || e == 3) {
            // Without a player both stay 0, which shows an empty gauge and avoids a division by 0.
            int nValue = 0;
            int nMax = 0;
            if (lpPlayer) {
                nValue = e == 2 ? lpPlayer->m_nHp : lpPlayer->m_nSp;
                nMax = e == 2 ? lpPlayer->m_Def.m_nHp : lpPlayer->m_Def.m_nSp;
            }
            int nLabel = 16;
            if (entry.m_bSymbol) {
                DDBlt(lpSurface, x, 3, 16, 16, lpAcc, e == 2 ? 32 : 48, 32, 1);
            } else {
                Font16.DrawTextF(lpSurface, x, 3, "%s", lpLabel);
                nLabel = CountTextChars(lpLabel) * 16;
            }
            const int sx = e == 2 ? 0 : 64;
            DDBlt(lpSurface, x + nLabel, 3, kGaugeWidth, 16, lpAcc, sx, 128, 1);
            // The fill stays inside the gauge whatever the value and its maximum.
            int64_t nFill = nMax > 0 ? static_cast<int64_t>(nValue) * kGaugeWidth / nMax : 0;
            // 30 of 80 fills 18 pixels. Negative points give 0 and points above the maximum the
            // full 50, while the number printed over the gauge is not limited.
            nFill = std::max<int64_t>(0, std::min<int64_t>(nFill, kGaugeWidth));
            const int nRowY = TestGaugeThreshold(e, nValue, nMax) ? 160 : 144;
            if (nFill > 0)
                DDBlt(lpSurface, x + nLabel, 3, static_cast<int>(nFill), 16, lpAcc, sx, nRowY, 1);
            if (entry.m_bNumber)
                Font10.DrawTextF(lpSurface, x + nLabel, 6, "%d", nValue);
        } else {
            const bool bInfinite = story.m_nLives == cStorySave::kInfiniteLives;
            if (entry.m_bSymbol) {
                DDBlt(lpSurface, x, 3, 16, 16, lpAcc, 64, 32, 1);
                if (bInfinite)
                    Font16.DrawText(lpSurface, x + 16, 3, "-");
                else
                    Font16.DrawTextF(lpSurface, x + 16, 3, "%d", story.m_nLives);
            } else if (bInfinite) {
                Font16.DrawTextF(lpSurface, x, 3, "%s-", lpLabel);
            } else {
                Font16.DrawTextF(lpSurface, x, 3, "%s%d", lpLabel, story.m_nLives);
            }
        }
        // Advances by the reserved width, not by what was printed; a number with more digits than
        // m_nDigits runs into the gap.
        x += nWidths[e] + g;
    }
}

// The warning sound plays from m_nWarnTime down to 1, not at 0. bSound is tested last, so
// FrameSkipCounter is called the same way with or without sound.
void cStageScene::DrawTimeLeft(DDSURFACEDATA* lpSurface, int bSound)
{
    if (m_bNoTimeLimit)
        return;
    DrawNumber(lpSurface, 272, 24, 32, 32, &g_SystemSurfaces[kBmpTimeDigits], 0, 160, 1, m_nTimeLeft, 3, 1);
    // Once a second of play: the count-down's frame counter stands at its start.
    if (m_nTimeLeft >= 1 && m_nTimeLeft <= g_Stage.m_nWarnTime && FrameSkipCounter(2, 60) && bSound)
        PlaySystemSound(13);
}

void cStageScene::DrawPictures(DDSURFACEDATA* lpSurface, int nKey, int bHold)
{
    // The three lists run in parallel: the nodes at one position belong to the same picture, so
    // every insertion and removal must be made in all of them.
    auto itPicture = m_lPictures.begin();
    auto itSurface = g_PictureSurfaces.begin();
    auto itRecord = g_PictureBmpRecords.begin();
    while (itPicture != m_lPictures.end() && itSurface != g_PictureSurfaces.end() &&
           itRecord != g_PictureBmpRecords.end()) {
        if ((itPicture->m_bFront != 0) == (nKey != 0) && itPicture->Draw(lpSurface, &*itSurface, bHold) == 1) {
            // The surface is released while its node still exists; erasing then yields the next
            // node of each list, so the step at the end of the loop is skipped.
            DDReleaseSurface(&*itSurface);
            itPicture = m_lPictures.erase(itPicture);
            itSurface = g_PictureSurfaces.erase(itSurface);
            itRecord = g_PictureBmpRecords.erase(itRecord);
            continue;
        }
        ++itPicture;
        ++itSurface;
        ++itRecord;
    }
}
