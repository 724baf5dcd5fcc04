#pragma once
// Where the game window was and how large its client area was when it was last closed in window
// mode (user_data\Window.dat). Full-screen games neither read nor write it.
// Layout at data version 890 (32 bytes): u32 version, u32 5, i32 x, y, width, height, maximised,
// u32 0 (no strings). The same five members for every data version.
#include <cstdint>

#include "common/SerialObj.h"

class cWindowPlacement : public cSerialObj
{
public:
    // Client sizes that a stored placement may restore, pixels; other sizes are not applied.
    static constexpr int32_t kMinWidth = 100;
    static constexpr int32_t kMinHeight = 100;
    static constexpr int32_t kMaxWidth = 3200;
    static constexpr int32_t kMaxHeight = 2400;

    // Every member 0.
    cWindowPlacement();

    // Every member is kept as stored (a damaged file leaves the record unchanged): start-up decides
    // whether the place is still on a monitor (PlaceRemembered), and HasApplicableSize whether the
    // size may be restored.
    void RegisterMembers(uint32_t nVersion) override;

    void Set(int32_t x, int32_t y, int32_t nWidth, int32_t nHeight, int32_t bMaximised);
    // True when the stored client size lies inside kMin .. kMax in both directions, so start-up may
    // resize the window to it.
    bool HasApplicableSize() const;

    int32_t m_nX = 0;          // left edge of the outer frame, screen pixels
    int32_t m_nY = 0;          // top edge, screen pixels
    int32_t m_nWidth = 0;      // client width, pixels
    int32_t m_nHeight = 0;     // client height, pixels
    int32_t m_bMaximised = 0;  // non-zero when the window was maximised
};
