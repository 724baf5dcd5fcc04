#pragma once
// Replays: the input of one attempt at a stage (player 0's direction and button words of every play
// frame, as two run-length logs) with the random seed of the attempt, and the replay files that keep
// it with the stage and the story state the attempt started from.
//
// The cReplay record (little-endian, the common record layout):
//   u32 1, i32 seed, u32 0 (no strings),
//   u32 A, A x i16 direction values, u32 B, B x i16 button values,
//   u32 C, C x i32 direction runs,   u32 D, D x i32 button runs.
// Each values log is exactly as long as its runs log, every run is at least 1, a value holds only the
// bits of its word (directions 0x0F, buttons 0xFF) and differs from the one before it (unless that
// run could not grow further), and the runs of the two logs add up to the same number of frames; a
// stored record that breaks any of this is refused. The story save at the end is read as the story
// save's reader reads one (StorySave.h): refused when damaged, brought into the project otherwise.
//
// A replay file (extension "rplk_890", default folder user_data\rplk):
//   u32 data version (890), the stage as cStage::WriteStageData writes it (ending in the mark
//   123456789), the cReplay record, and from data version 173 on the story save of the start of the
//   attempt.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "common/SerialObj.h"
#include "common/Vector.h"

class cStage;
class cStorySave;

class cReplay : public cSerialObj
{
public:
    cReplay();
    cReplay(const cReplay&) = default;
    cReplay& operator=(const cReplay&) = default;

    void RegisterMembers(std::uint32_t nVersion) override;
    // The seed, then the four logs; all or nothing (a refused record leaves this one as it was).
    int Load(cDataFile& file) override;
    int Save(cDataFile& file) override;

    // Appends one frame: each word lengthens the last run of its log when it repeats the last value,
    // else starts a run of 1.
    void Record(std::uint16_t wDir, std::uint16_t wButtons);
    // Delivers the next frame into the two words: 0; 1 when the replay has ended (the words stay).
    int Playback(std::uint16_t& wDir, std::uint16_t& wButtons);
    // Seed 0, empty logs, playback at the start. 0.
    int Clear();
    // The logs and the seed of another replay; the playback position stays.
    void Assign(const cReplay& src);
    // Playback from the first frame again.
    void Rewind();
    // Frames recorded (the sum of the direction runs).
    std::int64_t FrameCount() const;
    // The logs keep their rules (see the top of the file).
    bool IsConsistent() const;
    // Those rules, and every value within the bits of its word: what Load takes. The first value
    // refused goes to lpWhy (Load writes it to the report log).
    bool ValuesAllowed(std::string* lpWhy = nullptr) const;

    // Writes a replay file of the stage with its settings as loaded, this replay and the story save.
    // 1; 0 when the file cannot be written (nothing is left at the path then).
    int WriteReplayFile(const char* lpPath, cStage& stage, cStage& settings, cStorySave& story);
    // Reads a replay file: the stage into stage, its settings (without palette and placements) into
    // lpCopy when given, the logs into this replay and, from data version 173 on, the story save.
    // All or nothing: 0, with every record as it was, when the file cannot be opened, is newer than
    // the program or is damaged (a file that is there is then remembered as refused, UserFile.h).
    // What the file names that the game follows is brought into the project folder and written to
    // the report log: the story belongs to no slot (m_nSlot -1), and a world path or a background
    // picture that leaves the folder is cleared.
    int ReadReplayFile(const char* lpPath, cStage& stage, cStage* lpCopy, cStorySave& story);

    std::int32_t m_nSeed = 0;
    cVector<std::int16_t> m_vDirValues;
    cVector<std::int16_t> m_vButtonValues;
    cVector<std::int32_t> m_vDirRuns;
    cVector<std::int32_t> m_vButtonRuns;
    // Playback position: the run of each log and the frames already delivered from it (not stored).
    std::int32_t m_nDirPos = 0;
    std::int32_t m_nButtonPos = 0;
    std::int32_t m_nDirCount = 0;
    std::int32_t m_nButtonCount = 0;

private:
    int LoadInPlace(cDataFile& file);
};

// The extension of replay files.
extern const char kReplayExtension[];

// The proposed name of a replay save (lpOut holds 260 bytes): for the key (the story's world base
// path) user_data\rplk\<file name of the key><common-variable setting>__YYYY__MM_DD__hh_mm.rplk_890,
// made absolute; when a file of that name exists, the first free "<name> (n).rplk_890" for n = 2 to
// 999. 1; an empty key gives an empty name and 1; 0 (and an empty name) when every name is taken or
// the name does not fit. The variant takes the story save, the time and the existence test.
int MakeReplayFileName(char* lpOut, const char* lpKey);
int MakeReplayFileNameAt(char* lpOut, const char* lpKey, const cStorySave& story, const SYSTEMTIME& time,
                         const std::function<bool(const char*)>& exists);

// Once per frame of the play state and of the stage's pause screens: F1 saves the running attempt
// (g_Replay), F2 the previous one (g_LastReplay), through the window thread's file dialog. 1 when a
// save was asked for (the caller ends its frame), else 0. Nothing in replay mode or with saving off;
// a key with nothing recorded gives the error sound, at most once per 60 calls while held.
int SaveReplayOnKey();
// The cool-down of the error sound back to 0 (a new run).
void ResetReplayKeyCoolDown();
// The title's "リプレイ": the window thread's file dialog loads a replay into g_Replay, g_Stage,
// g_StageSnapshot and g_StorySave. 1 when a replay was loaded; 0 when cancelled or refused.
int LoadReplayViaDialog();

// The window thread's side of the requests (the game window's procedure).
// WM_GAME_SAVEREPLAY: proposes a name (none when none can be made), runs the save dialog and writes
// the kept recording (wParam 0 the running attempt, else the previous one) through WriteUserFile, so
// that a replay that is not what the game read under that name (one it refused, or one that changed
// since) is kept before it is written over; a failed write is told in one box and play goes on. 1
// when written, 0 when cancelled or failed.
int SaveReplayRequest(WPARAM wParam);
// WM_GAME_LOADREPLAY: runs the load dialog and reads the file chosen; a file that cannot be read is
// reported in a box and the title stays. 1 when read.
int LoadReplayRequest();
// Reads the replay file chosen (in the replay dialog, or in free play's stage dialog, which lists
// replay files too) into g_Replay, g_Stage, g_StageSnapshot and g_StorySave, and keeps its path as
// the one to read again. 1 when read; 0 after a box that names the file and what is wrong.
int StartReplayFromFile(const std::string& path);
// Whether a path names a replay file: its extension begins with "rplk_" (any case).
bool IsReplayFileName(const std::string& path);
// Replay mode, at every restart inside the stage scene: reads the replay file of g_PlayStagePath
// again into g_Replay, g_Stage and g_StorySave. 0, after a box that names the file and what is
// wrong, when it fails (every record as it was; the stage scene then goes back to the title).
int RereadReplay();
