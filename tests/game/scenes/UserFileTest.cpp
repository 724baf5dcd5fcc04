// The player's files under user_data\: each file the game writes, with one value set where the game
// never puts it, is refused by the game's own loader as a damaged one; each file the game wrote is
// taken after the maker changed the project, with what depends on the project brought into it; both
// are written to the report log; and each write for the player whose target cannot be written is
// told in one box that names the file and why, and the game goes on.
#include "game/scenes/UserFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/Log.h"
#include "game/app/GameGlobals.h"
#include "game/objects/FlowCommands.h"
#include "game/scenes/MapMenuScene.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/PadState.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Replay.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/WorldMapScene.h"
#include "project/Globals.h"
#include "project/WorldMap.h"
#include "tests/game/scenes/SceneTestSupport.h"
#include "tests/game/scenes/SoundRecorder.h"
#include "tests/game/scenes/StageFixture.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace
{
const char kSlotFile[] = "user_data\\story\\Story01.dat";
const char kReplayFile[] = "user_data\\rplk\\a.rplk_890";
const char kRankingWorld[] = "data\\stgk\\forest.";
const char kKeyFile[] = "user_data\\KeyConfig.dat";

// The files of one player, each as the game would write it.
struct PlayerFiles
{
    cStorySave story;
    cReplay replay;
    cRankingSet rankings;
    cOptionData options;
    KeyConfig keys{};
    // Applied to the written bytes (a change no record in memory can make).
    std::function<void(std::string&)> patch;
};

enum class Kind
{
    Slot,
    Challenge,
    Replay,
    Ranking,
    Options,
    Keys,
};

// A write of a player's file where the game makes it: the file, the run (then whether the game goes
// on there after a failed write), and whether a path can be made for it.
struct WriteRow
{
    const char* lpLabel;
    std::string file;
    std::function<bool()> run;
    bool bPath = true;
};

// A 10 x 8 world map whose top row is sea (chip type 1, impassable), three music entries, two
// challenge stages; the game's folders in a fresh current folder.
class UserFileTest : public StageFixture
{
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        g_SystemData.m_nChallengeWorlds = 2;
        g_WorldMap = cWorldMap();
        ASSERT_EQ(g_WorldMap.SetSize(10, 8), 1);
        g_WorldMap.m_vChipTypes.assign(2, cDbWorldChip());
        g_WorldMap.m_vChipTypes[1].m_bImpassable = 1;
        for (int x = 0; x < 10; ++x)
            g_WorldMap.m_vGrid[WorldMapCellIndex(g_WorldMap, x, 0)] = 1;
        g_WorldMap.m_nStartX = 2;
        g_WorldMap.m_nStartY = 3;
        g_Database.m_Bgms.assign(3, cDbBgm());
        g_SystemData.m_vInfiniteLives.assign(3, 0);
        g_SystemData.m_vLives.assign(3, 3);
        g_SceneManager.m_bRanking = 0;
        for (const char* lpDir : {"data", "data\\stgk", "user_data", "user_data\\story", "user_data\\challenge",
                                  "user_data\\free", "user_data\\rplk"})
            CreateDirectoryA(lpDir, nullptr);
    }
    void TearDown() override
    {
        g_SceneManager.m_nPrevScene = kSceneTitle;
        g_SceneManager.m_nCurScene = kSceneTitle;
        g_SceneManager.m_nNextScene = kSceneTitle;
        g_Rankings.Reset();
        StageFixture::TearDown();
    }

    std::vector<WriteRow> WriteRows();
    static void StartWriteRow();

    // Valid files: a story saved on (2, 3) with a result, a replay of a few frames, rankings with
    // three results, the default options and keys.
    static PlayerFiles Valid()
    {
        PlayerFiles f;
        cStorySave& s = f.story;
        s.Reset(2);
        s.m_nMapX = 2;
        s.m_nMapY = 3;
        s.m_nStartLives = s.m_nLives = 3;
        s.m_nScore = 5;
        s.m_nSlot = 0;
        s.m_bAutoSave = 1;
        s.m_nBgm = 2;
        s.m_strRankName = "ab";
        s.SetStageFile("data\\stgk\\forest-1.stgk_890", 1, 5, 2);
        s.RecordResult(s.m_strWorldPath, s.m_strResultKey, 1, 5, 2, 300);
        s.m_vChallenge.At(1).m_bCleared = 1;
        s.m_vChallenge.At(1).m_nBest = 40;
        GetLocalTime(&s.m_stSaved);
        for (std::uint16_t w : {0, 2, 2, 10, 0})
            f.replay.Record(w, static_cast<std::uint16_t>(w ? 1 : 0));
        for (int i = 0; i < cRankingSet::kRankings; ++i)
            for (int v : {50, 70, 60})
                f.rankings.m_vRankings[static_cast<size_t>(i)].Add("ab", v);
        SetDefaultKeyConfig(f.keys);
        return f;
    }

    // Writes the file of the kind with the game's own code, then the patch.
    static void Write(Kind kind, PlayerFiles& f)
    {
        std::string path;
        switch (kind) {
        case Kind::Slot:
            path = kSlotFile;
            ASSERT_EQ(f.story.SaveToPath(kSlotFile), 1);
            break;
        case Kind::Challenge:
            // The challenge records belong to no story slot.
            path = kChallengeSavePath;
            f.story.m_nSlot = -1;
            ASSERT_EQ(f.story.SaveToPath(kChallengeSavePath), 1);
            break;
        case Kind::Replay: {
            path = kReplayFile;
            cStage stage;
            stage.ResetToDefault();
            cStage settings;
            settings.CopySettingsFrom(stage);
            ASSERT_EQ(f.replay.WriteReplayFile(kReplayFile, stage, settings, f.story), 1);
            break;
        }
        case Kind::Ranking:
            path = "user_data\\challenge\\forest.rkg";
            ASSERT_EQ(f.rankings.SaveToPath(path.c_str()), 1);
            break;
        case Kind::Options:
            path = "user_data\\Option.dat";
            ASSERT_EQ(f.options.SaveToPath(path.c_str()), 1);
            break;
        case Kind::Keys:
            path = kKeyFile;
            ASSERT_TRUE(WriteFileBytes(kKeyFile, std::string(reinterpret_cast<const char*>(&f.keys), sizeof(f.keys))));
            break;
        }
        if (f.patch) {
            std::string bytes = ReadFileBytes(path);
            f.patch(bytes);
            ASSERT_TRUE(WriteFileBytes(path, bytes));
        }
    }

    static std::string PathOf(Kind kind)
    {
        switch (kind) {
        case Kind::Slot: return kSlotFile;
        case Kind::Challenge: return kChallengeSavePath;
        case Kind::Replay: return kReplayFile;
        case Kind::Ranking: return "user_data\\challenge\\forest.rkg";
        case Kind::Options: return "user_data\\Option.dat";
        case Kind::Keys: return kKeyFile;
        }
        return std::string();
    }

    // Whether the game's loader of the kind takes the file; a file not taken leaves what it would
    // have loaded into as it was (checked here).
    static bool Taken(Kind kind)
    {
        switch (kind) {
        case Kind::Slot: {
            cStorySlotList list(cStorySave::kSlotCount);
            ReadStorySlots(list);
            cStorySave target;
            target.Reset(2);
            target.m_nScore = 99;
            target.LoadSlot(0);
            EXPECT_EQ(list.At(0).m_bUsed != 0, target.m_nScore != 99) << "the slot list and the load disagree";
            return list.At(0).m_bUsed != 0;
        }
        case Kind::Challenge: {
            cStorySave target;
            target.Reset(2);
            target.m_nScore = 99;
            const bool bTaken = target.LoadChallenge() != 0;
            EXPECT_EQ(bTaken, target.m_nScore != 99);
            return bTaken;
        }
        case Kind::Replay: {
            cReplay replay;
            cStage stage;
            cStorySave story;
            story.m_nScore = 99;
            const bool bTaken = replay.ReadReplayFile(kReplayFile, stage, nullptr, story) != 0;
            EXPECT_EQ(bTaken, story.m_nScore != 99);
            return bTaken;
        }
        case Kind::Ranking: {
            cRankingSet set;
            set.m_vRankings[0].Add("zz", 1);
            const bool bTaken = LoadRanking(set, 1, kRankingWorld, 0, 0, 0, UserFileRead::ToShow) != 0;
            if (!bTaken) {
                EXPECT_EQ(set.m_vRankings.size(), 5u);
                EXPECT_EQ(set.m_vRankings[0].m_vEntries[0].m_bUsed, 0) << "a refused file gives empty rankings";
            }
            return bTaken;
        }
        case Kind::Options: {
            cOptionData options;
            const bool bTaken = options.LoadFromPath("user_data\\Option.dat") != 0;
            cOptionData defaults;
            if (!bTaken) {
                EXPECT_EQ(SaveRecordToBytes(options), SaveRecordToBytes(defaults)) << "the defaults";
            }
            return bTaken;
        }
        case Kind::Keys: {
            KeyConfig keys{};
            keys.nCount = 77;
            const bool bTaken = LoadKeyConfig(kKeyFile, keys) != 0;
            EXPECT_EQ(bTaken, keys.nCount != 77);
            return bTaken;
        }
        }
        return true;
    }

    SoundRecorder m_Sounds;
    cSceneGlobalsGuard m_Globals;
    cScopedCurrentDir m_Dir;
};

// A fresh report log of its own name in the current folder (the reports are written once per log).
void FreshReportLog(const std::string& name)
{
    ASSERT_EQ(CreateReportLog(name.c_str()), 1);
}

// The report log's lines that start with the text, in the order written.
std::vector<std::string> ReportLines(const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(GetReportLogPath()));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Replaces the stored name "ab" (its length 3 and the bytes a, b, NUL) by "abc" without its NUL.
void LooseName(std::string& bytes)
{
    const std::string stored("\x03\x00\x00\x00" "ab\0", 7);
    const size_t n = bytes.find(stored);
    ASSERT_NE(n, std::string::npos);
    bytes[n + 6] = 'c';
}
} // namespace

TEST_F(UserFileTest, AFileHoldingAValueTheGameNeverWritesIsDamaged)
{
    using Change = std::function<void(PlayerFiles&)>;
    struct Row
    {
        const char* lpLabel;
        Kind kind;
        Change change;
        // The value the report log names, where it is not the one changed.
        const char* lpWhy = nullptr;
    };
    const auto story = [](std::function<void(cStorySave&)> f) { return Change([f](PlayerFiles& p) { f(p.story); }); };
    const auto ranking = [](std::function<void(cRanking&)> f) {
        return Change([f](PlayerFiles& p) { f(p.rankings.m_vRankings[1]); });
    };
    const auto keys = [](std::function<void(KeyConfig&)> f) { return Change([f](PlayerFiles& p) { f(p.keys); }); };
    const auto options = [](std::function<void(cOptionData&)> f) {
        return Change([f](PlayerFiles& p) { f(p.options); });
    };
    // The open stages at offset 8 + 4 x 26 of a story record (the save itself raises a value below 1).
    const auto openStagesBelow0 = [](std::string& bytes) {
        ASSERT_GT(bytes.size(), 116u);
        bytes.replace(112, 4, std::string("\xff\xff\xff\xff", 4));
    };
    const Row rows[] = {
        // When it was saved: the slots (the game writes a slot with its time).
        {"no save time", Kind::Slot, story([](cStorySave& s) { s.m_stSaved = SYSTEMTIME{}; })},
        {"a save time in month 13", Kind::Slot, story([](cStorySave& s) { s.m_stSaved.wMonth = 13; })},
        // Every other value of a story record, in a slot.
        {"a stock flag of 2", Kind::Slot, story([](cStorySave& s) { s.m_vStockFlags.At(3) = 2; })},
        {"two stock entries", Kind::Slot, story([](cStorySave& s) { s.m_vStock.resize(2); })},
        {"a world cleared flag of 2", Kind::Slot, story([](cStorySave& s) { s.m_vWorldClear.At(5) = 2; })},
        {"world 0 not cleared", Kind::Slot, story([](cStorySave& s) { s.m_vWorldClear.At(0) = 0; })},
        {"1002 common variables", Kind::Slot, story([](cStorySave& s) { s.m_vCommonVars.resize(1002); })},
        {"1001 worlds", Kind::Slot, story([](cStorySave& s) { s.m_vWorldClear.resize(1001); })},
        {"lives below 0", Kind::Slot, story([](cStorySave& s) { s.m_nLives = -1; })},
        {"lives past infinite", Kind::Slot, story([](cStorySave& s) { s.m_nLives = 1000000; })},
        {"starting lives below 0", Kind::Slot, story([](cStorySave& s) { s.m_nStartLives = -5; })},
        {"a score below 0", Kind::Slot, story([](cStorySave& s) { s.m_nScore = -1; })},
        {"a world score below 0", Kind::Slot, story([](cStorySave& s) { s.m_nWorldScore = -1; })},
        {"a total score below 0", Kind::Slot, story([](cStorySave& s) { s.m_nTotalScore = -1; })},
        {"a remaining time sum below 0", Kind::Slot, story([](cStorySave& s) { s.m_nSumRestTime = -1; })},
        {"a clear time sum below 0", Kind::Slot, story([](cStorySave& s) { s.m_nSumClearTime = -1; })},
        {"an HP sum below 0", Kind::Slot, story([](cStorySave& s) { s.m_nSumRestHp = -1; })},
        {"game overs below 0", Kind::Slot, story([](cStorySave& s) { s.m_nGameOvers = -1; })},
        {"world 1000", Kind::Slot, story([](cStorySave& s) { s.m_nWorldNo = 1000; })},
        {"stage -1", Kind::Slot, story([](cStorySave& s) { s.m_nStageNo = -1; })},
        {"music -1", Kind::Slot, story([](cStorySave& s) { s.m_nBgm = -1; })},
        {"facing 4", Kind::Slot, story([](cStorySave& s) { s.m_nMapDir = 4; })},
        {"slot 99", Kind::Slot, story([](cStorySave& s) { s.m_nSlot = 99; })},
        {"slot -2", Kind::Slot, story([](cStorySave& s) { s.m_nSlot = -2; })},
        {"ranking kind 5", Kind::Slot, story([](cStorySave& s) { s.m_nRankKind = 5; })},
        {"a ranking view flag of 2", Kind::Slot, story([](cStorySave& s) { s.m_bRankView = 2; })},
        {"an auto-save flag of 2", Kind::Slot, story([](cStorySave& s) { s.m_bAutoSave = 2; })},
        {"a music loop flag of 2", Kind::Slot, story([](cStorySave& s) { s.m_bBgmLoop = 2; })},
        {"a stock flag of -1", Kind::Slot, story([](cStorySave& s) { s.m_bStock = -1; })},
        {"a numbered-world flag of 2", Kind::Slot, story([](cStorySave& s) { s.m_bMultiStage = 2; })},
        {"a next start column of 1000", Kind::Slot, story([](cStorySave& s) { s.m_nNextStartX = 1000; })},
        {"a next start facing of 2", Kind::Slot, story([](cStorySave& s) { s.m_nNextStartDir = 2; })},
        {"a variable setting flag of 2", Kind::Slot, story([](cStorySave& s) { s.m_bVarSet = 2; })},
        {"a variable setting on C1001", Kind::Slot, story([](cStorySave& s) { s.m_nVarSetNo = 1001; })},
        {"a world path without its point", Kind::Slot,
         story([](cStorySave& s) { s.m_strWorldPath = "data\\stgk\\forest"; })},
        {"a world path longer than a path", Kind::Slot,
         story([](cStorySave& s) { s.m_strWorldPath = std::string(300, 'a') + "."; })},
        {"a result key with a line feed", Kind::Slot,
         story([](cStorySave& s) { s.m_strResultKey = "data\\stgk\\for\nest."; })},
        {"a ranking name of four characters", Kind::Slot, story([](cStorySave& s) { s.m_strRankName = "abcd"; })},
        {"a ranking name ending in a lead byte", Kind::Slot, story([](cStorySave& s) { s.m_strRankName = "a\x82"; })},
        {"a ranking name stored without its end", Kind::Slot, Change([](PlayerFiles& p) { p.patch = LooseName; })},
        {"stock HP below 0", Kind::Slot, story([](cStorySave& s) { s.m_vStock.At(0).m_nHp = -1; })},
        {"stock time 1000", Kind::Slot, story([](cStorySave& s) { s.m_vStock.At(0).m_nTime = 1000; })},
        {"stock lives below 0", Kind::Slot, story([](cStorySave& s) { s.m_vStock.At(0).m_nLivesStock = -1; })},
        {"stock music -1", Kind::Slot, story([](cStorySave& s) { s.m_vStock.At(0).m_nBgmStock = -1; })},
        {"a best world score below 0", Kind::Slot, story([](cStorySave& s) { s.m_vResults.At(0).m_nValue = -1; })},
        {"a result key without its point", Kind::Slot, story([](cStorySave& s) { s.m_vResults.At(0).m_strKey = "k"; })},
        {"a result's variable setting on C1001", Kind::Slot,
         story([](cStorySave& s) { s.m_vResults.At(0).m_nVarSetNo = 1001; })},
        // The challenge records and the story of a replay are read by the same rules.
        {"a cleared flag of 2", Kind::Challenge, story([](cStorySave& s) { s.m_vChallenge.At(0).m_bCleared = 2; })},
        {"a best challenge score below 0", Kind::Challenge, story([](cStorySave& s) { s.m_vChallenge.At(1).m_nBest = -1; })},
        {"open stages below 0", Kind::Challenge, Change([openStagesBelow0](PlayerFiles& p) { p.patch = openStagesBelow0; })},
        {"challenge lives below 0", Kind::Challenge, story([](cStorySave& s) { s.m_nLives = -1; })},
        {"a replay's story with a negative score", Kind::Replay, story([](cStorySave& s) { s.m_nScore = -7; })},
        {"a direction value of 16", Kind::Replay, Change([](PlayerFiles& p) { p.replay.m_vDirValues.At(1) = 16; })},
        {"a button value of 256", Kind::Replay, Change([](PlayerFiles& p) { p.replay.m_vButtonValues.At(1) = 256; })},
        {"a value repeating its neighbour", Kind::Replay, Change([](PlayerFiles& p) { p.replay.m_vDirValues.At(2) = 2; })},
        // Rankings.
        {"a ranking in the other order", Kind::Ranking, ranking([](cRanking& r) { r.m_nOrder = 0; })},
        {"19 places", Kind::Ranking, ranking([](cRanking& r) { r.m_vEntries.pop_back(); })},
        {"21 places", Kind::Ranking, ranking([](cRanking& r) { r.m_vEntries.push_back(cRankingEntry()); })},
        {"a used flag of 2", Kind::Ranking, ranking([](cRanking& r) { r.m_vEntries[1].m_bUsed = 2; })},
        {"a result after an empty place", Kind::Ranking, ranking([](cRanking& r) { std::swap(r.m_vEntries[2], r.m_vEntries[3]); })},
        {"results out of their order", Kind::Ranking, ranking([](cRanking& r) { std::swap(r.m_vEntries[0], r.m_vEntries[1]); })},
        {"a value below 0", Kind::Ranking, ranking([](cRanking& r) { r.m_vEntries[2].m_nValue = -1; })},
        {"a name of four characters", Kind::Ranking, ranking([](cRanking& r) { r.m_vEntries[0].m_strName = "abcd"; })},
        // A place marked empty that holds something is refused for its flag.
        {"an empty place with a value", Kind::Ranking, ranking([](cRanking& r) { r.m_vEntries[10].m_nValue = 5; }),
         "m_vRankings[1].m_vEntries[10].m_bUsed = 0 (holding m_nValue = 5)"},
        {"an empty place with a name", Kind::Ranking, ranking([](cRanking& r) { r.m_vEntries[10].m_strName = "x"; }),
         "m_vRankings[1].m_vEntries[10].m_bUsed = 0 (holding m_strName = \"x\")"},
        {"four rankings", Kind::Ranking, Change([](PlayerFiles& p) { p.rankings.m_vRankings.pop_back(); })},
        {"a name stored without its end", Kind::Ranking, Change([](PlayerFiles& p) { p.patch = LooseName; })},
        // Options.
        {"colour scheme 24", Kind::Options, options([](cOptionData& o) { o.m_nColor = 24; })},
        {"a music switch of 2", Kind::Options, options([](cOptionData& o) { o.m_bBgm = 2; })},
        {"volume 11", Kind::Options, options([](cOptionData& o) { o.m_nSeVolume = 11; })},
        {"volume -1", Kind::Options, options([](cOptionData& o) { o.m_nSeVolume = -1; })},
        {"ranking mode 4", Kind::Options, options([](cOptionData& o) { o.m_nRankMode = 4; })},
        {"a fixed name of four characters", Kind::Options, options([](cOptionData& o) { o.m_strFixedName = "abcd"; })},
        {"a fixed name with a tab", Kind::Options, options([](cOptionData& o) { o.m_strFixedName = "a\tb"; })},
        {"a fixed name stored without its end", Kind::Options, Change([](PlayerFiles& p) {
             p.options.m_strFixedName = "ab";
             p.patch = LooseName;
         })},
        // Key configuration.
        {"five assignments", Kind::Keys, keys([](KeyConfig& k) { k.nCount = 5; })},
        {"thirteen assignments", Kind::Keys, keys([](KeyConfig& k) { k.nCount = 13; })},
        {"nine joysticks", Kind::Keys, keys([](KeyConfig& k) { k.nJoysticks = 9; })},
        {"input mode 2", Kind::Keys, keys([](KeyConfig& k) { k.nMode = 2; })},
        {"key code 0", Kind::Keys, keys([](KeyConfig& k) { k.assign[4].sCode = 0; })},
        {"key code 255", Kind::Keys, keys([](KeyConfig& k) { k.assign[0].sCode = 255; })},
        {"a joystick not queried", Kind::Keys, keys([](KeyConfig& k) { k.assign[5] = {1, 1, {}}; })},
        {"a joystick code of 300", Kind::Keys, keys([](KeyConfig& k) { k.assign[5] = {0, 300, {}}; })},
        {"device -1", Kind::Keys, keys([](KeyConfig& k) { k.assign[2].nDevice = -1; })},
    };

    // As the game writes them, every file is taken, and the report log says nothing of it.
    int nLog = 0;
    for (Kind kind : {Kind::Slot, Kind::Challenge, Kind::Replay, Kind::Ranking, Kind::Options, Kind::Keys}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FreshReportLog("Report_" + std::to_string(nLog++) + ".txt");
        PlayerFiles files = Valid();
        Write(kind, files);
        EXPECT_TRUE(Taken(kind));
        EXPECT_EQ(ReadFileBytes(GetReportLogPath()), "");
    }
    // Each refused file is named in the report log with the value refused.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        FreshReportLog("Report_" + std::to_string(nLog++) + ".txt");
        PlayerFiles files = Valid();
        row.change(files);
        Write(row.kind, files);
        EXPECT_FALSE(Taken(row.kind));
        const std::vector<std::string> lines = ReportLines(PathOf(row.kind) + " は使えません（");
        EXPECT_EQ(lines.size(), 1u) << ReadFileBytes(GetReportLogPath());
        if (row.lpWhy && !lines.empty()) {
            EXPECT_EQ(lines[0], PathOf(row.kind) + " は使えません（" + kUserFileNeverWritten + row.lpWhy + "）");
        }
    }
}

// Files the game wrote with its own code (a save and an autosave through the world map, the
// challenge records at the end of a challenge stage, a ranking, a replay), then a change of the
// project by its maker: every file is taken, the story's values are those of the project as it is
// now, and the report log names each value brought in, file by file.
TEST_F(UserFileTest, FilesTheGameWroteAreTakenAfterTheMakerChangesTheProject)
{
    struct Row
    {
        const char* lpLabel;
        // The project and the story in play before the game writes (after a new game on the start
        // cell (2, 3) with music 2 playing and in the stock, a result and three lives).
        std::function<void()> before;
        // The maker's change.
        std::function<void()> change;
        // The loaded story, of a slot, the challenge records or a replay.
        std::function<void(const cStorySave&, Kind)> expect;
        // The values brought in for every story file, and besides for the slots, the challenge
        // records and the replay.
        std::vector<std::string> notes;
        std::vector<std::string> slotNotes;
        std::vector<std::string> challengeNotes;
        std::vector<std::string> replayNotes = {};
    };
    const auto walker = [](int x, int y) {
        g_StorySave.m_nMapX = x;
        g_StorySave.m_nMapY = y;
    };
    const auto at = [](const cStorySave& s, int x, int y) { return s.m_nMapX == x && s.m_nMapY == y; };
    const auto entrance = [](int x, int y) { AddPassableForestEntrance(x, y, 5); };
    const Row rows[] = {
        {"challenge stages added after a save with none",
         [] { g_SystemData.m_nChallengeWorlds = 0; },
         [] { g_SystemData.m_nChallengeWorlds = 2; },
         [](const cStorySave& s, Kind) {
             EXPECT_EQ(s.m_nOpenStages, 1);
             EXPECT_EQ(s.m_vChallenge.Size(), 2);
         },
         {"m_vChallenge の数 0 → 2", "m_nOpenStages 0 → 1"},
         {},
         {}},
        {"a music entry removed from the database", [] {}, [] { g_Database.m_Bgms.resize(2); },
         [](const cStorySave& s, Kind) {
             EXPECT_EQ(s.m_nBgm, 0);
             EXPECT_EQ(s.m_vStock.At(0).m_nBgmStock, 0);
         },
         {"m_nBgm 2 → 0", "m_vStock[0].m_nBgmStock 2 → 0"},
         {},
         {}},
        // The command may put the walker on any cell of the map; a slot brings it to the start.
        {"the stage clear command's placement in the sea",
         [] {
             cCharaObj actor;
             cEdCmd cmd;
             cmd.m_vParams.assign(9, 0);
             cmd.m_vParams.At(2) = 1;
             cmd.m_vParams.At(3) = 5;
             cmd.m_vParams.At(4) = 0;
             EXPECT_EQ(StageClearCommand(actor, cmd, 0), 1);
             EXPECT_TRUE(g_StorySave.m_nMapX == 5 && g_StorySave.m_nMapY == 0);
         },
         [] {},
         [at](const cStorySave& s, Kind kind) { EXPECT_TRUE(kind == Kind::Slot ? at(s, 2, 3) : at(s, 5, 0)); },
         {},
         {"m_nMapX, m_nMapY (5, 0) → (2, 3)"},
         {}},
        // A new game begins there, and the walker may step off and come back to it after a return.
        {"a start cell on an unwalkable chip",
         [walker] {
             g_WorldMap.m_nStartY = 0;
             walker(2, 1);
             g_StorySave.m_bMapReturn = 1;
             g_StorySave.m_nPrevMapX = 2;
             g_StorySave.m_nPrevMapY = 0;
         },
         [] {},
         [at](const cStorySave& s, Kind) {
             EXPECT_TRUE(at(s, 2, 1));
             EXPECT_TRUE(s.m_bMapReturn == 1 && s.m_nPrevMapX == 2 && s.m_nPrevMapY == 0);
         },
         {},
         {},
         {}},
        {"a cell painted unwalkable after the save", [walker] { walker(4, 4); },
         [] { g_WorldMap.m_vGrid[WorldMapCellIndex(g_WorldMap, 4, 4)] = 1; },
         [at](const cStorySave& s, Kind kind) { EXPECT_TRUE(kind == Kind::Slot ? at(s, 2, 3) : at(s, 4, 4)); },
         {},
         {"m_nMapX, m_nMapY (4, 4) → (2, 3)"},
         {}},
        // An entrance on a sea chip: the walker stood on it.
        {"an event removed from the walker's cell",
         [walker, entrance] {
             entrance(6, 0);
             walker(6, 0);
         },
         [] { g_WorldMap.m_vEvents.clear(); },
         [at](const cStorySave& s, Kind kind) { EXPECT_TRUE(kind == Kind::Slot ? at(s, 2, 3) : at(s, 6, 0)); },
         {},
         {"m_nMapX, m_nMapY (6, 0) → (2, 3)"},
         {}},
        // The challenge list's total loses the best scores of the stages removed.
        {"challenge stages removed", [] { g_StorySave.m_nWorldScore = 70; },
         [] { g_SystemData.m_nChallengeWorlds = 0; },
         [](const cStorySave& s, Kind kind) {
             EXPECT_TRUE(s.m_vChallenge.empty());
             EXPECT_EQ(s.m_nOpenStages, 0);
             if (kind == Kind::Challenge) {
                 EXPECT_EQ(s.m_nTotalScore, 0);
             }
         },
         {"m_vChallenge の数 2 → 0"},
         {"m_nOpenStages 1 → 0"},
         {"m_nOpenStages 2 → 0", "m_nTotalScore 70 → 0"},
         {"m_nOpenStages 1 → 0"}},
        // The world the story entered last, its result and its variable setting stay with the story.
        {"worlds removed from the map and challenge stages cut",
         [entrance] {
             entrance(6, 4);
             g_StorySave.m_nWorldNo = 5;
             g_StorySave.m_vWorldClear.At(5) = 1;
             g_StorySave.m_vCommonVars.At(5) = 2;
             g_StorySave.m_nOpenStages = 2;
         },
         [] {
             g_WorldMap.m_vEvents.clear();
             g_SystemData.m_nChallengeWorlds = 1;
         },
         [](const cStorySave& s, Kind kind) {
             // The challenge records were written with challenge stage 1 played.
             EXPECT_EQ(s.m_nWorldNo, kind == Kind::Challenge ? 1 : 5);
             EXPECT_EQ(s.m_vWorldClear.At(5), 1);
             EXPECT_EQ(s.m_vCommonVars.At(5), 2);
             EXPECT_TRUE(s.m_bVarSet == 1 && s.m_nVarSetNo == 5 && s.m_nVarSetValue == 2);
             EXPECT_EQ(s.m_nOpenStages, 1);
             EXPECT_EQ(s.m_vChallenge.Size(), 1);
         },
         {"m_vChallenge の数 2 → 1", "m_nOpenStages 2 → 1"},
         {},
         {}},
        {"the map made smaller",
         [walker] {
             walker(9, 7);
             g_StorySave.m_bMapReturn = 1;
             g_StorySave.m_nPrevMapX = 8;
             g_StorySave.m_nPrevMapY = 7;
         },
         [] { ASSERT_EQ(g_WorldMap.SetSize(5, 5), 1); },
         [at](const cStorySave& s, Kind) {
             EXPECT_TRUE(at(s, 2, 3));
             EXPECT_TRUE(s.m_nPrevMapX == 2 && s.m_nPrevMapY == 3);
         },
         {"m_nMapX 9 → 2", "m_nMapY 7 → 3", "m_nPrevMapX 8 → 2", "m_nPrevMapY 7 → 3"},
         {},
         {}},
        // Story mode's lives rule for the slots, challenge mode's for the challenge records: what a
        // new game of the mode has, the start lives and one less in reserve (the stock's lives too,
        // which the stage start puts in reserve). A replay starts with the lives of its stage.
        {"infinite lives switched off",
         [] {
             g_SystemData.m_vInfiniteLives.assign(3, 1);
             g_SystemData.m_vStock.At(cStorySave::kStockLives) = 1;
             g_StorySave.m_nStartLives = g_StorySave.m_nLives = cStorySave::kInfiniteLives;
         },
         [] {
             g_SystemData.m_vInfiniteLives.assign(3, 0);
             g_SystemData.m_vLives = cVector<int32_t>(std::vector<int32_t>{4, 6, 3});
         },
         [](const cStorySave& s, Kind kind) {
             const int32_t nStart = kind == Kind::Slot ? 4 : kind == Kind::Challenge ? 6 : cStorySave::kInfiniteLives;
             const int32_t nReserve = kind == Kind::Replay ? nStart : nStart - 1;
             EXPECT_EQ(s.m_nStartLives, nStart);
             EXPECT_EQ(s.m_nLives, nReserve);
             EXPECT_EQ(s.m_vStock.At(0).m_nLivesStock, nReserve);
         },
         {},
         {"m_nStartLives 999999 → 4", "m_nLives 999999 → 3", "m_vStock[0].m_nLivesStock 999999 → 3"},
         {"m_nStartLives 999999 → 6", "m_nLives 999999 → 5", "m_vStock[0].m_nLivesStock 999999 → 5"}},
        // And back: a story saved with lives in reserve plays on with infinite lives, the stock's too.
        {"infinite lives switched on",
         [] { g_SystemData.m_vStock.At(cStorySave::kStockLives) = 1; },
         [] { g_SystemData.m_vInfiniteLives.assign(3, 1); },
         [](const cStorySave& s, Kind kind) {
             const int32_t nLives = kind == Kind::Replay ? 3 : cStorySave::kInfiniteLives;
             EXPECT_EQ(s.m_nStartLives, nLives);
             EXPECT_EQ(s.m_nLives, nLives);
             EXPECT_EQ(s.m_vStock.At(0).m_nLivesStock, nLives);
         },
         {},
         {"m_nStartLives 3 → 999999", "m_nLives 3 → 999999", "m_vStock[0].m_nLivesStock 3 → 999999"},
         {"m_nStartLives 3 → 999999", "m_nLives 3 → 999999", "m_vStock[0].m_nLivesStock 3 → 999999"}},
    };
    const char kSaveFile[] = "user_data\\story\\Story01.dat";
    const char kAutoSaveFile[] = "user_data\\story\\Story02.dat";
    const char kRankingFile[] = "user_data\\challenge\\forest.rkg";
    const cSystemData system = g_SystemData;
    const cWorldMap map = g_WorldMap;
    const cDatabase database = g_Database;
    int nLog = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        g_SystemData = system;
        g_WorldMap = map;
        g_Database = database;
        g_SystemData.m_vStock.assign(cStorySave::kStockGroups, 0);
        g_SystemData.m_vStock.At(cStorySave::kStockBgm) = 1;
        g_StorySave.Reset(2);
        g_StorySave.m_nMapX = 2;
        g_StorySave.m_nMapY = 3;
        g_StorySave.m_nStartLives = g_StorySave.m_nLives = 3;
        g_StorySave.m_nBgm = 2;
        g_StorySave.m_strRankName = "ab";
        g_StorySave.SetStageFile("data\\stgk\\forest-1.stgk_890", 1, 5, 2);
        g_StorySave.RecordResult(g_StorySave.m_strWorldPath, g_StorySave.m_strResultKey, 1, 5, 2, 300);
        row.before();
        g_StorySave.StoreStock(0, cCharaObj(), 0, 0, 0, 0, 0, 0, g_StorySave.m_nLives, 2);
        for (const char* lpFile : {kSaveFile, kAutoSaveFile, kChallengeSavePath, kReplayFile, kRankingFile})
            DeleteFileA(lpFile);
        g_StorySlots.assign(cStorySave::kSlotCount, cStorySlotInfo());

        // The game writes: the map menu's save, the autosave of a map entered from a stage, a
        // replay of the attempt, a ranking and the challenge records of a cleared challenge stage.
        g_StorySave.m_nSlot = 0;
        ASSERT_EQ(g_StorySave.StampSaveTime(0), 1);
        g_StorySave.m_nSlot = 1;
        g_StorySave.m_bAutoSave = 1;
        g_SceneManager.m_nPrevScene = kSceneStage;
        {
            cWorldMapScene scene;
            scene.Frame();
        }
        ASSERT_EQ(g_StorySlots.At(1).m_bUsed, 1) << "the autosave";
        cReplay replay;
        for (std::uint16_t w : {0, 2, 2, 1})
            replay.Record(w, 0);
        g_Stage.ResetToDefault();
        g_StageSnapshot.CopySettingsFrom(g_Stage);
        ASSERT_EQ(replay.WriteReplayFile(kReplayFile, g_Stage, g_StageSnapshot, g_StorySave), 1);
        cRankingSet rankings;
        rankings.m_vRankings[0].Add("ab", 300);
        ASSERT_EQ(SaveRanking(rankings, 1, kRankingWorld, 0, 0, 0), 1);
        // The challenge records, as the title starts them, belong to no story slot.
        g_StorySave.m_nSlot = -1;
        g_SceneManager.m_nTitleCmd = 2;
        g_StorySave.m_nWorldNo = 1;
        EXPECT_EQ(Scene().DecideNext(), kSceneStageSelect);
        g_SceneManager.m_nTitleCmd = 0;
        const bool bCleared = !g_StorySave.m_vChallenge.empty() && g_StorySave.m_vChallenge.At(0).m_bCleared == 1;
        EXPECT_EQ(bCleared, g_SystemData.m_nChallengeWorlds > 0);

        row.change();
        FreshReportLog("Report_" + std::to_string(nLog++) + ".txt");
        g_StorySlots.assign(cStorySave::kSlotCount, cStorySlotInfo());
        ReadStorySlots(g_StorySlots);
        EXPECT_EQ(g_StorySlots.At(0).m_bUsed, 1);
        EXPECT_EQ(g_StorySlots.At(1).m_bUsed, 1);
        const auto common = [&](const cStorySave& s) {
            EXPECT_EQ(s.m_strRankName, "ab");
            EXPECT_EQ(s.m_vResults.Size(), 1);
            EXPECT_EQ(s.m_strWorldPath, "data\\stgk\\forest.");
        };
        for (int nSlot : {0, 1}) {
            SCOPED_TRACE(nSlot == 0 ? "the save" : "the autosave");
            cStorySave loaded;
            loaded.m_nScore = 99;
            loaded.LoadSlot(nSlot);
            const bool bTaken = loaded.m_nScore != 99;
            EXPECT_TRUE(bTaken) << "the slot was taken";
            if (bTaken) {
                common(loaded);
                row.expect(loaded, Kind::Slot);
            }
        }
        {
            SCOPED_TRACE("the challenge records");
            cStorySave loaded;
            const bool bTaken = loaded.LoadChallenge() == 1;
            EXPECT_TRUE(bTaken);
            if (bTaken) {
                common(loaded);
                row.expect(loaded, Kind::Challenge);
                if (bCleared && !loaded.m_vChallenge.empty()) {
                    EXPECT_EQ(loaded.m_vChallenge.At(0).m_bCleared, 1) << "the records stay";
                }
            }
        }
        {
            SCOPED_TRACE("the replay");
            cReplay read;
            cStage stage;
            cStorySave loaded;
            const bool bTaken = read.ReadReplayFile(kReplayFile, stage, nullptr, loaded) == 1;
            EXPECT_TRUE(bTaken);
            if (bTaken) {
                common(loaded);
                row.expect(loaded, Kind::Replay);
            }
        }
        {
            cRankingSet read;
            EXPECT_EQ(LoadRanking(read, 1, kRankingWorld, 0, 0, 0, UserFileRead::ToShow), 1) << "the ranking";
        }
        // The report log names each file with what was brought in, and refuses none.
        const struct
        {
            const char* lpFile;
            const std::vector<std::string>& extra;
        } files[] = {{kSaveFile, row.slotNotes}, {kAutoSaveFile, row.slotNotes},
                     {kChallengeSavePath, row.challengeNotes}, {kReplayFile, row.replayNotes}};
        for (const auto& file : files) {
            const char* lpFile = file.lpFile;
            SCOPED_TRACE(lpFile);
            std::vector<std::string> expected;
            for (const std::vector<std::string>* lpNotes : {&row.notes, &file.extra})
                for (const std::string& note : *lpNotes)
                    expected.push_back(std::string(lpFile) + " の値をいまのプロジェクトに合わせました: " + note);
            std::vector<std::string> lines = ReportLines(std::string(lpFile) + " の");
            std::sort(lines.begin(), lines.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(lines, expected);
        }
        EXPECT_TRUE(ReportLines(kRankingFile).empty());
        const std::string log = ReadFileBytes(GetReportLogPath());
        EXPECT_EQ(log.find("は使えません"), std::string::npos) << log;
    }
}

namespace
{
// A replay file of a default stage (its settings changed by the caller) and a story, as a game
// stores them whatever the story holds.
void WriteReplayAsStored(const char* lpPath, const std::function<void(cStage&)>& settingsChange, const cStorySave& storyIn)
{
    cStage stage;
    stage.ResetToDefault();
    if (settingsChange)
        settingsChange(stage);
    cStage settings;
    settings.CopySettingsFrom(stage);
    cReplay replay;
    for (std::uint16_t w : {0, 2, 2, 0})
        replay.Record(w, 0);
    cStorySave story(storyIn);
    cDataFile* lpFile = OpenDataFileWrite(lpPath);
    ASSERT_NE(lpFile, nullptr);
    const bool bWritten = stage.WriteStageData(*lpFile, settings) && replay.Save(*lpFile) && story.Save(*lpFile);
    EXPECT_EQ(CloseDataFile(lpFile), 1);
    EXPECT_TRUE(bWritten);
}
} // namespace

// A file the game read is written back where it was read from, or where the game writes that kind
// of file, never to a place its contents name: a stored value saying where the file belongs that
// disagrees with its place is brought in, and a path it names outside the project folder is
// brought in and never followed; both are reported with the file's name. Every story file here
// names slot 1 (Story01.dat), which stays as it is. (A slot's file copied to another slot is walked
// through the sample game.)
TEST_F(UserFileTest, AFileIsWrittenBackWhereItWasReadAndFollowsNoPlaceItNames)
{
    static const char kSlot1[] = "user_data\\story\\Story01.dat";
    static const char kLakeRanking[] = "user_data\\challenge\\lake.rkg";
    static const char kForestRanking[] = "user_data\\challenge\\forest.rkg";
    static const char kStoryForestRanking[] = "user_data\\story\\forest.rkg";
    // A folder beside the project, as the project sees it; stage files are there.
    cTempDir outside;
    std::string leaf = outside.Path().substr(0, outside.Path().size() - 1);
    leaf = leaf.substr(leaf.find_last_of('\\') + 1);
    const std::string up = "..\\" + leaf + "\\";
    ASSERT_TRUE(WriteFileBytes(outside.File("W-2.stgk_890"), "x"));
    ASSERT_TRUE(WriteFileBytes(outside.File("N.stgk_890"), "x"));

    // The map's autosave as a story runs it when the map is entered from a stage.
    const auto mapAutosave = [] {
        g_SceneManager.m_nPrevScene = kSceneStage;
        cWorldMapScene scene;
        scene.Frame();
    };
    // The story of a replay read as the title's "リプレイ" reads it, in replay mode.
    const auto playReplay = [] {
        ASSERT_EQ(g_Replay.ReadReplayFile(kReplayFile, g_Stage, &g_StageSnapshot, g_StorySave), 1);
        g_PlayStagePath = kReplayFile;
        g_SceneManager.m_nTitleCmd = 4;
    };
    // A story of slot 1 with the autosave on (the map menu's save writes kSlot1 of it).
    const auto story = [] { return Valid().story; };
    const auto noSlot = [story] {
        cStorySave s = story();
        s.m_nSlot = -1;
        return s;
    };
    // A story whose world (a numbered one) is the path.
    const auto worldAt = [noSlot](const std::string& path) {
        cStorySave s = noSlot();
        s.m_strWorldPath = s.m_strResultKey = path;
        s.m_bVarSet = 0;
        s.m_bMultiStage = 1;
        return s;
    };
    struct Row
    {
        const char* lpLabel;
        // Puts the player's file in place.
        std::function<void()> place;
        // The game reads it and writes through its own paths.
        std::function<void()> play;
        // The file the game writes (empty: none) and the files that stay as they are besides kSlot1.
        std::string written;
        std::vector<std::string> untouched;
        // The file the report log names, and the values it brings in.
        std::string reported;
        std::vector<std::string> notes;
    };
    const Row rows[] = {
        {"a slot's file put as the challenge records",
         [] { ASSERT_TRUE(CopyFileA(kSlot1, kChallengeSavePath, FALSE)); },
         [this, mapAutosave] {
             ASSERT_EQ(g_StorySave.LoadChallenge(), 1);
             EXPECT_EQ(g_StorySave.m_nSlot, -1);
             mapAutosave();
             g_SceneManager.m_nTitleCmd = 2;
             g_StorySave.m_nWorldNo = 1;
             EXPECT_EQ(Scene().DecideNext(), kSceneStageSelect);
         },
         kChallengeSavePath,
         {},
         kChallengeSavePath,
         {"m_nSlot 0 → -1"}},
        {"a replay whose story holds its slot",
         [story] { WriteReplayAsStored(kReplayFile, nullptr, story()); },
         [playReplay, mapAutosave] {
             playReplay();
             EXPECT_EQ(g_StorySave.m_nSlot, -1);
             mapAutosave();
         },
         "",
         {kReplayFile},
         kReplayFile,
         {"m_nSlot 0 → -1"}},
        {"a replay whose world lies beside the project",
         [worldAt, up] { WriteReplayAsStored(kReplayFile, nullptr, worldAt(up + "W.")); },
         [this, playReplay] {
             playReplay();
             EXPECT_EQ(Scene().IsLastStage(2), 1) << "no stage 2 looked for there";
         },
         "",
         {kReplayFile},
         kReplayFile,
         {"m_strWorldPath \"" + up + "W.\" → \"\"", "m_strResultKey \"" + up + "W.\" → \"\"", "m_bMultiStage 1 → 0"}},
        {"a replay whose world is on a drive",
         [worldAt] { WriteReplayAsStored(kReplayFile, nullptr, worldAt("C:\\W.")); },
         [playReplay] { playReplay(); },
         "",
         {kReplayFile},
         kReplayFile,
         {"m_strWorldPath \"C:\\W.\" → \"\"", "m_strResultKey \"C:\\W.\" → \"\"", "m_bMultiStage 1 → 0"}},
        {"a replay whose stage clears into a stage beside the project",
         [noSlot] {
             cStorySave s = noSlot();
             s.m_nStageNo = 1;
             WriteReplayAsStored(kReplayFile, nullptr, s);
         },
         [this, playReplay, up] {
             playReplay();
             cCharaObj actor;
             cEdCmd cmd;
             cmd.m_vParams.assign(9, 0);
             cmd.m_vParams.At(0) = 2;
             cmd.m_strText = up + "N.stgk_890";
             EXPECT_EQ(StageClearCommand(actor, cmd, 0), 1);
             EXPECT_EQ(Scene().IsLastStage(Scene().m_nNextStage), 1) << "no next stage looked for there";
         },
         "",
         {kReplayFile},
         kReplayFile,
         {"m_strNextStage \"" + up + "N.\" → \"\""}},
        {"a replay whose stage shows a picture beside the project",
         [noSlot, up] {
             WriteReplayAsStored(
                 kReplayFile,
                 [up](cStage& stage) {
                     stage.m_vBackLayer.At(0).m_bColorFill = 0;
                     stage.m_vBackLayer.At(0).m_strPicture = up + "Back.bmp";
                 },
                 noSlot());
         },
         [playReplay] {
             playReplay();
             EXPECT_EQ(g_Stage.m_vBackLayer.At(0).m_strPicture, "");
             EXPECT_EQ(g_StageSnapshot.m_vBackLayer.At(0).m_strPicture, "");
         },
         "",
         {kReplayFile},
         kReplayFile,
         {"m_vBackLayer[0].m_strPicture \"" + up + "Back.bmp\" → \"\""}},
        // A ranking's file name is its key: a copy is another world's or play mode's ranking.
        {"a ranking copied as another world's",
         [] {
             PlayerFiles files = Valid();
             ASSERT_EQ(SaveRanking(files.rankings, 1, kRankingWorld, 0, 0, 0), 1);
             ASSERT_TRUE(CopyFileA(kForestRanking, kLakeRanking, FALSE));
         },
         [] {
             ASSERT_EQ(LoadRanking(g_Rankings, 1, "data\\stgk\\lake.", 0, 0, 0, UserFileRead::ToWriteBack), 1);
             g_Rankings.m_vRankings[0].Add("cd", 90);
             EXPECT_EQ(SaveRanking(g_Rankings, 1, "data\\stgk\\lake.", 0, 0, 0), 1);
         },
         kLakeRanking,
         {kForestRanking},
         kLakeRanking,
         {}},
        {"a ranking copied as another play mode's",
         [] {
             PlayerFiles files = Valid();
             ASSERT_EQ(SaveRanking(files.rankings, 1, kRankingWorld, 0, 0, 0), 1);
             ASSERT_TRUE(CopyFileA(kForestRanking, kStoryForestRanking, FALSE));
         },
         [] {
             ASSERT_EQ(LoadRanking(g_Rankings, 0, kRankingWorld, 0, 0, 0, UserFileRead::ToWriteBack), 1);
             g_Rankings.m_vRankings[0].Add("cd", 90);
             EXPECT_EQ(SaveRanking(g_Rankings, 0, kRankingWorld, 0, 0, 0), 1);
         },
         kStoryForestRanking,
         {kForestRanking},
         kStoryForestRanking,
         {}},
    };
    int nLog = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        for (const char* lpFile : {kSlot1, kChallengeSavePath, kReplayFile, kLakeRanking, kForestRanking, kStoryForestRanking})
            DeleteFileA(lpFile);
        g_StorySlots.assign(cStorySave::kSlotCount, cStorySlotInfo());
        g_StorySave = story();
        ASSERT_EQ(g_StorySave.StampSaveTime(0), 1);
        row.place();
        FreshReportLog("Report_" + std::to_string(nLog++) + ".txt");
        std::vector<std::string> kept;
        kept.push_back(kSlot1);
        kept.insert(kept.end(), row.untouched.begin(), row.untouched.end());
        std::vector<std::string> before;
        for (const std::string& file : kept)
            before.push_back(ReadFileBytes(file));
        const std::string writtenBefore = row.written.empty() ? std::string() : ReadFileBytes(row.written);

        row.play();
        g_SceneManager.m_nTitleCmd = 0;
        g_Replay.Clear();
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(ReadFileBytes(kept[i]), before[i]) << kept[i] << " was written";
        if (!row.written.empty()) {
            EXPECT_TRUE(FileExists(row.written));
            EXPECT_NE(ReadFileBytes(row.written), writtenBefore) << row.written << " was not written";
        }
        std::vector<std::string> expected;
        for (const std::string& note : row.notes)
            expected.push_back(row.reported + " の値をいまのプロジェクトに合わせました: " + note);
        std::vector<std::string> lines = ReportLines(row.reported + " の");
        std::sort(lines.begin(), lines.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected);
    }
}

// Every write of the game into user_data\, run where the game runs it, with the story on the start
// cell of a new game.
std::vector<WriteRow> UserFileTest::WriteRows()
{
    return {
        {"the map menu's save", "user_data\\story\\Story01.dat",
         [] {
             cMapMenuScene scene;
             SaveIntoFirstSlot(scene);
             // Back on the slot list, the slot still empty.
             return scene.State() == 2 && scene.Phase() == 1 && g_StorySlots[0].m_bUsed == 0 &&
                    g_StorySave.m_nSlot == -1;
         }},
        {"auto-save switched on in the map menu", "user_data\\story\\Story06.dat",
         [] {
             g_StorySave.m_nSlot = 5;
             cMapMenuScene scene;
             scene.Frame();
             PressPad(scene, kPadDown, 0); // "オートセーブ"
             PressPad(scene, 0, 1);
             PressPad(scene, kPadDown, 0); // "オートセーブＯＮ"
             PressPad(scene, 0, 1);
             return scene.State() == 1;
         }},
        {"the auto-save when the map is entered from a stage", "user_data\\story\\Story05.dat",
         [] {
             g_StorySave.m_nSlot = 4;
             g_StorySave.m_bAutoSave = 1;
             g_SceneManager.m_nPrevScene = kSceneStage;
             cWorldMapScene scene;
             scene.Frame();
             return (scene.State() == 0 || scene.State() == 1) && g_MenuCursor.Column() == 2 &&
                    g_MenuCursor.Row() == 3;
         }},
        {"the challenge records after a challenge stage", kChallengeSavePath,
         [this] {
             g_SceneManager.m_nTitleCmd = 2;
             g_StorySave.m_nWorldNo = 1;
             return Scene().DecideNext() == kSceneStageSelect && g_StorySave.m_vChallenge.At(0).m_bCleared == 1;
         }},
        {"a ranking", "user_data\\challenge\\forest.rkg",
         [] { return SaveRanking(g_Rankings, 1, kRankingWorld, 0, 0, 0) == 0; }},
        {"a ranking whose name is too long for a path", "user_data\\challenge\\" + std::string(300, 'a') + ".rkg",
         [] { return SaveRanking(g_Rankings, 1, ("data\\" + std::string(300, 'a') + ".").c_str(), 0, 0, 0) == 0; },
         false},
        {"the options when their scene is left", "user_data\\Option.dat",
         [] {
             cOptionScene scene;
             scene.Frame();
             PressPad(scene, 0, 2);
             return g_SceneManager.m_nCurScene == kSceneTitle;
         }},
    };
}

void UserFileTest::StartWriteRow()
{
    g_StorySave.Reset(2);
    g_StorySave.m_nMapX = 2;
    g_StorySave.m_nMapY = 3;
    g_StorySlots.assign(cStorySave::kSlotCount, cStorySlotInfo());
    g_MenuCursor.Reset();
}

TEST_F(UserFileTest, EachFailedWriteIsToldInOneBoxNamingTheFileAndTheGameGoesOn)
{
    for (const WriteRow& row : WriteRows()) {
        SCOPED_TRACE(row.lpLabel);
        // A file where the user_data folder should be: nothing under it can be written.
        for (const char* lpDir : {"user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rplk"})
            RemoveDirectoryA(lpDir);
        RemoveDirectoryA("user_data");
        ASSERT_TRUE(WriteFileBytes("user_data", "x"));
        StartWriteRow();
        cBoxRecorder boxes(IDOK);
        EXPECT_TRUE(row.run()) << "the game goes on";
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().caption, "エラー");
        EXPECT_EQ(boxes.Last().text, row.file + " の保存に失敗しました！\nファイルに書き込めません。");
        DeleteFileA("user_data");
    }
}

// A save refused for a file marked read-only (the options, read at the start to be written back,
// as their scene is left) says why in its box, as the editor does, in the language of the game's
// boxes; the report log says the same in Japanese.
TEST_F(UserFileTest, ASaveRefusedForAReadOnlyFileSaysWhy)
{
    const char* const lpPath = "user_data\\Option.dat";
    const struct
    {
        int bEnglish;
        const char* lpCaption;
        const char* lpText;
    } cases[] = {
        {0, "エラー", "user_data\\Option.dat の保存に失敗しました！\nファイルが読み取り専用です。"},
        {1, "Error", "user_data\\Option.dat could not be saved!\nThe file is read-only."},
    };
    const cSystemIni savedIni = g_SystemIni;
    int nLog = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bEnglish);
        FreshReportLog("Report_" + std::to_string(nLog++) + ".txt");
        ASSERT_EQ(cOptionData().SaveToPath(lpPath), 1);
        const std::string bytes = ReadFileBytes(lpPath);
        ASSERT_EQ(LoadUserFile(g_OptionData, lpPath, UserFileRead::ToWriteBack), 1);
        ASSERT_TRUE(SetFileAttributesA(lpPath, FILE_ATTRIBUTE_READONLY));
        g_SystemIni.m_nEnglish = c.bEnglish;
        cBoxRecorder boxes(IDOK);
        cOptionScene scene;
        scene.Frame();
        PressPad(scene, 0, 2);
        g_SystemIni = savedIni;
        SetFileAttributesA(lpPath, FILE_ATTRIBUTE_NORMAL);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().caption, c.lpCaption);
        EXPECT_EQ(boxes.Last().text, c.lpText);
        EXPECT_EQ(ReportLines("user_data\\Option.dat の保存"),
                  std::vector<std::string>({"user_data\\Option.dat の保存に失敗しました！ファイルが読み取り専用です。"}));
        EXPECT_EQ(ReadFileBytes(lpPath), bytes) << "not written over";
    }
}

// A file that was there but that the game could not read (another program held it open without
// sharing it, as the game read it or right after the game wrote it) is one whose bytes the game
// does not know: the next write keeps it first and tells it as a file the game could not read, not
// as one that appeared where the game had found none, nor as one put right after it was refused.
TEST_F(UserFileTest, AFileTheGameCouldNotReadIsKeptAndToldAsSuch)
{
    const char* const lpPath = "user_data\\Option.dat";
    const auto holdOpen = [lpPath] {
        return CreateFileA(lpPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const auto read = [](const char* lpRead) {
        cOptionData scratch;
        return LoadUserFile(scratch, lpRead, UserFileRead::ToShow);
    };
    int nLog = 0;
    for (const bool bAsWritten : {false, true}) {
        SCOPED_TRACE(bAsWritten ? "held open right after the game wrote it" : "held open as the game read it");
        FreshReportLog("Report_" + std::to_string(nLog++) + ".txt");
        ASSERT_EQ(cOptionData().SaveToPath(lpPath), 1);
        const std::string bytes = ReadFileBytes(lpPath);
        cOptionData options;
        HANDLE hHeld = INVALID_HANDLE_VALUE;
        if (bAsWritten) {
            ASSERT_EQ(LoadUserFile(options, lpPath, UserFileRead::ToWriteBack), 1);
            const auto write = [&] {
                const int nWritten = options.SaveToPath(lpPath);
                hHeld = holdOpen();
                return nWritten;
            };
            ASSERT_EQ(WriteUserFile(lpPath, write, read, UserFileTell::LogOnly), 1);
        } else {
            hHeld = holdOpen();
            LoadUserFile(options, lpPath, UserFileRead::ToWriteBack);
        }
        ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
        CloseHandle(hHeld);

        cBoxRecorder boxes(IDOK);
        EXPECT_EQ(SaveUserFile(options, lpPath), 1);
        WIN32_FIND_DATAA found;
        HANDLE hFind = FindFirstFileA("user_data\\Option.kept-*.dat", &found);
        ASSERT_NE(hFind, INVALID_HANDLE_VALUE) << ReadFileBytes(GetReportLogPath());
        const std::string kept = std::string("user_data\\") + found.cFileName;
        FindClose(hFind);
        EXPECT_EQ(ReadFileBytes(kept), bytes);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "user_data\\Option.dat はゲームが見たときには読めなかったファイルでした。\n上書きする前に " +
                                         kept + " として残しました。");
        DeleteFileA(kept.c_str());
    }
}

// The save folders removed while the game runs (the player tidies up, a sync tool): each write made
// into them makes them again, as the start-up makes them, and is saved without a box.
TEST_F(UserFileTest, ASaveFolderRemovedDuringTheRunIsMadeAgainAtTheSave)
{
    for (const WriteRow& row : WriteRows()) {
        if (!row.bPath)
            continue;
        SCOPED_TRACE(row.lpLabel);
        DeleteFileA(row.file.c_str());
        for (const char* lpDir : {"user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rplk"})
            ASSERT_TRUE(RemoveDirectoryA(lpDir)) << lpDir;
        ASSERT_TRUE(RemoveDirectoryA("user_data"));
        StartWriteRow();
        cBoxRecorder boxes(IDOK);
        row.run();
        EXPECT_EQ(boxes.Count(), 0u) << (boxes.Count() ? boxes.Last().text : std::string());
        EXPECT_TRUE(FileExists(row.file)) << "saved";
        DeleteFileA(row.file.c_str());
        for (const char* lpDir : {"user_data", "user_data\\story", "user_data\\challenge", "user_data\\free",
                                  "user_data\\rplk"})
            CreateDirectoryA(lpDir, nullptr);
    }
}

// The name a file is kept under before the game writes over it: beside it, what it is (damaged, or
// kept for bytes the game would take) and when, in a form that sorts by time; a number from the
// second try on; and an extension without the data version of a replay's, which the game's file
// lists never show.
TEST(KeptUserFile, NamesSayWhatAndWhenBesideTheFile)
{
    const SYSTEMTIME time = {2026, 12, 4, 17, 8, 45, 12, 0};
    const struct
    {
        const char* lpPath;
        int nTry;
        const char* lpKept;
        bool bDamaged = true;
    } rows[] = {
        {"user_data\\challenge\\Challenge.dat", 1, "user_data\\challenge\\Challenge.damaged-20261217-084512.dat"},
        {"user_data\\story\\Story01.dat", 3, "user_data\\story\\Story01.damaged-20261217-084512_3.dat"},
        {"user_data\\story\\forest_c005_2.rkg", 1, "user_data\\story\\forest_c005_2.damaged-20261217-084512.rkg"},
        {"C:\\game\\user_data\\rplk\\Grass__2026__12_13__16_45 (2).rplk_890", 1,
         "C:\\game\\user_data\\rplk\\Grass__2026__12_13__16_45 (2).damaged-20261217-084512.rplk"},
        {"my.game\\user_data\\Window", 2, "my.game\\user_data\\Window.damaged-20261217-084512_2"},
        // Bytes the game would take (a file that appeared or changed since the game read it).
        {"user_data\\story\\Story03.dat", 1, "user_data\\story\\Story03.kept-20261217-084512.dat", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpPath);
        EXPECT_EQ(KeptUserFilePath(row.lpPath, time, row.nTry, row.bDamaged), row.lpKept);
    }
}
