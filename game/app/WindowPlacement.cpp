#include "game/app/WindowPlacement.h"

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
