/*
 * Ties the five settings to the common record code: one method registers them in file order, the
 * other refuses out-of-range values. A new setting needs an entry in both.
 */
#include "game/scenes/OptionData.h"

#include "game/scenes/Ranking.h"
#include "game/scenes/UserFile.h"

cOptionData::cOptionData() = default;

void cOptionData::RegisterMembers(std::uint32_t /*nVersion*/)
{
    // Emptied first, so that registering a second time does not list the members twice.
    ClearRegistrations();
    Add(m_nColor);
    Add(m_bBgm);
    Add(m_nSeVolume);
    Add(m_nRankMode);
    Add(m_strFixedName);
}

int cOptionData::Load(cDataFile& file)
{
    return LoadCheckedRecord(*this, file);
}

bool cOptionData::ValuesAllowed(std::string* lpWhy) const
{
    cValueCheck check;
    check.Range("m_nColor", m_nColor, 0, kColorMax);
    check.Flag("m_bBgm", m_bBgm);
    check.Range("m_nSeVolume", m_nSeVolume, 0, kSeVolumeMax);
    check.Range("m_nRankMode", m_nRankMode, 0, kRankModeMax);
    check.Text("m_strFixedName", IsRankName(m_strFixedName), m_strFixedName);
    if (lpWhy)
        *lpWhy = check.Why();
    return check.Passed();
}
