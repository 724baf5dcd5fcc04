#pragma once
// A condition: one question about the running game (a variable, a status, a state, a distance).
// Conditions gate the appearance of blocks, characters and items, the start of flows and the
// flow-operation command. The editor edits them, the game evaluates them.
#include <cstdint>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "common/Vector.h"

class cCond : public cSerialObj
{
public:
    // Condition kinds (index into g_CondKindNames).
    enum
    {
        kKindNone = 0,
        kKindCommonVar = 1,
        kKindStageVar = 2,
        kKindCharaVar = 3,
        kKindStatus = 4,
        kKindStatus2 = 5,
        kKindStatus3 = 6,
        kKindDistance = 7,
    };

    // Every member 0. Copies copy every member (the record layer rebuilds the registrations).
    cCond();

    void RegisterMembers(uint32_t nVersion) override;
    // Reads the condition and converts the values of files older than the current version.
    // 0 when the file is damaged; the condition is then unchanged.
    int Load(cDataFile& file) override;
    int Save(cDataFile& file) override;

    // Every member 0.
    void SetDefaults();

    bool operator==(const cCond& other) const;
    bool operator!=(const cCond& other) const { return !(*this == other); }

    // Brings the values read from a file of data version nVersion to the current numbering.
    void Convert(uint32_t nVersion);

    // Members; the kinds that use each one are given beside it.
    uint8_t m_byKind = 0;        // 1 to 7, 0 = none
    uint8_t m_byLeftKind = 0;    // 4: 0 status, 1 variable; 7: range display (g_CondShowNames)
    uint8_t m_byLeftScope = 0;   // 4: 0 common, 1 stage variable
    uint8_t m_bySubject = 0;     // 4, 5: 0 the owner, 1-4 targets, 5 the system; 7: the other character
    uint8_t m_byItem = 0;        // 4: status item; 5: property; 6: state; 7: range colour
    int16_t m_sNumber = 0;       // 1-3: variable number from 1; 4: left variable; 5: property value
    uint8_t m_byRightKind = 0;   // 4: 0 constant, 1 random, 2 status, 3 variable; 7: show before appearing
    int32_t m_nValue = 0;        // 1-4: compared constant; 7: distance in half blocks (16 dot)
    int32_t m_nRandLow = 0;      // 4: lower bound of a random right operand
    int32_t m_nRandHigh = 0;     // 4: upper bound of a random right operand
    uint8_t m_byRightSubject = 0; // 4: owner of a status right operand; 7: show while transparent
    uint8_t m_byRightItem = 0;   // 4: status item of the right operand
    uint8_t m_byRightScope = 0;  // 4: variable scope of the right operand
    int16_t m_sRightNumber = 0;  // 4: right variable; 7: extra distance in dot, -15 to 15
    uint8_t m_byCompare = 0;     // 1-5: comparison code; 6: 0 if, 1 if not; 7: 0 within, 1 outside
    uint8_t m_byPercent = 0;     // 4: the right operand is a percentage
    uint8_t m_byLeftCoord = 0;   // 4: coordinate kind of a left position status
    uint8_t m_byRightCoord = 0;  // 4: coordinate kind of a right position status
    uint8_t m_byDirection = 0;   // 7: how the distance is measured (g_CondDirNames)

private:
    // Two 2-byte values of files below version 110, read and dropped.
    int16_t m_sDropped[2] = {0, 0};
};

using cCondVector = cVector<cCond>;

// u32 count, then each condition. The vector is replaced only when every condition was read; a
// count that the rest of the file cannot hold or a damaged condition gives 0 and leaves it as it
// was.
int LoadCondVector(cCondVector& vConds, cDataFile& file);
// u32 count, then each condition's Save. 0 when a write failed.
int SaveCondVector(cCondVector& vConds, cDataFile& file);

// Same size and pairwise equal in order.
bool IsEqualCondVector(const cCondVector& a, const cCondVector& b);

// Comparison code nCompare (g_CompareNames) applied to the left value L and the right value R.
// An unknown code never holds.
bool CompareCondValues(int nCompare, int32_t L, int32_t R);
