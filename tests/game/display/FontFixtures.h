#pragma once
// Font descriptions for tests: square cells, text colour 241, no window or symbol pictures.
#include <cstring>

#include "game/display/FontSpec.h"

inline FontSpec TestFontDesc(int nCell, int nCache, const char* lpFace = "ＭＳ ゴシック")
{
    FontSpec desc;
    std::memset(&desc, 0, sizeof(desc));
    std::strcpy(desc.szFace, lpFace);
    desc.nHeight = nCell;
    desc.nCellWidth = nCell;
    desc.nCellHeight = nCell;
    desc.nTextColor = 241;
    desc.nWindowBmp = -1;
    desc.nSymbolBmp = -1;
    desc.nCache = nCache;
    return desc;
}
