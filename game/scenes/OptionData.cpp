#include "game/scenes/OptionData.h"

#include "game/scenes/Ranking.h"

namespace {

bool InRange(std::int32_t nValue, std::int32_t nMax)
{
    return nValue >= 0 && nValue <= nMax;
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
    cOptionData loaded(*this);
    const std::uint32_t nLoose = file.LooseTexts();
    if (!loaded.cSerialObj::Load(file))
        return 0;
    if (file.LooseTexts() != nLoose || !loaded.ValuesAllowed()) {
        file.Fail();
        return 0;
    }
    *this = loaded;
    return 1;
}

bool cOptionData::ValuesAllowed() const
{
    return InRange(m_nColor, kColorMax) && InRange(m_bBgm, 1) && InRange(m_nSeVolume, kSeVolumeMax) &&
           InRange(m_nRankMode, kRankModeMax) && IsRankName(m_strFixedName);
}
