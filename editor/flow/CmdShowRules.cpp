/*
 * Works out dialog states and start values purely from the arguments, with no state kept between
 * calls, so a result holds only for the choices passed in. StartNewCmd alone changes an object,
 * the command it is given. The effect and picture rules share one test for positions that need
 * coordinates.
 */
#include "editor/flow/CmdShowRules.h"

#include "project/Cmd.h"

namespace {

constexpr int kPosScreenCoords = 3;
constexpr int kPosStageCoords = 4;
constexpr int kTimeUntilKey = 0;
constexpr int kTimeUntilStageEnd = 1;
constexpr int kTimeGiven = 2;
constexpr int kFlashTime = 1;

bool UsesCoords(int nPosition)
{
    return nPosition == kPosScreenCoords || nPosition == kPosStageCoords;
}

} // namespace

void StartNewCmd(cEdCmd& cmd, std::initializer_list<int32_t> params)
{
    cmd.m_sTime = 0;
    cmd.m_bParallel = 1;
    std::size_t i = 0;
    for (int32_t v : params) {
        if (i < cmd.m_vParams.size())
            cmd.m_vParams[i] = v;
        ++i;
    }
}

int NewCmdEntry(int nTableSize)
{
    return nTableSize > 1 ? 1 : 0;
}

int PlayableEntry(int nValue, int nTableSize)
{
    return nValue >= 1 && nValue < nTableSize ? nValue : 0;
}

int ParallelFromPause(int nPause)
{
    return nPause == 0 ? 1 : 0;
}

EffectEnables EffectCtrlEnables(int nEffect, int nPosition)
{
    if (nEffect == 0)
        return {false, false, false};
    return {true, UsesCoords(nPosition), true};
}

PictureEnables PictureCtrlEnables(int nPicture, int nPosition, int nTimeKind, bool bFlash, bool bHasId)
{
    // Zeroing leaves every control disabled, but a pause tick of 0 means untick, hence the
    // explicit -1.
    PictureEnables e = {};
    e.nPauseTick = -1;
    // Set before the early return, so the ID edit stays usable for picture 0, which removes
    // pictures.
    e.bId = bHasId;
    if (nPicture == 0)
        return e;
    e.bPosition = true;
    e.bCoords = UsesCoords(nPosition);
    e.bDisplay = true;
    switch (nTimeKind) {
    case kTimeUntilKey:
        // bPause stays false here, so the box is ticked and locked.
        e.nPauseTick = 1;
        break;
    case kTimeUntilStageEnd:
        e.bFollow = true;
        e.nPauseTick = 0;
        break;
    case kTimeGiven:
        e.bFollow = true;
        e.bFlash = true;
        e.bPause = true;
        // With the flash tick the time edit is locked showing 1; without it, nForcedTime 0 keeps
        // its value.
        e.bTime = !bFlash;
        e.nForcedTime = bFlash ? kFlashTime : 0;
        break;
    default:
        // A kind the list cannot show: nothing of the time group is usable, nothing is forced.
        break;
    }
    return e;
}

ScreenColorEnables ScreenColorCtrlEnables(bool bRestore, bool bFlash)
{
    // Restoring wins over bFlash.
    if (bRestore)
        return {false, false, true, false};
    return {true, true, false, bFlash};
}
