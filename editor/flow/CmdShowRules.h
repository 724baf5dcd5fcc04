#pragma once
// The value-dependent rules of the graphic, effect, picture, screen colour and music command
// dialogs, without a window: which controls a choice leaves usable, the ticks it forces, the
// parallel flag that a pause gives and the database entries that a new command or a preview may
// name.
#include <cstdint>
#include <initializer_list>

class cEdCmd;

// What every one of these dialogs gives a new command: time 0, run in parallel, and the values in
// order from parameter 0 (values beyond the parameter vector are dropped).
void StartNewCmd(cEdCmd& cmd, std::initializer_list<int32_t> params);

// A new command names database entry 1 of its table; a table that holds only entry 0 (or none)
// has no entry 1, and the command then names 0, as loading resets a reference outside its table.
int NewCmdEntry(int nTableSize);

// The entry that "再生" and the sound preview play: the value when it names an entry from 1 to
// size - 1, else 0 (nothing plays).
int PlayableEntry(int nValue, int nTableSize);

// A command that pauses the flow (its "一時停止" box ticked) does not run in parallel: 1 for a
// pause of 0, 0 otherwise.
int ParallelFromPause(int nPause);

// Effect dialog: entry 0 ("エフェクトの消去") disables everything but the effect combo; otherwise
// the position combo, the offsets, the scale and the pause box are usable, and the block
// coordinates only for positions 3 ("画面座標で指定") and 4 ("ステージ座標で指定").
struct EffectEnables
{
    bool bPosition; // combo 1232
    bool bCoords;   // edits 1206 and 1210
    bool bDisplay;  // edits 1040, 1048, 1208 and check box 1231
};
EffectEnables EffectCtrlEnables(int nEffect, int nPosition);

// Picture dialog, from the picture (0 removes pictures), the position, the time kind, the
// "瞬間表示(1/60s)" tick and the "ピクチャーID" tick.
struct PictureEnables
{
    bool bPosition; // combo 1232
    bool bCoords;   // edits 1206 and 1210
    bool bDisplay;  // edits 1040, 1048, 1208, check box 1181, combo 1233
    bool bFollow;   // check box 1456
    bool bFlash;    // check box 1239
    bool bPause;    // check box 1231
    bool bTime;     // edit 1113
    bool bId;       // edit 1461
    int nPauseTick; // -1 leaves the pause box, 0 unticks it, 1 ticks it
    int nForcedTime; // 0 leaves edit 1113, otherwise the value it shows
};
PictureEnables PictureCtrlEnables(int nPicture, int nPosition, int nTimeKind, bool bFlash, bool bHasId);

// Screen colour dialog, from the "元の色に戻す" and "瞬間表示" ticks.
struct ScreenColorEnables
{
    bool bSliders;     // sliders 1245, 1246, 1247, 1251 with their value edits
    bool bFlash;       // check box 1248
    bool bUntickFlash; // 1248 is unticked
    bool bFlashCount;  // edit 1208
};
ScreenColorEnables ScreenColorCtrlEnables(bool bRestore, bool bFlash);
