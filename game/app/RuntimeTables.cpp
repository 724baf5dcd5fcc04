#include "game/app/RuntimeTables.h"

namespace {

// Tenths of a second to frames at 60 frames per second, held inside the 32-bit range.
int32_t TenthsToFrames(int32_t nTenths)
{
    const int64_t n = static_cast<int64_t>(nTenths) * 6;
    if (n > INT32_MAX)
        return INT32_MAX;
    if (n < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(n);
}

// The list of one entry. bCommand(j) tells whether frame j turns the command flag on.
template <class Frame, class CommandOf>
cVector<PlayStep> StepsOf(int nEntry, const cVector<Frame>& frames, CommandOf bCommand)
{
    cVector<PlayStep> list;
    list.reserve(frames.size() + 1);
    int32_t nFlag = nEntry == 0 ? 1 : 0;
    for (const Frame& frame : frames) {
        if (nEntry != 0 && bCommand(frame))
            nFlag = 1;
        list.push_back({frame.m_nFrame, nEntry == 0 ? 0 : TenthsToFrames(frame.m_nTime), nFlag});
    }
    if (nEntry == 0)
        list.push_back({PlayStep::kLoop, 0, 1});
    else
        list.push_back({PlayStep::kEnd, 0, 0});
    return list;
}

} // namespace

void BuildDbRuntimeArrays(PlayStepTable& steps, const cVector<cDbAnime>& animes)
{
    steps.clear();
    steps.reserve(animes.size());
    for (int i = 0; i < animes.Size(); ++i)
        steps.push_back(StepsOf(i, animes[i].m_Frames, [](const cDbAnimeFrame& f) { return f.m_bCommand != 0; }));
}

void BuildDbRuntimeArrays(PlayStepTable& steps, const cVector<cDbEffect>& effects)
{
    steps.clear();
    steps.reserve(effects.size());
    for (int i = 0; i < effects.Size(); ++i)
        steps.push_back(StepsOf(i, effects[i].m_Frames, [](const cDbEffectFrame&) { return false; }));
}
