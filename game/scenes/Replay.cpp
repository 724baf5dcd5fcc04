#include "game/scenes/Replay.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/DataFile.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/app/GameProgram.h"
#include "game/display/DrawHelpers.h"
#include "game/scenes/GameDialogs.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/UserFile.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/Stage.h"
#include "project/StageLoad.h"

const char kReplayExtension[] = "rplk_890";

namespace
{
constexpr int kSoundDecide = 1;
constexpr int kSoundError = 3;
constexpr int kKeyCoolDown = 60;
// The story save is stored from this data version on.
constexpr std::uint32_t kFirstStoryVersion = 173;
constexpr int kPathBytes = 260;

int s_nKeyCoolDown = 0;

template <class T>
int ReadLog(cDataFile& file, cVector<T>& log)
{
    std::uint32_t n = 0;
    if (!file.ReadCount(n, sizeof(T)))
        return 0;
    cVector<T> values(static_cast<size_t>(n));
    if (n && !file.Read(values.data(), static_cast<size_t>(n) * sizeof(T)))
        return 0;
    log = std::move(values);
    return 1;
}

template <class T>
int WriteLog(cDataFile& file, const cVector<T>& log)
{
    return file.WriteU32(static_cast<std::uint32_t>(log.size())) &&
           (log.empty() || file.Write(log.data(), log.size() * sizeof(T)));
}

// One frame of one log into the word; false when the log has ended.
bool NextOf(const cVector<std::int16_t>& values, const cVector<std::int32_t>& runs, std::int32_t& nPos,
            std::int32_t& nCount, std::uint16_t& wOut)
{
    if (nPos < 0 || nPos >= values.Size() || nPos >= runs.Size())
        return false;
    wOut = static_cast<std::uint16_t>(values[nPos]);
    if (++nCount >= runs[nPos]) {
        nCount = 0;
        ++nPos;
    }
    return true;
}

void RecordInto(cVector<std::int16_t>& values, cVector<std::int32_t>& runs, std::uint16_t w)
{
    const std::int16_t v = static_cast<std::int16_t>(w);
    if (!values.empty() && values.back() == v && !runs.empty() && runs.back() < INT32_MAX) {
        ++runs.back();
        return;
    }
    values.push_back(v);
    runs.push_back(1);
}

// The bits a word of each log may hold: four directions, eight buttons.
constexpr std::int16_t kDirBits = 0x0F;
constexpr std::int16_t kButtonBits = 0xFF;

// One log as Record makes it: as many runs as values, every run at least 1, and a value repeated
// only after a run that could not grow. The frames are added to nFrames.
bool LogKeepsItsRules(const cVector<std::int16_t>& values, const cVector<std::int32_t>& runs, std::int64_t& nFrames)
{
    if (values.size() != runs.size())
        return false;
    for (int i = 0; i < values.Size(); ++i) {
        if (runs[i] < 1)
            return false;
        if (i > 0 && values[i] == values[i - 1] && runs[i - 1] < INT32_MAX)
            return false;
        nFrames += runs[i];
    }
    return true;
}

// What a replay names that the game follows is kept inside the project folder, whatever the file
// holds: its story belongs to no story slot and its world path leaves the folder nowhere, nor do the
// pictures of its stage's background layers (StaysInCurrentFolder). Each change is noted.
void KeepReplayIn(cStage& stage, cStorySave* lpStory, std::vector<std::string>& changes)
{
    if (lpStory) {
        lpStory->TakeSlot(-1, &changes);
        lpStory->KeepWorldPathIn(&changes);
    }
    for (int i = 0; i < stage.m_vBackLayer.Size(); ++i) {
        std::string& picture = stage.m_vBackLayer[i].m_strPicture;
        if (StaysInCurrentFolder(picture))
            continue;
        std::string note;
        StrFormat(note, "m_vBackLayer[%d].m_strPicture \"%s\" → \"\"", i, picture.c_str());
        changes.push_back(note);
        picture.clear();
    }
}

} // namespace

cReplay::cReplay()
{
    Clear();
}

void cReplay::RegisterMembers(std::uint32_t)
{
    ClearRegistrations();
    Add(m_nSeed);
}

int cReplay::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cReplay::LoadInPlace);
}

int cReplay::LoadInPlace(cDataFile& file)
{
    if (!cSerialObj::Load(file) || !ReadLog(file, m_vDirValues) || !ReadLog(file, m_vButtonValues) ||
        !ReadLog(file, m_vDirRuns) || !ReadLog(file, m_vButtonRuns))
        return 0;
    std::string why;
    if (!ValuesAllowed(&why)) {
        file.Fail();
        ReportUserFileRefused(file.Path(), UserFileFault::NeverWritten, why);
        return 0;
    }
    return 1;
}

int cReplay::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && WriteLog(file, m_vDirValues) && WriteLog(file, m_vButtonValues) &&
           WriteLog(file, m_vDirRuns) && WriteLog(file, m_vButtonRuns);
}

void cReplay::Record(std::uint16_t wDir, std::uint16_t wButtons)
{
    RecordInto(m_vDirValues, m_vDirRuns, wDir);
    RecordInto(m_vButtonValues, m_vButtonRuns, wButtons);
}

int cReplay::Playback(std::uint16_t& wDir, std::uint16_t& wButtons)
{
    if (m_nDirPos >= m_vDirValues.Size() || m_nButtonPos >= m_vButtonValues.Size())
        return 1;
    std::uint16_t d = wDir;
    std::uint16_t b = wButtons;
    if (!NextOf(m_vDirValues, m_vDirRuns, m_nDirPos, m_nDirCount, d) ||
        !NextOf(m_vButtonValues, m_vButtonRuns, m_nButtonPos, m_nButtonCount, b))
        return 1;
    wDir = d;
    wButtons = b;
    return 0;
}

int cReplay::Clear()
{
    cSerialObj::Clear();
    m_vDirValues.clear();
    m_vButtonValues.clear();
    m_vDirRuns.clear();
    m_vButtonRuns.clear();
    Rewind();
    return 0;
}

void cReplay::Assign(const cReplay& src)
{
    m_nSeed = src.m_nSeed;
    m_vDirValues = src.m_vDirValues;
    m_vButtonValues = src.m_vButtonValues;
    m_vDirRuns = src.m_vDirRuns;
    m_vButtonRuns = src.m_vButtonRuns;
}

void cReplay::Rewind()
{
    m_nDirPos = m_nButtonPos = 0;
    m_nDirCount = m_nButtonCount = 0;
}

std::int64_t cReplay::FrameCount() const
{
    std::int64_t n = 0;
    for (std::int32_t run : m_vDirRuns)
        n += run;
    return n;
}

bool cReplay::IsConsistent() const
{
    std::int64_t nDir = 0;
    std::int64_t nButtons = 0;
    return LogKeepsItsRules(m_vDirValues, m_vDirRuns, nDir) && LogKeepsItsRules(m_vButtonValues, m_vButtonRuns, nButtons) &&
           nDir == nButtons;
}

bool cReplay::ValuesAllowed(std::string* lpWhy) const
{
    cValueCheck check;
    const auto within = [&](const char* lpName, const cVector<std::int16_t>& values, std::int16_t nBits) {
        for (int i = 0; i < values.Size(); ++i)
            if ((values[i] & ~nBits) != 0) {
                std::string name;
                StrFormat(name, "%s[%d]", lpName, i);
                return check.Range(name.c_str(), values[i], 0, nBits);
            }
        return true;
    };
    check.That("m_vDirRuns, m_vButtonRuns", IsConsistent(), "runs out of their rules");
    within("m_vDirValues", m_vDirValues, kDirBits);
    within("m_vButtonValues", m_vButtonValues, kButtonBits);
    if (lpWhy)
        *lpWhy = check.Why();
    return check.Passed();
}

int cReplay::WriteReplayFile(const char* lpPath, cStage& stage, cStage& settings, cStorySave& story)
{
    cDataFile* lpFile = OpenDataFileWrite(lpPath);
    if (!lpFile)
        return 0;
    // The story of a replay belongs to no story slot.
    cStorySave written(story);
    written.TakeSlot(-1);
    const bool bWritten = stage.WriteStageData(*lpFile, settings) && Save(*lpFile) && written.Save(*lpFile);
    if (!bWritten)
        lpFile->Fail();
    return CloseDataFile(lpFile) && bWritten ? 1 : 0;
}

int cReplay::ReadReplayFile(const char* lpPath, cStage& stage, cStage* lpCopy, cStorySave& story)
{
    // Everything is read into new records first, so that a damaged file changes nothing.
    cStage loaded;
    cReplay replay;
    cStorySave startStory(story);
    bool bStory = false;
    const auto read = [&](cDataFile& file) {
        if (!loaded.Load(file) || !replay.Load(file))
            return 0;
        bStory = g_FileDataVersion >= kFirstStoryVersion;
        return !bStory || startStory.Load(file) ? 1 : 0;
    };
    // A replay is only ever played: nothing read from it is written back.
    if (!ReadUserFile(lpPath, read, UserFileRead::ToShow))
        return 0;
    std::vector<std::string> changes;
    KeepReplayIn(loaded, bStory ? &startStory : nullptr, changes);
    for (const std::string& change : changes)
        ReportUserFileBroughtIn(lpPath, change);
    if (lpCopy) {
        lpCopy->CopySettingsFrom(loaded);
        lpCopy->m_vBlockGrid.clear();
        lpCopy->m_vCharaGrid.clear();
        lpCopy->m_vItemGrid.clear();
        lpCopy->m_vPalBlock.clear();
        lpCopy->m_vPalChara.clear();
        lpCopy->m_vPalItem.clear();
    }
    stage = std::move(loaded);
    Assign(replay);
    Rewind();
    story = std::move(startStory);
    return 1;
}

int MakeReplayFileNameAt(char* lpOut, const char* lpKey, const cStorySave& story, const SYSTEMTIME& time,
                         const std::function<bool(const char*)>& exists)
{
    lpOut[0] = '\0';
    if (!lpKey || !lpKey[0])
        return 1;
    char szName[kPathBytes];
    std::snprintf(szName, sizeof(szName), "%s", lpKey);
    StripToFileName(szName);
    std::string name = szName;
    AppendVarKey(name, story.m_bVarSet, story.m_nVarSetNo, story.m_nVarSetValue);
    std::string path = "user_data\\rplk\\" + name;
    RemoveExtensionInPlace(path);
    char szTime[64];
    std::snprintf(szTime, sizeof(szTime), "__%04d__%02d_%02d__%02d_%02d.", time.wYear, time.wMonth, time.wDay,
                  time.wHour, time.wMinute);
    path += szTime;
    path += kReplayExtension;
    if (path.size() >= kPathBytes)
        return 0;
    char szBase[kPathBytes];
    std::snprintf(szBase, sizeof(szBase), "%s", path.c_str());
    char szCandidate[kPathBytes];
    std::snprintf(szCandidate, sizeof(szCandidate), "%s", szBase);
    bool bFree = !exists(szCandidate);
    for (int i = 2; i <= 999 && !bFree; ++i) {
        if (!MakeNumberedFileName(szCandidate, sizeof(szCandidate), szBase, i))
            return 0;
        bFree = !exists(szCandidate);
    }
    if (!bFree)
        return 0;
    if (!MakeAbsolutePath(szCandidate))
        return 0;
    std::snprintf(lpOut, kPathBytes, "%s", szCandidate);
    return 1;
}

int MakeReplayFileName(char* lpOut, const char* lpKey)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return MakeReplayFileNameAt(lpOut, lpKey, g_StorySave, now,
                                [](const char* lpPath) { return GetFileAttributesA(lpPath) != INVALID_FILE_ATTRIBUTES; });
}

void ResetReplayKeyCoolDown()
{
    s_nKeyCoolDown = 0;
}

int SaveReplayOnKey()
{
    if (IsReplayPlaying() || !g_SystemData.m_bReplaySave)
        return 0;
    if (s_nKeyCoolDown > 0)
        --s_nKeyCoolDown;
    const cReplay* lpSource = nullptr;
    WPARAM wParam = 0;
    if (KeyDown(VK_F1)) {
        lpSource = &g_Replay;
    } else if (KeyDown(VK_F2)) {
        lpSource = &g_LastReplay;
        wParam = 1;
    } else {
        return 0;
    }
    if (lpSource->m_vDirValues.empty()) {
        if (s_nKeyCoolDown <= 0) {
            PlaySystemSound(kSoundError);
            s_nKeyCoolDown = kKeyCoolDown;
        }
        return 0;
    }
    PlaySystemSound(kSoundDecide);
    // The request is sent: the window thread has run the dialog and the save when it returns (or
    // the window is gone).
    g_DialogDone = 0;
    SendToWindowThread(g_hMainWnd, WM_GAME_SAVEREPLAY, wParam, 0);
    return 1;
}

int LoadReplayViaDialog()
{
    // The request is sent: its answer is there when it returns (0 when the window is gone).
    g_DialogDone = 0;
    g_DialogResult = 0;
    SendToWindowThread(g_hMainWnd, WM_GAME_LOADREPLAY, 0, 0);
    return g_DialogResult;
}

int SaveReplayRequest(WPARAM wParam)
{
    // A name that cannot be proposed (every one taken, or too long) leaves the dialog's name box
    // empty: the player still chooses one.
    char szName[kPathBytes];
    MakeReplayFileName(szName, g_StorySave.m_strWorldPath.c_str());
    CreateDirectoryA("user_data", nullptr);
    CreateDirectoryA("user_data\\rplk", nullptr);
    std::string path = szName;
    if (!RunFileSelectDialog(kFileSelectSaveReplay, path) || path.empty())
        return 0;
    cReplay& source = wParam == 0 ? g_Replay : g_LastReplay;
    cStorySave& story = wParam == 0 ? g_StoryAtStart : g_StoryOfLastReplay;
    const auto write = [&] { return source.WriteReplayFile(path.c_str(), g_Stage, g_StageSnapshot, story); };
    const auto read = [](const char* lpRead) {
        cReplay replay;
        cStage stage;
        cStorySave start;
        return replay.ReadReplayFile(lpRead, stage, nullptr, start);
    };
    // The save dialog asked "上書きしますか？" of a file already there, and the player answered
    // "はい": that answer, not the keeping of files the game did not write, decides for it.
    AgreeToReplaceUserFile(path.c_str());
    std::string notKept;
    if (!WriteUserFile(path.c_str(), write, read, UserFileTell::Box, &notKept)) {
        const std::string shown = ShownPath(path.c_str());
        AppendReportLog("リプレイファイル %s の保存に失敗しました！", shown.c_str());
        std::string text = g_SystemIni.m_nEnglish ? "The replay file " + shown + " could not be saved!"
                                                  : "リプレイファイル " + shown + " の保存に失敗しました！";
        text += "\n" + UserFileNotSavedReason(path.c_str(), notKept);
        ShowErrorText(text.c_str());
        return 0;
    }
    return 1;
}

bool IsReplayFileName(const std::string& path)
{
    const size_t nDot = path.find_last_of('.');
    const size_t nSlash = path.find_last_of("\\/");
    if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash))
        return false;
    const std::string stem = "rplk_";
    return path.size() - nDot - 1 >= stem.size() && _strnicmp(path.c_str() + nDot + 1, stem.c_str(), stem.size()) == 0;
}

int LoadReplayRequest()
{
    std::string path;
    if (!RunFileSelectDialog(kFileSelectLoadReplay, path) || path.empty())
        return 0;
    return StartReplayFromFile(path);
}

int StartReplayFromFile(const std::string& path)
{
    if (!g_Replay.ReadReplayFile(path.c_str(), g_Stage, &g_StageSnapshot, g_StorySave)) {
        ShowError("リプレイファイル %s を読み込めませんでした！%s", ShownPath(path.c_str()).c_str(),
                  UserFileFailureReason(path.c_str()).c_str());
        return 0;
    }
    // A stage that cannot be played is refused here, as free play refuses it, and the title stays.
    if (!HasPlayerStart(g_Stage)) {
        ShowErrorText("主人公が配置されていないのでプレイできません！");
        return 0;
    }
    g_PlayStagePath = path;
    MakeRelativePathInPlace(g_PlayStagePath);
    return 1;
}

int RereadReplay()
{
    // Read into new records first: a file changed meanwhile into one that cannot be played leaves
    // the running stage as it is.
    cReplay replay;
    cStage stage;
    cStage scratch;
    cStorySave story(g_StorySave);
    if (!replay.ReadReplayFile(g_PlayStagePath.c_str(), stage, &scratch, story)) {
        ShowError("リプレイファイル %s を読み込めませんでした！%s", ShownPath(g_PlayStagePath.c_str()).c_str(),
                  UserFileFailureReason(g_PlayStagePath.c_str()).c_str());
        return 0;
    }
    if (!HasPlayerStart(stage)) {
        ShowErrorText("主人公が配置されていないのでプレイできません！");
        return 0;
    }
    g_Replay.Assign(replay);
    g_Replay.Rewind();
    g_Stage = std::move(stage);
    g_StorySave = std::move(story);
    return 1;
}
