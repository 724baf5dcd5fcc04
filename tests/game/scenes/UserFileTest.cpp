// The player's files under user_data\: each file the game writes, with one value set where the game
// never puts it, is refused by the game's own loader as a damaged one; and each write for the player
// whose target cannot be written is told in one box that names the file, and the game goes on.
#include "game/scenes/UserFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/app/GameGlobals.h"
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
            path = kChallengeSavePath;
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
            ASSERT_EQ(SaveRanking(f.rankings, 1, kRankingWorld, 0, 0, 0), 1);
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
            const bool bTaken = LoadRanking(set, 1, kRankingWorld, 0, 0, 0) != 0;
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
    };
    const auto story = [](std::function<void(cStorySave&)> f) { return Change([f](PlayerFiles& p) { f(p.story); }); };
    const auto ranking = [](std::function<void(cRanking&)> f) {
        return Change([f](PlayerFiles& p) { f(p.rankings.m_vRankings[1]); });
    };
    const auto keys = [](std::function<void(KeyConfig&)> f) { return Change([f](PlayerFiles& p) { f(p.keys); }); };
    const auto options = [](std::function<void(cOptionData&)> f) {
        return Change([f](PlayerFiles& p) { f(p.options); });
    };
    const Row rows[] = {
        // Where the walker stands, and when it was saved: the slots.
        {"the walker in the sea", Kind::Slot, story([](cStorySave& s) { s.m_nMapX = s.m_nMapY = 0; })},
        {"a return to a cell in the sea", Kind::Slot,
         story([](cStorySave& s) {
             s.m_bMapReturn = 1;
             s.m_nPrevMapX = 2;
             s.m_nPrevMapY = 0;
         })},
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
        {"music past the database", Kind::Slot, story([](cStorySave& s) { s.m_nBgm = 3; })},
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
        {"no open stage", Kind::Slot, story([](cStorySave& s) { s.m_nOpenStages = 0; })},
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
        {"stock music past the database", Kind::Slot, story([](cStorySave& s) { s.m_vStock.At(0).m_nBgmStock = 3; })},
        {"a best world score below 0", Kind::Slot, story([](cStorySave& s) { s.m_vResults.At(0).m_nValue = -1; })},
        {"a result key without its point", Kind::Slot, story([](cStorySave& s) { s.m_vResults.At(0).m_strKey = "k"; })},
        {"a result's variable setting on C1001", Kind::Slot,
         story([](cStorySave& s) { s.m_vResults.At(0).m_nVarSetNo = 1001; })},
        // The challenge records and the story of a replay are read by the same rules.
        {"a cleared flag of 2", Kind::Challenge, story([](cStorySave& s) { s.m_vChallenge.At(0).m_bCleared = 2; })},
        {"a best challenge score below 0", Kind::Challenge, story([](cStorySave& s) { s.m_vChallenge.At(1).m_nBest = -1; })},
        {"open stages below 0", Kind::Challenge, story([](cStorySave& s) { s.m_nOpenStages = -1; })},
        {"challenge lives below 0", Kind::Challenge, story([](cStorySave& s) { s.m_nLives = -1; })},
        {"a replay's story with music past the database", Kind::Replay, story([](cStorySave& s) { s.m_nBgm = 7; })},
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
        {"an empty place with a value", Kind::Ranking, ranking([](cRanking& r) { r.m_vEntries[10].m_nValue = 5; })},
        {"an empty place with a name", Kind::Ranking, ranking([](cRanking& r) { r.m_vEntries[10].m_strName = "x"; })},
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

    // As the game writes them, every file is taken.
    for (Kind kind : {Kind::Slot, Kind::Challenge, Kind::Replay, Kind::Ranking, Kind::Options, Kind::Keys}) {
        SCOPED_TRACE(static_cast<int>(kind));
        PlayerFiles files = Valid();
        Write(kind, files);
        EXPECT_TRUE(Taken(kind));
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        PlayerFiles files = Valid();
        row.change(files);
        Write(row.kind, files);
        EXPECT_FALSE(Taken(row.kind));
    }
}

// A story saved beyond what the project has now is brought into it, not refused: a walker outside
// a smaller map starts at its start cell, open stages beyond fewer challenge stages are cut.
TEST_F(UserFileTest, ValuesAChangedProjectLeftBehindAreBroughtIn)
{
    PlayerFiles files = Valid();
    files.story.m_nMapX = 9;
    files.story.m_nOpenStages = 2;
    Write(Kind::Slot, files);
    g_WorldMap.m_nWidth = 5;
    g_SystemData.m_nChallengeWorlds = 1;
    cStorySave loaded;
    loaded.LoadSlot(0);
    EXPECT_EQ(loaded.m_nMapX, 2);
    EXPECT_EQ(loaded.m_nMapY, 3);
    EXPECT_EQ(loaded.m_nOpenStages, 1);
    EXPECT_EQ(loaded.m_nScore, 5);
}

TEST_F(UserFileTest, EachFailedWriteIsToldInOneBoxNamingTheFileAndTheGameGoesOn)
{
    struct Row
    {
        const char* lpLabel;
        std::string file;
        // Runs the write where the game makes it; then whether the game goes on there.
        std::function<bool()> run;
    };
    const Row rows[] = {
        {"the map menu's save", "user_data\\story\\Story01.dat",
         [] {
             cMapMenuScene scene;
             scene.Frame();
             PressPad(scene, 0, 1);     // "セーブ"
             PressPad(scene, 0, 1);     // slot 1, the question on "やっぱりやめる"
             PressPad(scene, kPadDown, 0); // "セーブする"
             PressPad(scene, 0, 1);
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
        {"a ranking whose name is too long for a path",
         "user_data\\challenge\\" + std::string(300, 'a') + ".rkg",
         [] { return SaveRanking(g_Rankings, 1, ("data\\" + std::string(300, 'a') + ".").c_str(), 0, 0, 0) == 0; }},
        {"the options when their scene is left", "user_data\\Option.dat",
         [] {
             cOptionScene scene;
             scene.Frame();
             PressPad(scene, 0, 2);
             return g_SceneManager.m_nCurScene == kSceneTitle;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        // A file where the user_data folder should be: nothing under it can be written.
        for (const char* lpDir : {"user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rplk"})
            RemoveDirectoryA(lpDir);
        RemoveDirectoryA("user_data");
        ASSERT_TRUE(WriteFileBytes("user_data", "x"));
        g_StorySave.Reset(2);
        g_StorySave.m_nMapX = 2;
        g_StorySave.m_nMapY = 3;
        g_StorySlots.assign(cStorySave::kSlotCount, cStorySlotInfo());
        g_MenuCursor.Reset();
        cBoxRecorder boxes(IDOK);
        EXPECT_TRUE(row.run()) << "the game goes on";
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().caption, "エラー");
        EXPECT_EQ(boxes.Last().text, row.file + " の保存に失敗しました！");
        DeleteFileA("user_data");
    }
}
