/*
 * Drives cBgmPlayer through its public calls with small generated Ogg and MIDI files, checking
 * which player sounds, at what level, and what the channel reports afterwards. A test first builds
 * a cMusicLibs, which decides what libraries can be loaded, then calls Init, because the fixture
 * leaves the player uninitialised. SetBgm fills the two tables that the fixture handed over in
 * Init, so its effect is read straight from those arrays, and Play then starts a slot from them.
 * The fixture releases the player after each test.
 */
#include "common/BgmPlayer.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include "tests/common/FakeWinmm.h"
#include "tests/common/MusicLibs.h"
#include "tests/common/SmfBytes.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"

namespace {

// Polls up to 2000 times with pauses of 5 ms, so it gives up after about ten seconds and returns
// false. A voice that loops for ever thus fails the test instead of hanging it.
bool WaitUntilSilent(const cVoxVoice* lpVoice)
{
    cVoxVoice* v = const_cast<cVoxVoice*>(lpVoice);
    for (int i = 0; i < 2000 && v->IsPlaying(); ++i)
        Sleep(5);
    return !v->IsPlaying();
}

// The blocks in use in the C runtime's heap, which the program and the libraries it loads share.
int RuntimeHeapBlocks()
{
    HANDLE hHeap = reinterpret_cast<HANDLE>(_get_heap_handle());
    int nBlocks = 0;
    // The entry has to start zeroed: a null lpData tells HeapWalk to begin with the first block,
    // and each call then continues from the entry before.
    PROCESS_HEAP_ENTRY entry{};
    // Without the lock another thread could allocate or free during the walk and change the list
    // being read.
    HeapLock(hHeap);
    while (HeapWalk(hHeap, &entry)) {
        // HeapWalk also reports regions, uncommitted ranges and free blocks; counting just the
        // busy ones leaves the number independent of how the heap is laid out.
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            ++nBlocks;
    }
    HeapUnlock(hHeap);
    return nBlocks;
}

// The player works on the fixture's own tables and files. m_Bgm is declared last and so destroyed
// first, while the tables, the folder and the MIDI functions it uses still exist.
class BgmPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The 0x55 fill marks entries as unwritten: a test that still finds 0x55 in szPath[0]
        // knows that SetBgm left the entry alone. It is below 0x80, so it compares equal even
        // where char is signed.
        std::memset(m_OggTable, 0x55, sizeof(m_OggTable));
        std::memset(m_MidiTable, 0x55, sizeof(m_MidiTable));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on both
        // files being there.
        ASSERT_TRUE(WriteFileBytes(m_Data.File("a.ogg"), SineOgg()));
        ASSERT_TRUE(WriteFileBytes(m_Data.File("b.mid"), TempoSong()));
    }
    void TearDown() override
    {
            // Some tests have released the player already, so Release has to accept a second call.
            // It also closes an open GuruGuruSMF device, which is why it comes before
            // ReleaseGuruGuruSMF.
            m_Bgm.Release();
            ReleaseGuruGuruSMF();
        }
    // nSlots must not exceed the three entries of each table. The last argument 0 shows up in the
    // library's log as OpenDevice -1; passing 1 gives -1100.
    int Init(int nSlots = 3) { return m_Bgm.Init(1, m_OggTable, m_MidiTable, nSlots, 0); }
    // Asked for anew at each use, since Release leaves no voices and an old pointer would not
    // outlive it.
    cVoxVoice* Voice() const { return m_Bgm.Ogg().Voice(0); }

    // The own MIDI players talk to a stand-in: there is no MIDI device (the system's stream is
    // tested on its own in MidiStreamTest).
    cFakeWinmm m_Winmm;
    cTempDir m_Data;
    BgmEntry m_OggTable[3];
    BgmEntry m_MidiTable[3];
    cBgmPlayer m_Bgm;
};

} // namespace

TEST_F(BgmPlayerTest, SetBgmStoresEntriesByExtension)
{
    // The flags say which libraries can be loaded: Vox first, GuruGuruSMF second.
    cMusicLibs libs(true, false);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(m_Bgm.IsGgsActive(), 0);
    // 4 + 260 + 4 = 268 characters, more than a MAX_PATH buffer can hold.
    std::string tooLong = "bgm\\" + std::string(MAX_PATH, 'x') + ".ogg";
    struct Row
    {
        const char* label;
        std::string path;
        int result;
        // 1 is Ogg, 2 is MIDI and 0 is a slot of no kind.
        int kind;
        // A null pointer here or in midi means that this table must keep its fill; an empty string
        // means that the entry must be cleared.
        const char* ogg;
        const char* midi;
        int volume;
    } rows[] = {
        {"MID", "bgm\\a.MID", 1, 2, nullptr, "bgm\\a.mid", 70},
        {"mid", "bgm\\a.mid", 1, 2, nullptr, "bgm\\a.mid", 10},
        {"OGG", "bgm\\b.OGG", 1, 1, "bgm\\b.OGG", nullptr, 40},
        {"wav", "bgm\\c.wav", 0, 0, "bgm\\c.wav", "bgm\\c.wav", 30},
        {"dot in a folder only", "bgm.old\\song", 0, 0, "bgm.old\\song", "bgm.old\\song", 20},
        {"no extension", "bgm\\song", 0, 0, "", "", 0},
        {"longer than a path", tooLong, 0, 0, "", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::memset(m_OggTable, 0x55, sizeof(m_OggTable));
        std::memset(m_MidiTable, 0x55, sizeof(m_MidiTable));
        // Rows that expect volume 0 pass in 50, so the 0 found in the table must come from SetBgm
        // clearing the entry and not from the argument.
        int volume = row.volume ? row.volume : 50;
        EXPECT_EQ(m_Bgm.SetBgm(1, row.path.c_str(), volume), row.result);
        EXPECT_EQ(m_Bgm.GetSlotKind(1), row.kind);
        if (row.ogg) {
            EXPECT_STREQ(m_OggTable[1].szPath, row.ogg);
            EXPECT_EQ(m_OggTable[1].nVolume, row.volume);
        } else {
            EXPECT_EQ(m_OggTable[1].szPath[0], 0x55);
        }
        // A MIDI path is stored with its extension in lower case, "a.MID" as "a.mid", whereas
        // "b.OGG" is kept as given.
        if (row.midi) {
            EXPECT_STREQ(m_MidiTable[1].szPath, row.midi);
            EXPECT_EQ(m_MidiTable[1].nVolume, row.volume);
        } else {
            EXPECT_EQ(m_MidiTable[1].szPath[0], 0x55);
        }
        // Other slots are never touched.
        EXPECT_EQ(m_OggTable[0].szPath[0], 0x55);
        EXPECT_EQ(m_MidiTable[2].szPath[0], 0x55);
    }
}

TEST_F(BgmPlayerTest, OggPlaysWithItsVolumeAndStops)
{
    cMusicLibs libs(true, false);
    ASSERT_EQ(Init(), 1);
    std::string path = m_Data.File("a.ogg");
    ASSERT_EQ(m_Bgm.SetBgm(0, path.c_str(), 50), 1);
    // The third argument asks for an endless loop and the fifth forces a start. Volume 50 reaches
    // the voice as 0.5.
    EXPECT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    ASSERT_NE(Voice(), nullptr);
    EXPECT_FLOAT_EQ(Voice()->GetVolume(), 0.5f);
    EXPECT_EQ(Voice()->GetLoop(), kVoxLoopForever);
    EXPECT_EQ(Voice()->IsPlaying(), 1);
    EXPECT_EQ(m_Bgm.GetChannelState(0), cBgmPlayer::kOggPlaying);
    EXPECT_EQ(m_Bgm.CurrentSlot(), 0);

    // Volume 100 leaves the voice at its own level, also after a quieter song.
    ASSERT_EQ(m_Bgm.SetBgm(0, path.c_str(), 100), 1);
    // Slot 0 is already current, so without force this call would return 1 and leave the voice
    // with its old volume and loop setting.
    EXPECT_EQ(m_Bgm.Play(0, 0, 0, 0, 1), 1);
    EXPECT_FLOAT_EQ(Voice()->GetVolume(), 1.0f);
    EXPECT_EQ(Voice()->GetLoop(), 0);

    m_Bgm.Stop();
    EXPECT_EQ(Voice()->IsPlaying(), 0);
    // Stop silences the voice but keeps the slot current, unlike a failed Play, which sets it to
    // -1.
    EXPECT_EQ(m_Bgm.CurrentSlot(), 0);
    // The current slot again: nothing without force, a new start with it.
    EXPECT_EQ(m_Bgm.Play(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(Voice()->IsPlaying(), 0);
    EXPECT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    EXPECT_EQ(Voice()->IsPlaying(), 1);
}

TEST_F(BgmPlayerTest, UnplayableFilesLeaveTheChannelSilent)
{
    cMusicLibs libs(true, false);
    ASSERT_EQ(Init(), 1);
    std::string ogg = SineOgg();
    ASSERT_TRUE(WriteFileBytes(m_Data.File("cut.ogg"), ogg.substr(0, ogg.size() / 2)));
    std::string good = m_Data.File("a.ogg");
    struct Row
    {
        const char* label;
        std::string path;
    } rows[] = {
        {"truncated Ogg", m_Data.File("cut.ogg")},
        {"missing Ogg", m_Data.File("none.ogg")},
        {"missing MIDI", m_Data.File("none.mid")},
        {"MIDI bytes named .ogg", m_Data.File("b.mid").substr(0, m_Data.File("b.mid").size() - 3) + "wav"},
    };
    ASSERT_TRUE(WriteFileBytes(rows[3].path, TempoSong()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A good song is started before each bad one, so the row also proves that a failed Play
        // ends what was sounding.
        m_Bgm.SetBgm(1, good.c_str(), 100);
        ASSERT_EQ(m_Bgm.Play(0, 1, 1, 0, 1), 1);
        m_Bgm.SetBgm(0, row.path.c_str(), 100);
        EXPECT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 0);
        EXPECT_EQ(m_Bgm.GetChannelState(0), cBgmPlayer::kSilent);
        EXPECT_EQ(m_Bgm.CurrentSlot(), -1);
        EXPECT_EQ(Voice()->IsPlaying(), 0);
    }
}

TEST_F(BgmPlayerTest, OggAndOwnMidiPlayersSilenceEachOther)
{
    cMusicLibs libs(true, false);
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(m_Bgm.SetBgm(0, m_Data.File("a.ogg").c_str(), 100), 1);
    // The file on disk is b.mid; Windows ignores case in file names, and SetBgm stores the
    // lower-case extension anyway.
    std::string mid = m_Data.File("b.MID");
    ASSERT_EQ(m_Bgm.SetBgm(1, mid.c_str(), 100), 1);
    EXPECT_STREQ(m_MidiTable[1].szPath, m_Data.File("b.mid").c_str());

    ASSERT_EQ(m_Bgm.Play(0, 1, 1, 0, 1), 1);
    // Later checks ask StreamPlayer(0) again instead of reusing lpFirst, so they do not depend on
    // the same object being kept.
    cMidiStream* lpFirst = m_Bgm.StreamPlayer(0);
    ASSERT_NE(lpFirst, nullptr);
    EXPECT_EQ(lpFirst->GetState(), cMidiStream::kPlaying);
    EXPECT_EQ(m_Bgm.GetChannelState(0), cBgmPlayer::kMidiPlaying);

    ASSERT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    EXPECT_EQ(Voice()->IsPlaying(), 1);
    EXPECT_EQ(m_Bgm.StreamPlayer(0)->GetState(), cMidiStream::kStopped);
    EXPECT_EQ(m_Bgm.GetChannelState(0), cBgmPlayer::kOggPlaying);

    ASSERT_EQ(m_Bgm.Play(0, 1, 1, 0, 1), 1);
    EXPECT_EQ(Voice()->IsPlaying(), 0);
    EXPECT_EQ(m_Bgm.StreamPlayer(0)->GetState(), cMidiStream::kPlaying);

    m_Bgm.Stop();
    EXPECT_EQ(m_Bgm.StreamPlayer(0)->GetState(), cMidiStream::kStopped);
}

TEST_F(BgmPlayerTest, SlotOfNoKindTriesOggFirstThenMidi)
{
    cMusicLibs libs(true, false);
    ASSERT_EQ(Init(), 1);
    // Both tables hold the path of a slot of no kind; neither player takes a ".wav".
    std::string wav = m_Data.File("c.wav");
    ASSERT_TRUE(WriteFileBytes(wav, SineOgg()));
    // The result 0 says that the slot has no kind, but the path is stored all the same and Play
    // can try it.
    ASSERT_EQ(m_Bgm.SetBgm(2, wav.c_str(), 100), 0);
    // An Ogg file under another name still plays through the Ogg library.
    EXPECT_EQ(m_Bgm.Play(0, 2, 0, 0, 1), 1);
    EXPECT_EQ(m_Bgm.GetChannelState(0), cBgmPlayer::kOggPlaying);
    // The same path gets new contents without another SetBgm: Play reads the file afresh at each
    // start.
    ASSERT_TRUE(WriteFileBytes(wav, TempoSong()));
    EXPECT_EQ(m_Bgm.Play(0, 2, 0, 0, 1), 0);
    // These bytes are the song that plays as b.mid, so it is the name that keeps the MIDI player
    // from being created.
    EXPECT_EQ(m_Bgm.StreamPlayer(0), nullptr);
}

TEST_F(BgmPlayerTest, WithoutVoxTheLayerStaysDisabled)
{
    cMusicLibs libs(false, false);
    // A library planted in the current folder (the user's project) is never loaded.
    ASSERT_TRUE(CopyFileA((cMusicLibs::ExeFolder() + "Vox.dll").c_str(), "Vox.dll", FALSE));
    // Has to exist before Init, which shows the error box that the recorder catches.
    cBoxRecorder boxes;
    EXPECT_EQ(Init(), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "oggの初期化に失敗！");
    EXPECT_EQ(boxes.Last().caption, "エラー");
    EXPECT_EQ(m_Bgm.IsEnabled(), 0);
    EXPECT_FALSE(m_Bgm.Ogg().IsLoaded());
    // Disabled: everything does nothing and reports success.
    EXPECT_EQ(m_Bgm.SetBgm(0, "bgm\\x", 10), 1);
    // An enabled player refuses a path without an extension with 0, so the 1 from SetBgm above can
    // come only from the disabled state.
    EXPECT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    m_Bgm.Stop();
    EXPECT_EQ(boxes.Count(), 1u);
    DeleteFileA("Vox.dll");
}

TEST_F(BgmPlayerTest, ReleaseDisablesAndInitStartsAgain)
{
    cMusicLibs libs(true, false);
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(m_Bgm.SetBgm(0, m_Data.File("a.ogg").c_str(), 100), 1);
    ASSERT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    m_Bgm.Release();
    EXPECT_EQ(m_Bgm.IsEnabled(), 0);
    EXPECT_FALSE(m_Bgm.Ogg().IsLoaded());
    EXPECT_EQ(m_Bgm.Ogg().VoiceCount(), 0);

    ASSERT_EQ(Init(), 1);
    // Init forgets the slot kinds, so SetBgm must be called again before Play.
    EXPECT_EQ(m_Bgm.GetSlotKind(0), 0);
    ASSERT_EQ(m_Bgm.SetBgm(0, m_Data.File("a.ogg").c_str(), 100), 1);
    // The slot played before the release is not the current one any more.
    EXPECT_EQ(m_Bgm.Play(0, 0, 0, 0, 0), 1);
    EXPECT_EQ(Voice()->IsPlaying(), 1);
    // Played with loop 0, so the song has to end by itself within the time limit of
    // WaitUntilSilent.
    EXPECT_TRUE(WaitUntilSilent(Voice()));
}

// The game loads Vox.dll at each start and frees it at each end, in one process when it is run
// again and again: what the library takes from the shared heap as it loads goes back as it unloads.
TEST_F(BgmPlayerTest, ReleaseGivesBackWhatVoxTookFromTheRuntimeHeap)
{
    cMusicLibs libs(true, false);
    // One full round comes before the count, so that blocks allocated once and kept for the whole
    // process are not taken for a leak.
    ASSERT_EQ(Init(), 1);
    m_Bgm.Release();
    const int nBlocks = RuntimeHeapBlocks();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Init(), 1);
        // A round in which the library did not load would leave the heap unchanged and prove
        // nothing.
        ASSERT_TRUE(m_Bgm.Ogg().IsLoaded());
        m_Bgm.Release();
        ASSERT_FALSE(m_Bgm.Ogg().IsLoaded());
    }
    // A single block left behind per round would show here as three too many.
    EXPECT_EQ(RuntimeHeapBlocks(), nBlocks);
}

TEST_F(BgmPlayerTest, GuruGuruSmfPlaysMidiWhenItsDeviceOpens)
{
    cMusicLibs libs(true, true);
    ASSERT_EQ(m_Bgm.Init(1, m_OggTable, m_MidiTable, 3, 1), 1);
    EXPECT_EQ(m_Bgm.IsGgsActive(), 1);
    // TakeGgsLog hands over the calls made since it was last asked, so each expectation covers one
    // step.
    EXPECT_EQ(libs.TakeGgsLog(), "OpenDevice -1100 0\n");

    ASSERT_EQ(m_Bgm.SetBgm(0, "bgm\\x.MID", 50), 1);
    ASSERT_EQ(m_Bgm.SetBgm(1, m_Data.File("a.ogg").c_str(), 100), 1);
    EXPECT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    EXPECT_EQ(libs.TakeGgsLog(), "Pause\nAddListFromFileA bgm\\x.mid 0 0\nSetMasterVolume -64\nPlay 1 0 0 0 0\n");
    EXPECT_EQ(m_Bgm.GetChannelState(0), cBgmPlayer::kMidiPlaying);
    // While GuruGuruSMF is active it plays the MIDI files, and no player of the program's own is
    // created.
    EXPECT_EQ(m_Bgm.StreamPlayer(0), nullptr);

    EXPECT_EQ(m_Bgm.Play(0, 1, 1, 0, 1), 1);
    EXPECT_EQ(libs.TakeGgsLog(), "Stop 0\n");

    // A file the library refuses: the channel is silent.
    libs.SetGgsResults(0, 3);
    EXPECT_EQ(m_Bgm.Play(0, 0, 0, 0, 1), 0);
    // A refused file ends in Stop, with no SetMasterVolume or Play after it.
    EXPECT_EQ(libs.TakeGgsLog(), "Pause\nAddListFromFileA bgm\\x.mid 0 0\nStop 0\n");
    EXPECT_EQ(m_Bgm.CurrentSlot(), -1);

    m_Bgm.Release();
    EXPECT_EQ(libs.TakeGgsLog(), "CloseDevice\n");
}

TEST_F(BgmPlayerTest, DeviceThatDoesNotOpenFallsBackToOwnPlayers)
{
    cMusicLibs libs(true, true);
    // The first value is the result of OpenDevice, the second that of AddListFromFileA; anything
    // but 0 used here is a failure.
    libs.SetGgsResults(2, 0);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(m_Bgm.IsGgsActive(), 0);
    EXPECT_EQ(libs.TakeGgsLog(), "OpenDevice -1 0\n");
    ASSERT_EQ(m_Bgm.SetBgm(0, m_Data.File("b.mid").c_str(), 10), 1);
    EXPECT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    ASSERT_NE(m_Bgm.StreamPlayer(0), nullptr);
    // After the failed opening the library gets no further calls, not even to stop.
    EXPECT_EQ(libs.TakeGgsLog(), "");
}
