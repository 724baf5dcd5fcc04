/*
 * Sets up an effect animation on the stage and draws one frame of it per call. The two set-up
 * paths, one from a pair of boxes and one from a given place and size, fill position, size and
 * stretch flag and then hand over to StartAnime. Draw relies on those values: it advances the
 * animation, turns stage dots into screen dots and copies the frame, and a result of 1 tells the
 * caller that the effect is over.
 */
#include "game/objects/EffectInst.h"

#include <algorithm>

#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/display/Blit.h"
#include "game/objects/CharaDraw.h"
#include "game/objects/GameObj.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"

cEffectInst::cEffectInst(int nEffect, const cBox& a, const cBox& b, int n)
{
    SetUpHit(nEffect, a, b, n);
}

void cEffectInst::SetUpHit(int nEffect, const cBox& a, const cBox& b, int n)
{
    m_nEffect = nEffect;
    m_bStretched = 0;
    m_bPause = 0;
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
    // Boxes that just touch still count as overlapping; boxes apart fall back to the point 0, 0.
    // Example: spans 10 to 41 and 30 to 61 share 30 to 41, 12 dots, so a 32 wide effect starts at
    // 30 + 6 - 16 = 20.
    double l = std::max(a.dLeft, b.dLeft);
    double r = std::min(a.dRight, b.dRight);
    double t = std::max(a.dTop, b.dTop);
    double btm = std::min(a.dBottom, b.dBottom);
    if (l > r || t > btm)
        l = r = t = btm = 0;
    m_dX = l + (TruncToInt(r - l + 1) >> 1) - (m_nW >> 1);
    m_dY = t + (TruncToInt(btm - t + 1) >> 1) - (m_nH >> 1);
    // Limits the scatter, not the drawn size: n = 3 gives -12 to 12 dots.
    const int g = bGiant ? std::clamp(n, 0, 255) : 1;
    m_dX += RandRange(-4 * g, 4 * g);
    m_dY += RandRange(-4 * g, 4 * g);
    StartAnime(nEffect);
}

void cEffectInst::StartAnime(int nEffect)
{
    AnimeSequence& sequence = m_anime.ReuseSingle();
    const cVector<PlayStep>& steps = g_EffectSteps.At(nEffect & 0xFFFF);
    sequence.reserve(steps.size());
    for (const PlayStep& step : steps)
        sequence.push_back({step.nPicture, step.nTime, step.nFlag});
    m_anime.SetAnime(0, 1);
}

cEffectInst::cEffectInst(int nEffect, double x, double y, int w, int h, int bPause)
{
    SetUpAt(nEffect, x, y, w, h, bPause);
}

void cEffectInst::SetUpAt(int nEffect, double x, double y, int w, int h, int bPause)
{
    m_nEffect = nEffect;
    m_dX = x;
    m_dY = y;
    m_nW = w;
    m_nH = h;
    m_bPause = bPause;
    // Width alone decides; a different height by itself keeps the plain copy.
    m_bStretched = w != g_Database.m_Effects.At(nEffect & 0xFFFF).m_nWidth ? 1 : 0;
    StartAnime(nEffect);
}

int cEffectInst::Draw(DDSURFACEDATA* lpDest, int bHold)
{
    const int nEntry = m_nEffect & 0xFFFF;
    const cVector<cDbEffect>& effects = g_Database.m_Effects;
    if (nEntry >= effects.Size() || effects[nEntry].m_Frames.empty())
        return 1;
    // Stepping comes before the surface checks, so an effect that cannot be drawn still runs to
    // its end.
    const int f = bHold && !m_bPause ? m_anime.Current() : m_anime.Step();
    if (f == PlayStep::kEnd)
        return 1;
    // Effect entry e (from 1) owns the surfaces 2e - 2 and 2e - 1 of the stage's effect pictures.
    const int nFirst = 2 * nEntry - 2;
    if (!lpDest || f < 0 || nEntry <= 0 || nFirst + 1 >= g_EffectSurfaces.Size())
        return 0;
    const int x = TruncToInt(m_dX - g_pStageScene->m_axisX.m_dPos);
    const int y = TruncToInt(m_dY - g_pStageScene->m_axisY.m_dPos);
    const cDbEffect& e = effects[nEntry];
    if (m_bStretched) {
        DDSURFACEDATA* lpSrc = &g_EffectSurfaces[UseFirstSurfaces() ? nFirst : nFirst + 1];
        const int64_t sx = static_cast<int64_t>(f) * e.m_nWidth;
        if (sx <= INT32_MAX)
            DDStretchBlt(lpDest, x, y, m_nW, m_nH, lpSrc, static_cast<int>(sx), 0, e.m_nWidth, e.m_nHeight, 1);
    } else {
        // Unstretched, m_nW is the entry's width, so frame 3 of a 64 wide effect starts at 192.
        const int64_t sx = static_cast<int64_t>(f) * m_nW;
        if (sx <= INT32_MAX)
            DDBlt(lpDest, x, y, m_nW, m_nH, &g_EffectSurfaces[nFirst], static_cast<int>(sx), 0, 1);
    }
    return 0;
}
