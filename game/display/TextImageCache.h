#pragma once
// Texts composed by a font on its work surface, kept for the frames that draw them again.
//
// A font composes the glyphs it does not copy from its glyph caches on its screen-sized work
// surface and copies the text's rectangle onto the destination with the colour key. Where that is
// costly for a text drawn every frame (a menu row, a heading, a list drawn again as its cursor
// moves), the composed rectangle is kept here and later copies take it from here, which gives the
// same pixels:
// - DirectDraw: composing goes through the work surface's device context, a round trip of the
//   whole surface, and a colour-keyed copy from a surface prepares that whole surface for the key.
//   The rectangle is kept in a system-memory surface of its own size.
// - Direct3D, a destination in system memory: the work surface is a render target, read back from
//   the device for every copy. The rectangle's pixels are kept in memory and written into the
//   destination as the pixel copy would write them.
// At most kMaxImages are kept, each of at most kMaxPixels; a new one then replaces the one used
// longest ago.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "game/display/SurfaceData.h"

class cTextImageCache
{
public:
    static constexpr int kMaxImages = 64;
    static constexpr int kMaxPixels = 256 * 256;

    struct Image
    {
        std::string text;
        unsigned nState;    // what the composition depends on beside the text (the font's choice)
        int nWidth;         // the text's rectangle
        int nHeight;
        unsigned nLastUse;
        DDSURFACEDATA surface; // DirectDraw: the rectangle's pixels
        // Direct3D: the part of the rectangle inside the work surface, row by row, in the display's
        // pixel format.
        int nPixelsW;
        int nPixelsH;
        std::vector<std::uint32_t> pixels;
    };

    cTextImageCache() = default;
    // Releases the images.
    ~cTextImageCache();
    cTextImageCache(const cTextImageCache&) = delete;
    cTextImageCache& operator=(const cTextImageCache&) = delete;

    // The image of the text composed in the state nState at w x h; null when there is none.
    Image* Find(const char* lpText, unsigned nState, int nWidth, int nHeight);
    // Keeps the w x h rectangle at (0, 0) of the work surface as the image of the text: DirectDraw
    // in a surface, Direct3D as pixels read from the surface. Null when the image is too large or
    // cannot be made.
    Image* Add(const char* lpText, unsigned nState, DDSURFACEDATA* lpWork, int nWidth, int nHeight);
    // Forgets every image whose surface lost its pixels.
    void ForgetLost();
    // Forgets every image.
    void Clear();
    int Count() const { return static_cast<int>(m_Images.size()); }

    // Direct3D: writes the image's pixels at (x, y) of the destination, as the pixel copy of the
    // work surface's rectangle with the colour key writes them: a pixel outside the destination, or
    // transparent, is left out. False when the destination cannot be locked.
    static bool DrawPixels(DDSURFACEDATA* lpDest, int x, int y, const Image& image);

private:
    std::list<Image> m_Images;
    unsigned m_nUses = 0;
};
