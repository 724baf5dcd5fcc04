/*
 * Closes an open edit once: both flags drop before the virtual calls and the notice, so a nested
 * EndEdit returns false.
 */
#include "editor/app/EditStep.h"

void cEditStep::SetEndNotice(EndNotice notice, void* lpOwner)
{
    m_lpNotice = notice;
    m_lpOwner = lpOwner;
}

bool cEditStep::EndEdit()
{
    if (!m_bOpen)
        return false;
    m_bOpen = false;
    bool bChanged = true;
    if (m_bHeld) {
        m_bHeld = false;
        bChanged = HeldDiffers();
        if (bChanged)
            CommitHeld();
    }
    if (m_lpNotice)
        m_lpNotice(m_lpOwner, bChanged);
    return bChanged;
}
