/*
 * Reads keyboard and joysticks into a direction word and a button word, then filters and records
 * them. g_KeyConfig.nMode picks the poll: PollJoystick with fixed keys at 0, PollAllJoysticks with
 * assigned ones otherwise, each returning 0 in the other's mode. RepeatDirections and ButtonEdges
 * rewrite the words in place, and the history methods record what the words hold at that moment,
 * so the order of calls decides whether raw or filtered input is kept. Absent joysticks are looked
 * for on separate threads.
 */
#include "game/scenes/PadState.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "common/StrUtil.h"
#include "game/scenes/UserFile.h"

KeyConfig g_KeyConfig;

namespace {

// Null means that the system is asked directly; the same holds for the joystick source.
KeyStateSource s_KeySource = nullptr;
JoystickSource s_JoySource = nullptr;

// An axis runs from 0 to 65535, and the outer 10000 at either end count as pushed: 65535 - 10000 =
// 55535.
constexpr int kAxisLow = 10000;
constexpr int kAxisHigh = 55535;

// Direction words of the direction states 0-8 (state 9 is "any direction").
constexpr uint16_t kDirStateWords[9] = {0, 1, 2, 4, 8, 5, 9, 6, 10};

// Keyboard buttons 1-8 of the fixed input.
constexpr int kFixedButtonKeys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};

MMRESULT QueryJoySource(UINT uJoyId, JOYINFOEX* lpInfo)
{
    return s_JoySource ? s_JoySource(uJoyId, lpInfo) : joyGetPosEx(uJoyId, lpInfo);
}

// A joystick that is not there takes milliseconds to say so (the system looks for it among the
// devices each time), which a frame cannot spare: an absent joystick is looked for by a thread of
// its own, one per joystick number, and the frames read the answer once it has come.
struct JoyProbe
{
    // Set while a probe is out. The thread then owns nResult, which is read only after the thread
    // has ended.
    HANDLE hThread;
    UINT uJoyId;
    JoystickSource source; // the source when the probe began
    MMRESULT nResult;
};
// Lives as long as the program because a running thread holds a pointer to its entry.
JoyProbe s_Probes[16];

DWORD WINAPI JoyProbeBody(LPVOID lpParam)
{
    JoyProbe& probe = *static_cast<JoyProbe*>(lpParam);
    JOYINFOEX info;
    std::memset(&info, 0, sizeof(info));
    info.dwSize = sizeof(JOYINFOEX);
    info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    // Uses the source copied at the start, so a change of s_JoySource does not reach a probe
    // already running.
    probe.nResult = probe.source ? probe.source(probe.uJoyId, &info) : joyGetPosEx(probe.uJoyId, &info);
    return 0;
}

// 1 when the absent joystick has come back, 0 when it is still absent, -1 while the answer is not
// in (the first call starts the probe).
int ProbeJoystick(int nJoystick)
{
    if (nJoystick < 0 || nJoystick >= static_cast<int>(std::size(s_Probes)))
        return 0;
    JoyProbe& probe = s_Probes[nJoystick];
    if (!probe.hThread) {
        // The entry is filled in before the thread starts, since the thread reads it through the
        // pointer and overwrites nResult.
        probe.uJoyId = static_cast<UINT>(nJoystick);
        probe.source = s_JoySource;
        probe.nResult = JOYERR_UNPLUGGED;
        probe.hThread = CreateThread(nullptr, 0, JoyProbeBody, &probe, 0, nullptr);
        if (!probe.hThread) {
            // No thread to spare: ask here.
            JoyProbeBody(&probe);
            return probe.nResult == JOYERR_NOERROR ? 1 : 0;
        }
        return -1;
    }
    // A wait of 0 only asks whether the thread has ended, so the frame is not held up.
    if (WaitForSingleObject(probe.hThread, 0) != WAIT_OBJECT_0)
        return -1;
    // Each answer is handed out once; with the handle cleared, the next call starts a new probe.
    CloseHandle(probe.hThread);
    probe.hThread = nullptr;
    return probe.nResult == JOYERR_NOERROR ? 1 : 0;
}

// Keeps the newest run in front. From {1, 3}, {0, 5} a further state 1 gives {1, 4}, {0, 5}; a
// state 0 after that puts {0, 1} in front, and the oldest run drops off past kRunCount.
void PushRun(cVector<PadRun>& runs, int nState)
{
    if (!runs.empty() && runs.front().nState == nState) {
        if (runs.front().nFrames < INT32_MAX)
            ++runs.front().nFrames;
        return;
    }
    runs.insert(runs.begin(), PadRun{nState, 1});
    if (runs.Size() > cPadState::kRunCount)
        runs.pop_back();
}

// One axis part of the repeat: bits of the word that pass this frame.
uint16_t RepeatPart(uint16_t wCur, uint16_t wPrev, int32_t& nCount, int nFirst, int nInterval)
{
    // A change passes at once and restarts the count, a release included.
    if (wCur != wPrev) {
        nCount = 0;
        return wCur;
    }
    if (nCount < INT32_MAX)
        ++nCount;
    // A held direction passes when its count is a multiple of nInterval and has reached nFirst.
    // With 20 and 8, count 16 is held back and 24, 32 and 40 pass, so the first repeat comes at
    // 24. An interval of 0 or less means no repeat, and testing it first avoids a division by
    // zero.
    if (nCount < nFirst || nInterval <= 0 || nCount % nInterval != 0)
        return 0;
    return wCur;
}

} // namespace

// Hands back the former source so that the caller can restore it later.
KeyStateSource SetKeyStateSource(KeyStateSource source)
{
    KeyStateSource previous = s_KeySource;
    s_KeySource = source;
    return previous;
}

// Waits without limit for each running probe and drops its answer. Afterwards no probe thread is
// still calling a joystick source, so one can be retired after this.
void FinishJoystickProbes()
{
    for (JoyProbe& probe : s_Probes) {
        if (!probe.hThread)
            continue;
        WaitForSingleObject(probe.hThread, INFINITE);
        CloseHandle(probe.hThread);
        probe.hThread = nullptr;
    }
}

JoystickSource SetJoystickSource(JoystickSource source)
{
    JoystickSource previous = s_JoySource;
    s_JoySource = source;
    return previous;
}

bool KeyDown(int nVirtKey)
{
    SHORT state = s_KeySource ? s_KeySource(nVirtKey) : GetAsyncKeyState(nVirtKey);
    // The top bit means held now; the low bit of GetAsyncKeyState tells of earlier presses and is
    // left out.
    return (state & 0x8000) != 0;
}

int LoadKeyConfig(const char* lpszPath, KeyConfig& config)
{
    FILE* fp = std::fopen(lpszPath, "rb");
    // A file that cannot be opened just gives 0; only a wrong size or a refused value is reported.
    if (!fp)
        return 0;
    // One byte more than the record tells a longer file from a whole one.
    unsigned char bytes[sizeof(KeyConfig) + 1];
    const size_t nRead = std::fread(bytes, 1, sizeof(bytes), fp);
    std::fclose(fp);
    if (nRead != sizeof(KeyConfig)) {
        ReportUserFileRefused(lpszPath, UserFileFault::Cut);
        return 0;
    }
    // Checked in a copy, so config keeps its former contents on every failure.
    KeyConfig read;
    std::memcpy(&read, bytes, sizeof(read));
    std::string why;
    if (!KeyConfigAllowed(read, &why)) {
        ReportUserFileRefused(lpszPath, UserFileFault::NeverWritten, why);
        return 0;
    }
    config = read;
    return 1;
}

bool KeyConfigAllowed(const KeyConfig& config, std::string* lpWhy)
{
    cValueCheck check;
    check.Range("nCount", config.nCount, KeyConfig::kMinAssignCount, KeyConfig::kAssignCount);
    check.Range("nJoysticks", config.nJoysticks, 0, KeyConfig::kMaxJoysticks);
    check.Flag("nMode", config.nMode);
    // Runs only after nCount has passed its range, which keeps i inside assign, and stops at the
    // first fault. Entries from nCount on are not looked at.
    for (int i = 0; check.Passed() && i < config.nCount; ++i) {
        const KeyAssign& a = config.assign[i];
        const int nCode = a.sCode;
        std::string name;
        StrFormat(name, "assign[%d]", i);
        if (a.nDevice == KeyConfig::kKeyboard) {
            check.Range((name + ".sCode").c_str(), nCode, 1, 254);
        } else if (check.Range((name + ".nDevice").c_str(), a.nDevice, 0, config.nJoysticks - 1)) {
            // 1 to 255 is a mask of the eight button bits, so 3 means either of the first two
            // buttons. The four larger codes are the axis directions of AxisHeld; a sum such as
            // 768 is refused.
            const bool bCode = (nCode >= 1 && nCode <= 255) || nCode == 256 || nCode == 512 || nCode == 1024 ||
                               nCode == 2048;
            check.That((name + ".sCode").c_str(), bCode, std::to_string(nCode));
        }
    }
    if (lpWhy)
        *lpWhy = check.Why();
    return check.Passed();
}

void SetDefaultKeyConfig(KeyConfig& config)
{
    // The order is fixed by PollAllJoysticks: entries 0 to 3 are left, right, up and down, the
    // others are buttons. These are also the keys PollJoystick uses.
    static const int16_t kCodes[KeyConfig::kAssignCount] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN,
                                                             'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    for (int i = 0; i < KeyConfig::kAssignCount; ++i) {
        config.assign[i].nDevice = KeyConfig::kKeyboard;
        config.assign[i].sCode = kCodes[i];
    }
    config.nCount = KeyConfig::kAssignCount;
    config.nJoysticks = 1;
    config.nMode = 0;
}

cPadState::cPadState()
{
    ClearHistory();
    // The run lists are filled in full at the start, so RecordRuns finds an entry for each state.
    // Their length of 0 lets the first released frame count as {0, 1}.
    m_vDirRuns.assign(kDirStates, cVector<PadRun>(kRunCount, PadRun{0, 0}));
    m_vButtonRuns.assign(kButtonStates, cVector<PadRun>(kRunCount, PadRun{0, 0}));
}

void cPadState::InitButtonMasks()
{
    for (int i = 0; i < 8; ++i)
        m_wJoyMasks[i] = static_cast<uint16_t>(1 << i);
}

void cPadState::SetRepeat(int nFirstDelay, int nInterval)
{
    m_nFirstDelay = nFirstDelay;
    m_nInterval = nInterval;
}

// The axis codes lie above the eight button bits, so one number can name either kind of input.
bool cPadState::AxisHeld(const JOYINFOEX& info, int nCode)
{
    switch (nCode) {
    case 256: return info.dwXpos <= kAxisLow;
    case 512: return info.dwXpos >= kAxisHigh;
    case 1024: return info.dwYpos <= kAxisLow;
    case 2048: return info.dwYpos >= kAxisHigh;
    default: return false;
    }
}

int cPadState::QueryJoystick(int nJoystick, int nRetry, JOYINFOEX& info)
{
    std::memset(&info, 0, sizeof(info));
    info.dwSize = sizeof(JOYINFOEX);
    info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    if (!m_bJoyConnected) {
        // Unplugged: the probe looks for it; while its answer is not in, the next frame asks again.
        const int nAnswer = ProbeJoystick(nJoystick);
        if (nAnswer < 0)
            return 0;
        if (nAnswer == 0) {
            // After a failure, 2 * nRetry counts pass before the next attempt: 30 gives 60 polls
            // in PollJoystick. PollAllJoysticks counts down once per joystick, so the wait is
            // shorter there with several.
            m_nRetryCountdown = 2 * nRetry;
            return 0;
        }
    }
    // Needed even when the probe has just found the joystick, because the probe keeps only its
    // result and not the axes and buttons.
    if (QueryJoySource(static_cast<UINT>(nJoystick), &info) != JOYERR_NOERROR) {
        m_bJoyConnected = 0;
        m_nRetryCountdown = 2 * nRetry;
        return 0;
    }
    m_bJoyConnected = 1;
    return 1;
}

// Bit 1 of nFlags takes the joystick and bit 2 the keyboard. With both, the joystick goes first
// for direction and buttons separately, so a tilted stick combines with a button from the
// keyboard.
int cPadState::PollJoystick(int nJoystick, int nFlags, int nRetry)
{
    if (g_KeyConfig.nMode != 0)
        return 0;
    bool bJoyDir = false;
    bool bJoyButtons = false;
    if (nFlags & 1) {
        m_wDir = 0;
        m_nDirNumber = 5;
        m_wButtons = 0;
    }
    if (m_bJoyConnected || m_nRetryCountdown <= 0) {
        JOYINFOEX info;
        // The query comes before the flag test, so the connection state stays current even when
        // only the keyboard is wanted.
        if (QueryJoystick(nJoystick, nRetry, info) && (nFlags & 1)) {
            // The number starts at 5 for the centre; left takes 1 off, right adds 1, up takes 3
            // off and down adds 3. Left with up gives the word 1 | 4 = 5 and the number 4 - 3 = 1.
            int nNumber = 5;
            uint16_t wDir = 0;
            if (info.dwXpos <= kAxisLow) {
                wDir = 1;
                nNumber = 4;
            } else if (info.dwXpos >= kAxisHigh) {
                wDir = 2;
                nNumber = 6;
            }
            if (info.dwYpos <= kAxisLow) {
                wDir |= 4;
                nNumber -= 3;
            } else if (info.dwYpos >= kAxisHigh) {
                wDir |= 8;
                nNumber += 3;
            }
            m_wDir = wDir;
            m_nDirNumber = nNumber;
            uint16_t wButtons = 0;
            for (int i = 0; i < 8; ++i)
                if (info.dwButtons & m_wJoyMasks[i])
                    wButtons |= static_cast<uint16_t>(1 << i);
            m_wButtons = wButtons;
            bJoyDir = nNumber != 5;
            bJoyButtons = wButtons != 0;
        }
    } else {
        --m_nRetryCountdown;
    }
    if (!(nFlags & 2))
        return 1;

    if (!bJoyDir) {
        uint16_t wDir = 0;
        int nNumber = 5;
        // Opposite keys set both bits, but their steps cancel: left with right gives word 3 and
        // number 5.
        if (KeyDown(VK_LEFT)) {
            wDir |= 1;
            nNumber -= 1;
        }
        if (KeyDown(VK_RIGHT)) {
            wDir |= 2;
            nNumber += 1;
        }
        if (KeyDown(VK_UP)) {
            wDir |= 4;
            nNumber -= 3;
        }
        if (KeyDown(VK_DOWN)) {
            wDir |= 8;
            nNumber += 3;
        }
        m_wDir = wDir;
        m_nDirNumber = nNumber;
    }
    if (!bJoyButtons) {
        uint16_t wButtons = 0;
        for (int i = 0; i < 8; ++i)
            if (KeyDown(kFixedButtonKeys[i]))
                wButtons |= static_cast<uint16_t>(1 << i);
        m_wButtons = wButtons;
    }
    return 1;
}

int cPadState::PollAllJoysticks(int nPlayers, int nRetry)
{
    if (g_KeyConfig.nMode == 0)
        return 0;
    // Bounds the loop to the local arrays, whatever g_KeyConfig holds.
    const int nJoysticks = std::clamp<int>(g_KeyConfig.nJoysticks, 0, KeyConfig::kMaxJoysticks);
    int bRead[KeyConfig::kMaxJoysticks] = {};
    JOYINFOEX info[KeyConfig::kMaxJoysticks];
    std::memset(info, 0, sizeof(info));
    for (int j = 0; j < nJoysticks; ++j) {
        // One connected flag and one countdown serve all joysticks, so a failed query on one also
        // decides how the next is asked.
        if (m_bJoyConnected || m_nRetryCountdown <= 0)
            bRead[j] = QueryJoystick(j, nRetry, info[j]);
        else
            --m_nRetryCountdown;
    }
    if (nPlayers < 1)
        return 1;

    auto held = [&](const KeyAssign& a) {
        const int nCode = static_cast<uint16_t>(a.sCode);
        if (a.nDevice == KeyConfig::kKeyboard)
            return KeyDown(nCode);
        // A joystick that was not read has zeroed axes, which AxisHeld would take for left and up,
        // so it has to be skipped.
        if (a.nDevice < 0 || a.nDevice >= KeyConfig::kMaxJoysticks || !bRead[a.nDevice])
            return false;
        return AxisHeld(info[a.nDevice], nCode) || (nCode & info[a.nDevice].dwButtons) != 0;
    };
    uint16_t wDir = 0;
    int nNumber = 5;
    if (held(g_KeyConfig.assign[0])) {
        wDir |= 1;
        nNumber -= 1;
    }
    if (held(g_KeyConfig.assign[1])) {
        wDir |= 2;
        nNumber += 1;
    }
    if (held(g_KeyConfig.assign[2])) {
        wDir |= 4;
        nNumber -= 3;
    }
    if (held(g_KeyConfig.assign[3])) {
        wDir |= 8;
        nNumber += 3;
    }
    uint16_t wButtons = 0;
    // The first four entries are directions: a count of 12 leaves 8 buttons, and one of 4 or less
    // leaves none.
    const int nButtons = std::clamp<int>(g_KeyConfig.nCount, 4, KeyConfig::kAssignCount) - 4;
    for (int j = 0; j < nButtons; ++j)
        if (held(g_KeyConfig.assign[4 + j]))
            wButtons |= static_cast<uint16_t>(1 << j);
    m_wDir = wDir;
    m_nDirNumber = nNumber;
    m_wButtons = wButtons;
    return 1;
}

void cPadState::RepeatDirections()
{
    // The low four bits hold this call's directions and the next four the previous ones: 1
    // followed by 5 ends in hex 15. Stored before filtering, as a suppressed direction would
    // otherwise look released in the next call.
    m_wDirPair = static_cast<uint16_t>((m_wDirPair << 4) | (m_wDir & 15));
    const uint16_t wPrev = (m_wDirPair >> 4) & 15;
    // The axes count separately, so tapping up does not restart the repeat of a held right.
    // m_nDirNumber keeps the unfiltered direction.
    const uint16_t wH = RepeatPart(m_wDir & 3, wPrev & 3, m_nRepeatH, m_nFirstDelay, m_nInterval);
    const uint16_t wV = RepeatPart(m_wDir & 12, wPrev & 12, m_nRepeatV, m_nFirstDelay, m_nInterval);
    m_wDir = static_cast<uint16_t>((m_wDir & ~15) | wH | wV);
}

// Lets a press through once. One latch serves the whole mask: while button 1 is held, a press of
// button 2 is removed too, until a call finds no masked button down. A mask of 0 means all eight.
void cPadState::ButtonEdges(int nMask)
{
    const uint16_t wMask = static_cast<uint16_t>(nMask == 0 ? 0xFF : nMask);
    if (!m_bEdgeLatch) {
        if (m_wButtons & wMask)
            m_bEdgeLatch = 1;
        return;
    }
    if (!(m_wButtons & wMask))
        m_bEdgeLatch = 0;
    else
        m_wButtons = static_cast<uint16_t>(m_wButtons & ~wMask);
}

// Stores runs instead of frames: after ClearHistory, the words 0, 0, 4 leave {0, 2} and {4, 1}.
// Long holds therefore take up a single ring entry.
void cPadState::RecordHistory()
{
    const uint16_t words[2] = {m_wDir, m_wButtons};
    for (int w = 0; w < 2; ++w) {
        PadRingEntry& newest = m_Rings[w][m_nRingIndex[w]];
        const int16_t sValue = static_cast<int16_t>(words[w]);
        if (newest.sValue == sValue) {
            if (newest.nRun < INT32_MAX)
                ++newest.nRun;
            continue;
        }
        m_nRingIndex[w] = (m_nRingIndex[w] + 1) % kRingSize;
        m_Rings[w][m_nRingIndex[w]] = PadRingEntry{sValue, 1};
    }
}

int cPadState::ValueAgo(int nWord, int nFrames) const
{
    if (nWord < 0 || nWord > 1 || nFrames < 0)
        return 0;
    int nIndex = m_nRingIndex[nWord];
    long long nLeft = nFrames;
    // Walks back from the newest run. With {4, 1} newest and {0, 2} before it, nFrames 0 gives 4,
    // while 1 uses up the first run and gives 0. The loop limit ends a search that reaches beyond
    // the ring.
    for (int k = 0; k < kRingSize; ++k) {
        const PadRingEntry& entry = m_Rings[nWord][nIndex];
        if (nLeft + 1 <= entry.nRun)
            break;
        nLeft -= entry.nRun;
        nIndex = (nIndex + kRingSize - 1) % kRingSize;
    }
    return static_cast<uint16_t>(m_Rings[nWord][nIndex].sValue);
}

void cPadState::RecordRuns()
{
    for (int s = 0; s < kDirStates; ++s) {
        // States 0 to 8 need the exact word, so left with up counts for state 5 and not for left
        // or up alone.
        const bool bHeld = s < 9 ? m_wDir == kDirStateWords[s] : (m_wDir & 15) != 0;
        PushRun(m_vDirRuns.At(s), bHeld ? 1 : 0);
    }
    for (int s = 0; s < kButtonStates; ++s) {
        // State 0 means no button at all; the others test one bit each, whatever else is held.
        const bool bHeld = s == 0 ? m_wButtons == 0 : (m_wButtons & (1 << (s - 1))) != 0;
        PushRun(m_vButtonRuns.At(s), bHeld ? 1 : 0);
    }
}

void cPadState::ClearHistory()
{
    std::memset(m_Rings, 0, sizeof(m_Rings));
    m_nRingIndex[0] = 0;
    m_nRingIndex[1] = 0;
}

void cPadState::ResetRuns()
{
    for (auto& runs : m_vDirRuns)
        runs.assign(kRunCount, PadRun{0, 0});
    for (auto& runs : m_vButtonRuns)
        runs.assign(kRunCount, PadRun{0, 0});
}

void cPadState::ResetDirection()
{
    m_wDir = 0;
    m_nDirNumber = 5;
}

void cPadState::ClearButtons()
{
    m_wButtons = 0;
}

// Leaves the repeat counts, the edge latch and the joystick connection alone, so a button held
// across this call stays suppressed if ButtonEdges had latched it.
void cPadState::Reset()
{
    ClearHistory();
    ResetRuns();
    ResetDirection();
    ClearButtons();
}

int cPadState::DirectionNumber(int nWord)
{
    // Opposite bits do not cancel here: left wins over right and up over down, so word 3 gives 4.
    int nNumber = 5;
    if (nWord & 1)
        nNumber = 4;
    else if (nWord & 2)
        nNumber = 6;
    if (nWord & 4)
        nNumber -= 3;
    else if (nWord & 8)
        nNumber += 3;
    return nNumber;
}
