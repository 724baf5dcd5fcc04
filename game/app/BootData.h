#pragma once
// cBootData: the launcher's answer, kept in user_data\Boot.dat for the next start.
//
// user_data\Boot.dat (20 bytes, little-endian, the common record layout):
//   offset 0  u32 data version (890)
//   offset 4  u32 count of plain members: 2
//   offset 8  i32 drawing choice: 1 Direct3D, any other value DirectDraw (0 when chosen)
//   offset 12 i32 no-show flag: non-zero = the launcher is not shown again
//   offset 16 u32 count of strings: 0
// A file of a newer data version, or a missing one, leaves the record as it is.
#include <cstdint>

#include "common/SerialObj.h"

class cBootData : public cSerialObj
{
public:
    cBootData() = default;

    void RegisterMembers(std::uint32_t nVersion) override;

    std::int32_t m_nDrawChoice = 1;
    std::int32_t m_nNoShow = 0;
};

// Defined first in the game's global-object unit (GameGlobals.cpp): it exists before every other
// global object and goes after them.
extern cBootData g_BootData;
