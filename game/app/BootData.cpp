#include "game/app/BootData.h"

void cBootData::RegisterMembers(std::uint32_t /*nVersion*/)
{
    ClearRegistrations();
    Add(m_nDrawChoice);
    Add(m_nNoShow);
}
