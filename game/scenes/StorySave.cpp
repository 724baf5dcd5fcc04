/*
 * Keeps the progress of a story or challenge game and moves it between memory and the user's save
 * files. A load reads into a copy, checks it, fits it to the project as it is now and replaces the
 * live record only when all of that worked; LoadSlot and LoadChallenge then apply the rules of
 * their mode. During play, SetStageFile names the stage, KeepStageStart and RestoreStageStart
 * bracket an attempt, and StoreStock and ApplyStock carry the player's state between stages. The
 * order of the parts in Save must match LoadParts.
 */
#include "game/scenes/StorySave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Path.h"
#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "game/objects/CharaObj.h"
#include "game/objects/StatusOps.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/UserFile.h"
#include "game/scenes/WorldMapScene.h"
#include "project/Globals.h"
#include "project/WorldMap.h"

const char* const kChallengeSavePath = "user_data\\challenge\\Challenge.dat";

namespace {

// Reads a u32 count and that many int32 into the vector (resized to the count); a count of 0
// leaves the vector as it was. 0 when the bytes are missing.
int ReadIntBlock(cDataFile& file, cVector<int32_t>& values)
{
    uint32_t n = 0;
    if (!file.ReadCount(n, 4))
        return 0;
    if (n == 0)
        return 1;
    // Filled apart and swapped in at the end, so a block cut short leaves the caller's values as
    // they were.
    cVector<int32_t> loaded(values);
    loaded.resize(n, 0);
    for (uint32_t i = 0; i < n; ++i)
        if (!file.ReadI32(loaded[i]))
            return 0;
    values.swap(loaded);
    return 1;
}

int WriteIntBlock(cDataFile& file, const cVector<int32_t>& values)
{
    // The count goes first, as ReadIntBlock expects. An empty vector is written as a bare 0, which
    // that reader takes as leave the values alone.
    if (!file.WriteU32(static_cast<uint32_t>(values.size())))
        return 0;
    for (int32_t n : values)
        if (!file.WriteI32(n))
            return 0;
    return 1;
}

template <class T>
void GrowTo(cVector<T>& values, int nSize)
{
    // Lengthens but does not shorten: surplus entries from a file stay, so that CheckCount in
    // ValuesAllowed can refuse them.
    if (values.Size() < nSize)
        values.resize(nSize);
}

// "<name> <from> → <to>" when the value changed.
void NoteChange(std::vector<std::string>* lpChanges, const std::string& name, int32_t nFrom, int32_t nTo)
{
    // A null list means that the caller wants no report, as when Save normalises the record.
    if (!lpChanges || nFrom == nTo)
        return;
    std::string text;
    StrFormat(text, "%s %d → %d", name.c_str(), nFrom, nTo);
    lpChanges->push_back(text);
}

void ReportChanges(const std::string& path, const std::vector<std::string>& changes)
{
    for (const std::string& change : changes)
        ReportUserFileBroughtIn(path, change);
}

bool SystemFlag(const cVector<uint8_t>& flags, int i)
{
    return i >= 0 && i < flags.Size() && flags[i] != 0;
}

bool IsFlag(int32_t n)
{
    return n == 0 || n == 1;
}

bool InRange(int32_t n, int32_t nMin, int32_t nMax)
{
    return n >= nMin && n <= nMax;
}

// A music number the database as it is now does not hold (0 is none, always there).
bool PastDatabase(int32_t n)
{
    // With 10 entries, 9 is still held and 10 is past the end.
    return n > 0 && n >= g_Database.m_Bgms.Size();
}

// The longest world base path: a stage file's path, which fits MAX_PATH with its NUL. A result key
// may hold the common-variable setting besides ("_cNNN_" and a number, AppendVarKey).
constexpr size_t kMaxWorldPath = MAX_PATH - 1;
// The room suffices for a four-digit variable number: 2 for _c, 4 digits, 1 for the second
// underscore and 11 for -2147483648 make 18.
constexpr size_t kMaxResultKey = kMaxWorldPath + 20;

// A world base path or a result key as SetStageFile makes them: empty, or a path of at most nMax
// bytes ending in a point, without control bytes.
bool IsWorldKey(const std::string& key, size_t nMax)
{
    if (key.empty())
        return true;
    if (key.size() > nMax || key.back() != '.')
        return false;
    // Read as unsigned char so that the bytes of multi-byte characters, from 0x80 up, are not
    // negative and do not count as control bytes.
    for (unsigned char c : key)
        if (c < 0x20)
            return false;
    return true;
}

// No save time (a record never written to a slot), or a real date and time.
bool IsSaveTime(const SYSTEMTIME& t)
{
    static const SYSTEMTIME kNone = {};
    if (std::memcmp(&t, &kNone, sizeof(t)) == 0)
        return true;
    FILETIME ft;
    // The weekday is tested separately because SystemTimeToFileTime ignores that member.
    return t.wDayOfWeek <= 6 && SystemTimeToFileTime(&t, &ft) != 0;
}

std::string ShownTime(const SYSTEMTIME& t)
{
    std::string text;
    StrFormat(text, "%u/%u/%u (%u) %u:%u:%u.%u", t.wYear, t.wMonth, t.wDay, t.wDayOfWeek, t.wHour, t.wMinute,
              t.wSecond, t.wMilliseconds);
    return text;
}

std::string Indexed(const char* lpName, int i, const char* lpMember = "")
{
    std::string name;
    StrFormat(name, "%s[%d]%s", lpName, i, lpMember);
    return name;
}

// The story (mode 0) or challenge (mode 1) lives rule after a load. Under infinite lives every count
// of lives becomes infinite. Otherwise a count saved under infinite lives becomes what a new game of
// the mode has: the start lives, and one less in reserve beside the life in play (m_nLives, and the
// stock's lives, which the stage start puts there). Each value it changes is noted.
void ApplyLivesRule(cStorySave& save, int nMode, std::vector<std::string>* lpChanges)
{
    // With 3 start lives in the System, a record saved under infinite lives gets 3 start lives and
    // a reserve of 2, while a finite count such as 5 stays as saved.
    const cSystemData& sys = g_SystemData;
    constexpr int32_t kInfinite = cStorySave::kInfiniteLives;
    const auto bring = [lpChanges](const std::string& name, int32_t& n, int32_t nTo) {
        // The note is made before the assignment, while n still holds the old value.
        NoteChange(lpChanges, name, n, nTo);
        n = nTo;
    };
    const bool bInfinite = nMode < sys.m_vInfiniteLives.Size() && sys.m_vInfiniteLives[nMode] != 0;
    // Without a lives setting for this mode there is nothing to bring the counts to, so they stay.
    if (!bInfinite && nMode >= sys.m_vLives.Size())
        return;
    // Limited to one below the infinite value, so that a large setting is not taken for infinite
    // lives. A setting of 0 gives a reserve of 0, not -1.
    const int32_t nStart = bInfinite ? kInfinite : std::clamp(sys.m_vLives[nMode], 0, kInfinite - 1);
    const int32_t nReserve = bInfinite ? kInfinite : std::max(nStart - 1, 0);
    if (bInfinite || save.m_nStartLives == kInfinite)
        bring("m_nStartLives", save.m_nStartLives, nStart);
    if (bInfinite || save.m_nLives == kInfinite)
        bring("m_nLives", save.m_nLives, nReserve);
    const cVector<int32_t>& flags = save.m_vStockFlags;
    // The stocked lives matter only while their flag is set, since ApplyStock copies them under
    // the same flag.
    if (flags.Size() <= cStorySave::kStockLives || !flags[cStorySave::kStockLives])
        return;
    for (int i = 0; i < save.m_vStock.Size(); ++i) {
        int32_t& nStock = save.m_vStock[i].m_nLivesStock;
        if (bInfinite || nStock == kInfinite)
            bring(Indexed("m_vStock", i, ".m_nLivesStock"), nStock, nReserve);
    }
}

// Every value of the vector 0 or 1; the first other one fails the check.
void CheckFlags(cValueCheck& check, const char* lpName, const cVector<int32_t>& values)
{
    for (int i = 0; i < values.Size(); ++i)
        if (!IsFlag(values[i])) {
            check.Flag(Indexed(lpName, i).c_str(), values[i]);
            return;
        }
}

void CheckCount(cValueCheck& check, const char* lpName, int nCount, int nExpected)
{
    // Equal lower and upper bounds make the range test an equality test.
    check.Range((std::string(lpName) + " の数").c_str(), nCount, nExpected, nExpected);
}

// Where a story's walker may stand on the world map as it is now: inside the map, on a cell a step
// could end on, on an event's cell (its pages change under a walker standing there), or on the
// map's start cell (where a new game puts the walker whatever its chip).
bool WalkerMayStand(int x, int y, const cStorySave& story)
{
    const cWorldMap& map = g_WorldMap;
    // The bounds come first, so the start cell, the events and the cell test see only places
    // inside the map. A map without cells refuses every position.
    if (!InRange(x, 0, map.m_nWidth - 1) || !InRange(y, 0, map.m_nHeight - 1))
        return false;
    if (x == map.m_nStartX && y == map.m_nStartY)
        return true;
    for (const cWorldEvent& event : map.m_vEvents)
        if (event.m_nX == x && event.m_nY == y)
            return true;
    return WorldMapCellOpen(x, y, story);
}

// Where a stage file's world base path ends: after the "-" of the last "-1" in the file name
// (a numbered world), else after the last "." of the file name; npos when there is neither.
size_t WorldPathEnd(const std::string& path, bool* lpMulti)
{
    // For data\stgk\05-1.stgk_804 the result is the position just after the hyphen, with lpMulti
    // true; for free\boss.stg it is the position after the point, with lpMulti false. The search
    // runs backwards and stops at the file name, so a -1 in a folder name does not count. One
    // character after the hyphen is looked at, so -12 matches too.
    const size_t nNameStart = path.find_last_of("\\/") == std::string::npos ? 0 : path.find_last_of("\\/") + 1;
    for (size_t p = path.size(); p-- > nNameStart;) {
        if (path[p] == '-' && p + 1 < path.size() && path[p + 1] == '1') {
            *lpMulti = true;
            return p + 1;
        }
    }
    *lpMulti = false;
    const size_t nDot = path.find_last_of('.');
    if (nDot == std::string::npos || nDot < nNameStart)
        return std::string::npos;
    return nDot + 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------

cSavedCharaStatus::cSavedCharaStatus()
{
    Clear();
}

void cSavedCharaStatus::RegisterMembers(uint32_t /*nVersion*/)
{
    ClearRegistrations();
    Add(m_nHp);
    Add(m_nSp);
    Add(m_nTime);
    Add(m_nLivesStock);
    Add(m_nBgmStock);
}

int cSavedCharaStatus::Load(cDataFile& file)
{
    // The registered members come first and the character record after them; Save writes the same
    // order.
    return cSerialObj::Load(file) && m_chara.Load(file);
}

int cSavedCharaStatus::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && m_chara.Save(file);
}

cStageResult::cStageResult()
{
    Clear();
}

void cStageResult::RegisterMembers(uint32_t nVersion)
{
    ClearRegistrations();
    // Registration depends on the version, so a file from before 759 is read without the members
    // it does not hold.
    if (nVersion > 758) {
        Add(m_bVarSet);
        Add(m_nVarSetNo);
        Add(m_nVarSetValue);
    }
    Add(m_nValue);
    Add(m_strName);
    if (nVersion > 758)
        Add(m_strKey);
}

int cStageResult::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    // Such files hold no key. The name takes its place, because RecordResult and FindResult
    // compare keys, not names.
    if (g_FileDataVersion < 759)
        m_strKey = m_strName;
    return 1;
}

cChallengeStage::cChallengeStage()
{
    Clear();
}

void cChallengeStage::RegisterMembers(uint32_t /*nVersion*/)
{
    ClearRegistrations();
    Add(m_bCleared);
    Add(m_nBest);
}

cStorySlotInfo::cStorySlotInfo()
{
    Clear();
}

void cStorySlotInfo::RegisterMembers(uint32_t /*nVersion*/)
{
    ClearRegistrations();
    Add(m_bUsed);
}

// ---------------------------------------------------------------------------------------------

cStorySave::cStorySave()
{
    Reset(0);
}

void cStorySave::RegisterMembers(uint32_t v)
{
    ClearRegistrations();
    Add(m_bStock);
    Add(m_nMapX);
    Add(m_nMapY);
    Add(m_nEntryPageStored);
    Add(m_nGameOvers);
    // These members enter the story record at 758, one version earlier than their counterparts in
    // cStageResult.
    if (v >= 758) {
        Add(m_bVarSet);
        Add(m_nVarSetNo);
        Add(m_nVarSetValue);
    }
    Add(m_nWorldNo);
    Add(m_nStageNo);
    Add(m_nStartLives);
    Add(m_nLives);
    Add(m_nScore);
    Add(m_nWorldScore);
    Add(m_nTotalScore);
    Add(m_nSumRestTime);
    Add(m_nSumClearTime);
    if (v >= 182) {
        Add(m_nSumRestHp);
        Add(m_nSumRestSp);
    }
    Add(m_bMultiStage);
    Add(m_nBgm);
    if (v >= 166)
        Add(m_bBgmLoop);
    if (v >= 194)
        Add(m_nMapDir);
    if (v >= 190)
        Add(m_bMapReturn);
    if (v >= 191) {
        Add(m_nPrevMapX);
        Add(m_nPrevMapY);
    }
    Add(m_nOpenStages);
    Add(m_nSlot);
    if (v >= 169)
        Add(m_bAutoSave);
    Add(m_bRankView);
    Add(m_nRankKind);
    if (v >= 678) {
        Add(m_bNextStart);
        Add(m_nNextStartX);
        Add(m_nNextStartY);
    }
    if (v >= 679)
        Add(m_nNextStartDir);

    Add(m_strWorldPath);
    if (v >= 724)
        Add(m_strResultKey);
    Add(m_strRankName);
}

void cStorySave::Reset(int nChallengeStages)
{
    // Clear runs first, since it could otherwise undo the starting values set below. The vectors,
    // the pointer and the save time are not registered members and are set by hand.
    Clear();
    m_lpEntryPage = nullptr;
    m_stSaved = SYSTEMTIME{};
    m_vStockFlags.assign(kStockGroups, 0);
    m_vStock.assign(1, cSavedCharaStatus());
    m_vWorldClear.assign(kWorldCount, 0);
    // World 0 counts as cleared from the start; ValuesAllowed refuses a record where it does not.
    m_vWorldClear[0] = 1;
    m_vCommonVars.assign(kCommonVarCount, 0);
    m_vResults.clear();
    m_vChallenge.assign(static_cast<size_t>(std::max(nChallengeStages, 0)), cChallengeStage());
    m_vVarsAtStart.assign(kCommonVarCount, 0);
    m_nLivesAtStart = 0;
    m_nWorldScoreAtStart = 0;
    m_nOpenStages = 1;
    // -1 means that the game belongs to no slot.
    m_nSlot = -1;
    m_strRankName = "aaa";
}

int cStorySave::Load(cDataFile& file)
{
    // Works on a copy, so a failed read leaves this record untouched. The copy also carries over
    // what the file does not hold, such as the values kept at the stage start.
    cStorySave loaded(*this);
    if (!ReadCheckedCopy(loaded, file, [&] { return loaded.LoadParts(file); }))
        return 0;
    std::vector<std::string> changes;
    // Values that no longer fit the project are corrected here and reported, so they do not cost
    // the user the whole save.
    loaded.Normalize(&changes);
    ReportChanges(file.Path(), changes);
    *this = loaded;
    return 1;
}

int cStorySave::LoadParts(cDataFile& file)
{
    const uint32_t v = g_FileDataVersion;
    // The parts follow one another in the file without names, so the reads must keep Save's order:
    // members, save time, stock flags, stock, results, challenge records, cleared worlds, common
    // variables.
    if (!cSerialObj::Load(file) || !file.Read(&m_stSaved, sizeof(m_stSaved)))
        return 0;
    if (v >= 501 && !ReadIntBlock(file, m_vStockFlags))
        return 0;
    if (!LoadRecordVector(file, m_vStock) || !LoadRecordVector(file, m_vResults) ||
        !LoadRecordVector(file, m_vChallenge) || !ReadIntBlock(file, m_vWorldClear) ||
        !ReadIntBlock(file, m_vCommonVars))
        return 0;
    // The entry page is not taken from the file: the pointer is dropped and the stored number set
    // to 0, which is also what Save writes.
    m_lpEntryPage = nullptr;
    m_nEntryPageStored = 0;
    // From here on, members that an old file lacks get explicit values. Load began with a copy of
    // the current record, so without this they would keep the values of the game in progress.
    if (v < 166)
        m_bBgmLoop = 1;
    if (v < 169)
        m_bAutoSave = 0;
    if (v < 182)
        m_nSumRestHp = m_nSumRestSp = 0;
    if (v < 190)
        m_bMapReturn = 0;
    if (v < 191)
        m_nPrevMapX = m_nPrevMapY = 0;
    if (v < 194)
        m_nMapDir = 0;
    // Files from before the flags existed count every group as stocked.
    if (v < 501)
        m_vStockFlags.assign(kStockGroups, 1);
    if (v < 754) {
        m_vCommonVars.resize(1000, 0);
        m_vVarsAtStart.assign(kCommonVarCount, 0);
    }
    if (v < 804 && !m_vWorldClear.empty())
        m_vWorldClear[0] = 1;
    // An empty block leaves its vector as it was and a short one makes it short, so the sizes that
    // indexing relies on are made up here.
    GrowVectors();
    return 1;
}

int cStorySave::Save(cDataFile& file)
{
    // The record is fitted to the project before writing, without a report. The chain below stops
    // at the first failed write and then returns 0.
    Normalize();
    m_nEntryPageStored = 0;
    return cSerialObj::Save(file) && file.Write(&m_stSaved, sizeof(m_stSaved)) &&
           (g_DataVersion < 501 || WriteIntBlock(file, m_vStockFlags)) && SaveRecordVector(file, m_vStock) &&
           SaveRecordVector(file, m_vResults) && SaveRecordVector(file, m_vChallenge) &&
           WriteIntBlock(file, m_vWorldClear) && WriteIntBlock(file, m_vCommonVars);
}

void cStorySave::GrowVectors()
{
    // These are minimum sizes; code such as StoreStock and GetStockHpSp indexes the flags by group
    // number and relies on them.
    GrowTo(m_vStockFlags, kStockGroups);
    GrowTo(m_vStock, 1);
    GrowTo(m_vWorldClear, kWorldCount);
    GrowTo(m_vCommonVars, kCommonVarCount);
}

void cStorySave::Normalize(std::vector<std::string>* lpChanges)
{
    const cWorldMap& map = g_WorldMap;
    // Each coordinate is judged alone: on a map 40 wide with its start at (2, 9), a saved (50, 3)
    // becomes (2, 3). Whether a walker may stand there is settled later by BringWalkerIn, which
    // LoadSlot calls.
    const auto intoMap = [&](const char* lpName, int32_t& n, int32_t nSize, int32_t nStart) {
        if (InRange(n, 0, nSize - 1))
            return;
        NoteChange(lpChanges, lpName, n, nStart);
        n = nStart;
    };
    intoMap("m_nMapX", m_nMapX, map.m_nWidth, map.m_nStartX);
    intoMap("m_nMapY", m_nMapY, map.m_nHeight, map.m_nStartY);
    intoMap("m_nPrevMapX", m_nPrevMapX, map.m_nWidth, map.m_nStartX);
    intoMap("m_nPrevMapY", m_nPrevMapY, map.m_nHeight, map.m_nStartY);
    const int nChallenge = std::max(g_SystemData.m_nChallengeWorlds, 0);
    NoteChange(lpChanges, "m_vChallenge の数", m_vChallenge.Size(), nChallenge);
    // The total of the challenge list sums the best scores of its stages: those of the stages cut
    // leave it.
    int64_t nCutBest = 0;
    // Must run before the resize below, which drops these records. A total of 900 with cut bests
    // of 200 and 100 becomes 600. The sum is 64 bits wide, so many large scores cannot overflow
    // it.
    for (int i = nChallenge; i < m_vChallenge.Size(); ++i)
        nCutBest += m_vChallenge[i].m_nBest;
    if (nCutBest > 0) {
        const int32_t nTotal = static_cast<int32_t>(std::max<int64_t>(m_nTotalScore - nCutBest, 0));
        NoteChange(lpChanges, "m_nTotalScore", m_nTotalScore, nTotal);
        m_nTotalScore = nTotal;
    }
    // Also lengthens the list when the project has gained stages; the new ones start with fresh
    // records.
    m_vChallenge.resize(static_cast<size_t>(nChallenge));
    // At least one stage stays open when there are any: with 8 stages a saved 0 becomes 1 and a
    // saved 12 becomes 8, while without stages the count is 0.
    const int32_t nOpen = std::clamp(m_nOpenStages, std::min(1, nChallenge), nChallenge);
    NoteChange(lpChanges, "m_nOpenStages", m_nOpenStages, nOpen);
    m_nOpenStages = nOpen;
    if (PastDatabase(m_nBgm)) {
        NoteChange(lpChanges, "m_nBgm", m_nBgm, 0);
        m_nBgm = 0;
    }
    for (int i = 0; i < m_vStock.Size(); ++i) {
        int32_t& nBgm = m_vStock[i].m_nBgmStock;
        if (PastDatabase(nBgm)) {
            NoteChange(lpChanges, Indexed("m_vStock", i, ".m_nBgmStock"), nBgm, 0);
            nBgm = 0;
        }
    }
    GrowVectors();
}

// Tests rules that hold whatever the project contains. Limits that move with the project, such as
// the map size, the number of music entries or the number of challenge stages, are left to
// Normalize, so here those values need only be not below zero.
bool cStorySave::ValuesAllowed(std::string* lpWhy) const
{
    cValueCheck c;
    c.Flag("m_bStock", m_bStock);
    c.Flag("m_bMultiStage", m_bMultiStage);
    c.Flag("m_bBgmLoop", m_bBgmLoop);
    c.Flag("m_bMapReturn", m_bMapReturn);
    c.Flag("m_bAutoSave", m_bAutoSave);
    c.Flag("m_bRankView", m_bRankView);
    c.Flag("m_bNextStart", m_bNextStart);
    c.NotBelowZero("m_nGameOvers", m_nGameOvers);
    c.NotBelowZero("m_nScore", m_nScore);
    c.NotBelowZero("m_nWorldScore", m_nWorldScore);
    c.NotBelowZero("m_nTotalScore", m_nTotalScore);
    c.NotBelowZero("m_nSumRestTime", m_nSumRestTime);
    c.NotBelowZero("m_nSumClearTime", m_nSumClearTime);
    c.NotBelowZero("m_nSumRestHp", m_nSumRestHp);
    c.NotBelowZero("m_nSumRestSp", m_nSumRestSp);
    c.Range("m_nWorldNo", m_nWorldNo, 0, kWorldCount - 1);
    c.NotBelowZero("m_nStageNo", m_nStageNo);
    c.Range("m_nStartLives", m_nStartLives, 0, kInfiniteLives);
    c.Range("m_nLives", m_nLives, 0, kInfiniteLives);
    c.NotBelowZero("m_nBgm", m_nBgm);
    c.Range("m_nMapDir", m_nMapDir, 0, 3);
    c.Range("m_nSlot", m_nSlot, -1, kSlotCount - 1);
    c.Range("m_nRankKind", m_nRankKind, 0, kRankKinds - 1);
    c.NotBelowZero("m_nOpenStages", m_nOpenStages);
    // The next start cell and facing as the stage clear command sets them.
    c.Range("m_nNextStartX", m_nNextStartX, 0, kMaxNextStartCell);
    c.Range("m_nNextStartY", m_nNextStartY, 0, kMaxNextStartCell);
    c.Range("m_nNextStartDir", m_nNextStartDir, 0, 1);
    c.Flag("m_bVarSet", m_bVarSet);
    // The number is tested only while the setting is in use, because SetStageFile stores whatever
    // number it was given even with the setting off.
    if (m_bVarSet)
        c.Range("m_nVarSetNo", m_nVarSetNo, 0, kCommonVarCount - 1);
    c.Text("m_strWorldPath", IsWorldKey(m_strWorldPath, kMaxWorldPath), m_strWorldPath);
    c.Text("m_strResultKey", IsWorldKey(m_strResultKey, kMaxResultKey), m_strResultKey);
    c.Text("m_strRankName", IsRankName(m_strRankName), m_strRankName);
    c.That("m_stSaved", IsSaveTime(m_stSaved), ShownTime(m_stSaved));
    // GrowVectors has no upper limit, so these exact counts are what catches vectors that are too
    // long.
    CheckCount(c, "m_vStockFlags", m_vStockFlags.Size(), kStockGroups);
    CheckCount(c, "m_vStock", m_vStock.Size(), 1);
    CheckCount(c, "m_vWorldClear", m_vWorldClear.Size(), kWorldCount);
    CheckCount(c, "m_vCommonVars", m_vCommonVars.Size(), kCommonVarCount);
    CheckFlags(c, "m_vStockFlags", m_vStockFlags);
    CheckFlags(c, "m_vWorldClear", m_vWorldClear);
    if (!m_vWorldClear.empty())
        c.Range("m_vWorldClear[0]", m_vWorldClear[0], 1, 1);
    // The loops end once a check has failed, so no more element names are built for a record
    // already refused.
    for (int i = 0; i < m_vStock.Size() && c.Passed(); ++i) {
        const cSavedCharaStatus& stock = m_vStock[i];
        c.Range(Indexed("m_vStock", i, ".m_nHp").c_str(), stock.m_nHp, 0, kValueLimit);
        c.Range(Indexed("m_vStock", i, ".m_nSp").c_str(), stock.m_nSp, 0, kValueLimit);
        c.Range(Indexed("m_vStock", i, ".m_nTime").c_str(), stock.m_nTime, 0, 999);
        c.Range(Indexed("m_vStock", i, ".m_nLivesStock").c_str(), stock.m_nLivesStock, 0, kInfiniteLives);
        c.NotBelowZero(Indexed("m_vStock", i, ".m_nBgmStock").c_str(), stock.m_nBgmStock);
    }
    for (int i = 0; i < m_vResults.Size() && c.Passed(); ++i) {
        const cStageResult& result = m_vResults[i];
        c.Text(Indexed("m_vResults", i, ".m_strName").c_str(), IsWorldKey(result.m_strName, kMaxWorldPath),
               result.m_strName);
        c.Text(Indexed("m_vResults", i, ".m_strKey").c_str(), IsWorldKey(result.m_strKey, kMaxResultKey),
               result.m_strKey);
        c.Flag(Indexed("m_vResults", i, ".m_bVarSet").c_str(), result.m_bVarSet);
        if (result.m_bVarSet)
            c.Range(Indexed("m_vResults", i, ".m_nVarSetNo").c_str(), result.m_nVarSetNo, 0, kCommonVarCount - 1);
        c.NotBelowZero(Indexed("m_vResults", i, ".m_nValue").c_str(), result.m_nValue);
    }
    for (int i = 0; i < m_vChallenge.Size() && c.Passed(); ++i) {
        const cChallengeStage& stage = m_vChallenge[i];
        // Names are formatted only for a bad value here, unlike in the loops above, which build
        // them for every element.
        if (!IsFlag(stage.m_bCleared))
            c.Flag(Indexed("m_vChallenge", i, ".m_bCleared").c_str(), stage.m_bCleared);
        else if (stage.m_nBest < 0)
            c.NotBelowZero(Indexed("m_vChallenge", i, ".m_nBest").c_str(), stage.m_nBest);
    }
    if (lpWhy)
        *lpWhy = c.Why();
    return c.Passed();
}

bool cStorySave::SlotAllowed(std::string* lpWhy) const
{
    static const SYSTEMTIME kNone = {};
    // An all-zero time is what Reset leaves and what a record holds until StampSaveTime has run,
    // so it marks a file that was not written as a slot.
    const bool bSaved = std::memcmp(&m_stSaved, &kNone, sizeof(kNone)) != 0;
    if (!bSaved && lpWhy)
        *lpWhy = "m_stSaved = 0";
    return bSaved;
}

void cStorySave::BringWalkerIn(std::vector<std::string>* lpChanges)
{
    const cWorldMap& map = g_WorldMap;
    // Moves both coordinates together, unlike Normalize, so the walker does not end up on a mix of
    // the saved cell and the start cell.
    const auto toStart = [&](const char* lpNames, int32_t& x, int32_t& y) {
        if (WalkerMayStand(x, y, *this))
            return;
        if (lpChanges) {
            std::string text;
            StrFormat(text, "%s (%d, %d) → (%d, %d)", lpNames, x, y, map.m_nStartX, map.m_nStartY);
            lpChanges->push_back(text);
        }
        x = map.m_nStartX;
        y = map.m_nStartY;
    };
    toStart("m_nMapX, m_nMapY", m_nMapX, m_nMapY);
    // The previous position is checked only while the return flag says that it will be used.
    if (m_bMapReturn)
        toStart("m_nPrevMapX, m_nPrevMapY", m_nPrevMapX, m_nPrevMapY);
}

void cStorySave::TakeSlot(int32_t nSlot, std::vector<std::string>* lpChanges)
{
    NoteChange(lpChanges, "m_nSlot", m_nSlot, nSlot);
    m_nSlot = nSlot;
}

void cStorySave::KeepWorldPathIn(std::vector<std::string>* lpChanges)
{
    // One path that leads out of the current folder clears both, because the result key is derived
    // from the world path. The multi-stage flag goes too, as it describes the path just dropped.
    if (StaysInCurrentFolder(m_strWorldPath) && StaysInCurrentFolder(m_strResultKey))
        return;
    if (lpChanges) {
        lpChanges->push_back("m_strWorldPath \"" + m_strWorldPath + "\" → \"\"");
        if (!m_strResultKey.empty())
            lpChanges->push_back("m_strResultKey \"" + m_strResultKey + "\" → \"\"");
    }
    NoteChange(lpChanges, "m_bMultiStage", m_bMultiStage, 0);
    m_strWorldPath.clear();
    m_strResultKey.clear();
    m_bMultiStage = 0;
}

namespace {
// Reads a slot's file into the record, for the use given: true when it loads and is a slot's save.
// Why a file that is there was not taken goes to the report log.
bool ReadSlotFile(cStorySave& save, const char* lpPath, UserFileRead use)
{
    // The record may already be filled when the slot test refuses it, so callers pass a scratch
    // record and copy from it only on success.
    const auto read = [&](cDataFile& file) {
        if (!save.Load(file))
            return 0;
        std::string why;
        if (save.SlotAllowed(&why))
            return 1;
        ReportUserFileRefused(lpPath, UserFileFault::NeverWritten, why);
        return 0;
    };
    return ReadUserFile(lpPath, read, use) != 0;
}
} // namespace

int cStorySave::LoadSlot(int nSlot)
{
    if (nSlot < 0 || nSlot >= kSlotCount)
        return 0;
    char szPath[MAX_PATH];
    MakeStorySavePath(szPath, nSlot);
    // The slot number, walker and lives are settled on this copy as well, so the live story
    // changes in a single assignment at the end.
    cStorySave loaded(*this);
    // The story goes on from this read: what it found is what the story's saves there replace.
    if (!ReadSlotFile(loaded, szPath, UserFileRead::ToWriteBack))
        return 0;
    std::vector<std::string> changes;
    // The file may carry another slot's number, for instance after being copied by hand. Taking
    // the number it was loaded from makes AutoSave write back to the same file.
    loaded.TakeSlot(nSlot, &changes);
    loaded.BringWalkerIn(&changes);
    ApplyLivesRule(loaded, 0, &changes);
    ReportChanges(szPath, changes);
    *this = loaded;
    return 1;
}

int cStorySave::LoadChallenge()
{
    // Reads straight into this record, which Load leaves unchanged on failure.
    if (!LoadUserFile(*this, kChallengeSavePath, UserFileRead::ToWriteBack))
        return 0;
    std::vector<std::string> changes;
    // The challenge file is no story slot, so a slot number found in it is replaced by -1.
    TakeSlot(-1, &changes);
    ApplyLivesRule(*this, 1, &changes);
    ReportChanges(kChallengeSavePath, changes);
    return 1;
}

int cStorySave::StampSaveTime(int nSlot)
{
    if (nSlot < 0 || nSlot >= kSlotCount)
        return 0;
    SYSTEMTIME stNow;
    GetLocalTime(&stNow);
    const SYSTEMTIME stBefore = m_stSaved;
    // The time is part of the record written, so it must be set before the save; a failed save
    // puts the old one back.
    m_stSaved = stNow;
    char szPath[MAX_PATH];
    MakeStorySavePath(szPath, nSlot);
    // Lets SaveUserFile judge a slot file by the same test as a load, into a record of its own, so
    // that this one is not disturbed.
    const auto readSlot = [](const char* lpRead) {
        cStorySave slot;
        return ReadSlotFile(slot, lpRead, UserFileRead::ToShow) ? 1 : 0;
    };
    if (!SaveUserFile(*this, szPath, readSlot)) {
        m_stSaved = stBefore;
        return 0;
    }
    // Keeps the slot list in step with the file just written, so it need not be read again.
    if (nSlot < g_StorySlots.Size()) {
        g_StorySlots[nSlot].m_bUsed = 1;
        g_StorySlots[nSlot].m_stSaved = stNow;
    }
    return 1;
}

int cStorySave::AutoSave()
{
    // With auto save off there is nothing to do, and that counts as success.
    return m_bAutoSave ? StampSaveTime(m_nSlot) : 1;
}

void cStorySave::SetStageFile(const char* lpszPath, int bVarSet, int nVarNo, int nValue)
{
    std::string path = lpszPath ? lpszPath : "";
    m_bVarSet = bVarSet ? 1 : 0;
    m_nVarSetNo = nVarNo;
    m_nVarSetValue = nValue;
    bool bMulti = false;
    // For data\stgk\05-1.stgk_804 with variable 12 set to 3, the world path becomes data\stgk\05.
    // and the result key data\stgk\05_c012_3. with the closing point kept on both.
    const size_t nEnd = WorldPathEnd(path, &bMulti);
    if (nEnd == std::string::npos) {
        path.clear();
    } else {
        path.resize(nEnd);
        // The last character is the hyphen of a numbered world or already the point; both forms
        // are made to end alike.
        path.back() = '.';
    }
    m_bMultiStage = bMulti ? 1 : 0;
    m_strWorldPath = path;
    m_strResultKey = path;
    AppendVarKey(m_strResultKey, bVarSet, nVarNo, nValue);
}

void AppendVarKey(std::string& key, int bVarSet, int nVarNo, int nValue)
{
    if (!bVarSet)
        return;
    const bool bDot = !key.empty() && key.back() == '.';
    // The point comes off so that the tail lands before it, and goes back on afterwards, because
    // IsWorldKey expects a key to end in one.
    if (bDot)
        key.pop_back();
    char szTail[40];
    std::snprintf(szTail, sizeof(szTail), "_c%03d_%d", nVarNo, nValue);
    key += szTail;
    if (bDot)
        key += '.';
}

void cStorySave::RecordResult(const std::string& strName, const std::string& strKey, int bVarSet, int nVarNo,
                              int nValue, int nWorldScore)
{
    for (cStageResult& result : m_vResults) {
        if (result.m_strKey != strKey)
            continue;
        // Only an improvement counts, and the total grows by the difference: a best of 500 beaten
        // by 650 adds 150. An equal or lower score changes nothing.
        if (result.m_nValue < nWorldScore) {
            AddToTotal(m_nTotalScore, static_cast<int64_t>(nWorldScore) - result.m_nValue);
            result.m_nValue = nWorldScore;
        }
        return;
    }
    cStageResult result;
    result.m_strName = strName;
    result.m_strKey = strKey;
    result.m_bVarSet = bVarSet;
    result.m_nVarSetNo = nVarNo;
    result.m_nVarSetValue = nValue;
    result.m_nValue = nWorldScore;
    m_vResults.push_back(result);
    AddToTotal(m_nTotalScore, nWorldScore);
}

int cStorySave::FindResult(const std::string& strKey) const
{
    for (const cStageResult& result : m_vResults)
        if (result.m_strKey == strKey)
            return result.m_nValue;
    // An unknown key gives 0, the same as a recorded score of 0.
    return 0;
}

void cStorySave::UpdateTotalScore()
{
    int32_t nTotal = 0;
    // Sums from scratch, leaving out results whose stage the world map no longer has. Those
    // records themselves stay, so they count again if the stage returns.
    for (const cStageResult& result : m_vResults)
        if (g_WorldMap.FindWorldStage(result.m_strName.c_str(), result.m_bVarSet, result.m_nVarSetNo,
                                      result.m_nVarSetValue))
            AddToTotal(nTotal, result.m_nValue);
    m_nTotalScore = nTotal;
}

void AddToTotal(int32_t& nTotal, int64_t nAdd)
{
    // The sum is formed in 64 bits and then limited, so a total at the top of the range stays
    // there and does not wrap.
    nTotal = static_cast<int32_t>(std::clamp<int64_t>(nTotal + nAdd, INT32_MIN, INT32_MAX));
}

void cStorySave::KeepStageStart()
{
    // Copies what RestoreStageStart may bring back, so it has to run before the stage begins to
    // change these values.
    m_vVarsAtStart = m_vCommonVars;
    m_nLivesAtStart = m_nLives;
    m_nWorldScoreAtStart = m_nWorldScore;
}

void cStorySave::RestoreStageStart(int bAll)
{
    // The full restore also returns the lives. The partial one below leaves them as play changed
    // them and restores the common variables only if the System setting for the way of playing
    // says so.
    if (bAll) {
        m_vCommonVars = m_vVarsAtStart;
        m_nWorldScore = m_nWorldScoreAtStart;
        m_nLives = m_nLivesAtStart;
        return;
    }
    const cSystemData& sys = g_SystemData;
    int32_t bRestore = 1;
    // A direct start has its own setting and takes precedence over the play mode; an unlisted mode
    // restores the variables.
    if (g_bDirectStart) {
        bRestore = sys.m_bTestRestoreVars;
    } else {
        switch (g_SceneManager.m_nPlayMode) {
        case 0: bRestore = sys.m_bStoryRestoreVars; break;
        case 1: bRestore = sys.m_bChallengeRestoreVars; break;
        case 2: bRestore = sys.m_bFreeRestoreVars; break;
        default: break;
        }
    }
    if (bRestore)
        m_vCommonVars = m_vVarsAtStart;
    m_nWorldScore = m_nWorldScoreAtStart;
}

void cStorySave::StoreStock(int nPlayer, const cCharaObj& chara, int nHp, int nSp, int nEffect, int nEffectValue1,
                            int nEffectValue2, int nTime, int nLives, int nBgm)
{
    m_bStock = 1;
    cSavedCharaStatus& entry = m_vStock.At(nPlayer);
    const cEdChara& from = chara.m_Def;
    cEdChara& to = entry.m_chara;
    for (int i = 0; i < kStockGroups; ++i) {
        // Groups that the System does not carry over are skipped, and their earlier values and
        // flags stay as they are.
        if (!SystemFlag(g_SystemData.m_vStock, i))
            continue;
        switch (i) {
        case kStockGraphic:
            to.m_sGraphicNo = from.m_sGraphicNo;
            to.m_byGraphicKind = from.m_byGraphicKind;
            to.m_sGraphicShift = from.m_sGraphicShift;
            break;
        case kStockAnimeSet: to.m_sAnimeSet = from.m_sAnimeSet; break;
        case kStockZ: to.m_byZ = from.m_byZ; break;
        case kStockTransparent: to.m_bTransparent = from.m_bTransparent; break;
        case kStockEffect:
            to.m_sStartEffect = static_cast<int16_t>(nEffect);
            to.m_byStartEffectExec = static_cast<uint8_t>(nEffectValue1);
            to.m_bStartEffectLoop = static_cast<uint8_t>(nEffectValue2);
            break;
        case kStockDirFixed: to.m_bDirFixed = from.m_bDirFixed; break;
        case kStockFlight: to.m_byFlight = from.m_byFlight; break;
        case kStockInvincible: to.m_byInvincible = from.m_byInvincible; break;
        case kStockGiant: to.m_byGiant = from.m_byGiant; break;
        case kStockScrollSync: to.m_bScrollSync = from.m_bScrollSync; break;
        case kStockView:
            to.m_byViewShape = from.m_byViewShape;
            to.m_byViewRange = from.m_byViewRange;
            break;
        // Current HP and SP arrive as arguments and go into the entry; the m_nHp and m_nSp of the
        // character record, copied in the two cases after these, are the maximums.
        case kStockHp: entry.m_nHp = nHp; break;
        case kStockSp: entry.m_nSp = nSp; break;
        case kStockMaxHp: to.m_nHp = from.m_nHp; break;
        case kStockMaxSp: to.m_nSp = from.m_nSp; break;
        case kStockBodyRange: to.m_byBodyHitRange = from.m_byBodyHitRange; break;
        case kStockBodyPower: to.m_nBodyPower = from.m_nBodyPower; break;
        case kStockBodyImpact: to.m_cBodyImpact = from.m_cBodyImpact; break;
        case kStockDefence: to.m_nDefence = from.m_nDefence; break;
        case kStockImpactResist: to.m_byImpactResist = from.m_byImpactResist; break;
        case kStockStopEase: to.m_sStopEase = from.m_sStopEase; break;
        case kStockFlows: to.m_vFlow = from.m_vFlow; break;
        case kStockTime: entry.m_nTime = nTime; break;
        case kStockLives: entry.m_nLivesStock = nLives; break;
        case kStockBgm: entry.m_nBgmStock = nBgm; break;
        default: break;
        }
        // Marks the group as stocked, which is what ApplyStock goes by.
        m_vStockFlags.At(i) = 1;
    }
}

void cStorySave::ApplyStock(int nPlayer, cCharaObj& chara)
{
    if (!m_bStock)
        return;
    const cSavedCharaStatus& entry = m_vStock.At(nPlayer);
    const cEdChara& from = entry.m_chara;
    cEdChara& to = chara.m_Def;
    for (int i = 0; i < kStockGroups && i < m_vStockFlags.Size(); ++i) {
        // Goes by the stored flags alone, without asking the System again, so groups stocked
        // earlier are applied even if the setting has changed since.
        if (!m_vStockFlags[i])
            continue;
        switch (i) {
        case kStockGraphic:
            // A stored graphic number of 0 is replaced by 1.
            to.m_sGraphicNo = from.m_sGraphicNo != 0 ? from.m_sGraphicNo : 1;
            to.m_byGraphicKind = from.m_byGraphicKind;
            to.m_sGraphicShift = from.m_sGraphicShift;
            break;
        case kStockAnimeSet: to.m_sAnimeSet = from.m_sAnimeSet; break;
        case kStockZ: to.m_byZ = from.m_byZ; break;
        case kStockTransparent: to.m_bTransparent = from.m_bTransparent; break;
        case kStockEffect:
            to.m_sStartEffect = from.m_sStartEffect;
            to.m_byStartEffectExec = from.m_byStartEffectExec;
            to.m_bStartEffectLoop = from.m_bStartEffectLoop;
            break;
        case kStockDirFixed: to.m_bDirFixed = from.m_bDirFixed; break;
        case kStockFlight: to.m_byFlight = from.m_byFlight; break;
        case kStockInvincible: to.m_byInvincible = from.m_byInvincible; break;
        case kStockGiant: to.m_byGiant = from.m_byGiant; break;
        case kStockScrollSync: to.m_bScrollSync = from.m_bScrollSync; break;
        case kStockView:
            to.m_byViewShape = from.m_byViewShape;
            to.m_byViewRange = from.m_byViewRange;
            break;
        case kStockMaxHp: to.m_nHp = from.m_nHp; break;
        case kStockMaxSp: to.m_nSp = from.m_nSp; break;
        case kStockBodyRange: to.m_byBodyHitRange = from.m_byBodyHitRange; break;
        case kStockBodyPower: to.m_nBodyPower = from.m_nBodyPower; break;
        case kStockBodyImpact: to.m_cBodyImpact = from.m_cBodyImpact; break;
        case kStockDefence: to.m_nDefence = from.m_nDefence; break;
        case kStockImpactResist: to.m_byImpactResist = from.m_byImpactResist; break;
        case kStockStopEase: to.m_sStopEase = from.m_sStopEase; break;
        case kStockFlows: to.m_vFlow = from.m_vFlow; break;
        // This and the music go into the loaded stage, and the lives into the story itself, so the
        // stage must be loaded before the stock is applied; a later load would replace them.
        case kStockTime: g_Stage.m_nTimeLimit = entry.m_nTime; break;
        case kStockLives: m_nLives = entry.m_nLivesStock; break;
        case kStockBgm: g_Stage.m_nBgm = entry.m_nBgmStock; break;
        default: break; // HP and SP: GetStockHpSp
        }
    }
}

void cStorySave::GetStockHpSp(int nPlayer, int32_t* lpHp, int32_t* lpSp) const
{
    if (!m_bStock)
        return;
    const cSavedCharaStatus& entry = m_vStock.At(nPlayer);
    // Needs both the System setting and the stored flag. Otherwise the output keeps the caller's
    // value, so the caller has to fill it beforehand; a null pointer skips that value.
    if (SystemFlag(g_SystemData.m_vStock, kStockHp) && m_vStockFlags.At(kStockHp) && lpHp)
        *lpHp = entry.m_nHp;
    if (SystemFlag(g_SystemData.m_vStock, kStockSp) && m_vStockFlags.At(kStockSp) && lpSp)
        *lpSp = entry.m_nSp;
}

void cStorySave::ResetStockOnDeath()
{
    // Drops only the flags. The stored values remain but are not applied until StoreStock marks
    // their group again.
    for (int i = 0; i < kStockGroups && i < m_vStockFlags.Size(); ++i)
        if (SystemFlag(g_SystemData.m_vStockReset, i))
            m_vStockFlags[i] = 0;
}

void cStorySave::GameOverToMap()
{
    ++m_nGameOvers;
    // The cleared worlds are lost except world 0, which must stay 1 to pass ValuesAllowed.
    // Results, total score and common variables are kept.
    m_vWorldClear.Fill(0);
    if (!m_vWorldClear.empty())
        m_vWorldClear[0] = 1;
    m_nMapX = g_WorldMap.m_nStartX;
    m_nMapY = g_WorldMap.m_nStartY;
}

void cStorySave::StepRankKind(int nMode, int nStep)
{
    if (nMode < 0 || nMode >= g_SystemData.m_vRanking.Size())
        return;
    const cVector<uint8_t>& items = g_SystemData.m_vRanking[nMode].m_vItems;
    auto enabled = [&](int k) { return k < items.Size() && items[k] != 0; };
    // At least one enabled kind is required, as the loops below would otherwise not end.
    bool bAny = false;
    for (int k = 0; k < kRankKinds; ++k)
        bAny = bAny || enabled(k);
    if (!bAny)
        return;
    if (m_nRankKind < 0 || m_nRankKind >= kRankKinds)
        m_nRankKind = 0;
    // Going back is done by adding one less than the number of kinds, which avoids a negative
    // remainder: with 5 kinds, a step back from 0 is (0 + 4) % 5 = 4.
    const int nDir = nStep < 0 ? kRankKinds - 1 : 1;
    // A step of 0 keeps the current kind if it is enabled and otherwise moves on to the next
    // enabled one.
    if (nStep == 0) {
        while (!enabled(m_nRankKind))
            m_nRankKind = (m_nRankKind + 1) % kRankKinds;
        return;
    }
    for (int n = 0; n < std::abs(nStep); ++n) {
        // Disabled kinds are passed over without counting as a step. With a single enabled kind
        // the loop comes round to it again.
        do {
            m_nRankKind = (m_nRankKind + nDir) % kRankKinds;
        } while (!enabled(m_nRankKind));
    }
}

void cStorySave::StepRankKindToPlace(int nMode, const cVector<int32_t>& vPlaces)
{
    // Settles on an enabled kind first, then prefers one with a place, where -1 means none. If no
    // kind has a place, the one settled on stays.
    StepRankKind(nMode, 0);
    auto placed = [&](int k) { return k >= 0 && k < vPlaces.Size() && vPlaces[k] != -1; };
    if (placed(m_nRankKind))
        return;
    for (int k = 0; k < kRankKinds; ++k) {
        if (placed(k)) {
            m_nRankKind = k;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------

void MakeStorySavePath(char* lpOut, int nSlot)
{
    char szNumber[16];
    // Slots count from 0 but files from 1: slot 0 is Story01.dat. The caller's buffer must hold
    // MAX_PATH characters.
    std::snprintf(szNumber, sizeof(szNumber), "%02d", nSlot + 1);
    std::snprintf(lpOut, MAX_PATH, "%s%s.dat", "user_data\\story\\Story", szNumber);
}

void ReadStorySlots(cStorySlotList& list)
{
    cStorySave scratch;
    for (int i = 0; i < list.Size(); ++i) {
        char szPath[MAX_PATH];
        MakeStorySavePath(szPath, i);
        // A save that does not load whole (cut, or damaged past its header) or holds values the
        // game never writes is an empty slot: a new game may take it, and nothing is continued
        // from it. The loads tell why in the report log.
        scratch.Reset(0);
        list[i].m_bUsed = ReadSlotFile(scratch, szPath, UserFileRead::ToShow) ? 1 : 0;
        // An empty slot keeps whatever time its entry had, so m_bUsed must be looked at before the
        // time.
        if (list[i].m_bUsed)
            list[i].m_stSaved = scratch.m_stSaved;
    }
}

void DrawStorySlots(DDSURFACEDATA* lpSurface, int x, int y, const cStorySlotList& list, int nFirst, int nRows)
{
    if (!lpSurface || nRows <= 0)
        return;
    Font16.DrawWindow(lpSurface, x, y, 320, 16 * nRows);
    for (int r = 0; r < nRows; ++r) {
        const int nTop = y + 16 * r;
        // The dividing line takes the lowest dot row of the 16-dot row; the last row has none, as
        // the window ends there.
        if (r < nRows - 1)
            DDFillRectPal(lpSurface, x, nTop + 15, 320, 1, 240);
        // A list shorter than the window ends the drawing and leaves the remaining rows blank.
        // Numbers are shown from 1, so the first row with nFirst 4 reads 5.
        const int nSlot = nFirst + r;
        if (nSlot < 0 || nSlot >= list.Size())
            break;
        Font16.DrawTextF(lpSurface, x + 16, nTop, "%d", nSlot + 1);
        const cStorySlotInfo& slot = list[nSlot];
        if (slot.m_bUsed) {
            const SYSTEMTIME& t = slot.m_stSaved;
            Font16.DrawTextF(lpSurface, x + 64, nTop, "%04d/%02d/%02d %02d:%02d\n", t.wYear, t.wMonth, t.wDay,
                             t.wHour, t.wMinute);
        }
    }
}
