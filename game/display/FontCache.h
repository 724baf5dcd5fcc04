#pragma once
// A glyph cache: a surface holding already rendered glyphs of one font in a grid of cells, so that
// a character costs one colour-keyed cell copy instead of a system text render.
//
// Kind 0 (half-width) holds the 256 single-byte codes, code c in cell (c mod 16, c div 16), and
// keeps no list. Kind 1 (full-width) keeps a list of double-byte characters: entry n sits in cell
// (n mod columns, n div columns). Entries are never removed.
#include <windows.h>

#include "common/Vector.h"
#include "game/display/SurfaceData.h"

class cFontCache
{
public:
    enum
    {
        kHalf = 0,
        kFull = 1,
    };
    struct Entry
    {
        char szChar[3]; // the two Shift-JIS bytes and a NUL
        int nIndex;
        int x, y;       // pixel position of the cell in the cache surface
    };

    cFontCache(int nKind, int nCellW, int nCellH, int nColumns, int nRows);
    ~cFontCache();
    cFontCache(const cFontCache&) = delete;
    cFontCache& operator=(const cFontCache&) = delete;

    // Makes the cache surface (cell width x columns by cell height x rows, colour keyed, a render
    // target on Direct3D); false when it cannot be made.
    bool CreateSurface();
    // Appends the character (two bytes) in the next free cell: 1, or 0 when the cache is full.
    // The caller renders the glyph into the cell.
    int AddGlyph(const char* lpChar);
    // The entry of the character, or null.
    const Entry* Find(const char* lpChar) const;
    // Copy the cell of the code / character to (x, y) of the destination with the source colour
    // key: 1 when drawn, 0 when the character is not cached (or the cache has no surface).
    int DrawHalf(DDSURFACEDATA* lpDest, int x, int y, unsigned char c, DWORD dwFlags);
    int DrawFull(DDSURFACEDATA* lpDest, int x, int y, const char* lpChar);

    int m_nKind;
    int m_nCellW;
    int m_nCellH;
    int m_nColumns;
    int m_nRows;
    int m_nCapacity; // columns x rows
    int m_nCount;    // glyphs added so far
    DDSURFACEDATA m_Surface;
    cVector<Entry> m_Entries;
};

// The grid of a full-width cache: Direct3D min(1024 / cell, 32) both ways; DirectDraw
// min(screen width / cell width, 32) columns and min(screen height / cell height, 30) rows.
void FullCacheGrid(bool bDirect3D, int nCellW, int nCellH, int nScreenW, int nScreenH, int* lpColumns, int* lpRows);

// One cell copy or glyph render, as the text drawing records it while a recorder is installed
// (tests: placement without reading glyph pixels).
struct FontDrawRecord
{
    enum
    {
        kHalfCell,  // cFontCache::DrawHalf
        kFullCell,  // cFontCache::DrawFull
        kRender,    // Font::DrawChars
        kSymbol,    // an image of the symbol picture
    };
    int nWhat;
    int x, y;
    char szChar[3];
    const DDSURFACEDATA* lpTarget;
};
// Installs the recorder (null: none) and returns the previous one.
cVector<FontDrawRecord>* SetFontDrawRecorder(cVector<FontDrawRecord>* lpRecorder);
void RecordFontDraw(int nWhat, const DDSURFACEDATA* lpTarget, int x, int y, const char* lpChar, int nCount);
