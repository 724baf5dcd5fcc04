#pragma once
// Where the game window was and how large its client area was when it was last closed in window
// mode (user_data\Window.dat). Full-screen games neither read nor write it.
// Layout at data version 890 (32 bytes): u32 version, u32 5, i32 x, y, width, height, maximised,
// u32 0 (no strings). The same five members for every data version. A file that does not read
// whole, or holds what the game never writes (a place or size past the window coordinates Windows
// has, a size below 0, a maximised flag other than 0 or 1), is refused: the report log says why, and
// start-up opens the window where a first start does.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"

class cWindowPlacement : public cSerialObj
{
public:
    // Client sizes that a stored placement may restore, pixels; other sizes are not applied.
    static constexpr int32_t kMinWidth = 100;
    static constexpr int32_t kMinHeight = 100;
    static constexpr int32_t kMaxWidth = 3200;
    static constexpr int32_t kMaxHeight = 2400;
    // The window coordinates Windows has (a window's place and size are 16-bit values).
    static constexpr int32_t kMinCoord = -32768;
    static constexpr int32_t kMaxCoord = 32767;

    // Every member 0.
    cWindowPlacement();

    void RegisterMembers(uint32_t nVersion) override;
    // A file the game could have written is kept as stored: start-up decides whether the place is
    // still on a monitor (PlaceRememberedOnMonitors), and HasApplicableSize whether the size may be
    // restored. A refused file leaves the record unchanged (UserFile.h: LoadCheckedRecord).
    int Load(cDataFile& file) override;
    // The place within the window coordinates, the size from 0 to kMaxCoord, the maximised flag 0
    // or 1; the first value refused goes to lpWhy.
    bool ValuesAllowed(std::string* lpWhy = nullptr) const;

    void Set(int32_t x, int32_t y, int32_t nWidth, int32_t nHeight, int32_t bMaximised);
    // True when the stored client size lies inside kMin .. kMax in both directions, so start-up may
    // resize the window to it.
    bool HasApplicableSize() const;

    int32_t m_nX = 0;          // left edge of the outer frame, screen pixels
    int32_t m_nY = 0;          // top edge, screen pixels
    int32_t m_nWidth = 0;      // client width, pixels
    int32_t m_nHeight = 0;     // client height, pixels
    int32_t m_bMaximised = 0;  // 1 when the window was maximised
};
