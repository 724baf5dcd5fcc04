/*
 * Carries out the software effects pixel by pixel on memory described by PixelView. The drawing
 * routines share one path: they refuse depths or sizes they do not draw, walk the rectangle with
 * both positions checked, drop transparent source pixels, compute a colour and write it in the
 * destination's format. PixelRules selects between two arithmetics: DirectDraw compares with a
 * colour key and mostly calculates in 0..255 units, while Direct3D tests alpha, calculates in the
 * texture's channel units and converts at the end. SourceMap hides mirroring, so the loops count
 * offsets upwards either way. Nothing is kept between calls; the caller supplies the views, the
 * layouts and the blend table.
 */
#include "game/display/PixelEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Degrees to radians for the rotation and the lens.
constexpr double kTurnRadians = 0.017453292519943278;

// Bounds the tint loop that runs for each pixel, so a very large level costs no more than this
// many steps.
constexpr int kMaxColorChangeSteps = 16;

// Asked about the destination's depth only. Source addresses use the source view's own depth but
// the value is read at the destination's, so both views must have the same depth.
bool HandledDepth(int nDepth)
{
    return nDepth == 8 || nDepth == 16 || nDepth == 32;
}

// The channel of a 0x00RRGGBB colour in a channel of maximum nMax.
int ScaledChannel(std::uint32_t dwColour, int nShift, int nMax)
{
    // The division truncates but full intensity still reaches the maximum: with nMax 31, 255 gives
    // 31 and 128 gives 3968 / 255 = 15.
    return static_cast<int>((dwColour >> nShift) & 0xFF) * nMax / 255;
}

// Includes the null test, so dwDiffuse may be read through the pointer only after this has
// returned true.
bool Adds(const ModulateSettings* lpSetting)
{
    return lpSetting && lpSetting->dwColorOp == kColorOpAdd;
}

// How much a texture-layout green is multiplied by in the destination layout.
int GreenFactor(const PixelRules& rules)
{
    // A green maximum of 31 going to one of 63 gives 2, so 31 becomes 62. When both layouts have
    // the same green maximum, or the target is a texture, the factor is 1.
    return rules.bDestBackBuffer && rules.backLayout.nGreenMax > rules.texLayout.nGreenMax ? 2 : 1;
}

// Direct3D 16 bits: texture-layout channels put together for the destination; nGreen is already
// in the destination's green units.
std::uint32_t PutD3D16(int r, int g, int b, const PixelRules& rules)
{
    // A caller must have applied GreenFactor to g already; here it is only packed, so applying it
    // again would double the green twice.
    return rules.bDestBackBuffer ? MakePixel(r, g, b, rules.backLayout, false) : MakePixel(r, g, b, rules.texLayout, true);
}

// Direct3D 16 bits: a texture-layout pixel as the destination holds it (the full-screen back
// buffer converts; a texture takes the value as it is).
std::uint32_t ToDest16(std::uint32_t v, const PixelRules& rules)
{
    // Returning the value whole also keeps the bits outside the three colour channels, which a
    // rebuild from red, green and blue would lose.
    if (!rules.bDestBackBuffer)
        return v;
    const PixelLayout& l = rules.texLayout;
    return MakePixel(RedOf(v, l), GreenOf(v, l) * GreenFactor(rules), BlueOf(v, l), rules.backLayout, false);
}

// Adds the scaled colour to the three texture-layout channels, each limited to its maximum.
void AddColour(int* lpRgb, std::uint32_t dwColour, const PixelLayout& l)
{
    // The limit is applied in channel units before packing: a red of 20 plus a scaled 15 is 35,
    // held at 31, so the sum stays inside the channel's own bits.
    lpRgb[0] = std::min(lpRgb[0] + ScaledChannel(dwColour, 16, l.nRedMax), l.nRedMax);
    lpRgb[1] = std::min(lpRgb[1] + ScaledChannel(dwColour, 8, l.nGreenMax), l.nGreenMax);
    lpRgb[2] = std::min(lpRgb[2] + ScaledChannel(dwColour, 0, l.nBlueMax), l.nBlueMax);
}

// The same on the blue, green, red bytes of a 32-bit pixel.
void AddColourBytes(std::uint8_t* lpBgr, std::uint32_t dwColour)
{
    // Byte k of the pixel pairs with bits 8k of the colour, as blue is lowest in both. The sum is
    // made as int, so 200 + 100 is seen as 300 and held at 255 instead of wrapping to 44.
    for (int k = 0; k < 3; ++k)
        lpBgr[k] = static_cast<std::uint8_t>(std::min(lpBgr[k] + static_cast<int>((dwColour >> (8 * k)) & 0xFF), 255));
}

// The order is red, green, blue, as AddColour expects. 32-bit pixels lie in memory as blue, green,
// red, which is why the byte loops elsewhere index with 2 - k.
void SplitRgb(std::uint32_t v, const PixelLayout& l, int* lpRgb)
{
    lpRgb[0] = RedOf(v, l);
    lpRgb[1] = GreenOf(v, l);
    lpRgb[2] = BlueOf(v, l);
}

// Walks the w x h rectangle, calling f(destination pixel, source pixel) where both lie inside
// their views.
template <class F>
void ForEachPixel(const PixelView& dest, int x, int y, int nWidth, int nHeight, const PixelView& src,
                  const SourceMap& from, F f)
{
    // A zero or negative size runs no loop and draws nothing. Rows are tested first so that one
    // lying outside is skipped without visiting its pixels; columns are tested one at a time
    // because mirroring can make the source run the other way.
    for (int j = 0; j < nHeight; ++j) {
        const int dy = y + j;
        const int ry = from.Y(j);
        if (dy < 0 || dy >= dest.nHeight || ry < 0 || ry >= src.nHeight)
            continue;
        for (int i = 0; i < nWidth; ++i) {
            const int dx = x + i;
            const int rx = from.X(i);
            if (dest.Contains(dx, dy) && src.Contains(rx, ry))
                f(dest.Pixel(dx, dy), src.Pixel(rx, ry));
        }
    }
}
} // namespace

SourceMap MapSource(int sx, int sy, int sw, int sh)
{
    // Only the signs of sw and sh are used; the extent must be passed on separately as a positive
    // width and height. With sx 100 and sw -32, offset 0 reads column 99 and offset 31 reads
    // column 68.
    return SourceMap{sx, sy, sw < 0, sh < 0};
}

bool IsTransparentSource(const PixelRules& rules, const std::uint8_t* p, int nDepth)
{
    if (!rules.bDirect3D)
        return ReadPixel(p, nDepth) == rules.nColorKey;
    if (nDepth == 16)
        return IsTransparentTexel16(static_cast<std::uint16_t>(ReadPixel(p, 16)));
    // On Direct3D a depth other than 16 or 32 has no transparent pixels.
    return nDepth == 32 && IsTransparentTexel32(p);
}

void BlendPixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, const PixelView& src,
                 const SourceMap& from, DWORD dwFlags, const PixelRules& rules)
{
    const int nDepth = dest.nDepth;
    // Palette blending needs the DirectDraw blend table, so 8 bits on Direct3D is left undrawn.
    if (!HandledDepth(nDepth) || (nDepth == 8 && rules.bDirect3D))
        return;
    const bool bKey = (dwFlags & 1) != 0;
    const PixelLayout& l = rules.texLayout;
    ForEachPixel(dest, x, y, nWidth, nHeight, src, from, [&](std::uint8_t* pd, const std::uint8_t* ps) {
        const std::uint32_t s = ReadPixel(ps, nDepth);
        const std::uint32_t d = ReadPixel(pd, nDepth);
        if (nDepth == 8) {
            if (bKey && s == 0)
                return;
            // The row is the destination index and the column the source index: d = 3 and s = 5
            // read entry 773. Without a table the source index is simply copied.
            pd[0] = d == 0 || !rules.lpBlendTable ? static_cast<std::uint8_t>(s) : rules.lpBlendTable[d * 256 + s];
            return;
        }
        if (bKey && IsTransparentSource(rules, ps, nDepth))
            return;
        if (nDepth == 32) {
            // A destination pixel of the key colour counts as empty; averaging with it would mix
            // the key colour into the picture.
            const bool bCopy = !rules.bDirect3D && d == rules.nColorKey;
            for (int k = 0; k < 3; ++k)
                pd[k] = bCopy ? ps[k] : static_cast<std::uint8_t>((ps[k] + pd[k]) >> 1);
            // IsTransparentSource takes a fourth byte of 0 as transparent, so 255 keeps the result
            // visible if this surface is later used as a source.
            if (rules.bDirect3D)
                pd[3] = 255;
            return;
        }
        if (rules.bDirect3D) {
            // The destination must be taken apart with the layout it was written in, which on the
            // full-screen back buffer can differ from the texture's.
            const PixelLayout& dl = rules.bDestBackBuffer ? rules.backLayout : l;
            const int r = (RedOf(d, dl) + RedOf(s, l)) >> 1;
            // Both greens have to be in destination units before averaging: a back-buffer green of
            // 40 and a texture green of 31, doubled to 62, give 102 >> 1 = 51.
            const int g = (GreenOf(d, dl) + GreenFactor(rules) * GreenOf(s, l)) >> 1;
            const int b = (BlueOf(d, dl) + BlueOf(s, l)) >> 1;
            WritePixel(pd, 16, rules.bDestBackBuffer ? MakePixel(r, g, b, dl, false) : MakePixel(r, g, b, l, true));
        } else if (d == rules.nColorKey) {
            WritePixel(pd, 16, s);
        } else {
            // On DirectDraw the average is taken on channels widened to 0..255 and narrowed again
            // by MakePixelRgb, unlike the Direct3D branch, which averages the raw channel values.
            const int r = (ExpandChannel(RedOf(d, l), l.nRedMax) + ExpandChannel(RedOf(s, l), l.nRedMax)) >> 1;
            const int g = (ExpandChannel(GreenOf(d, l), l.nGreenMax) + ExpandChannel(GreenOf(s, l), l.nGreenMax)) >> 1;
            const int b = (ExpandChannel(BlueOf(d, l), l.nBlueMax) + ExpandChannel(BlueOf(s, l), l.nBlueMax)) >> 1;
            WritePixel(pd, 16, MakePixelRgb(r, g, b, l, false));
        }
    });
}

void ColorChangePixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, const PixelView& src,
                       const SourceMap& from, int bKey, const PALETTEENTRY& tint, int nTintIndex, int nLevel,
                       const ModulateSettings* lpSetting, const PixelRules& rules)
{
    const int nDepth = dest.nDepth;
    // Halving toward the tint reaches its fixed point within 9 steps in 0..255, so more steps change
    // nothing there; the 8-bit table is applied as often (the game's levels are 1 to 4).
    nLevel = std::min(nLevel, kMaxColorChangeSteps);
    // Past this test nLevel is 1 to 16 and, at 8 bits, the table exists; the code below relies on
    // both without asking again.
    if (nLevel <= 0 || !HandledDepth(nDepth) || (nDepth == 8 && (rules.bDirect3D || !rules.lpBlendTable)))
        return;
    const PixelLayout& l = rules.texLayout;
    const int nMax[3] = {l.nRedMax, l.nGreenMax, l.nBlueMax};
    const int tintRgb[3] = {tint.peRed, tint.peGreen, tint.peBlue};
    ForEachPixel(dest, x, y, nWidth, nHeight, src, from, [&](std::uint8_t* pd, const std::uint8_t* ps) {
        if (bKey && IsTransparentSource(rules, ps, nDepth))
            return;
        const std::uint32_t s = ReadPixel(ps, nDepth);
        if (nDepth == 8) {
            std::uint32_t p = s;
            // Each result becomes the row of the next lookup, so the index moves one table step
            // nearer the tint per level. The mask keeps the column within 0..255 whatever
            // nTintIndex holds, and the entry within the 65536 of the table.
            for (int n = 0; n < nLevel; ++n)
                p = rules.lpBlendTable[p * 256 + (static_cast<unsigned>(nTintIndex) & 0xFF)];
            pd[0] = static_cast<std::uint8_t>(p);
            return;
        }
        if (!rules.bDirect3D) {
            // Repeated halving toward the tint in 0..255 units.
            int c[3];
            int t[3];
            for (int k = 0; k < 3; ++k) {
                if (nDepth == 16) {
                    // The shifts are put in red, green, blue order to match nMax and tintRgb, so
                    // one loop serves the three channels.
                    const int shifts[3] = {l.nRedShift, l.nGreenShift, l.nBlueShift};
                    c[k] = ExpandChannel(static_cast<int>((s >> shifts[k]) & static_cast<std::uint32_t>(nMax[k])), nMax[k]);
                    // The tint entry is widened as if it were already a channel value, so it has
                    // to lie within 0..nMax here, not 0..255.
                    t[k] = ExpandChannel(tintRgb[k], nMax[k]);
                } else {
                    c[k] = ps[2 - k];
                    t[k] = tintRgb[k];
                }
                // The distance to the tint halves per step, rounding down: a channel of 200 with
                // tint 0 gives 100 at level 1 and 50 at level 2. A higher level therefore means a
                // stronger tint.
                for (int n = 0; n < nLevel; ++n)
                    c[k] = (c[k] + t[k]) >> 1;
            }
            if (nDepth == 16)
                WritePixel(pd, 16, MakePixelRgb(c[0], c[1], c[2], l, false));
            else
                for (int k = 0; k < 3; ++k)
                    pd[2 - k] = static_cast<std::uint8_t>(c[k]);
            return;
        }
        // The weights are the source's share out of 255. At level 2, f is about 0.251, so a
        // channel of 200 with tint 0 gives 50, close to two halvings. Level 1 uses integer halving
        // below instead of its weight, and levels above 4 get weight 0, which leaves the pure
        // tint.
        static const int kLevelWeights[4] = {128, 64, 32, 16};
        const int nWeight = nLevel <= 4 ? kLevelWeights[nLevel - 1] : 0;
        const float f = 0.003921569f * static_cast<float>(nWeight);
        int c[3];
        int t[3];
        if (nDepth == 16) {
            SplitRgb(s, l, c);
            // Brings the 0..255 tint into the texture's channel units, the units SplitRgb returned
            // for the pixel.
            for (int k = 0; k < 3; ++k)
                t[k] = tintRgb[k] * nMax[k] / 255;
            // The setting's colour is added before the tint is mixed in, so the tint weakens it
            // along with the picture.
            if (Adds(lpSetting))
                AddColour(c, lpSetting->dwDiffuse, l);
        } else {
            std::uint8_t bgr[3] = {ps[0], ps[1], ps[2]};
            if (Adds(lpSetting))
                AddColourBytes(bgr, lpSetting->dwDiffuse);
            for (int k = 0; k < 3; ++k) {
                c[k] = bgr[2 - k];
                t[k] = tintRgb[k];
            }
        }
        int out[3];
        for (int k = 0; k < 3; ++k)
            out[k] = nLevel == 1 ? (c[k] + t[k]) >> 1
                                 : static_cast<int>(static_cast<float>(c[k]) * f + static_cast<float>(t[k]) * (1.0f - f));
        if (nDepth == 32) {
            for (int k = 0; k < 3; ++k)
                pd[2 - k] = static_cast<std::uint8_t>(out[k]);
            pd[3] = 255;
            return;
        }
        int g = out[1];
        // At level 1 the undivided sum already is the doubled average and keeps the bit that
        // halving drops: 10 and 5 give 15, where (15 >> 1) * 2 would give 14.
        if (GreenFactor(rules) == 2)
            g = nLevel == 1 ? c[1] + t[1] : g * 2;
        WritePixel(pd, 16, PutD3D16(out[0], g, out[2], rules));
    });
}

void RotationFactors(int nAngle, int* lpSin, int* lpCos)
{
    // Truncation goes towards zero for both signs, so an angle and its negative get sines of equal
    // size. 45 degrees gives 724 for both factors, and 90 degrees gives 1024 and 0.
    const double dTheta = nAngle * kTurnRadians;
    *lpSin = static_cast<int>(std::trunc(std::sin(dTheta) * 1024.0));
    *lpCos = static_cast<int>(std::trunc(std::cos(dTheta) * 1024.0));
}

void RotatePixels(const PixelView& dest, int cx, int cy, int nWidth, int nHeight, int nPivotX, int nPivotY, int nAngle,
                  const PixelView& src, const SourceMap& from, DWORD dwFlags, const PixelRules& rules)
{
    const int nDepth = dest.nDepth;
    if (!HandledDepth(nDepth) || nWidth <= 0 || nHeight <= 0)
        return;
    // The forward rotation is used only to find which area the turned rectangle covers. The pixels
    // are then fetched backwards, from each destination position to its source, so a turned
    // picture has no holes.
    int S = 0;
    int C = 0;
    RotationFactors(nAngle, &S, &C);
    // Bounding box of the turned corners, two pixels wider on each side.
    long long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool bFirst = true;
    for (const long long X : {0LL, nWidth - 1LL})
        for (const long long Y : {0LL, nHeight - 1LL}) {
            // The factors carry 10 fraction bits, removed by the shift: at 45 degrees a point 10
            // columns right of the pivot lands 7240 >> 10 = 7 columns right and 7 rows down. The
            // 64-bit type leaves room for the products.
            const long long xr = nPivotX + ((C * (X - nPivotX) - S * (Y - nPivotY)) >> 10);
            const long long yr = nPivotY + ((S * (X - nPivotX) + C * (Y - nPivotY)) >> 10);
            x0 = bFirst ? xr : std::min(x0, xr);
            x1 = bFirst ? xr : std::max(x1, xr);
            y0 = bFirst ? yr : std::min(y0, yr);
            y1 = bFirst ? yr : std::max(y1, yr);
            bFirst = false;
        }
    // The margin makes up for the truncated factors and the shift, which can place a computed
    // corner slightly inside the area really covered.
    x0 -= 2;
    y0 -= 2;
    // The loops treat x1 and y1 as exclusive ends, so part of this margin goes to reaching the
    // corner itself.
    x1 += 2;
    y1 += 2;
    // Only box positions that land inside the destination can draw.
    const long long ox = static_cast<long long>(cx) - nPivotX;
    const long long oy = static_cast<long long>(cy) - nPivotY;
    // Box position u is drawn at destination column u + ox. With cx 5 and pivot 20, ox is -15 and
    // the walk starts no lower than u = 15. These four limits stand in for a Contains test on the
    // write below.
    x0 = std::max(x0, -ox);
    x1 = std::min(x1, dest.nWidth - ox);
    y0 = std::max(y0, -oy);
    y1 = std::min(y1, dest.nHeight - oy);
    int Sn = 0;
    int Cn = 0;
    RotationFactors(-nAngle, &Sn, &Cn);
    const bool bKey = (dwFlags & 1) != 0;
    for (long long v = y0; v < y1; ++v) {
        for (long long u = x0; u < x1; ++u) {
            const long long px = nPivotX + ((Cn * (u - nPivotX) - Sn * (v - nPivotY)) >> 10);
            const long long py = nPivotY + ((Sn * (u - nPivotX) + Cn * (v - nPivotY)) >> 10);
            // The box is larger than the turned rectangle, so many of its positions map back
            // outside the source rectangle. They must be dropped here, before mirroring, or
            // neighbouring picture cells would be drawn.
            if (px < 0 || px >= nWidth || py < 0 || py >= nHeight)
                continue;
            const int rx = from.X(static_cast<int>(px));
            const int ry = from.Y(static_cast<int>(py));
            if (!src.Contains(rx, ry))
                continue;
            const std::uint8_t* ps = src.Pixel(rx, ry);
            const std::uint32_t s = ReadPixel(ps, nDepth);
            if (bKey && s == rules.nColorKey)
                continue;
            WritePixel(dest.Pixel(static_cast<int>(u + ox), static_cast<int>(v + oy)), nDepth, s);
        }
    }
}

bool LensPixels(const PixelView& dest, const PixelView& src, const EffectLensArgs& a, const PixelRules& rules)
{
    const long long r = a.nRadius;
    const long long depth = a.nDepth;
    if (r < 0 || depth < 0)
        return false;
    // N is the radius of a sphere cut by a plane at height depth, the cut being a circle of radius
    // r. Radius 30 and depth 40 give N = 50. N is at least r, even after truncation, so the square
    // root taken below has no negative argument.
    const long long N = static_cast<long long>(std::trunc(std::sqrt(static_cast<double>(depth * depth + r * r))));
    // Truncation can bring N down to the depth: depth 40 with radius 5 gives 40.3, so N = 40 and
    // the lens is refused. Radius 0 is refused in the same way.
    if (depth >= N)
        return false;
    const int nDepth = dest.nDepth;
    // An unhandled depth draws nothing but still returns true; false is kept for impossible lens
    // dimensions.
    if (!HandledDepth(nDepth))
        return true;
    const bool bClear = rules.bDirect3D && nDepth == 32 && a.bClearOutside;
    const PixelLayout& l = rules.texLayout;
    // Offsets whose destination lies outside are skipped, so the walk keeps to the destination.
    const long long dy0 = std::max(-r, -static_cast<long long>(a.nCenterY));
    // These ends are inclusive, hence the -1. If the circle lies wholly beyond an edge, the start
    // exceeds the end and the loop does not run.
    const long long dy1 = std::min(r, static_cast<long long>(dest.nHeight) - 1 - a.nCenterY);
    const long long dx0 = std::max(-r, -static_cast<long long>(a.nCenterX));
    const long long dx1 = std::min(r, static_cast<long long>(dest.nWidth) - 1 - a.nCenterX);
    for (long long dy = dy0; dy <= dy1; ++dy) {
        for (long long dx = dx0; dx <= dx1; ++dx) {
            std::uint8_t* pd = dest.Pixel(static_cast<int>(a.nCenterX + dx), static_cast<int>(a.nCenterY + dy));
            bool bDrawn = false;
            if (dx * dx + dy * dy <= r * r) {
                // z is the sphere's height above this offset. With r 30, depth 40 and N 50, an
                // offset of 10 has z = 48.99 and reads from offset 8, which enlarges the middle,
                // while at offset 30 z is 40 and the rim reads from its own place.
                const double z = std::sqrt(static_cast<double>(N * N - dx * dx - dy * dy));
                long long ox = dx;
                long long oy = dy;
                // z is 0 on the rim when N equals the radius; the offset is then kept as it is,
                // avoiding a division by zero.
                if (z != 0.0) {
                    ox = static_cast<long long>(std::trunc(static_cast<double>(dx) * depth / z + 0.5));
                    oy = static_cast<long long>(std::trunc(static_cast<double>(dy) * depth / z + 0.5));
                }
                const long long rx = a.nSrcCenterX + ox;
                const long long ry = a.nSrcCenterY + oy;
                if (rx >= 0 && ry >= 0 && rx < src.nWidth && ry < src.nHeight) {
                    const std::uint8_t* ps = src.Pixel(static_cast<int>(rx), static_cast<int>(ry));
                    const std::uint32_t s = ReadPixel(ps, nDepth);
                    if (!rules.bDirect3D) {
                        // On DirectDraw key-coloured pixels are left out whatever bKey says.
                        bDrawn = s != rules.nColorKey;
                        if (bDrawn)
                            WritePixel(pd, nDepth, s);
                    } else if (nDepth == 16) {
                        bDrawn = !(a.bKey && IsTransparentTexel16(static_cast<std::uint16_t>(s)));
                        if (bDrawn) {
                            std::uint32_t v = s;
                            if (Adds(a.lpSetting)) {
                                int c[3];
                                SplitRgb(s, l, c);
                                AddColour(c, a.lpSetting->dwDiffuse, l);
                                v = MakePixel(c[0], c[1], c[2], l, true);
                            }
                            WritePixel(pd, 16, ToDest16(v, rules));
                        }
                    } else if (nDepth == 32) {
                        // At 32 bits the fourth byte alone decides; bKey is not consulted.
                        bDrawn = ps[3] != 0;
                        if (bDrawn && Adds(a.lpSetting)) {
                            std::uint8_t bgr[3] = {ps[0], ps[1], ps[2]};
                            AddColourBytes(bgr, a.lpSetting->dwDiffuse);
                            pd[0] = bgr[0];
                            pd[1] = bgr[1];
                            pd[2] = bgr[2];
                        } else if (bDrawn) {
                            WritePixel(pd, 32, s);
                        }
                    }
                }
            }
            // bDrawn is still false outside the circle, for a source position outside the picture
            // and for a transparent texel, so all three are cleared alike.
            if (!bDrawn && bClear)
                WritePixel(pd, 32, 0);
        }
    }
    return true;
}

void BlurPalettePixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, int rx, int ry,
                       const PixelView& src, const SourceMap& from, int bUseKey, const PixelRules& rules)
{
    if (rx <= 0 || ry <= 0 || dest.nDepth != 8 || src.nDepth != 8 || !rules.lpBlendTable)
        return;
    const std::uint8_t* lpTable = rules.lpBlendTable;
    // Takes offsets within the rectangle, not source coordinates, so mirroring is applied in one
    // place. A null result means outside the source or, with bUseKey, the key index.
    auto usable = [&](int i, int j) -> const std::uint8_t* {
        const int sx = from.X(i);
        const int sy = from.Y(j);
        if (!src.Contains(sx, sy))
            return nullptr;
        const std::uint8_t* p = src.Pixel(sx, sy);
        return bUseKey && *p == static_cast<std::uint8_t>(rules.nColorKey) ? nullptr : p;
    };
    // Declared outside the loops so that its memory is reused from pixel to pixel.
    std::vector<std::uint8_t> box;
    for (int j = 0; j < nHeight; ++j) {
        for (int i = 0; i < nWidth; ++i) {
            // The centre pixel has to be usable itself: a transparent one leaves the destination
            // untouched, so the blur does not spread past the picture's outline.
            if (!dest.Contains(x + i, y + j) || !usable(i, j))
                continue;
            box.clear();
            // The box runs from -ry to ry - 1, cut at the rectangle's edges: radius 2 covers -2..1
            // in the middle but only 0..1 in the first row. Offset 0 stays in both ranges, so the
            // centre is part of its own box.
            const int l0 = std::max(-ry, -j);
            const int l1 = static_cast<int>(std::min<long long>(ry - 1LL, nHeight - 1LL - j));
            const int k0 = std::max(-rx, -i);
            const int k1 = static_cast<int>(std::min<long long>(rx - 1LL, nWidth - 1LL - i));
            for (int dl = l0; dl <= l1; ++dl) {
                for (int dk = k0; dk <= k1; ++dk) {
                    if (const std::uint8_t* p = usable(i + dk, j + dl))
                        box.push_back(*p);
                }
            }
            if (box.empty())
                continue;
            // Each pass halves the list in place; the write position n does not overtake the pair
            // being read. An odd last index is carried over unblended: five entries become 3, 2,
            // then 1, and the fifth enters only at the last blend, weighing as much as the other
            // four together. The order of collection therefore affects the result.
            while (box.size() > 1) {
                size_t n = 0;
                for (size_t k = 0; k + 1 < box.size(); k += 2)
                    box[n++] = lpTable[box[k] * 256 + box[k + 1]];
                if (box.size() % 2)
                    box[n++] = box.back();
                box.resize(n);
            }
            *dest.Pixel(x + i, y + j) = box[0];
        }
    }
}

void BlurPixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, int rx, int ry, const PixelView& src,
                const SourceMap& from, int bUseKey, const ModulateSettings* lpTint, const PixelRules& rules)
{
    const int nDepth = dest.nDepth;
    // 8-bit pixels are palette indexes, whose sums mean nothing, so they are left to
    // BlurPalettePixels.
    if (rx <= 0 || ry <= 0 || (nDepth != 16 && nDepth != 32))
        return;
    const PixelLayout& l = rules.texLayout;
    auto usable = [&](int i, int j) -> const std::uint8_t* {
        const int sx = from.X(i);
        const int sy = from.Y(j);
        if (!src.Contains(sx, sy))
            return nullptr;
        const std::uint8_t* p = src.Pixel(sx, sy);
        return bUseKey && IsTransparentSource(rules, p, nDepth) ? nullptr : p;
    };
    for (int j = 0; j < nHeight; ++j) {
        for (int i = 0; i < nWidth; ++i) {
            // The box is summed afresh for each pixel, up to 4 * rx * ry reads, so the cost grows
            // with the product of the radii.
            if (!dest.Contains(x + i, y + j) || !usable(i, j))
                continue;
            long long sum[3] = {0, 0, 0};
            long long nCount = 0;
            // The box, kept inside the rectangle.
            const int l0 = std::max(-ry, -j);
            const int l1 = static_cast<int>(std::min<long long>(ry - 1LL, nHeight - 1LL - j));
            const int k0 = std::max(-rx, -i);
            const int k1 = static_cast<int>(std::min<long long>(rx - 1LL, nWidth - 1LL - i));
            for (int dl = l0; dl <= l1; ++dl) {
                for (int dk = k0; dk <= k1; ++dk) {
                    const std::uint8_t* p = usable(i + dk, j + dl);
                    if (!p)
                        continue;
                    if (nDepth == 16) {
                        int c[3];
                        // Sums stay in the channel's own units here, without widening to 0..255,
                        // so the mean can be packed directly.
                        SplitRgb(ReadPixel(p, 16), l, c);
                        for (int k = 0; k < 3; ++k)
                            sum[k] += c[k];
                    } else {
                        for (int k = 0; k < 3; ++k)
                            sum[k] += p[2 - k];
                    }
                    // Only pixels that were summed are counted, so near an edge or a transparent
                    // area the mean is not darkened by the missing ones.
                    ++nCount;
                }
            }
            if (nCount == 0)
                continue;
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = static_cast<int>(sum[k] / nCount);
            std::uint8_t* pd = dest.Pixel(x + i, y + j);
            const bool bTint = rules.bDirect3D && Adds(lpTint);
            if (nDepth == 16) {
                // The tint is added once to the finished mean, in texture units and so before the
                // green is doubled for the back buffer.
                if (bTint)
                    AddColour(c, lpTint->dwDiffuse, l);
                if (rules.bDirect3D)
                    WritePixel(pd, 16, PutD3D16(c[0], c[1] * GreenFactor(rules), c[2], rules));
                else
                    WritePixel(pd, 16, MakePixel(c[0], c[1], c[2], l, false));
            } else {
                std::uint8_t bgr[3] = {static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[1]),
                                       static_cast<std::uint8_t>(c[0])};
                if (bTint)
                    AddColourBytes(bgr, lpTint->dwDiffuse);
                pd[0] = bgr[0];
                pd[1] = bgr[1];
                pd[2] = bgr[2];
                if (rules.bDirect3D)
                    pd[3] = 255;
            }
        }
    }
}

void MosaicPixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, int nBlock, const PixelView& src,
                  const SourceMap& from, int bUseKey, const ModulateSettings* lpTint, const PixelRules& rules)
{
    const int nDepth = dest.nDepth;
    if (nBlock <= 0 || !HandledDepth(nDepth) || (nDepth == 8 && rules.bDirect3D))
        return;
    const PixelLayout& l = rules.texLayout;
    // Fills the block at (bx, by) with v; bBgrOnly keeps the destination's fourth byte.
    auto fill = [&](int bx, int by, std::uint32_t v, bool bBgrOnly) {
        for (int v0 = 0; v0 < nBlock && by + v0 < nHeight; ++v0)
            for (int u0 = 0; u0 < nBlock && bx + u0 < nWidth; ++u0) {
                const int dx = x + bx + u0;
                const int dy = y + by + v0;
                if (!dest.Contains(dx, dy))
                    continue;
                std::uint8_t* pd = dest.Pixel(dx, dy);
                // v is the lambda's own copy, and its top byte is replaced afresh for each pixel,
                // so no pixel receives its neighbour's fourth byte.
                if (bBgrOnly)
                    v = (v & 0x00FFFFFFu) | (static_cast<std::uint32_t>(pd[3]) << 24);
                WritePixel(pd, nDepth, v);
            }
    };
    // The counters are 64-bit so that adding a very large nBlock near the end cannot overflow.
    for (long long by = 0; by < nHeight; by += nBlock) {
        for (long long bx = 0; bx < nWidth; bx += nBlock) {
            const int i = static_cast<int>(bx);
            const int j = static_cast<int>(by);
            // One source pixel decides the whole block here: if the block's first pixel lies
            // outside the source or is transparent, the block is not drawn, whatever its other
            // pixels hold.
            if (rules.bDirect3D || nDepth == 8) {
                const int sx = from.X(i);
                const int sy = from.Y(j);
                if (!src.Contains(sx, sy))
                    continue;
                const std::uint8_t* ps = src.Pixel(sx, sy);
                if (bUseKey && IsTransparentSource(rules, ps, nDepth))
                    continue;
                std::uint32_t v = ReadPixel(ps, nDepth);
                if (nDepth == 16) {
                    if (Adds(lpTint)) {
                        int c[3];
                        SplitRgb(v, l, c);
                        AddColour(c, lpTint->dwDiffuse, l);
                        v = MakePixel(c[0], c[1], c[2], l, true);
                    }
                    // The conversion to the destination's format is done once per block, after the
                    // addition, because AddColour works in texture units.
                    v = ToDest16(v, rules);
                } else if (nDepth == 32) {
                    std::uint8_t bgr[3] = {ps[0], ps[1], ps[2]};
                    if (Adds(lpTint))
                        AddColourBytes(bgr, lpTint->dwDiffuse);
                    v = 0xFF000000u | (static_cast<std::uint32_t>(bgr[2]) << 16) | (bgr[1] << 8) | bgr[0];
                }
                fill(i, j, v, false);
                continue;
            }
            long long sum[3] = {0, 0, 0};
            long long nCount = 0;
            // The average takes in the same cut block that fill will write, leaving out
            // transparent pixels and those outside the source.
            for (int v0 = 0; v0 < nBlock && j + v0 < nHeight; ++v0)
                for (int u0 = 0; u0 < nBlock && i + u0 < nWidth; ++u0) {
                    const int sx = from.X(i + u0);
                    const int sy = from.Y(j + v0);
                    if (!src.Contains(sx, sy))
                        continue;
                    const std::uint8_t* ps = src.Pixel(sx, sy);
                    if (bUseKey && IsTransparentSource(rules, ps, nDepth))
                        continue;
                    const std::uint32_t s = ReadPixel(ps, nDepth);
                    if (nDepth == 16) {
                        sum[0] += ExpandChannel(RedOf(s, l), l.nRedMax);
                        sum[1] += ExpandChannel(GreenOf(s, l), l.nGreenMax);
                        sum[2] += ExpandChannel(BlueOf(s, l), l.nBlueMax);
                    } else {
                        for (int k = 0; k < 3; ++k)
                            sum[k] += ps[2 - k];
                    }
                    ++nCount;
                }
            // A block with no usable pixel stays undrawn, which also keeps the division from
            // meeting a zero count.
            if (nCount == 0)
                continue;
            const int r = static_cast<int>(sum[0] / nCount);
            const int g = static_cast<int>(sum[1] / nCount);
            const int b = static_cast<int>(sum[2] / nCount);
            const std::uint32_t v = nDepth == 16 ? MakePixelRgb(r, g, b, l, false)
                                                 : (static_cast<std::uint32_t>(r) << 16) | (g << 8) | b;
            const std::uint32_t vKey = nDepth == 16 ? v : (v & 0x00FFFFFFu);
            // With bUseKey a block whose average happens to equal the key colour is not written,
            // so the mosaic does not put key-coloured pixels into the destination. At 32 bits only
            // the three colour bytes are compared, since the average has no fourth byte of its
            // own.
            if (bUseKey && vKey == (nDepth == 16 ? rules.nColorKey : (rules.nColorKey & 0x00FFFFFFu)))
                continue;
            fill(i, j, v, nDepth == 32);
        }
    }
}
