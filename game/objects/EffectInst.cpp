#include "game/objects/EffectInst.h"

#include <algorithm>

#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/objects/GameObj.h"
#include "project/Globals.h"

cEffectInst::cEffectInst(int nEffect, const cBox& a, const cBox& b, int n)
{
    m_nEffect = nEffect;
    const cDbEffect& e = g_Database.m_Effects.At(nEffect & 0xFFFF);
    const bool bGiant = e.m_bGiantOk != 0;
    if (bGiant && n > 1) {
        m_nW = TruncToInt(static_cast<double>(n) * e.m_nWidth);
        m_nH = TruncToInt(static_cast<double>(n) * e.m_nHeight);
        m_bStretched = 1;
    } else {
        m_nW = e.m_nWidth;
        m_nH = e.m_nHeight;
    }
    double l = std::max(a.dLeft, b.dLeft);
    double r = std::min(a.dRight, b.dRight);
    double t = std::max(a.dTop, b.dTop);
    double btm = std::min(a.dBottom, b.dBottom);
    if (l > r || t > btm)
        l = r = t = btm = 0;
    m_dX = l + (TruncToInt(r - l + 1) >> 1) - (m_nW >> 1);
    m_dY = t + (TruncToInt(btm - t + 1) >> 1) - (m_nH >> 1);
    const int g = bGiant ? std::clamp(n, 0, 255) : 1;
    m_dX += RandRange(-4 * g, 4 * g);
    m_dY += RandRange(-4 * g, 4 * g);
    StartAnime(nEffect);
}

void cEffectInst::StartAnime(int nEffect)
{
    cVector<AnimeSequence> sequences(1);
    for (const PlayStep& step : g_EffectSteps.At(nEffect & 0xFFFF))
        sequences.At(0).push_back({step.nPicture, step.nTime, step.nFlag});
    m_anime.Set(sequences);
    m_anime.SetAnime(0, 1);
}
