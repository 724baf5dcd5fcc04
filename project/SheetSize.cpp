/*
 * Keeps dialog scale factors measured earlier and decides whether they still apply: Load fills the
 * record and notes its version, then Matches compares it with the given system and font.
 */
#include "project/SheetSize.h"

#include <cmath>

#include "common/DataFile.h"
#include "common/StrUtil.h"

cSheetSize g_SheetSize;

cSheetSize::cSheetSize()
{
    SetDefaults();
}

void cSheetSize::RegisterMembers(uint32_t)
{
    ClearRegistrations();
    Add(m_nOsMajor);
    Add(m_nOsMinor);
    Add(m_strFontFace);
    Add(m_nFontWidth);
    Add(m_nFontHeight);
    Add(m_dScaleX);
    Add(m_dScaleY);
}

int cSheetSize::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    // Taken only after a successful read, so a failed load leaves the earlier version number in
    // place.
    m_nLoadedVersion = g_FileDataVersion;
    return 1;
}

void cSheetSize::SetDefaults()
{
    Clear();
    m_dScaleX = 1.0;
    m_dScaleY = 1.0;
    // Version 0 makes Matches return 0 until a load succeeds.
    m_nLoadedVersion = 0;
}

int cSheetSize::Matches(int32_t nMajor, int32_t nMinor, const std::string& fontFace, int32_t nFontWidth,
                        int32_t nFontHeight) const
{
    auto usable = [](double d) { return std::isfinite(d) && d > 0.0 && d < 16.0; };
    // The version test is strict: 873 is refused, 874 passes.
    return m_nLoadedVersion > kMeasuredAfter && m_nOsMajor == nMajor && m_nOsMinor == nMinor &&
                   StrEqual(m_strFontFace, fontFace) && m_nFontWidth == nFontWidth &&
                   m_nFontHeight == nFontHeight && usable(m_dScaleX) && usable(m_dScaleY)
               ? 1
               : 0;
}
