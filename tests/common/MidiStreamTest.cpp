#include "common/MidiStream.h"

#include <gtest/gtest.h>

#include <random>

#include "common/Log.h"
#include "tests/common/FakeWinmm.h"
#include "tests/common/SmfBytes.h"
#include "tests/support/TempDir.h"

namespace {

typedef std::vector<std::string> Calls;

// A format-1 song of nNotes note-on/note-off pairs one tick apart after a tempo track:
// 1 + 2 * nNotes + 1 records, the end one tick after the last note.
std::string LongSong(int nNotes)
{
    std::string notes;
    for (int i = 0; i < nNotes; ++i)
        notes += Bytes({0x01, 0x90, 0x3C, 0x40, 0x01, 0x80, 0x3C, 0x00});
    return Smf(1, 96, {Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00}),
                       notes + Bytes({0x01, 0xFF, 0x2F, 0x00})});
}

// The records that LongSong's file stands for, in play order.
std::vector<Rec> LongSongRecs(int nNotes)
{
    std::vector<Rec> recs = {{0, 0x0107A120, ""}};
    for (int i = 0; i < nNotes; ++i) {
        recs.push_back({1, 0x00403C90, ""});
        recs.push_back({1, 0x00003C80, ""});
    }
    recs.push_back({1, 0x40002FFF, ""});
    return recs;
}

// The end of a buffer that did not hold the song's end: its last record carries the callback flag.
std::vector<Rec> WithoutCallbackFlag(std::vector<Rec> recs)
{
    if (!recs.empty() && (recs.back().word & 0x00FFFFFF) != 0x2FFF)
        recs.back().word &= ~0x40000000u;
    return recs;
}

class MidiStreamTest : public testing::Test
{
protected:
    std::string Write(const std::string& bytes)
    {
        std::string path = m_Dir.File("song.mid");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    static bool ThreadEnded(HANDLE h) { return WaitForSingleObject(h, 5000) == WAIT_OBJECT_0; }
    static HANDLE DupThread(const cMidiStream& s)
    {
        HANDLE h = nullptr;
        DuplicateHandle(GetCurrentProcess(), s.GetThreadHandle(), GetCurrentProcess(), &h, SYNCHRONIZE, FALSE, 0);
        return h;
    }

    cTempDir m_Dir;
    cFakeWinmm m_Fake;
};

} // namespace

TEST_F(MidiStreamTest, OpenQueuesTheFirstBufferOnAPausedMapperStream)
{
    cMidiStream s(Write(TempoSong()).c_str());
    ASSERT_TRUE(s.HasImage());
    EXPECT_EQ(m_Fake.Calls(), (Calls{"Open", "Property", "Prepare", "Out"}));
    EXPECT_EQ(m_Fake.m_uDevice, MIDI_MAPPER);
    EXPECT_EQ(m_Fake.m_dwFlags, DWORD(CALLBACK_THREAD));
    EXPECT_EQ(m_Fake.m_dwThread, s.GetThreadId());
    EXPECT_EQ(m_Fake.m_dwTimeDiv, 480u);
    EXPECT_EQ(s.GetState(), cMidiStream::kStopped);
    EXPECT_EQ(s.GetReadPos(), s.Image().size());
    // Tempo, program change and the end event in the stream's own words.
    std::vector<Rec> expected = {{0, 0x0107A120, ""}, {0, 0x00403C90, ""}, {0, 0x000005C0, ""},
                                 {0, 0x00404090, ""}, {96, 0x00003C90, ""}, {0, 0x00004080, ""},
                                 {128, 0x40002FFF, ""}};
    EXPECT_EQ(m_Fake.Recs(0), expected);
}

TEST_F(MidiStreamTest, ConvertsSysexAndCarriesTheTimeOfSkippedMetaEvents)
{
    std::string song = Smf(0, 96, {Bytes({0x00, 0x90, 0x3C, 0x40, 0x10, 0xFF, 0x01, 0x02, 'a', 'b', 0x20, 0x80,
                                          0x3C, 0x00, 0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x05, 0xFF,
                                          0x2F, 0x00})});
    cMidiStream s(Write(song).c_str());
    std::vector<Rec> expected = {{0, 0x00403C90, ""},
                                 {0x30, 0x00003C80, ""},
                                 {0, 0x80000006, Bytes({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0, 0})},
                                 {5, 0x40002FFF, ""}};
    EXPECT_EQ(m_Fake.Recs(0), expected);
}

TEST_F(MidiStreamTest, RefillsFromCallbacksAndStopsAtTheEnd)
{
    const int kNotes = 2500; // 5002 records: 2000 + 2000 + 1002
    cMidiStream s(Write(LongSong(kNotes)).c_str());
    ASSERT_EQ(m_Fake.Calls(), (Calls{"Open", "Property", "Prepare", "Out"}));
    s.Play(0);
    EXPECT_EQ(m_Fake.CallsFrom(4), (Calls{"Restart", "Prepare", "Out"}));
    EXPECT_EQ(s.GetState(), cMidiStream::kPlaying);

    m_Fake.PlayOut(0);
    ASSERT_TRUE(m_Fake.WaitCalls(9));
    EXPECT_EQ(m_Fake.CallsFrom(7), (Calls{"Prepare", "Out"}));
    EXPECT_EQ(s.GetReadPos(), s.Image().size());

    // Nothing is left to convert: the second buffer's callback queues nothing.
    m_Fake.PlayOut(1);
    Sleep(100);
    EXPECT_EQ(m_Fake.CallCount(), 9u);

    // The end event: stopped and rewound, with the first buffer queued again for the next Play.
    m_Fake.PlayOut(2);
    ASSERT_TRUE(m_Fake.WaitCalls(12));
    Sleep(50);
    EXPECT_EQ(m_Fake.CallsFrom(9), (Calls{"Stop", "Prepare", "Out"}));
    EXPECT_EQ(s.GetState(), cMidiStream::kStopped);

    std::vector<Rec> played;
    for (std::size_t i = 0; i < 3; ++i) {
        std::vector<Rec> recs = m_Fake.Recs(i);
        ASSERT_TRUE(recs.back().word & 0x40000000) << "buffer " << i;
        recs = WithoutCallbackFlag(recs);
        played.insert(played.end(), recs.begin(), recs.end());
    }
    EXPECT_EQ(m_Fake.Recs(0).size(), 2000u);
    EXPECT_EQ(played, LongSongRecs(kNotes));
    EXPECT_EQ(m_Fake.Recs(3), m_Fake.Recs(0));
}

TEST_F(MidiStreamTest, LoopRestartsAShortSongAtItsEnd)
{
    cMidiStream s(Write(TempoSong()).c_str());
    s.Play(1);
    // The whole song went into the first buffer: Play has nothing more to queue.
    EXPECT_EQ(m_Fake.CallsFrom(4), (Calls{"Restart"}));
    m_Fake.PlayOut(0);
    ASSERT_TRUE(m_Fake.WaitCalls(9));
    Sleep(50);
    EXPECT_EQ(m_Fake.CallsFrom(5), (Calls{"Stop", "Prepare", "Out", "Restart"}));
    EXPECT_EQ(s.GetState(), cMidiStream::kPlaying);
    EXPECT_EQ(m_Fake.Recs(1), m_Fake.Recs(0));
    // And again.
    m_Fake.PlayOut(1);
    ASSERT_TRUE(m_Fake.WaitCalls(13));
    EXPECT_EQ(s.GetState(), cMidiStream::kPlaying);
}

TEST_F(MidiStreamTest, PauseResumesWithoutRefillAndStopRewinds)
{
    const int kNotes = 2500;
    cMidiStream s(Write(LongSong(kNotes)).c_str());
    s.Play(0);
    std::size_t n = m_Fake.CallCount();
    s.Halt(1);
    EXPECT_EQ(s.GetState(), cMidiStream::kPaused);
    s.Halt(1); // not playing: nothing
    s.Play(0);
    EXPECT_EQ(m_Fake.CallsFrom(n), (Calls{"Pause", "Restart"}));
    EXPECT_EQ(s.GetState(), cMidiStream::kPlaying);
    s.Play(1); // already playing: only the loop flag
    EXPECT_EQ(m_Fake.CallCount(), n + 2);

    s.Halt(0);
    EXPECT_EQ(s.GetState(), cMidiStream::kStopped);
    EXPECT_EQ(m_Fake.CallsFrom(n + 2), (Calls{"Stop", "Prepare", "Out"}));
    EXPECT_EQ(m_Fake.Recs(2), m_Fake.Recs(0));
    s.Play(0);
    EXPECT_EQ(m_Fake.CallsFrom(n + 5), (Calls{"Restart", "Prepare", "Out"}));
    EXPECT_EQ(m_Fake.Recs(3), m_Fake.Recs(1));
}

TEST_F(MidiStreamTest, CallbackLeftOverFromAStopIsIgnored)
{
    cMidiStream s(Write(TempoSong()).c_str());
    s.Play(1);
    s.Halt(0);
    std::size_t n = m_Fake.CallCount();
    // The end event's callback was already on its way when the owner stopped the song.
    m_Fake.PlayOut(0);
    Sleep(100);
    EXPECT_EQ(m_Fake.CallCount(), n);
    EXPECT_EQ(s.GetState(), cMidiStream::kStopped);
}

TEST_F(MidiStreamTest, BufferEndsKeepEventTimesAndTempoIsNotTakenForTheEnd)
{
    // 1999 notes fill the first buffer with the tempo record as its 2000th: a tempo whose value
    // looks like the end event (0x002FFF) must not stop the song. A text event follows with delta
    // 7, then a note with delta 5 that no longer fits: it starts the next buffer 12 ticks later.
    std::string notes;
    for (int i = 0; i < 1999; ++i)
        notes += Bytes({0x00, 0x90, 0x3C, 0x40});
    notes += Bytes({0x00, 0xFF, 0x51, 0x03, 0x00, 0x2F, 0xFF});
    notes += Bytes({0x07, 0xFF, 0x01, 0x01, 'x', 0x05, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    cMidiStream s(Write(Smf(0, 96, {notes})).c_str());
    std::vector<Rec> first = m_Fake.Recs(0);
    ASSERT_EQ(first.size(), 2000u);
    EXPECT_EQ(first.back().word, 0x41002FFFu);
    s.Play(0);
    std::vector<Rec> second = m_Fake.Recs(1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], (Rec{12, 0x00003C80, ""}));
    m_Fake.PlayOut(0);
    Sleep(100);
    EXPECT_EQ(s.GetState(), cMidiStream::kPlaying);
    EXPECT_EQ(m_Fake.CallsFrom(4), (Calls{"Restart", "Prepare", "Out"}));
}

TEST_F(MidiStreamTest, SysexLargerThanABufferIsSkipped)
{
    std::string big = Bytes({0x00, 0xF0, 0x81, 0xBB, 0x60}); // 24,032 data bytes
    big += std::string(24032, '\x11');
    std::string song = Smf(0, 96, {Bytes({0x00, 0x90, 0x3C, 0x40}) + big.replace(0, 1, 1, '\x03') +
                                   Bytes({0x04, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00})});
    cMidiStream s(Write(song).c_str());
    std::vector<Rec> expected = {{0, 0x00403C90, ""}, {7, 0x00003C80, ""}, {0, 0x40002FFF, ""}};
    EXPECT_EQ(m_Fake.Recs(0), expected);
}

TEST_F(MidiStreamTest, DestructionClosesTheStreamAndEndsTheWorker)
{
    HANDLE hThread;
    {
        cMidiStream s(Write(LongSong(2500)).c_str());
        s.Play(1);
        hThread = DupThread(s);
        ASSERT_NE(hThread, nullptr);
        EXPECT_EQ(WaitForSingleObject(hThread, 0), DWORD(WAIT_TIMEOUT));
        m_Fake.PlayOut(0);
        ASSERT_TRUE(m_Fake.WaitCalls(9));
    }
    EXPECT_EQ(m_Fake.CallsFrom(9), (Calls{"Reset", "Unprepare", "Unprepare", "Close"}));
    EXPECT_TRUE(ThreadEnded(hThread));
    CloseHandle(hThread);
}

TEST_F(MidiStreamTest, PlayerWithoutImageIsSilent)
{
    cMidiStream s(m_Dir.File("missing.mid").c_str());
    EXPECT_FALSE(s.HasImage());
    s.Play(1);
    s.Halt(1);
    s.Halt(0);
    EXPECT_EQ(s.GetThreadHandle(), nullptr);
    EXPECT_TRUE(m_Fake.Calls().empty());
}

TEST_F(MidiStreamTest, FailedOpenIsLoggedAndThePlayerStaysSafe)
{
    std::string log = m_Dir.File("Report.txt");
    ASSERT_TRUE(CreateReportLog(log.c_str()));
    m_Fake.FailOpen(MIDIERR_INVALIDSETUP);
    std::string path = Write(TempoSong());
    HANDLE hThread;
    {
        cMidiStream s(path.c_str());
        hThread = DupThread(s);
        s.Play(1);
        s.Halt(0);
    }
    EXPECT_TRUE(ThreadEnded(hThread));
    CloseHandle(hThread);
    std::string text = ReadFileBytes(log);
    std::string line = "Midi " + path + " Open ";
    EXPECT_EQ(text.rfind(line, 0), 0u) << text;
}

TEST_F(MidiStreamTest, MutatedSongsConvertToTheirEnd)
{
    std::mt19937 rng(1214);
    std::string seed = Smf(1, 96,
                           {Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x03, 0x01, 'x', 0x00, 0xFF,
                                   0x2F, 0x00}),
                            Bytes({0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00, 0x00,
                                   0xC0, 0x05, 0x00, 0xFF, 0x2F, 0x00})});
    m_Fake.SetInstantDone(true);
    int nPlayed = 0;
    for (int i = 0; i < 300; ++i) {
        std::string bytes = seed;
        for (int op = 0; op < 2; ++op)
            bytes[rng() % bytes.size()] = char(rng() & 0xFF);
        cMidiStream s(Write(bytes).c_str());
        if (!s.HasImage())
            continue;
        ++nPlayed;
        // Each refill moves on, and the song is used up after a bounded number of them.
        std::uint32_t pos = s.GetReadPos();
        for (int k = 0; k < 100 && pos < s.Image().size(); ++k) {
            s.Fill();
            ASSERT_GT(s.GetReadPos(), pos) << "mutation " << i;
            pos = s.GetReadPos();
        }
        ASSERT_EQ(pos, s.Image().size()) << "mutation " << i;
    }
    EXPECT_GT(nPlayed, 20);
}

// The machines that run the tests have no MIDI device: the system's stream refuses to open.
TEST(MidiStreamDevice, WithoutADeviceTheFailureIsLogged)
{
    cTempDir dir;
    std::string log = dir.File("Report.txt");
    ASSERT_TRUE(CreateReportLog(log.c_str()));
    std::string path = dir.File("song.mid");
    ASSERT_TRUE(WriteFileBytes(path, TempoSong()));
    HANDLE hThread = nullptr;
    {
        cMidiStream s(path.c_str());
        ASSERT_TRUE(s.HasImage());
        DuplicateHandle(GetCurrentProcess(), s.GetThreadHandle(), GetCurrentProcess(), &hThread, SYNCHRONIZE, FALSE,
                        0);
        s.Play(1);
        s.Halt(1);
        s.Halt(0);
    }
    EXPECT_EQ(WaitForSingleObject(hThread, 5000), DWORD(WAIT_OBJECT_0));
    CloseHandle(hThread);
    std::string text = ReadFileBytes(log);
    EXPECT_EQ(text.rfind("Midi " + path + " Open ", 0), 0u) << text;
}
