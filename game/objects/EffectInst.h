#pragma once
// cEffectInst: one effect animation of the stage's "Effect" table played once at a stage position
// (a hit, or the command "エフェクトの実行"). It lives in the stage scene's m_lEffects until its
// drawing reports the end. The frames of an effect lie side by side in its picture; the playback
// steps come from g_EffectSteps (one sequence per entry, ended by PlayStep::kEnd).
#include <cstdint>

#include "common/AnimePlayer.h"

struct DDSURFACEDATA;

class cEffectInst
{
public:
    // Stage dots: left, top, right, bottom (bounds included).
    struct cBox
    {
        double dLeft, dTop, dRight, dBottom;
    };

    cEffectInst() = default;
    // A hit effect of entry nEffect (low 16 bits) centred on the overlap of the two boxes, scattered
    // by up to 4 dots (4 x the enlargement factor n when the entry allows enlargement and n > 1,
    // then also drawn n times its size). An entry outside the table is reported by the checked
    // access and entry 0 is used.
    cEffectInst(int nEffect, const cBox& a, const cBox& b, int n);
    // The same on a record that ended (a spare node of the stage's list): every value as the
    // constructor sets it, the animation's memory kept.
    void SetUpHit(int nEffect, const cBox& a, const cBox& b, int n);
    // The command's effect: entry nEffect (low 16 bits; outside the table the checked access
    // reports it and entry 0 is used) with its top-left at (x, y) in stage dots, drawn w x h
    // (stretched when w is not the entry's width); bPause: it plays on while the game is frozen.
    cEffectInst(int nEffect, double x, double y, int w, int h, int bPause);
    void SetUpAt(int nEffect, double x, double y, int w, int h, int bPause);

    // The animation player gets the entry's sequence (in the memory of the one it held) and starts
    // it by force.
    void StartAnime(int nEffect);
    // One drawn frame at the position less the scroll: the animation steps one tick unless bHold
    // is set and the effect does not play while frozen. 1 when the effect has ended (its list
    // reached its end, or the entry has no frames), else 0.
    int Draw(DDSURFACEDATA* lpDest, int bHold);

    int32_t m_nEffect = 0;
    double m_dX = 0;          // top-left in stage dots
    double m_dY = 0;
    int32_t m_nW = 0;         // drawn size
    int32_t m_nH = 0;
    int32_t m_bStretched = 0; // drawn at another size than the entry's
    cAnimePlayer m_anime;
    int32_t m_bPause = 0;     // advances while the game is frozen
};
