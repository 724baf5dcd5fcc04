#include "editor/app/EditStep.h"

bool cEditStep::EndEdit()
{
    if (!m_bOpen)
        return false;
    m_bOpen = false;
    if (!m_bHeld)
        return true;
    m_bHeld = false;
    if (!HeldDiffers())
        return false;
    CommitHeld();
    return true;
}

void cEditStep::Opened(bool bHeld)
{
    m_bOpen = true;
    m_bHeld = bHeld;
}

void cEditStep::Dropped()
{
    m_bOpen = false;
    m_bHeld = false;
}
