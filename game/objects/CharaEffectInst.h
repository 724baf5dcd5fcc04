#pragma once
// The chara effect that a character carries: a value that runs from a start to an end over the
// effect's time ("実行時間(1/10s)", 6 frames a tenth), once, reversed, back and forth or
// repeatedly; the character drawing distorts the character by it (16 kinds from "破裂" to
// "ぼかし"). A run copies the record prepared at start-up for its entry and direction.
#include <cstdint>

#include "common/Vector.h"

class cCharaEffectInst
{
public:
    // Builds the record of CharaEffect entry nEntry (a bad index is a checked-vector fault; entry
    // 0 is used): the normal direction from the database's table, the reversed one (start and end
    // exchanged) from its runtime copy.
    void Prepare(int nEntry, int bReversed);
    // Starts entry n with execution type x (0 normal, 1 reversed, 2 there and back) and the repeat
    // flag, from the prepared tables.
    void Start(int nEffect, int nExecType, int bRepeat);
    // One frame; 1 when the run has ended.
    int Advance();
    // Next pass of a repeating or round-trip run.
    void Restart();
    // Back to no effect.
    void Reset();

    int16_t m_nEffect = 0;      // 0 = none
    int32_t m_nKind = 0;        // kind of the entry
    int32_t m_anParams[5] = {}; // the entry's time and parameters p1 to p4
    int32_t m_nExecType = 0;
    int32_t m_bRepeat = 0;
    int32_t m_bReversed = 0;
    int32_t m_nStart = 0;       // S
    int32_t m_nEnd = 0;         // E
    double m_dValue = 0;        // v
    double m_dStep = 0;         // per frame
    int32_t m_nCounter = 0;     // frame counter of the wave and blink kinds
    int32_t m_nState = 0;       // blink state
    double m_dElapsed = 0;      // tenths of a second, for a timed run
    int32_t m_nLimit = 0;       // the entry's time

private:
    void CopyPrepared(int nEffect, int bReversed);
};

// Sizes both vectors to the CharaEffect table and prepares every element.
void PrepareCharaEffectInsts(cVector<cCharaEffectInst>& vNormal, cVector<cCharaEffectInst>& vReversed);
