#pragma once
// Playback tables derived from the database right after it has loaded: for every animation and
// every effect the list of its frames in game frames, so that nothing converts times while playing.
// Built once at start-up, addressed by the database index, never changed afterwards.
#include <cstdint>

#include "common/Vector.h"
#include "project/DbAnime.h"
#include "project/DbEffect.h"

// One step of an animation or effect playback.
struct PlayStep
{
    // Pictures that end a list instead of showing a frame.
    static constexpr int32_t kLoop = -2; // entry 0, the dummy that loops
    static constexpr int32_t kEnd = -4;  // the end of an animation or effect

    int32_t nPicture; // the frame's picture number, or kLoop / kEnd
    int32_t nTime;    // frames of 1/60 s to show it
    int32_t nFlag;    // animations: 1 from the first frame that runs commands on; entry 0: 1
};

typedef cVector<cVector<PlayStep>> PlayStepTable;

// Empties the table and gives it one list per entry: entry i's frames with their display times
// (tenths of a second) times 6, held at INT32_MAX, then {kEnd, 0, 0}. Entry 0 is the dummy: its
// frames have time 0 and flag 1 and its list ends in {kLoop, 0, 1}.
// Animations: the flag is 0 before the first frame whose "コマンドを実行する" switch is on and 1 from
// it to the last frame. Effects: the flag is 0.
void BuildDbRuntimeArrays(PlayStepTable& steps, const cVector<cDbAnime>& animes);
void BuildDbRuntimeArrays(PlayStepTable& steps, const cVector<cDbEffect>& effects);
