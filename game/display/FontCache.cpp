/*
 * Keeps rendered glyphs in a grid on one surface and draws text by copying cells out of it.
 * CreateSurface has to succeed before glyphs can be rendered or copied. Full-width characters are
 * registered through AddGlyph and looked up by Find on every DrawFull, while half-width codes
 * compute their cell directly. Both draw methods also report to the file-wide recorder when one is
 * installed.
 */
#include "game/display/FontCache.h"

#include <algorithm>
#include <cstring>

#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Surface.h"

namespace
{
cVector<FontDrawRecord>* s_lpRecorder = nullptr;
}

cVector<FontDrawRecord>* SetFontDrawRecorder(cVector<FontDrawRecord>* lpRecorder)
{
    // Handing back the old recorder lets a caller put it back afterwards. The pointer is borrowed,
    // so the vector must outlive its installation.
    cVector<FontDrawRecord>* lpOld = s_lpRecorder;
    s_lpRecorder = lpRecorder;
    return lpOld;
}

void RecordFontDraw(int nWhat, const DDSURFACEDATA* lpTarget, int x, int y, const char* lpChar, int nCount)
{
    if (!s_lpRecorder)
        return;
    FontDrawRecord record;
    // Zeroing first keeps szChar terminated, since the loop below copies at most two of its three
    // bytes.
    std::memset(&record, 0, sizeof(record));
    record.nWhat = nWhat;
    record.x = x;
    record.y = y;
    record.lpTarget = lpTarget;
    for (int i = 0; i < nCount && i < 2; ++i)
        record.szChar[i] = lpChar[i];
    s_lpRecorder->push_back(record);
}

cFontCache::cFontCache(int nKind, int nCellW, int nCellH, int nColumns, int nRows)
    : m_nKind(nKind),
      m_nCellW(nCellW),
      m_nCellH(nCellH),
      m_nColumns(nColumns),
      m_nRows(nRows),
      m_nCapacity(nColumns * nRows),
      m_nCount(0)
{
    // The destructor releases this record even if CreateSurface was never called, so it must start
    // out cleared.
    ClearSurfaceRecord(&m_Surface);
}

cFontCache::~cFontCache()
{
    DDReleaseSurface(&m_Surface);
}

bool cFontCache::CreateSurface()
{
    if (m_nColumns <= 0 || m_nRows <= 0 || m_nCellW <= 0 || m_nCellH <= 0)
        return false;
    return DDCreateOffScreen(&m_Surface, m_nCellW * m_nColumns, m_nCellH * m_nRows, 1, DDMEMORYTYPE_VIDEO,
                             DTMEMORYTYPE_VIDEO_RT, nullptr, 0);
}

int cFontCache::AddGlyph(const char* lpChar)
{
    // The column test also protects the modulo and division below from a zero divisor.
    if (m_nCount >= m_nCapacity || m_nColumns <= 0)
        return 0;
    Entry entry;
    entry.szChar[0] = lpChar[0];
    entry.szChar[1] = lpChar[1];
    entry.szChar[2] = '\0';
    entry.nIndex = m_nCount;
    // With 32 columns, entry 33 lands in column 1, row 1. Duplicates are not checked: a character
    // added twice uses two cells, and Find returns the first.
    entry.x = (m_nCount % m_nColumns) * m_nCellW;
    entry.y = (m_nCount / m_nColumns) * m_nCellH;
    m_Entries.push_back(entry);
    ++m_nCount;
    return 1;
}

const cFontCache::Entry* cFontCache::Find(const char* lpChar) const
{
    for (const Entry& entry : m_Entries) {
        if (entry.szChar[0] == lpChar[0] && entry.szChar[1] == lpChar[1])
            return &entry;
    }
    return nullptr;
}

int cFontCache::DrawHalf(DDSURFACEDATA* lpDest, int x, int y, unsigned char c, DWORD)
{
    RecordFontDraw(FontDrawRecord::kHalfCell, lpDest, x, y, reinterpret_cast<const char*>(&c), 1);
    // Assumes a grid 16 cells wide: code 65 is copied from column 1, row 4.
    DDBlt(lpDest, x, y, m_nCellW, m_nCellH, &m_Surface, (c % 16) * m_nCellW, (c / 16) * m_nCellH,
          DDBLTFAST_SRCCOLORKEY);
    return 1;
}

int cFontCache::DrawFull(DDSURFACEDATA* lpDest, int x, int y, const char* lpChar)
{
    const Entry* lpEntry = Find(lpChar);
    // An uncached character is neither recorded nor drawn, and the 0 tells the caller so.
    if (!lpEntry)
        return 0;
    RecordFontDraw(FontDrawRecord::kFullCell, lpDest, x, y, lpChar, 2);
    DDBlt(lpDest, x, y, m_nCellW, m_nCellH, &m_Surface, lpEntry->x, lpEntry->y, DDBLTFAST_SRCCOLORKEY);
    return 1;
}

void FullCacheGrid(bool bDirect3D, int nCellW, int nCellH, int nScreenW, int nScreenH, int* lpColumns, int* lpRows)
{
    // A 0 x 0 grid makes CreateSurface refuse and AddGlyph report a full cache.
    if (nCellW <= 0 || nCellH <= 0) {
        *lpColumns = *lpRows = 0;
        return;
    }
    if (bDirect3D) {
        *lpColumns = std::min(1024 / nCellW, 32);
        *lpRows = std::min(1024 / nCellH, 32);
    } else {
        *lpColumns = std::min(nScreenW / nCellW, 32);
        *lpRows = std::min(nScreenH / nCellH, 30);
    }
}
