// The sample project's music in every scene that gives a song, heard as a player hears it: the game
// started in this process on a fresh copy of the sample as the game program starts it (Vox.dll
// beside the test, its voices playing through waveOut on the test run's sound device), walked from
// the title through its scenes with keys from the injected key source on the frame-step clock. In
// each scene the song the sample's data names is the music layer's current slot and its channel
// plays Ogg; then, over real time, the Vox voice hands sound to the device (frames queued, the
// largest sample) and the device's play position moves on.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/BgmPlayer.h"
#include "common/MainWnd.h"
#include "common/UiSeam.h"
#include "common/vox/VoxStreamVoice.h"
#include "game/app/GameGlobals.h"
#include "game/scenes/StorySave.h"
#include "project/Database.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "project/SystemData.h"
#include "tests/support/WaitScale.h"
#include "tests/tools/sample/ui/SampleGameFixture.h"

namespace {

// Scene states: the challenge list, the options' list (the title's menu: kTitleMenuState, the
// stage's play: kStagePlayState, the map's: kMapWalking and kMapQuestion, the map menu's:
// kMapMenuRows and kMapMenuTitleQuestion).
constexpr int kSelectList = 1;
constexpr int kOptionList = 1;
// The title's rows (the sample shows every command; kRowNewGame is the first).
constexpr int kRowChallenge = 2;
constexpr int kRowFree = 3;
constexpr int kRowReplay = 4;
constexpr int kRowOptions = 5;
// The music layer's slots: 0..3 the title, the story, the challenge list and the options; 4 the
// stage's own song.
constexpr int kStageSlot = 4;
std::string s_OpenAnswer;
std::string s_SavedReplay;

// The title's free play and replay dialogs open s_OpenAnswer; the replay save takes the proposed
// name in the dialog's folder and keeps it in s_SavedReplay.
BOOL AnswerFileDialog(FileDialogKind kind, OPENFILENAMEA* lpOfn)
{
    std::string path = kind == FileDialogKind::Open ? s_OpenAnswer : std::string(lpOfn->lpstrFile);
    if (kind == FileDialogKind::Save) {
        if (path.find('\\') == std::string::npos && lpOfn->lpstrInitialDir)
            path = lpOfn->lpstrInitialDir + path;
        s_SavedReplay = path;
    }
    if (path.empty() || path.size() >= lpOfn->nMaxFile)
        return FALSE;
    std::memcpy(lpOfn->lpstrFile, path.c_str(), path.size() + 1);
    return TRUE;
}

class SampleMusicPlayTest : public SampleGameFixture
{
protected:
    void SetUp() override
    {
        s_OpenAnswer.clear();
        s_SavedReplay.clear();
        m_lpPrevFileHook = SetFileDialogHook(&AnswerFileDialog);
        SampleGameFixture::SetUp();
    }
    void TearDown() override
    {
        SampleGameFixture::TearDown();
        SetFileDialogHook(m_lpPrevFileHook);
    }

    // The scene's song: the slot the music layer plays, the file the sample's data names for it,
    // and sound flowing to the device over real time.
    void ExpectSong(const char* lpScene, int nSlot, const char* lpFile)
    {
        SCOPED_TRACE(lpScene);
        const int nEntry = nSlot == kStageSlot ? g_Stage.m_nBgm : g_SystemData.m_vMusic.At(nSlot);
        EXPECT_EQ(g_Database.m_Bgms.At(nEntry).m_Path, lpFile) << "the sample's data, entry " << nEntry;
        ASSERT_TRUE(g_BgmPlayer.IsEnabled());
        EXPECT_EQ(g_BgmPlayer.CurrentSlot(), nSlot);
        EXPECT_STREQ(g_GameBgmOgg[nSlot].szPath, lpFile);
        EXPECT_EQ(g_BgmPlayer.GetChannelState(0), cBgmPlayer::kOggPlaying);
        const cVoxOgg& ogg = g_BgmPlayer.Ogg();
        cVoxVoice* lpVoice = ogg.Voice(ogg.CurrentVoice());
        ASSERT_NE(lpVoice, nullptr) << "no Ogg voice sounds";
        ASSERT_EQ(lpVoice->IsPlaying(), 1);
        const cVoxStreamVoice& voice = *static_cast<const cVoxStreamVoice*>(lpVoice);

        // A quarter of a second of the song played by the device, waited for on the real clock.
        const std::uint32_t nQuarter = static_cast<std::uint32_t>(voice.SampleRate() / 4);
        const std::uint32_t nPlayed0 = voice.FramesPlayed();
        const std::uint32_t nQueued0 = voice.FramesQueued();
        const DWORD t0 = GetTickCount();
        while (voice.FramesPlayed() < nPlayed0 + nQuarter && GetTickCount() - t0 < ScaledWait(5000)) {
            PumpMessages();
            Sleep(10);
        }
        const DWORD nMs = GetTickCount() - t0;
        const std::uint32_t nPlayed = voice.FramesPlayed();
        const std::uint32_t nQueued = voice.FramesQueued();
        std::printf("[ music    ] %-18s slot %d %-18s played %u -> %u frames in %lu ms, queued %u -> %u, peak %d\n",
                    lpScene, g_BgmPlayer.CurrentSlot(), g_GameBgmOgg[nSlot].szPath, nPlayed0, nPlayed,
                    static_cast<unsigned long>(nMs), nQueued0, nQueued, voice.Peak());
        EXPECT_GE(nPlayed, nPlayed0 + nQuarter) << "the device's position stood still";
        EXPECT_GE(nQueued, nPlayed);
        // The sample's songs reach a fifth of full scale; silence or a murmur is not the song.
        EXPECT_GT(voice.Peak(), 3000);
        EXPECT_EQ(lpVoice->IsPlaying(), 1);
    }

    FileDialogHook m_lpPrevFileHook = nullptr;
};

TEST_F(SampleMusicPlayTest, EverySceneWithASongPlaysItsOgg)
{
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneTitle, kTitleMenuState); })) << Where();
    ExpectSong("title", 0, "bgm\\Title.ogg");

    // The story: a new game in the first slot, the map, two steps right onto the first world, whose
    // question opens with the cursor on "やっぱりやめる"; "ステージに挑む" is the row above.
    ASSERT_TRUE(NewStory(m_hWnd)) << Where();
    ExpectSong("world map", 1, "bgm\\WorldMap.ogg");
    ASSERT_TRUE(EnterNextWorld(m_hWnd)) << Where();
    ExpectSong("story stage", kStageSlot, "bgm\\Stage.ogg");

    // Right held to the goal, Z tapped meanwhile (a jump, then the decision on the result): the
    // clear leads back to the map. Its menu ("セーブ", "タイトルへ") keeps the map's song; its
    // question of the way to the title opens on "いいえ", below "はい".
    ASSERT_TRUE(ClearToMap(m_hWnd)) << Where();
    EXPECT_NE(g_StorySave.m_vWorldClear.At(1), 0) << "the first world cleared";
    ExpectSong("world map, cleared", 1, "bgm\\WorldMap.ogg");
    ASSERT_TRUE(TapUntil(m_hWnd, 'X', [] { return InScene(kSceneMapMenu, kMapMenuRows); })) << Where();
    ExpectSong("map menu", 1, "bgm\\WorldMap.ogg");
    ASSERT_TRUE(TapUntil(m_hWnd, VK_DOWN, [] { return g_MenuCursor.Row() == kMapMenuToTitle; })) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, 'Z', [] { return InScene(kSceneMapMenu, kMapMenuTitleQuestion); })) << Where();
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return g_MenuCursor.Row() == 1; })) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, VK_UP, [] { return g_MenuCursor.Row() == 0; })) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, 'Z', [] { return g_SceneManager.m_nCurScene == kSceneTitle; })) << Where();
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneTitle, kTitleMenuState); })) << Where();
    ExpectSong("title from the map", 0, "bgm\\Title.ogg");

    // The challenge list and its first stage, whose attempt is saved as a replay with F1.
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowChallenge, [] { return g_SceneManager.m_nCurScene == kSceneStageSelect; }))
        << Where();
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneStageSelect, kSelectList); })) << Where();
    ExpectSong("challenge list", 2, "bgm\\Challenge.ogg");
    ASSERT_TRUE(TapUntil(m_hWnd, 'Z', [] { return StagePlaying(); })) << Where();
    ExpectSong("challenge stage", kStageSlot, "bgm\\Stage.ogg");
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(GameFrame(m_hWnd));
    ASSERT_TRUE(TapUntil(m_hWnd, VK_F1, [] { return !s_SavedReplay.empty(); })) << Where();
    ASSERT_TRUE(StageToTitle(m_hWnd)) << Where();

    // Free play of the third stage, which plays the challenge list's song.
    s_OpenAnswer = "data\\stgk\\Dusk-1.stgk_890";
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowFree, [] { return StagePlaying(); })) << Where();
    EXPECT_EQ(g_SceneManager.m_nPlayMode, 2);
    ExpectSong("free-play stage", kStageSlot, "bgm\\Challenge.ogg");
    ASSERT_TRUE(StageToTitle(m_hWnd)) << Where();

    // The replay saved in the challenge stage.
    s_OpenAnswer = s_SavedReplay;
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowReplay, [] { return StagePlaying(); })) << Where();
    EXPECT_EQ(g_SceneManager.m_nPlayMode, 3);
    ExpectSong("replay", kStageSlot, "bgm\\Stage.ogg");
    ASSERT_TRUE(StageToTitle(m_hWnd)) << Where();

    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowOptions, [] { return InScene(kSceneOption, kOptionList); })) << Where();
    ExpectSong("options", 3, "bgm\\Option.ogg");
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

} // namespace
