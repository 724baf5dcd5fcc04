#include "game/scenes/OptionData.h"

namespace {

std::int32_t Clamp(std::int32_t nValue, std::int32_t nMax)
{
    return nValue < 0 ? 0 : (nValue > nMax ? nMax : nValue);
}

} // namespace

cOptionData::cOptionData() = default;

void cOptionData::RegisterMembers(std::uint32_t /*nVersion*/)
{
    ClearRegistrations();
    Add(m_nColor);
    Add(m_bBgm);
    Add(m_nSeVolume);
    Add(m_nRankMode);
    Add(m_strFixedName);
}

int cOptionData::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    Normalize();
    return 1;
}

void cOptionData::Normalize()
{
    m_nColor = Clamp(m_nColor, kColorMax);
    m_bBgm = Clamp(m_bBgm, 1);
    m_nSeVolume = Clamp(m_nSeVolume, kSeVolumeMax);
    m_nRankMode = Clamp(m_nRankMode, kRankModeMax);
}
