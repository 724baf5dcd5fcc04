/*
 * Runs the value that drives a character's effect from a start to an end, one step per frame.
 * PrepareCharaEffectInsts builds a forward and a reversed record for each database entry, and
 * Start copies one of them over the instance. Advance then moves the value and, once it passes the
 * end, either reports the end or has Restart copy a record again. The prepared tables must be
 * filled before the first Start.
 */
#include "game/objects/CharaEffectInst.h"

#include <cmath>
#include <cstdlib>

#include "game/app/GameGlobals.h"
#include "project/Globals.h"

namespace
{
enum
{
    kBlink = 6,        // "点滅"
    kHalfClear = 14,   // "半透明"
    kWaveRows = 4,
    kWaveColumns = 5,
    kKindCount = 17,
};
} // namespace

void cCharaEffectInst::Prepare(int nEntry, int bReversed)
{
    const cDbCharaEffect& entry =
        bReversed ? g_Database.m_CharaEffectsCopy.At(nEntry) : g_Database.m_CharaEffects.At(nEntry);
    *this = cCharaEffectInst();
    m_nKind = entry.m_nType;
    for (int i = 0; i < 5; ++i)
        m_anParams[i] = entry.m_anParams[i];
    const int T = m_anParams[0];
    const int k = m_nKind;
    // A kind outside 1 to 16 leaves start, end, step and limit at 0, so Advance never reports an
    // end.
    if (k <= 0 || k >= kKindCount)
        return;
    if (k == kBlink || k == kHalfClear) {
        m_nStart = 0;
        m_nEnd = T;
        m_dValue = 0;
        m_dStep = 1.0 / 6;
        m_nLimit = T;
    } else {
        int p1 = m_anParams[1];
        int p2 = m_anParams[2];
        if (bReversed)
            std::swap(p1, p2);
        m_nStart = p1;
        m_nEnd = p2;
        m_dValue = p1;
        const double dSpan = std::fabs(static_cast<double>(p2) - p1);
        // A time of 0 ends at the first frame: the step carries the value past the end at once.
        m_dStep = T > 0 ? dSpan / (static_cast<double>(T) * 6) : dSpan + 1;
        m_nLimit = T;
        if (k == kWaveRows || k == kWaveColumns)
            m_nCounter = 0;
    }
    // With no distance to cover, the run is ended by elapsed time against m_nLimit instead.
    if (m_nStart == m_nEnd) {
        m_dStep = 1.0 / 6;
        m_dElapsed = 0;
    }
}

void cCharaEffectInst::CopyPrepared(int nEffect, int bReversed)
{
    const cCharaEffectInst& prepared =
        bReversed ? g_CharaEffectInstsRev.At(nEffect) : g_CharaEffectInsts.At(nEffect);
    // The assignment below overwrites the whole instance, so the settings of the run are carried
    // across it.
    const int nExecType = m_nExecType;
    const int bRepeat = m_bRepeat;
    *this = prepared;
    m_nEffect = static_cast<int16_t>(nEffect);
    m_nExecType = nExecType;
    m_bRepeat = bRepeat;
    m_bReversed = bReversed;
}

void cCharaEffectInst::Start(int nEffect, int nExecType, int bRepeat)
{
    m_nExecType = nExecType;
    m_bRepeat = bRepeat;
    CopyPrepared(nEffect, nExecType == 1 ? 1 : 0);
}

int cCharaEffectInst::Advance()
{
    if (m_nStart == m_nEnd) {
        m_dElapsed += m_dStep;
        if (m_dElapsed <= m_nLimit)
            return 0;
    } else if (m_nEnd < m_nStart) {
        m_dValue -= m_dStep;
        if (m_dValue >= m_nEnd)
            return 0;
    } else {
        m_dValue += m_dStep;
        if (m_dValue <= m_nEnd)
            return 0;
    }
    // A there-and-back run always continues after its forward pass; after the reversed pass only
    // the repeat flag keeps it going.
    if (m_bRepeat || (m_nExecType == 2 && !m_bReversed)) {
        Restart();
        return 0;
    }
    return 1;
}

void cCharaEffectInst::Restart()
{
    int bReversed = m_bReversed;
    if (m_nExecType == 2)
        bReversed = !bReversed;
    CopyPrepared(m_nEffect, bReversed);
}

void cCharaEffectInst::Reset()
{
    m_nEffect = 0;
    m_nCounter = 0;
    m_nState = 0;
    m_dElapsed = 0;
}

void PrepareCharaEffectInsts(cVector<cCharaEffectInst>& vNormal, cVector<cCharaEffectInst>& vReversed)
{
    const int n = g_Database.m_CharaEffects.Size();
    vNormal.assign(n, cCharaEffectInst());
    vReversed.assign(n, cCharaEffectInst());
    for (int i = 0; i < n; ++i) {
        vNormal.At(i).Prepare(i, 0);
        vReversed.At(i).Prepare(i, 1);
    }
}
