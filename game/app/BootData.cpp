/*
 * Registers, loads and checks the launcher's two stored flags.
 */
#include "game/app/BootData.h"

#include "game/scenes/UserFile.h"

void cBootData::RegisterMembers(std::uint32_t /*nVersion*/)
{
    ClearRegistrations();
    // These calls follow the file's order: offset 8, then 12; swapping them would exchange the
    // values of existing files.
    Add(m_nDrawChoice);
    Add(m_nNoShow);
}

int cBootData::Load(cDataFile& file)
{
    return LoadCheckedRecord(*this, file);
}

bool cBootData::ValuesAllowed(std::string* lpWhy) const
{
    cValueCheck check;
    check.Flag("m_nDrawChoice", m_nDrawChoice);
    check.Flag("m_nNoShow", m_nNoShow);
    if (lpWhy)
        *lpWhy = check.Why();
    return check.Passed();
}
