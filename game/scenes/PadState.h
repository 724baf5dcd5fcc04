#pragma once
// The player's input as the game reads it once per frame: the direction and button words, the
// keypad-style direction number, the menu filters (direction auto-repeat, buttons that pass once)
// and the histories that the flows' key conditions and the pause screen read.
//
// Words: direction bit 1 left, 2 right, 4 up, 8 down; button bit i = button i + 1 (buttons 1-8).
// Direction number: the layout of a telephone keypad, 5 neutral, 4 left, 6 right, 2 up, 8 down,
// 1 up-left, 3 up-right, 7 down-left, 9 down-right.
#include <cstdint>
#include <string>

#include <windows.h>

#include <mmsystem.h>

#include "common/Vector.h"

// The key configuration, 108 bytes, the layout of user_data\KeyConfig.dat (little-endian):
//   0   12 x 8  assignments: left, right, up, down, buttons 1-8; each {int32 device, int16 code,
//               2 reserved bytes}. Device 8 is the keyboard (code = virtual-key code); devices
//               0-7 are joysticks (code = axis direction 256 left, 512 right, 1024 up, 2048 down,
//               or a mask of joystick button bits).
//   96  4       int32 assignment count (4 directions + up to 8 buttons)
//   100 4       int32 number of joysticks to query
//   104 4       int32 input mode: 0 fixed keys and joystick 0; non-zero the assignments above
#pragma pack(push, 1)
struct KeyAssign
{
    int32_t nDevice;
    int16_t sCode;
    uint8_t byReserved[2];
};
struct KeyConfig
{
    static constexpr int kAssignCount = 12;
    // The four directions, decide and cancel: fewer assignments leave menus that cannot be left.
    static constexpr int kMinAssignCount = 6;
    static constexpr int kKeyboard = 8;
    static constexpr int kMaxJoysticks = 8;

    KeyAssign assign[kAssignCount];
    int32_t nCount;
    int32_t nJoysticks;
    int32_t nMode;
};
#pragma pack(pop)
static_assert(sizeof(KeyConfig) == 108, "KeyConfig.dat holds 108 bytes");

extern KeyConfig g_KeyConfig;

// Reads the 108 bytes of the file into the record: 1. A missing file, one of another size, or one
// that fails KeyConfigAllowed gives 0 and leaves the record unchanged: the caller takes the defaults.
// Why a file that is there was refused is written to the report log.
int LoadKeyConfig(const char* lpszPath, KeyConfig& config);
// Whether a configuration holds what a player could set: 6 to 12 assignments, 0 to 8 joysticks, the
// input mode 0 or 1, and each assignment in use (the first count of them) a virtual key (1-254) of
// the keyboard, or an axis direction (256, 512, 1024, 2048) or a button mask (1-255) of a joystick
// that is queried (below the joystick count). None depends on the project. The first value refused
// goes to lpWhy.
bool KeyConfigAllowed(const KeyConfig& config, std::string* lpWhy = nullptr);
// Arrow keys for the directions, Z X C V A S D F for buttons 1-8 (the reserved bytes are left
// as they are), count 12, one joystick, fixed input.
void SetDefaultKeyConfig(KeyConfig& config);

// The input sources: GetAsyncKeyState and joyGetPosEx unless a test installs its own. Each setter
// returns the previous source (null while the system function is in use); null restores it.
typedef SHORT (*KeyStateSource)(int nVirtKey);
typedef MMRESULT (*JoystickSource)(UINT uJoyId, JOYINFOEX* lpInfo);
KeyStateSource SetKeyStateSource(KeyStateSource source);
JoystickSource SetJoystickSource(JoystickSource source);
// Waits for the threads still looking for absent joysticks (a test that changes the source).
void FinishJoystickProbes();

// One run of a held or released state: state 1 held, 0 not held, and its length in frames.
struct PadRun
{
    int32_t nState;
    int32_t nFrames;
};

// One entry of a value ring: a word value and the number of consecutive frames it lasted.
struct PadRingEntry
{
    int16_t sValue;
    int32_t nRun;
};

class cPadState
{
public:
    static constexpr int kRingSize = 32;
    static constexpr int kRunCount = 32;
    // Direction states of m_vDirRuns: 0 none, 1 left, 2 right, 3 up, 4 down, 5 up-left,
    // 6 down-left, 7 up-right, 8 down-right (exactly that word), 9 any direction.
    static constexpr int kDirStates = 10;
    // Button states of m_vButtonRuns: 0 no button, 1-8 that button down.
    static constexpr int kButtonStates = 9;

    cPadState();

    // Joystick button bits for buttons 1-8: 1 << i.
    void InitButtonMasks();
    // First delay and interval of the direction auto-repeat, in frames (start-up: 18 and 6).
    void SetRepeat(int nFirstDelay, int nInterval);

    // Fixed input: joystick nJoystick (flags bit 1) and then the keyboard (flags bit 2) for what
    // the joystick did not give. An unplugged joystick is looked for again after 2 x nRetry frames,
    // by a thread (an absent joystick is slow to answer); the frame after its answer reads it.
    // Returns 0 when the configured input mode is in effect (nothing read), else 1.
    int PollJoystick(int nJoystick, int nFlags, int nRetry);
    // Configured input through g_KeyConfig. Returns 0 when the fixed mode is in effect, else 1.
    int PollAllJoysticks(int nPlayers, int nRetry);
    // Whether an axis code (256 left, 512 right, 1024 up, 2048 down) holds on the joystick data.
    static bool AxisHeld(const JOYINFOEX& info, int nCode);

    // Menus: removes a held direction except on its first frame and at the repeat counts.
    void RepeatDirections();
    // Menus: passes the buttons of the mask (0 = all eight) only in the frame they are pressed;
    // one latch serves all of them, so a button pressed while another is held does not pass.
    void ButtonEdges(int nMask);

    // Play, once per frame: the value rings and the run lists.
    void RecordHistory();
    void RecordRuns();
    // The value of word 0 (directions) or 1 (buttons) nFrames frames ago (0 = now).
    int ValueAgo(int nWord, int nFrames) const;

    void ClearHistory();
    void ResetRuns();
    void ResetDirection();
    void ClearButtons();
    // ClearHistory, ResetRuns, ResetDirection, ClearButtons.
    void Reset();

    // The direction number of a word: left wins over right, up over down.
    static int DirectionNumber(int nWord);

    uint16_t m_wDir = 0;
    uint16_t m_wButtons = 0;
    // (previous raw direction word << 4) | current raw word, for the repeat.
    uint16_t m_wDirPair = 0;
    // Rings of the direction word (0) and the button word (1).
    PadRingEntry m_Rings[2][kRingSize];
    int32_t m_nRingIndex[2];
    // For each direction state, its last 32 runs, newest first.
    cVector<cVector<PadRun>> m_vDirRuns;
    // For each button state, its last 32 runs, newest first.
    cVector<cVector<PadRun>> m_vButtonRuns;
    int32_t m_nDirNumber = 5;
    int32_t m_nRepeatH = 0;
    int32_t m_nRepeatV = 0;
    int32_t m_nFirstDelay = 0;
    int32_t m_nInterval = 0;
    int32_t m_bEdgeLatch = 0;
    uint16_t m_wJoyMasks[8] = {};
    int32_t m_bJoyConnected = 0;
    // Frames until the next query of an unplugged joystick.
    int32_t m_nRetryCountdown = 0;

private:
    // Queries joystick nJoystick through the source: 1 and the data on success.
    int QueryJoystick(int nJoystick, int nRetry, JOYINFOEX& info);
};

// Whether a virtual key is down now (high bit of the installed key state source).
bool KeyDown(int nVirtKey);
