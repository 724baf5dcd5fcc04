#pragma once
// The lengths of the key taps that window tests send to a running game until it reacts. The game
// reads its keys once a frame: a button acts only when one frame saw the key up and the next saw it
// down, so a tap and the gap after it must each outlast a frame. On a quiet machine a frame takes
// 16 ms and the first tap is ample; on a crowded one a frame can take longer than a second, so each
// button tap the game missed is followed by one twice as long, up to kLongestTapMs. A direction
// key keeps the first length: the menus repeat a held direction, and a longer hold would move the
// cursor further than one row.
#include <windows.h>

// The first tap and the gap after it, in ms.
constexpr DWORD kFirstTapMs = 300;
constexpr DWORD kLongestTapMs = 2400;

// The length of the tap of the key after one of nTapMs that the game missed.
inline DWORD NextTapMs(WORD wKey, DWORD nTapMs)
{
    if (wKey >= VK_LEFT && wKey <= VK_DOWN)
        return kFirstTapMs;
    return nTapMs * 2 < kLongestTapMs ? nTapMs * 2 : kLongestTapMs;
}
