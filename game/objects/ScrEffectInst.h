#pragma once
// The screen effect of the running stage (13 kinds from "移動" to "モザイク"): a value that runs from
// a start to an end over the entry's time ("実行時間(1/10s)", 6 frames a tenth), once, reversed,
// back and forth or repeatedly, or a timer for the kinds that count frames themselves. The stage's
// screen-effect handlers read the value and the work values and call Advance once per frame with
// the pass's start and end. A run copies the record prepared at start-up for its entry and
// direction.
#include <cstdint>

#include "common/Vector.h"

class cScrEffectInst
{
public:
    // Builds the record of ScrEffect entry nEntry (a bad index is a checked-vector fault; entry 0
    // is used): the normal direction from the database's table, the reversed one from its runtime
    // copy (start and end exchanged). A time of 0 reaches the end value in one frame.
    void Prepare(int nEntry, int bReversed);
    // Starts entry n with execution type x (0 normal, 1 reversed, 2 there and back) and the repeat
    // flag, from the prepared tables.
    void Start(int nEffect, int nExecType, int bRepeat);
    // One frame of a pass from a to b by dStep; 1 when the run has ended.
    int Advance(int a, int b, double dStep);
    // Next pass of a repeating or round-trip run.
    void Restart();

    int16_t m_nEffect = 0;      // 0 = none
    int32_t m_nKind = 0;        // kind of the entry
    int32_t m_anParams[5] = {}; // the entry's time and parameters p1 to p4 (as prepared)
    int32_t m_nExecType = 0;
    int32_t m_bRepeat = 0;
    int32_t m_bReversed = 0;
    int32_t m_bTimer = 0;       // the run counts its time
    double m_dElapsed = 0;      // tenths of a second
    int32_t m_nLimit = 0;       // the entry's time
    double m_dValue = 0;
    double m_dShake = 0;        // offset of the shaking kinds
    double m_dStep = 0;         // per frame
    int32_t m_nWork1 = 0;
    int32_t m_nWork2 = 0;

private:
    void CopyPrepared(int nEffect, int bReversed);
};

// Sizes both vectors to the ScrEffect table and prepares every element.
void PrepareScrEffectInsts(cVector<cScrEffectInst>& vNormal, cVector<cScrEffectInst>& vReversed);
