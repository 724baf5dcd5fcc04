/*
 * Keeps the window's last place and client size as a serialised record. Load accepts a file
 * through LoadCheckedRecord, while HasApplicableSize separately decides whether an accepted size
 * may be used.
 */
#include "game/app/WindowPlacement.h"

#include "game/scenes/UserFile.h"

cWindowPlacement::cWindowPlacement()
{
    Clear();
}

void cWindowPlacement::RegisterMembers(uint32_t /*nVersion*/)
{
    // Clearing first keeps a repeated call from registering members twice; the Add order is the
    // layout order.
    ClearRegistrations();
    Add(m_nX);
    Add(m_nY);
    Add(m_nWidth);
    Add(m_nHeight);
    Add(m_bMaximised);
}

int cWindowPlacement::Load(cDataFile& file)
{
    return LoadCheckedRecord(*this, file);
}

bool cWindowPlacement::ValuesAllowed(std::string* lpWhy) const
{
    cValueCheck check;
    check.Range("m_nX", m_nX, kMinCoord, kMaxCoord);
    check.Range("m_nY", m_nY, kMinCoord, kMaxCoord);
    check.Range("m_nWidth", m_nWidth, 0, kMaxCoord);
    check.Range("m_nHeight", m_nHeight, 0, kMaxCoord);
    check.Flag("m_bMaximised", m_bMaximised);
    if (lpWhy)
        *lpWhy = check.Why();
    return check.Passed();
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
    // A stored size of 0 passes ValuesAllowed but fails here.
    return m_nWidth >= kMinWidth && m_nWidth <= kMaxWidth && m_nHeight >= kMinHeight && m_nHeight <= kMaxHeight;
}
