#pragma once
// A window placement as the editor stores it in e_data\EditConfig.dat (and as older project option
// files still contain it).
// Layout at data version 890: u32 6, i32 valid flag, x, y, width, height, further value; u32 0.
// The valid flag is stored from version 72, the further value from 122.
#include <cstdint>

#include "common/SerialObj.h"
#include "common/WorkArea.h"

class cWnd;

class cWndPlacementRec : public cSerialObj
{
public:
    // Nothing stored, the window shown.
    cWndPlacementRec();

    void RegisterMembers(uint32_t nVersion) override;
    // The base part. The place is kept as stored, only bounded to kFarAway on each side so that a
    // damaged file cannot overflow a window's edges: whether it is still on a monitor is decided when
    // the window opens (cWnd::SetRememberedPos), with the monitors as they are then.
    int Load(cDataFile& file) override;
    // Gives a window about to be made its place: the stored one when valid, held to the monitors as
    // they are when the window opens (cWnd::SetRememberedPos, ptDefault when they no longer show
    // it), else ptDefault.
    void PlaceWindow(cWnd& wnd, POINT ptDefault) const;

    // Farther from the screen's origin than any monitor, pixels.
    static constexpr int32_t kFarAway = kFarAwayPixels;

    int32_t m_bValid = 0;   // 1 once a placement has been stored
    int32_t m_nX = 0;       // screen coordinates, pixels
    int32_t m_nY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nExtra = 1;   // tool windows: whether they are shown
};

// Stores a window's placement (screen position, usable client size in pixels) into the record and
// marks it valid; the further value stays.
void StoreWndPlacement(cWndPlacementRec& place, int x, int y, int nWidth, int nHeight);
