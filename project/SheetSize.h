#pragma once
// The measured scale of dialog units (e_data\SheetSize.dat), kept so that the editor need not
// measure it at every start. The stored factors apply only while the system version and the
// icon-title font are the ones they were measured with.
// Layout at data version 890: u32 6, i32 major, i32 minor, i32 font width, i32 font height,
// double horizontal factor, double vertical factor (8 bytes each); u32 1, the font's face name.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"

class cSheetSize : public cSerialObj
{
public:
    // Files of this version and below were measured another way; their factors are not used.
    static constexpr uint32_t kMeasuredAfter = 873;

    cSheetSize();

    void RegisterMembers(uint32_t nVersion) override;
    // The base part; remembers the file's data version.
    int Load(cDataFile& file) override;

    // Factors 1.0 (no scaling), nothing measured.
    void SetDefaults();
    // 1 when the stored factors may be used: they were loaded from a file of a version above
    // kMeasuredAfter, the system version and font equal the given ones, and both factors are
    // finite and above 0 and below 16 (a damaged file never scales the dialogs out of sight).
    int Matches(int32_t nMajor, int32_t nMinor, const std::string& fontFace, int32_t nFontWidth,
                int32_t nFontHeight) const;

    int32_t m_nOsMajor = 0;
    int32_t m_nOsMinor = 0;
    std::string m_strFontFace;    // face name of the icon-title font
    int32_t m_nFontWidth = 0;
    int32_t m_nFontHeight = 0;
    double m_dScaleX = 1.0;       // horizontal dialog-unit rate; 1.0 means no scaling
    double m_dScaleY = 1.0;

private:
    uint32_t m_nLoadedVersion = 0; // data version of the file last loaded; 0 before any
};

// The editor's dialog-unit scale record.
extern cSheetSize g_SheetSize;
