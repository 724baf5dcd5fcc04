#pragma once
// The description of one game font: what CreateGameFonts passes to Font::Create, field by field.
#include <cstdint>

struct FontSpec
{
    // Size of the face name, NUL included.
    static constexpr int kFaceSize = 256;

    char szFace[kFaceSize]; // Shift-JIS face name; start-up puts the System data's font here
    int32_t nCharWidth;     // character width for GDI, 0 = the face's own
    int32_t nHeight;        // font height, pixels
    int32_t nCellWidth;     // advance of every character, pixels
    int32_t nCellHeight;    // line height, pixels
    int32_t nTextColor;     // palette index
    int32_t nWindowBmp;     // window frame picture: index into the system surfaces
    int32_t nFrameThickness; // window frame thickness
    int32_t nFrameColor;    // window frame colour, palette index
    int32_t nSymbolBmp;     // symbol picture: index into the system surfaces
    int32_t nCache;         // glyph caches: 0 off, 1 on, 2 = the System.ini switch of the drawing path
};
