#pragma once
// A special character bitmap ("キャラの専用bmp"): a bitmap file that a character can use in place
// of the shared character sheet, optionally drawn as a giant character.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"

// The giant sizes by the cells a giant covers: "×4" (2 x 2 blocks) to "×100" (10 x 10), then the
// empty end text; position 0 is size 2.
extern const std::string g_GiantSizeNames[];
constexpr int kGiantSizeMin = 2;

class cDbCharaBmp : public cSerialObj
{
public:
    cDbCharaBmp();

    void RegisterMembers(std::uint32_t nVersion) override;
    // Files below version 153 lose their same-as-file flag.
    int Load(cDataFile& file) override;
    void SetDefaults();

    std::string m_Name;
    std::int32_t m_bSameAsFile; // "ファイル名と同じ", from data version 152
    std::string m_Path;
    std::int32_t m_bGiant;      // "巨大キャラ", from 172
    std::int32_t m_nGiantSize;  // from 172: n = 2 to 10, the giant is n times as wide and high
};
