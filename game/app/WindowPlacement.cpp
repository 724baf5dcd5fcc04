#include "game/app/WindowPlacement.h"

#include <windows.h>

cWindowPlacement::cWindowPlacement()
{
    Clear();
}

void cWindowPlacement::RegisterMembers(uint32_t /*nVersion*/)
{
    ClearRegistrations();
    Add(m_nX);
    Add(m_nY);
    Add(m_nWidth);
    Add(m_nHeight);
    Add(m_bMaximised);
}

int cWindowPlacement::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    const int32_t nMaxX = GetSystemMetrics(SM_CXFULLSCREEN);
    const int32_t nMaxY = GetSystemMetrics(SM_CYFULLSCREEN);
    if (m_nX < 0)
        m_nX = 0;
    else if (m_nX > nMaxX)
        m_nX = nMaxX;
    if (m_nY < 0)
        m_nY = 0;
    else if (m_nY > nMaxY)
        m_nY = nMaxY;
    return 1;
}

void cWindowPlacement::Set(int32_t x, int32_t y, int32_t nWidth, int32_t nHeight, int32_t bMaximised)
{
    m_nX = x;
    m_nY = y;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_bMaximised = bMaximised;
}

bool cWindowPlacement::HasApplicableSize() const
{
    return m_nWidth >= kMinWidth && m_nWidth <= kMaxWidth && m_nHeight >= kMinHeight && m_nHeight <= kMaxHeight;
}
