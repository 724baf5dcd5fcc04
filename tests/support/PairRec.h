#pragma once
// A small record for the tests of the record layer and of what is written through it: one 4-byte
// member and one string, registered alike for every data version.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"

class cPairRec : public cSerialObj
{
public:
    cPairRec() { Clear(); }
    void RegisterMembers(std::uint32_t) override
    {
        ClearRegistrations();
        Add(m_nValue);
        Add(m_sText);
    }
    std::int32_t m_nValue;
    std::string m_sText;
};
