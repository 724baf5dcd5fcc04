#pragma once
// cOptionData: the player's own settings, kept in user_data\Option.dat across projects' runs.
//
// user_data\Option.dat (36 bytes with the default name; little-endian, the common record layout):
//   offset 0  u32 data version (890)
//   offset 4  u32 count of plain members: 4
//   offset 8  i32 colour scheme of the 8-bit display, 0..23
//   offset 12 i32 music on (1) or off (0)
//   offset 16 i32 sound-effect volume level 0..10 (an index into kSoundVolumeTable)
//   offset 20 i32 ranking registration mode 0..3
//   offset 24 u32 count of strings: 1
//   offset 28 the fixed ranking name: u32 length with its NUL, then the text and the NUL ("aaa")
// The same members at every data version. A missing, newer or damaged file leaves the record as it
// is (the defaults at start-up); a value outside its range, a fixed name the name dialog could not
// give or a text stored without its NUL makes the file damaged (the report log says which). No
// value depends on the project: the colour schemes, modes and volume steps are the game's own.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"

class cOptionData : public cSerialObj
{
public:
    static constexpr int kColorMax = 23;
    static constexpr int kSeVolumeMax = 10;
    static constexpr int kRankModeMax = 3;

    // The defaults: scheme 0, music on, volume level 7, mode 0, name "aaa".
    cOptionData();

    void RegisterMembers(std::uint32_t nVersion) override;
    // The base load on a copy, taken only when every value lies in its range; else 0, the record
    // is unchanged and the report log names the value.
    int Load(cDataFile& file) override;
    // Whether every value lies in its range and the name is one the name dialog could give; the
    // first value refused goes to lpWhy.
    bool ValuesAllowed(std::string* lpWhy = nullptr) const;

    std::int32_t m_nColor = 0;
    std::int32_t m_bBgm = 1;
    std::int32_t m_nSeVolume = 7;
    std::int32_t m_nRankMode = 0;
    std::string m_strFixedName = "aaa";
};
