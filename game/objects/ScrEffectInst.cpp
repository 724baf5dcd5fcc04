/*
 * Keeps the running state of a screen effect as a value that moves from a start to an end, or as a
 * plain timer. PrepareScrEffectInsts first builds one ready record per database entry and
 * direction; Start copies one of them, and Advance then moves it a frame at a time. When a pass
 * ends, Advance either reports the end or has Restart copy a prepared record again, so the
 * prepared tables must be filled before an effect starts.
 */
#include "game/objects/ScrEffectInst.h"

#include <cmath>
#include <utility>

#include "game/app/GameGlobals.h"
#include "game/objects/GameObj.h"
#include "project/Globals.h"

namespace
{
enum
{
    kMove = 1,          // "移動"
    kShakeX = 2,        // "振動（横）"
    kShakeY = 3,        // "振動（縦）"
    kSplitRows = 4,
    kSplitColumns = 5,
    kWaveRows = 6,
    kWaveColumns = 7,
    kBlink = 8,         // "点滅"
    kRotate = 9,
    kCircle = 10,
    kEnlarge = 11,
    kLens = 12,
    kMosaic = 13,
};
} // namespace

void cScrEffectInst::Prepare(int nEntry, int bReversed)
{
    const cDbScrEffect& entry =
        bReversed ? g_Database.m_ScrEffectsCopy.At(nEntry) : g_Database.m_ScrEffects.At(nEntry);
    *this = cScrEffectInst();
    m_nKind = entry.m_nType;
    for (int i = 0; i < 5; ++i)
        m_anParams[i] = entry.m_anParams[i];
    const int T = m_anParams[0];
    switch (m_nKind) {
    case kMove:
        // Reversing exchanges the start point (parameters 1 and 2) with the end point (3 and 4).
        // The work values take the start afterwards, so they follow the direction.
        if (bReversed) {
            std::swap(m_anParams[1], m_anParams[3]);
            std::swap(m_anParams[2], m_anParams[4]);
        }
        m_dValue = 0;
        // A step of 1/6 adds 1 in 6 frames, which makes the value count tenths of a second, the
        // unit of the entry's time.
        m_dStep = 1.0 / 6;
        m_nWork1 = m_anParams[1];
        m_nWork2 = m_anParams[2];
        break;
    case kShakeX:
    case kShakeY:
        m_dValue = 0;
        m_dShake = 0;
        m_dStep = 1.0 / 6;
        m_nWork1 = 0;
        break;
    case kBlink:
        m_dValue = 0;
        m_dStep = 1.0 / 6;
        m_nWork1 = m_nWork2 = 0;
        break;
    case kSplitRows:
    case kSplitColumns:
    case kWaveRows:
    case kWaveColumns:
    case kRotate:
    case kCircle:
    case kEnlarge:
    case kLens:
    case kMosaic: {
        if (bReversed)
            std::swap(m_anParams[1], m_anParams[2]);
        const int p1 = m_anParams[1];
        const int p2 = m_anParams[2];
        // The step has no sign; Advance picks the direction from the ends it is given. From 0 to
        // 120 with time 10 the step is 120 / 60 = 2. With time 0 it is 121, which passes the end
        // in the first frame.
        m_dValue = p1;
        const double dSpan = std::fabs(static_cast<double>(p2) - p1);
        // A time of 0 ends at the first frame: the step carries the value past the end at once.
        m_dStep = T > 0 ? dSpan / (static_cast<double>(T) * 6) : dSpan + 1;
        if (m_nKind == kWaveRows || m_nKind == kWaveColumns)
            m_nWork1 = 0;
        // With equal ends the step would be 0 and the pass would never finish, so the run is timed
        // instead: time 5 lasts about 30 frames.
        if (p1 == p2) {
            m_bTimer = 1;
            m_dStep = 1.0 / 6;
            m_dElapsed = 0;
            m_nLimit = T;
        }
        break;
    }
    default:
        break;
    }
}

void cScrEffectInst::CopyPrepared(int nEffect, int bReversed)
{
    const cScrEffectInst& prepared = bReversed ? g_ScrEffectInstsRev.At(nEffect) : g_ScrEffectInsts.At(nEffect);
    // The prepared record holds defaults for these settings, so they are saved around the copy
    // that overwrites the whole object.
    const int nExecType = m_nExecType;
    const int bRepeat = m_bRepeat;
    *this = prepared;
    m_nEffect = static_cast<int16_t>(nEffect);
    m_nExecType = nExecType;
    m_bRepeat = bRepeat;
    m_bReversed = bReversed;
}

void cScrEffectInst::Start(int nEffect, int nExecType, int bRepeat)
{
    // Both settings are stored first because CopyPrepared carries them over. Type 2 starts in the
    // normal direction.
    m_nExecType = nExecType;
    m_bRepeat = bRepeat;
    CopyPrepared(nEffect, nExecType == 1 ? 1 : 0);
}

int cScrEffectInst::Advance(int a, int b, double dStep)
{
    // A timed run uses its own step and ignores the caller's ends and dStep.
    if (m_bTimer) {
        m_dElapsed += m_dStep;
        if (m_dElapsed <= m_nLimit)
            return 0;
    } else if (b < a) {
        m_dValue -= dStep;
        // The pass ends once the whole part is beyond b, not when it equals b, so the end value
        // itself is still shown.
        if (TruncToInt(m_dValue) >= b)
            return 0;
    } else {
        m_dValue += dStep;
        if (TruncToInt(m_dValue) <= b)
            return 0;
    }
    // A round trip without repeat restarts after its forward pass and ends after the reversed one.
    if (m_bRepeat || (m_nExecType == 2 && !m_bReversed)) {
        Restart();
        return 0;
    }
    return 1;
}

void cScrEffectInst::Restart()
{
    int bReversed = m_bReversed;
    // Round trips change direction at each restart; other types run the same direction again.
    if (m_nExecType == 2)
        bReversed = !bReversed;
    CopyPrepared(m_nEffect, bReversed);
}

void PrepareScrEffectInsts(cVector<cScrEffectInst>& vNormal, cVector<cScrEffectInst>& vReversed)
{
    const int n = g_Database.m_ScrEffects.Size();
    vNormal.assign(n, cScrEffectInst());
    vReversed.assign(n, cScrEffectInst());
    for (int i = 0; i < n; ++i) {
        vNormal.At(i).Prepare(i, 0);
        // The reversed record reads the runtime copy of the table, which must therefore be filled
        // before this call and hold the same entries.
        vReversed.At(i).Prepare(i, 1);
    }
}
