/*
 * Carries a window's place between sessions: StoreWndPlacement fills the record, and PlaceWindow
 * hands its position to a window.
 */
#include "project/WndPlacement.h"

#include "common/Util.h"
#include "common/Wnd.h"

cWndPlacementRec::cWndPlacementRec()
{
    Clear();
    // Set after Clear, so the shown state does not depend on what Clear leaves.
    m_nExtra = 1;
}

void cWndPlacementRec::RegisterMembers(uint32_t nVersion)
{
    // The Add order is the stored order; version 100, for example, has five members, without
    // m_nExtra.
    ClearRegistrations();
    if (nVersion >= 72)
        Add(m_bValid);
    Add(m_nX);
    Add(m_nY);
    Add(m_nWidth);
    Add(m_nHeight);
    if (nVersion >= 122)
        Add(m_nExtra);
}

int cWndPlacementRec::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    ClampInt(&m_nX, -kFarAway, kFarAway);
    ClampInt(&m_nY, -kFarAway, kFarAway);
    return 1;
}

void StoreWndPlacement(cWndPlacementRec& place, int x, int y, int nWidth, int nHeight)
{
    place.m_bValid = 1;
    place.m_nX = x;
    place.m_nY = y;
    place.m_nWidth = nWidth;
    place.m_nHeight = nHeight;
}

void cWndPlacementRec::PlaceWindow(cWnd& wnd, POINT ptDefault) const
{
    if (m_bValid)
        wnd.SetRememberedPos({m_nX, m_nY}, ptDefault);
    else
        wnd.SetSavedPos(ptDefault.x, ptDefault.y);
}
