#pragma once
// cBootData: the launcher's answer, kept in user_data\Boot.dat for the next start.
//
// user_data\Boot.dat (20 bytes, little-endian, the common record layout):
//   offset 0  u32 data version (890)
//   offset 4  u32 count of plain members: 2
//   offset 8  i32 drawing choice: 1 Direct3D, 0 DirectDraw
//   offset 12 i32 no-show flag: 1 = the launcher is not shown again, 0 = it is
//   offset 16 u32 count of strings: 0
// A file of a newer data version, or a missing one, leaves the record as it is; so does a damaged
// one, which does not read whole or holds a value the launcher never writes (other than 0 or 1):
// the report log says why, and the launcher asks again.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"

class cBootData : public cSerialObj
{
public:
    cBootData() = default;

    void RegisterMembers(std::uint32_t nVersion) override;
    // All or nothing, refusing a damaged file (UserFile.h: LoadCheckedRecord).
    int Load(cDataFile& file) override;
    // Both values 0 or 1; the first value refused goes to lpWhy.
    bool ValuesAllowed(std::string* lpWhy = nullptr) const;

    std::int32_t m_nDrawChoice = 1;
    std::int32_t m_nNoShow = 0;
};

// Defined first in the game's global-object unit (GameGlobals.cpp): it exists before every other
// global object and goes after them.
extern cBootData g_BootData;
