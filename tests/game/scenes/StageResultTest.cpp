// Rankings and their files, the number texts, the command lists, the next stage of a numbered world
// and the scene after a result.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "game/scenes/CmdList.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/StageResult.h"
#include "tests/game/scenes/SceneTestSupport.h"
#include "tests/game/scenes/SoundRecorder.h"
#include "tests/game/scenes/StageFixture.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace
{
// Runs the test in a fresh folder (the game's paths are relative to the current folder).
class cInFolder
{
public:
    cInFolder()
    {
        GetCurrentDirectoryA(MAX_PATH, m_szPrev);
        SetCurrentDirectoryA(m_Dir.Path().c_str());
        CreateDirectoryA("user_data", nullptr);
        for (const char* lpSub : {"user_data\\story", "user_data\\challenge", "user_data\\free", "data", "data\\stgk"})
            CreateDirectoryA(lpSub, nullptr);
    }
    ~cInFolder() { SetCurrentDirectoryA(m_szPrev); }
    cInFolder(const cInFolder&) = delete;
    cInFolder& operator=(const cInFolder&) = delete;

private:
    cTempDir m_Dir;
    char m_szPrev[MAX_PATH] = {};
};

// The registration of s on the game thread, its ranking screen ended by Z (button 1) held from the
// key source: a new press, whatever an earlier screen saw.
void RegisterAnsweredByZ(cStageScene& s)
{
    SetKeyStateSource([](int nKey) -> SHORT { return nKey == 'Z' ? static_cast<SHORT>(0x8000) : 0; });
    const KeyConfig savedKeys = g_KeyConfig;
    SetDefaultKeyConfig(g_KeyConfig);
    g_Pads.At(0).InitButtonMasks();
    g_Pads.At(0).m_bEdgeLatch = 0;
    OnGameThread([&s]() { s.RegisterRanking(); });
    SetKeyStateSource(nullptr);
    g_KeyConfig = savedKeys;
}

cRanking RankingOf(int nOrder, std::initializer_list<int> values)
{
    cRanking r;
    r.m_nOrder = nOrder;
    int i = 0;
    for (int v : values) {
        r.m_vEntries[i].m_bUsed = 1;
        r.m_vEntries[i].m_strName = "n" + std::to_string(i);
        r.m_vEntries[i].m_nValue = v;
        ++i;
    }
    return r;
}

TEST(Ranking, PlacesAndInsertion)
{
    const cRanking high = RankingOf(1, {500, 300, 300});
    EXPECT_EQ(high.FindInsertPos(300), 3);
    EXPECT_EQ(high.FindInsertPos(301), 1);
    EXPECT_EQ(high.FindInsertPos(0), 3);
    // Order 0 (clear time): a shorter time enters above, an equal one below.
    const cRanking fast = RankingOf(0, {100, 200});
    EXPECT_EQ(fast.FindInsertPos(50), 0);
    EXPECT_EQ(fast.FindInsertPos(100), 1);

    cRanking full = RankingOf(1, {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    const cRanking before = full;
    EXPECT_EQ(full.FindInsertPos(1), -1);
    full.Add("x", 1);
    EXPECT_EQ(full.IsEqual(before), 1);
    for (size_t i = 0; i < full.m_vEntries.size(); ++i)
        EXPECT_EQ(full.m_vEntries[i].m_nValue, before.m_vEntries[i].m_nValue);
    full.Add("top", 99);
    ASSERT_EQ(full.m_vEntries.size(), 20u);
    EXPECT_EQ(full.m_vEntries[0].m_strName, "top");
    EXPECT_EQ(full.m_vEntries[1].m_nValue, 20);
    EXPECT_EQ(full.m_vEntries[19].m_nValue, 2); // the former last place is gone
}

TEST(Ranking, FilesAndPaths)
{
    cInFolder folder;
    char szPath[260];
    ASSERT_EQ(RankingFilePath(szPath, 1, "data\\stgk\\forest.", 1, 5, 2), 1);
    EXPECT_STREQ(szPath, "user_data\\challenge\\forest.rkg");
    ASSERT_EQ(RankingFilePath(szPath, 0, "data\\stgk\\forest.", 1, 5, 2), 1);
    EXPECT_STREQ(szPath, "user_data\\story\\forest_c005_2.rkg");
    EXPECT_EQ(RankingFilePath(szPath, 3, "data\\stgk\\forest.", 0, 0, 0), 0);
    EXPECT_STREQ(szPath, "");
    EXPECT_EQ(RankingFilePath(szPath, 2, nullptr, 0, 0, 0), 1);
    EXPECT_STREQ(szPath, "user_data\\free\\rkg");
    const std::string longName = "data\\" + std::string(300, 'a') + ".";
    EXPECT_EQ(RankingFilePath(szPath, 1, longName.c_str(), 0, 0, 0), 0);

    // No file: a default set; saved unchanged it takes 2096 bytes.
    cRankingSet set;
    set.m_vRankings[0].Add("old", 1);
    EXPECT_EQ(LoadRanking(set, 1, "data\\stgk\\forest.", 0, 0, 0, UserFileRead::ToShow), 0);
    ASSERT_EQ(set.m_vRankings.size(), 5u);
    EXPECT_EQ(set.m_vRankings[0].m_vEntries[0].m_bUsed, 0);
    const int orders[5] = {1, 1, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set.m_vRankings[i].m_nOrder, orders[i]);
    ASSERT_EQ(SaveRanking(set, 1, "data\\stgk\\forest.", 0, 0, 0), 1);
    const std::string bytes = ReadFileBytes("user_data\\challenge\\forest.rkg");
    EXPECT_EQ(bytes.size(), 2096u);
    EXPECT_EQ(SaveRanking(set, 3, "data\\stgk\\forest.", 0, 0, 0), 0);

    // A result read back.
    set.m_vRankings[2].Add("ab", 1234);
    ASSERT_EQ(SaveRanking(set, 1, "data\\stgk\\forest.", 0, 0, 0), 1);
    cRankingSet back;
    ASSERT_EQ(LoadRanking(back, 1, "data\\stgk\\forest.", 0, 0, 0, UserFileRead::ToShow), 1);
    EXPECT_EQ(back.m_vRankings[2].m_vEntries[0].m_strName, "ab");
    EXPECT_EQ(back.m_vRankings[2].m_vEntries[0].m_nValue, 1234);

    // A count the file cannot hold fails the load (the set is reset), and so does a file of two
    // rankings; one of version 180 or older comes back as five.
    std::string damaged = bytes;
    damaged[12] = '\xFF';
    damaged[13] = '\xFF';
    ASSERT_TRUE(WriteFileBytes("user_data\\free\\forest.rkg", damaged));
    EXPECT_EQ(LoadRanking(back, 2, "data\\stgk\\forest.", 0, 0, 0, UserFileRead::ToShow), 0);
    EXPECT_EQ(back.m_vRankings.size(), 5u);
    EXPECT_EQ(back.m_vRankings[2].m_vEntries[0].m_bUsed, 0);
    std::string two = bytes.substr(0, 16 + 2 * 416);
    two[12] = 2;
    ASSERT_TRUE(WriteFileBytes("user_data\\free\\forest.rkg", two));
    EXPECT_EQ(LoadRanking(back, 2, "data\\stgk\\forest.", 0, 0, 0, UserFileRead::ToShow), 0);
    two[0] = static_cast<char>(180);
    two[1] = 0;
    ASSERT_TRUE(WriteFileBytes("user_data\\free\\forest.rkg", two));
    ASSERT_EQ(LoadRanking(back, 2, "data\\stgk\\forest.", 0, 0, 0, UserFileRead::ToShow), 1);
    ASSERT_EQ(back.m_vRankings.size(), 5u);
    EXPECT_EQ(back.m_vRankings[4].m_nOrder, 1);
    EXPECT_EQ(back.m_vRankings[4].m_vEntries.size(), 20u);
}

TEST(NumberTexts, DigitsNumbersAndTimes)
{
    EXPECT_EQ(CountDigits(0), 1);
    EXPECT_EQ(CountDigits(-10), 2);
    EXPECT_EQ(CountDigits(2147483647), 10);
    EXPECT_EQ(CountDigits(-2147483647 - 1), 10);
    const struct
    {
        int v, w, zero, plus;
        const char* lpText;
    } numbers[] = {{5, 3, 0, 0, "  5"}, {5, 3, 1, 0, "005"}, {-5, 3, 1, 0, "-005"},
                   {7, 0, 1, 1, "+7"},  {0, 2, 0, 0, " 0"},  {1234, 2, 0, 0, "1234"}};
    std::string text;
    for (const auto& c : numbers) {
        FormatNumber(text, c.v, c.w, c.zero, c.plus);
        EXPECT_EQ(text, c.lpText) << c.v << " " << c.w;
    }
    const struct
    {
        int t;
        const char* lpText;
    } times[] = {{0, "00:00.00"}, {599999, "99:59.99"}, {1234567, "205:45.67"}, {6105, "01:01.05"}};
    for (const auto& c : times) {
        FormatTime(text, c.t);
        EXPECT_EQ(text, c.lpText);
    }
}

TEST(CmdList, RowsAndWidth)
{
    CmdList list;
    list.push_back(cIdTextRec(1, "ab"));
    list.push_back(cIdTextRec(1, "\x82\xa0\x82\xa2\x82\xa4")); // three double-byte characters
    list.push_back(cIdTextRec(0, "disabled-long"));
    list.push_back(cIdTextRec(1, "abcde"));
    EXPECT_EQ(cCmd::GetCmdCount(list), 3);
    EXPECT_EQ(cCmd::GetCmdNum(0, list), 0);
    EXPECT_EQ(cCmd::GetCmdNum(2, list), 3);
    EXPECT_EQ(CmdListTextWidth(list), 5);
    EXPECT_EQ(GetCmdListX(320, list), 320 - 48);
    {
        cBoxRecorder boxes;
        EXPECT_EQ(cCmd::GetCmdNum(3, list), 0);
    }
    CmdList empty;
    empty.push_back(cIdTextRec(1, ""));
    empty.push_back(cIdTextRec(0, "x"));
    EXPECT_EQ(GetCmdListX(320, empty), 320);
}

class StageResultTest : public StageFixture
{
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        m_SavedOptions = g_OptionData;
        m_nSavedMode = g_SceneManager.m_nPlayMode;
        m_bSavedRanking = g_SceneManager.m_bRanking;
        g_Rankings.Reset();
    }
    void TearDown() override
    {
        g_OptionData = m_SavedOptions;
        g_SceneManager.m_nPlayMode = m_nSavedMode;
        g_SceneManager.m_bRanking = m_bSavedRanking;
        g_SceneManager.m_nTitleCmd = 0;
        g_Rankings.Reset();
        StageFixture::TearDown();
    }
    // The numbered world data\stgk\forest-1 .. forest-n.
    void WriteWorld(int nStages)
    {
        MakeStage(20, 15, 2, 3);
        for (int i = 1; i <= nStages; ++i) {
            const std::string path = "data\\stgk\\forest-" + std::to_string(i) + ".stgk_890";
            ASSERT_EQ(g_Stage.SaveToPath(path.c_str()), 1);
        }
        g_StorySave.SetStageFile("data\\stgk\\forest-1.stgk_890", 0, 0, 0);
        ASSERT_EQ(g_StorySave.m_bMultiStage, 1);
        ASSERT_EQ(g_StorySave.m_strWorldPath, "data\\stgk\\forest.");
    }

    cOptionData m_SavedOptions;
    int m_nSavedMode = 0;
    int m_bSavedRanking = 0;
};

TEST_F(StageResultTest, NumberedWorldGoesOnThenEnds)
{
    cInFolder folder;
    cBoxRecorder boxes;
    SetStageLoadProgram(StageLoadProgram::Game);
    WriteWorld(2);
    std::string path;
    EXPECT_EQ(Scene().NextStageFileName(path, 2), 1);
    EXPECT_EQ(path, "data\\stgk\\forest-2.stgk_890");
    EXPECT_EQ(Scene().IsLastStage(2), 0);
    EXPECT_EQ(Scene().IsLastStage(3), 1);
    EXPECT_EQ(Scene().IsLastStage(0), 1);
    // "パスで指定": the named stage's newest file.
    Scene().m_strNextStage = "data\\stgk\\forest-2.";
    EXPECT_EQ(Scene().NextStageFileName(path, 7), 1);
    EXPECT_EQ(path, "data\\stgk\\forest-2.stgk_890");
    Scene().m_strNextStage.clear();

    // Clearing stage 1 with "次のステージへ" loads forest-2.
    g_SceneManager.m_nTitleCmd = 0;
    g_StorySave.m_nWorldNo = 1;
    g_StorySave.m_nStageNo = 1;
    Scene().m_nNextStage = 2;
    g_PlayStagePath.clear();
    EXPECT_EQ(Scene().DecideNext(), 4);
    EXPECT_EQ(g_StorySave.m_nStageNo, 2);
    EXPECT_NE(g_PlayStagePath.find("forest-2"), std::string::npos);

    // Clearing forest-2 ends the world: by the entry page's setting, the map (stage number back),
    // a second run, or the title.
    cWorldEventPage page;
    g_StorySave.m_lpEntryPage = &page;
    const struct
    {
        int nSetting;
        int nScene;
    } ends[] = {{kGameClearNone, 1}, {kGameClearToTitle, 0}, {kGameClearSecondRun, 0}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.nSetting);
        page.m_nGameClear = e.nSetting;
        g_StorySave.m_nStageNo = 2;
        Scene().m_nNextStage = 3;
        g_StorySave.m_vWorldClear.assign(4, 0);
        EXPECT_EQ(Scene().DecideNext(), e.nScene);
        EXPECT_EQ(g_StorySave.m_vWorldClear[1], e.nSetting == kGameClearSecondRun ? 0 : 1);
        if (e.nSetting == kGameClearNone) {
            EXPECT_EQ(g_StorySave.m_nStageNo, 2);
        }
    }
    // A continued game has no entry page: the world map.
    g_StorySave.m_lpEntryPage = nullptr;
    EXPECT_EQ(Scene().DecideNext(), 1);

    // Challenge: best and total only grow; the open stages stop at the challenge stage count; a
    // world number past the records changes none.
    g_SceneManager.m_nTitleCmd = 2;
    g_SystemData.m_nChallengeWorlds = 2;
    g_StorySave.m_vChallenge.assign(2, cChallengeStage());
    g_StorySave.m_vChallenge[1].m_nBest = 50;
    g_StorySave.m_nTotalScore = 50;
    g_StorySave.m_nOpenStages = 1;
    g_StorySave.m_nWorldNo = 2;
    g_StorySave.m_nWorldScore = 40;
    EXPECT_EQ(Scene().DecideNext(), 3);
    EXPECT_EQ(g_StorySave.m_vChallenge[1].m_bCleared, 1);
    EXPECT_EQ(g_StorySave.m_vChallenge[1].m_nBest, 50);
    EXPECT_EQ(g_StorySave.m_nTotalScore, 50);
    EXPECT_EQ(g_StorySave.m_nOpenStages, 2);
    g_StorySave.m_nWorldNo = 9;
    g_StorySave.m_nWorldScore = 70;
    EXPECT_EQ(Scene().DecideNext(), 3);
    EXPECT_EQ(g_StorySave.m_nTotalScore, 50);
    EXPECT_EQ(g_StorySave.m_nOpenStages, 2);

    // Free play of a direct start: the same stage again.
    g_SceneManager.m_nTitleCmd = 3;
    g_bDirectStart = 1;
    EXPECT_EQ(Scene().DecideNext(), 4);
    EXPECT_EQ(boxes.Count(), 0u);
}

// A next stage that is there but cannot be loaded is told once, and the world is left unfinished:
// nothing counts as cleared; the story goes back to the map as from a return, the challenge to the
// list.
TEST_F(StageResultTest, ANextStageThatDoesNotLoadLeavesTheWorldUnfinished)
{
    cInFolder folder;
    cBoxRecorder boxes;
    SetStageLoadProgram(StageLoadProgram::Game);
    WriteWorld(2);
    const std::string second = ReadFileBytes("data\\stgk\\forest-2.stgk_890");
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\forest-2.stgk_890", second.substr(0, 300)));
    const char kTold[] = "ステージファイル data\\stgk\\forest-2.stgk_890 が破損しています！";

    g_SceneManager.m_nTitleCmd = 0;
    g_StorySave.m_nWorldNo = 1;
    g_StorySave.m_nStageNo = 1;
    g_StorySave.m_bMapReturn = 0;
    g_StorySave.m_vWorldClear.assign(4, 0);
    Scene().m_nNextStage = 2;
    EXPECT_EQ(Scene().DecideNext(), kSceneWorldMap);
    EXPECT_EQ(g_StorySave.m_vWorldClear[1], 0);
    EXPECT_EQ(g_StorySave.m_bMapReturn, 1);
    EXPECT_EQ(g_StorySave.m_nStageNo, 1);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, kTold);

    g_SceneManager.m_nTitleCmd = 2;
    g_SystemData.m_nChallengeWorlds = 2;
    g_StorySave.m_vChallenge.assign(2, cChallengeStage());
    g_StorySave.m_nOpenStages = 1;
    Scene().m_nNextStage = 2;
    EXPECT_EQ(Scene().DecideNext(), kSceneStageSelect);
    EXPECT_EQ(g_StorySave.m_vChallenge[0].m_bCleared, 0);
    EXPECT_EQ(g_StorySave.m_nOpenStages, 1);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().text, kTold);
}

TEST_F(StageResultTest, RegistrationHappensOnceAndOnlyWithAPlace)
{
    cInFolder folder;
    SoundRecorder sounds;
    g_StorySave.m_strWorldPath = "data\\stgk\\forest.";
    g_SceneManager.m_nPlayMode = 1;
    g_OptionData.m_nRankMode = 1;
    g_OptionData.m_strFixedName = "kes";
    cStageScene& s = Scene();
    s.m_vRankPos.assign(5, -1);
    s.m_vRankValue.assign({900, 0, 0, 0, 0});
    const char* const lpFile = "user_data\\challenge\\forest.rkg";

    // No placed category, rankings off: nothing sounds, nothing is written.
    g_SceneManager.m_bRanking = 1;
    s.m_bRankable = 0;
    s.RegisterRanking();
    g_SceneManager.m_bRanking = 0;
    s.m_bRankable = 1;
    s.m_vRankPos[0] = 0;
    s.RegisterRanking();
    EXPECT_TRUE(sounds.Take().empty());
    EXPECT_EQ(GetFileAttributesA(lpFile), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(s.m_bRegistered, 0);

    // Registered once; the ranking screen waits for button 1.
    g_SceneManager.m_bRanking = 1;
    RegisterAnsweredByZ(s);
    EXPECT_EQ(s.m_bRegistered, 1);
    EXPECT_EQ(g_Rankings.m_vRankings[0].m_vEntries[0].m_strName, "kes");
    EXPECT_EQ(g_Rankings.m_vRankings[0].m_vEntries[0].m_nValue, 900);
    // The name of three characters adds its text and NUL to the default 2096 bytes.
    EXPECT_EQ(ReadFileBytes(lpFile).size(), 2096u + 4u);
    const std::vector<int> first = sounds.Take();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 16);
    EXPECT_EQ(first.back(), 1);
    // A second time: nothing.
    DeleteFileA(lpFile);
    s.RegisterRanking();
    EXPECT_TRUE(sounds.Take().empty());
    EXPECT_EQ(GetFileAttributesA(lpFile), INVALID_FILE_ATTRIBUTES);
}

// A registration whose ranking file cannot be written (marked read-only) is told in the one box of
// the failed save, which says why, and registered nothing: the ranking screen shows the rankings as they are stored,
// without the new place and without its mark.
TEST_F(StageResultTest, ARankingThatCannotBeSavedShowsWhatIsStored)
{
    cInFolder folder;
    SoundRecorder sounds;
    const char* const lpFile = "user_data\\challenge\\forest.rkg";
    cRankingSet stored;
    stored.m_vRankings[0].Add("old", 500);
    ASSERT_EQ(stored.SaveToPath(lpFile), 1);
    ASSERT_TRUE(SetFileAttributesA(lpFile, FILE_ATTRIBUTE_READONLY));
    const std::string bytes = ReadFileBytes(lpFile);
    g_StorySave.m_strWorldPath = "data\\stgk\\forest.";
    g_SceneManager.m_nPlayMode = 1;
    g_SceneManager.m_bRanking = 1;
    ASSERT_EQ(LoadRanking(g_Rankings, 1, g_StorySave.m_strWorldPath.c_str(), 0, 0, 0, UserFileRead::ToWriteBack), 1);
    g_OptionData.m_nRankMode = 1;
    g_OptionData.m_strFixedName = "kes";
    cStageScene& s = Scene();
    s.m_bRankable = 1;
    s.m_vRankPos.assign({0, -1, -1, -1, -1});
    s.m_vRankValue.assign({900, 0, 0, 0, 0});

    cBoxRecorder boxes(IDOK);
    RegisterAnsweredByZ(s);
    SetFileAttributesA(lpFile, FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, std::string(lpFile) + " の保存に失敗しました！\nファイルが読み取り専用です。");
    EXPECT_EQ(ReadFileBytes(lpFile), bytes);
    EXPECT_EQ(SaveRecordToBytes(g_Rankings), SaveRecordToBytes(stored)) << "the rankings as stored";
    EXPECT_EQ(s.m_bRankSaved, 0) << "no place marked";
    EXPECT_EQ(s.m_bRegistered, 1) << "not tried again";
}

// The ranking screen after a registration shows the category where the result took its place: in
// the sample, a world without a time limit takes none in 残り時間, which the player last viewed on
// the map; the screen opens on スコア. A category last viewed that holds a new place stays.
TEST_F(StageResultTest, TheRankingScreenAfterARegistrationShowsTheCategoryOfTheNewPlace)
{
    cInFolder folder;
    SoundRecorder sounds;
    g_StorySave.m_strWorldPath = "data\\stgk\\forest.";
    g_SceneManager.m_nPlayMode = 0;
    g_SceneManager.m_bRanking = 1;
    g_SystemData.m_vRanking[0].m_vItems.assign({1, 1, 1, 1, 1});
    g_OptionData.m_nRankMode = 1;
    g_OptionData.m_strFixedName = "kes";
    cStageScene& s = Scene();
    const struct
    {
        int nViewed;
        int nOpens;
    } rows[] = {{1, 0}, {2, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nViewed);
        g_Rankings.Reset();
        s.m_bRankable = 1;
        s.m_bRegistered = 0;
        s.m_vRankPos.assign({0, -1, 0, 0, 0});
        s.m_vRankValue.assign({900, 0, 600, 3, 0});
        g_StorySave.m_nRankKind = row.nViewed;
        RegisterAnsweredByZ(s);
        EXPECT_EQ(s.m_bRankSaved, 1);
        EXPECT_EQ(g_StorySave.m_nRankKind, row.nOpens);
    }
}

TEST_F(StageResultTest, ClearPlacesOnlyAtTheLastStageOfARankedWorld)
{
    cInFolder folder;
    SoundRecorder sounds;
    SetStageLoadProgram(StageLoadProgram::Game);
    WriteWorld(2);
    g_SceneManager.m_nPlayMode = 0;
    g_SceneManager.m_bRanking = 1;
    g_SystemData.m_vRanking[0].m_vItems.assign({1, 0, 1, 1, 1});
    g_Stage.m_vRankItem.assign({1, 1, 1, 0, 1});
    g_StorySave.m_nWorldScore = 10;
    cStageScene& s = Scene();
    s.m_nNextStage = 2; // the world goes on
    s.StageClear();
    EXPECT_EQ(s.m_bRankable, 0);
    EXPECT_EQ(s.m_vRankPos, cVector<int32_t>(5, -1));
    s.m_nNextStage = 3; // no forest-3: the last stage
    s.StageClear();
    EXPECT_EQ(s.m_bRankable, 1);
    EXPECT_EQ(s.m_vRankPos, cVector<int32_t>({0, -1, 0, -1, 0}));
}

TEST_F(StageResultTest, PauseRequestsDelayOnlyTheKeyWaitOfAMessage)
{
    const struct
    {
        int nKind, bWaitKey, bNoDelay, nDelay;
    } cases[] = {{1, 1, 0, 10}, {1, 1, 1, 0}, {1, 0, 0, 0}, {3, 1, 0, 0}, {4, 0, 0, 0}};
    for (const auto& c : cases) {
        Scene().SetPauseRequest(c.nKind, c.bWaitKey, 30, c.bNoDelay);
        EXPECT_EQ(Scene().m_pauseReq.nDelay, c.nDelay) << c.nKind << c.bWaitKey << c.bNoDelay;
        EXPECT_EQ(Scene().m_pauseReq.nFrames, 30);
        EXPECT_EQ(Scene().m_pauseReq.nSpare, 0);
    }
    // A pause asked for while the game closes returns at once.
    Scene().m_bExit = 1;
    EXPECT_EQ(PauseThreadProc(&Scene()), 0u);
    Scene().m_bExit = 0;
}
TEST_F(StageResultTest, TheResultTakesTheDecisionAfterTheClearDisplay)
{
    SoundRecorder sounds;
    g_bDirectStart = 1;
    g_SceneManager.m_nTitleCmd = 3; // a direct start plays the same stage again
    for (int bShowClear : {1, 0}) {
        SCOPED_TRACE(bShowClear);
        g_Pads.assign(1, cPadState());
        cPadState& pad = g_Pads.At(0);
        g_Stage.m_bShowClear = bShowClear;
        g_Stage.m_bNoWaitAfterClear = 0;
        cStageScene scene;
        g_pStageScene = &scene;
        const int nQuiet = bShowClear ? 49 : 0;
        for (int i = 0; i < nQuiet; ++i) {
            pad.m_wButtons = 0;
            scene.Result();
        }
        if (bShowClear) {
            // Frame 50: the display still runs while the key is tested.
            pad.m_wButtons = 1;
            scene.Result();
            EXPECT_EQ(scene.m_nStateFrames, 200);
            EXPECT_NE(scene.State(), 7);
            pad.m_wButtons = 0;
            scene.Result();
        }
        pad.m_wButtons = 1;
        scene.Result();
        EXPECT_EQ(scene.State(), 7);
        EXPECT_EQ(g_SceneManager.m_nNextScene, 4);
        EXPECT_EQ(sounds.Take(), std::vector<int>{1});
        g_pStageScene = &Scene();
    }
    // Without the key wait the result moves on by itself once the display has run.
    g_Stage.m_bShowClear = 1;
    g_Stage.m_bNoWaitAfterClear = 1;
    cStageScene scene;
    int nFrames = 0;
    while (scene.State() != 7 && nFrames < 100) {
        scene.Result();
        ++nFrames;
    }
    EXPECT_EQ(nFrames, 51);
    EXPECT_TRUE(sounds.Take().empty());
}

// A replay holds the keys of its play frames only, never the decision key with which the recorded
// attempt ended a wait: in a replay the result (with and without its "CLEAR！" display) and a
// message waiting for the key go on by themselves, and the replay starts again after the result.
TEST_F(StageResultTest, InAReplayTheWaitsForTheDecisionKeyGoOnByThemselves)
{
    SoundRecorder sounds;
    g_SceneManager.m_nTitleCmd = 4;
    g_Stage.m_bNoWaitAfterClear = 0;
    for (int bShowClear : {1, 0}) {
        SCOPED_TRACE(bShowClear);
        g_Pads.assign(1, cPadState());
        g_Stage.m_bShowClear = bShowClear;
        cStageScene scene;
        g_pStageScene = &scene;
        int nFrames = 0;
        while (scene.State() != 7 && nFrames < 1000) {
            scene.Result();
            ++nFrames;
        }
        // The display's 50 frames, then the wait.
        EXPECT_EQ(nFrames, (bShowClear ? 50 : 0) + cStageScene::kReplayWaitFrames);
        EXPECT_EQ(g_SceneManager.m_nNextScene, 4) << "the replay starts again";
        EXPECT_EQ(sounds.Take(), std::vector<int>{1});
        g_pStageScene = &Scene();
    }

    // The pause thread's wait for the key of a message (run on this thread): Z comes only after
    // 2000 reads of the keys, a wait that would not end by itself.
    static int s_nReads = 0;
    s_nReads = 0;
    SetKeyStateSource([](int nKey) -> SHORT {
        if (nKey != 'Z')
            return 0;
        return ++s_nReads > 2000 ? static_cast<SHORT>(0x8000) : 0;
    });
    const KeyConfig savedKeys = g_KeyConfig;
    SetDefaultKeyConfig(g_KeyConfig);
    g_Pads.assign(1, cPadState());
    g_Pads.At(0).InitButtonMasks();
    Scene().SetPauseRequest(cStageScene::kPauseMessage, 1, 0, 0);
    EXPECT_EQ(PauseThreadProc(&Scene()), 1u);
    SetKeyStateSource(nullptr);
    g_KeyConfig = savedKeys;
    EXPECT_LE(s_nReads, 2000) << "the message waited for the key";
    EXPECT_EQ(sounds.Take(), std::vector<int>{12});
    EXPECT_EQ(Scene().m_bButtonLatch, 0) << "no key to keep from the play";
    g_SceneManager.m_nTitleCmd = 0;
}

} // namespace
