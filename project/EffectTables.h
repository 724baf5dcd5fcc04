#pragma once
// The vocabulary of character effects and screen effects: for each effect type its name, a note on
// its speed with and without Direct3D, and a descriptor (label, range, default) for each of its
// five parameters. Type numbers start at 1 (0 = no effect): the name and the note of type t are
// element t - 1 of their tables, the descriptor of parameter i of type t is element [t][i].
#include <cstdint>
#include <string>

// One parameter descriptor; an empty label (with 0, 0, 0) marks a parameter the type does not use.
// The formation tables of shots and summons use the same descriptor.
class cEffectParamDesc
{
public:
    cEffectParamDesc() : m_nMin(0), m_nMax(0), m_nDefault(0) {}
    cEffectParamDesc(const char* lpLabel, std::int16_t nMin, std::int16_t nMax, std::int16_t nDefault)
        : m_Label(lpLabel), m_nMin(nMin), m_nMax(nMax), m_nDefault(nDefault)
    {
    }

    bool IsUsed() const { return !m_Label.empty(); }

    std::string m_Label;
    std::int16_t m_nMin;
    std::int16_t m_nMax;
    std::int16_t m_nDefault;
};

constexpr int kEffectParamCount = 5;
constexpr int kCharaEffectTypeCount = 16; // types 1 to 16
constexpr int kScrEffectTypeCount = 13;   // types 1 to 13

// Names and notes end with an empty text.
extern const std::string g_CharaEffectNames[];
extern const std::string g_CharaEffectNotes[];
extern const cEffectParamDesc g_CharaEffectParams[][kEffectParamCount];

extern const std::string g_ScrEffectNames[];
extern const std::string g_ScrEffectNotes[];
extern const cEffectParamDesc g_ScrEffectParams[][kEffectParamCount];
