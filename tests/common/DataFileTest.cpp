#include "common/DataFile.h"

#include <windows.h>

#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

std::string U32(std::uint32_t n)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((n >> (8 * i)) & 0xFF);
    return s;
}

class DataFileTest : public testing::Test
{
protected:
    // Writes the header 890 and the body, then opens the file for reading.
    cDataFile* Open(const std::string& body)
    {
        EXPECT_TRUE(WriteFileBytes(m_Path, U32(890) + body));
        return OpenDataFileRead(m_Path.c_str());
    }

    cTempDir m_Dir;
    std::string m_Path = m_Dir.File("f.dat");
};

} // namespace

TEST_F(DataFileTest, ReadStringChecksItsLength)
{
    struct Row
    {
        const char* label;
        std::string body;
        bool zeroIsEmpty;
        int ok;
        std::string text;
    } rows[] = {
        {"empty", U32(1), false, 1, ""},
        {"text", U32(3) + std::string("hi\0", 3), false, 1, "hi"},
        {"inner NUL", U32(4) + std::string("a\0b\0", 4), false, 1, "a"},
        {"no NUL", U32(2) + "hi", false, 1, "hi"},
        {"longest", U32(5120) + std::string(5119, 'z') + '\0', false, 1, std::string(5119, 'z')},
        {"zero", U32(0), false, 0, "old"},
        {"zero as empty", U32(0), true, 1, ""},
        {"too long", U32(5121) + std::string(5121, 'z'), false, 0, "old"},
        {"past the end", U32(10) + "abc", false, 0, "old"},
        {"cut length", std::string("\x01\x00", 2), false, 0, "old"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cDataFile* f = Open(row.body);
        ASSERT_NE(f, nullptr);
        std::string text = "old";
        EXPECT_EQ(f->ReadString(text, row.zeroIsEmpty), row.ok);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(f->Failed(), row.ok == 0);
        EXPECT_EQ(CloseDataFile(f), row.ok);
    }
}

TEST_F(DataFileTest, CountsAreBoundedByTheBytesLeftAndFailuresStick)
{
    cDataFile* f = Open(U32(3) + std::string(12, '\0') + U32(7));
    ASSERT_NE(f, nullptr);
    std::uint32_t n = 0;
    EXPECT_EQ(f->ReadCount(n, 4), 1);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(f->Remaining(), 16u);
    CloseDataFile(f);

    f = Open(U32(5) + std::string(12, '\0') + U32(7));
    ASSERT_NE(f, nullptr);
    n = 0;
    EXPECT_EQ(f->ReadCount(n, 4), 0);
    EXPECT_EQ(n, 0u);
    // Once failed, nothing more is read.
    std::uint32_t v = 1;
    EXPECT_EQ(f->ReadU32(v), 0);
    EXPECT_EQ(v, 1u);
    CloseDataFile(f);

    // A negative count is no count, even where the bytes left could hold that many: a reader that
    // takes 3 GB for its end (only the count is read from it).
    const std::string bytes = U32(0x80000000u) + U32(0);
    std::unique_ptr<cDataFile> huge = cDataFile::OpenMemory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                            std::size_t(3) << 30, 890);
    n = 0;
    EXPECT_EQ(huge->ReadCount(n, 1), 0);
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(huge->Failed());
}

// A file whose version is above the program's is of a newer version only when it plausibly is one:
// a version that a stage file's three digits can name, followed by a count (of a record's plain
// members or of a vector's elements) that the rest of the file can hold. Anything else is refused
// as damaged, without the flag.
TEST_F(DataFileTest, OnlyAPlausibleHeaderIsOfANewerVersion)
{
    const struct
    {
        const char* lpLabel;
        std::string bytes;
        bool bOpens;
        int bTooNew;
    } rows[] = {
        {"this version", U32(890) + U32(0), true, 0},
        {"an older version", U32(55) + U32(1) + U32(7) + U32(0), true, 0},
        {"the next version", U32(891) + U32(1) + U32(7) + U32(0), false, 1},
        {"the highest version", U32(999) + U32(0), false, 1},
        {"a count the rest just holds", U32(891) + U32(4) + "abcd", false, 1},
        {"a version past three digits", U32(1000) + U32(0), false, 0},
        {"random bytes", std::string("\x9C\x41\xE7\x02\x10\x88\x00\x5B", 8), false, 0},
        {"a count beyond the rest", U32(891) + U32(5) + "abcd", false, 0},
        {"a negative count", U32(891) + U32(0xFFFFFFFFu) + "abcd", false, 0},
        {"the header alone", U32(891), false, 0},
        {"the count cut", U32(891) + "ab", false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        ASSERT_TRUE(WriteFileBytes(m_Path, row.bytes));
        g_TooNewFlag = row.bTooNew ? 0 : 1;
        cDataFile* f = OpenDataFileRead(m_Path.c_str());
        EXPECT_EQ(f != nullptr, row.bOpens);
        EXPECT_EQ(g_TooNewFlag, row.bTooNew);
        CloseDataFile(f);
    }
    g_TooNewFlag = 0;
}

TEST_F(DataFileTest, HeadersAndModes)
{
    ASSERT_TRUE(WriteFileBytes(m_Path, std::string("\x7A\x03", 2)));
    EXPECT_EQ(OpenDataFileRead(m_Path.c_str()), nullptr);

    cDataFile* w = OpenDataFileWrite(m_Path.c_str());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Version(), 890u);
    std::uint32_t n;
    EXPECT_EQ(w->ReadU32(n), 0);
    EXPECT_EQ(CloseDataFile(w), 0);
    // The failed write left the previous file.
    EXPECT_EQ(ReadFileBytes(m_Path), std::string("\x7A\x03", 2));

    w = OpenDataFileWrite(m_Path.c_str());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WriteString(std::string(6000, 'a')), 1);
    // Until the close the target keeps its previous bytes.
    EXPECT_EQ(ReadFileBytes(m_Path).size(), 2u);
    EXPECT_EQ(CloseDataFile(w), 1);
    EXPECT_EQ(ReadFileBytes(m_Path), U32(890) + U32(5120) + std::string(5119, 'a') + '\0');

    EXPECT_EQ(CloseDataFile(nullptr), 0);
}

TEST_F(DataFileTest, PathsTooLongForTheAsideSuffixStillWriteAside)
{
    std::string target = m_Dir.Path();
    target += std::string(MAX_PATH - 3 - target.size(), 'n');
    ASSERT_EQ(target.size(), static_cast<std::size_t>(MAX_PATH - 3));
    for (int pass = 0; pass < 2; ++pass) {
        cDataFile* w = OpenDataFileWrite(target.c_str());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->WriteU32(static_cast<std::uint32_t>(pass)), 1);
        EXPECT_EQ(CloseDataFile(w), 1);
        EXPECT_EQ(ReadFileBytes(target), U32(890) + U32(static_cast<std::uint32_t>(pass)));
    }
    // Nothing but the target is left in the folder.
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((m_Dir.Path() + "*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    int files = 0;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++files;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    EXPECT_EQ(files, 1);

    std::string tooLong = m_Dir.Path() + std::string(MAX_PATH, 'x');
    EXPECT_EQ(OpenDataFileWrite(tooLong.c_str()), nullptr);
}

namespace {
// Each writer that replaces a file, writing (or copying, or moving) 3 MB from the source (several
// blocks) over the target; 1 when it reports success.
struct ReplacingWriter
{
    const char* lpLabel;
    int (*lpWrite)(const std::string& target, const std::string& source);
};
const ReplacingWriter kReplacingWriters[] = {
    {"record file",
     [](const std::string& target, const std::string&) {
         cDataFile* f = OpenDataFileWrite(target.c_str());
         if (f)
             f->Write(std::string(3 << 20, 'r').data(), 3 << 20);
         return f ? CloseDataFile(f) : 0;
     }},
    {"bytes",
     [](const std::string& target, const std::string&) {
         const std::string bytes(3 << 20, 'b');
         return WriteFileReplacing(target.c_str(), bytes.data(), bytes.size());
     }},
    {"copy",
     [](const std::string& target, const std::string& from) {
         return CopyFileReplacing(from.c_str(), target.c_str());
     }},
    {"move",
     [](const std::string& target, const std::string& from) {
         const std::string moving = from + ".moving";
         return CopyFileA(from.c_str(), moving.c_str(), FALSE) ? MoveFileReplacing(moving.c_str(), target.c_str()) : 0;
     }},
};
} // namespace

// Every writer that replaces a file refuses a read-only one and leaves it as it was.
TEST_F(DataFileTest, AReadOnlyFileIsNotReplaced)
{
    const std::string source = m_Dir.File("source.bin");
    ASSERT_TRUE(WriteFileBytes(source, std::string(3 << 20, 's')));
    for (const ReplacingWriter& row : kReplacingWriters) {
        SCOPED_TRACE(row.lpLabel);
        ASSERT_TRUE(WriteFileBytes(m_Path, "old"));
        ASSERT_TRUE(SetFileAttributesA(m_Path.c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_FALSE(MayReplaceFile(m_Path.c_str()));
        EXPECT_EQ(row.lpWrite(m_Path, source), 0);
        EXPECT_EQ(ReadFileBytes(m_Path), "old");
        EXPECT_EQ(GetFileAttributesA(m_Path.c_str()) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        EXPECT_FALSE(FileExists(AsidePathOf(m_Path)));
        ASSERT_TRUE(SetFileAttributesA(m_Path.c_str(), FILE_ATTRIBUTE_NORMAL));
        EXPECT_EQ(row.lpWrite(m_Path, source), 1);
        EXPECT_NE(ReadFileBytes(m_Path), "old");
    }
}

namespace {
// Another program that holds a file open for reading (as a second editor, the game or a virus
// scanner does), shared as a reader shares it, and lets go after nHoldMs.
class cHeldOpen
{
public:
    cHeldOpen(const std::string& path, DWORD nHoldMs)
        : m_hFile(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr)),
          m_nHoldMs(nHoldMs)
    {
        m_Thread = std::thread([this] {
            Sleep(m_nHoldMs);
            Close();
        });
    }
    ~cHeldOpen()
    {
        m_Thread.join();
        Close();
    }
    bool Held() const { return m_hFile != INVALID_HANDLE_VALUE; }

private:
    void Close()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_hFile != INVALID_HANDLE_VALUE)
            CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
    HANDLE m_hFile;
    DWORD m_nHoldMs;
    std::mutex m_Lock;
    std::thread m_Thread;
};
} // namespace

// A target that another program reads at the moment of the write is replaced once that program lets
// go of it (the rename over a file held open is refused meanwhile); one held for longer than the
// write waits is not replaced, and the write fails with the system's answer, its aside file gone.
TEST_F(DataFileTest, ATargetHeldOpenByAReaderIsReplacedOnceItLetsGo)
{
    const std::string source = m_Dir.File("source.bin");
    ASSERT_TRUE(WriteFileBytes(source, std::string(3 << 20, 's')));
    for (const ReplacingWriter& row : kReplacingWriters) {
        SCOPED_TRACE(row.lpLabel);
        ASSERT_TRUE(WriteFileBytes(m_Path, "old"));
        {
            cHeldOpen reader(m_Path, 300);
            ASSERT_TRUE(reader.Held());
            EXPECT_EQ(row.lpWrite(m_Path, source), 1);
        }
        EXPECT_GE(ReadFileBytes(m_Path).size(), 3u << 20);
        EXPECT_FALSE(FileExists(AsidePathOf(m_Path)));
    }
    ASSERT_TRUE(WriteFileBytes(m_Path, "old"));
    cHeldOpen reader(m_Path, kHeldTargetWaitMs + 3000);
    const DWORD nStart = GetTickCount();
    EXPECT_EQ(WriteFileReplacing(m_Path.c_str(), "new", 3), 0);
    EXPECT_GE(GetTickCount() - nStart, kHeldTargetWaitMs - 100);
    EXPECT_NE(LastWriteError(m_Path.c_str()), 0u);
    EXPECT_EQ(ReadFileBytes(m_Path), "old");
    EXPECT_FALSE(FileExists(AsidePathOf(m_Path)));
}

namespace {
// A write made to fail at one of its steps with a system error, as a full disk fails it.
struct StepFailure
{
    int nStop = 0;       // the step, counted from 1, that fails
    DWORD nError = 0;    // the error it fails with (0: none set)
    int nCalls = 0;
};
StepFailure* s_lpStepFailure = nullptr;

bool FailAtStep(WriteStep, const char*)
{
    if (++s_lpStepFailure->nCalls != s_lpStepFailure->nStop)
        return true;
    if (s_lpStepFailure->nError)
        SetLastError(s_lpStepFailure->nError);
    return false;
}
} // namespace

// A failed write notes why, as the system answered it: read-only for a target marked so, the error a
// step of the write got (a full disk among them) at whatever step it came, a write given up
// without an answer as a fault; the next write that succeeds forgets it. Files are told apart by
// their full paths.
TEST_F(DataFileTest, AFailedWriteNotesTheSystemsReason)
{
    const std::string source = m_Dir.File("source.bin");
    ASSERT_TRUE(WriteFileBytes(source, std::string(3 << 20, 's')));
    std::vector<ReplacingWriter> rows(std::begin(kReplacingWriters), std::end(kReplacingWriters));
    rows.push_back({"record file given up by its writer", [](const std::string& target, const std::string&) {
                        cDataFile* f = OpenDataFileWrite(target.c_str());
                        if (f)
                            f->Fail();
                        return f ? CloseDataFile(f) : 0;
                    }});
    const DWORD kErrors[] = {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL, ERROR_ACCESS_DENIED, 0};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        const bool bGivenUp = std::string(row.lpLabel).find("given up") != std::string::npos;
        ASSERT_TRUE(WriteFileBytes(m_Path, "old"));
        // Read-only: refused before any step.
        ASSERT_TRUE(SetFileAttributesA(m_Path.c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(row.lpWrite(m_Path, source), 0);
        EXPECT_EQ(LastWriteError(m_Path.c_str()), static_cast<std::uint32_t>(ERROR_FILE_READ_ONLY));
        // The same file named another way.
        EXPECT_EQ(LastWriteError((m_Dir.Path() + ".\\F.DAT").c_str()),
                  static_cast<std::uint32_t>(ERROR_FILE_READ_ONLY));
        EXPECT_EQ(LastWriteError(source.c_str()), 0u);
        ASSERT_TRUE(SetFileAttributesA(m_Path.c_str(), FILE_ATTRIBUTE_NORMAL));

        // The steps of a whole write, then a failure at each of them with each error.
        StepFailure count;
        s_lpStepFailure = &count;
        WriteStepHook previous = SetWriteStepHook(&FailAtStep);
        const int nWritten = row.lpWrite(m_Path, source);
        SetWriteStepHook(previous);
        EXPECT_EQ(nWritten, bGivenUp ? 0 : 1);
        EXPECT_EQ(LastWriteError(m_Path.c_str()), bGivenUp ? static_cast<std::uint32_t>(ERROR_WRITE_FAULT) : 0u);
        for (int nStop = 1; nStop <= count.nCalls; ++nStop) {
            for (DWORD nError : kErrors) {
                SCOPED_TRACE("step " + std::to_string(nStop) + ", error " + std::to_string(nError));
                StepFailure failure;
                failure.nStop = nStop;
                failure.nError = nError;
                s_lpStepFailure = &failure;
                previous = SetWriteStepHook(&FailAtStep);
                const int nResult = row.lpWrite(m_Path, source);
                SetWriteStepHook(previous);
                // The last step (the replacement done) cannot fail any more.
                const bool bFails = bGivenUp || nStop < count.nCalls;
                EXPECT_EQ(nResult, bFails ? 0 : 1);
                const DWORD nExpected = bGivenUp && nStop > 1 ? ERROR_WRITE_FAULT : nError ? nError : ERROR_WRITE_FAULT;
                EXPECT_EQ(LastWriteError(m_Path.c_str()), bFails ? static_cast<std::uint32_t>(nExpected) : 0u);
            }
        }
        s_lpStepFailure = nullptr;
        EXPECT_FALSE(FileExists(AsidePathOf(m_Path)));
    }
}

namespace {
struct AsideWatch
{
    std::string folder;
    const char* lpPattern;
    std::string target;            // the file's own name, listed once it exists
    std::vector<std::string> seen; // what else the pattern listed while the aside file was there
    int nAsides = 0;
};
AsideWatch* s_lpAsideWatch = nullptr;

bool ListWhileAside(WriteStep step, const char*)
{
    if (step == WriteStep::BlockWritten || step == WriteStep::AsideWritten) {
        ++s_lpAsideWatch->nAsides;
        for (const std::string& name : ListedNames(s_lpAsideWatch->folder + s_lpAsideWatch->lpPattern)) {
            if (name != s_lpAsideWatch->target)
                s_lpAsideWatch->seen.push_back(name);
        }
    }
    return true;
}
} // namespace

// The file a write fills before it replaces its target (and that a program killed meanwhile leaves
// behind) is offered by none of the lists that offer the programs' files by their extension.
TEST_F(DataFileTest, AsideFilesAreOfferedByNoList)
{
    const struct
    {
        const char* lpName;
        const char* lpPattern;
    } rows[] = {
        {"Grass-1.stgk_890", "*.stgk_*"}, {"walk.rplk_890", "*.rplk_*"}, {"Mine.pltk", "*.pltk"},
        {"Out.bmp", "*.bmp"},             {"Old.stgk_870", "*.stgk_*"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpName);
        AsideWatch watch{m_Dir.Path(), row.lpPattern, row.lpName, {}, 0};
        s_lpAsideWatch = &watch;
        const WriteStepHook previous = SetWriteStepHook(&ListWhileAside);
        const std::string target = m_Dir.File(row.lpName);
        cDataFile* f = OpenDataFileWrite(target.c_str());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->WriteU32(7), 1);
        EXPECT_EQ(CloseDataFile(f), 1);
        EXPECT_EQ(WriteFileReplacing(target.c_str(), "bytes", 5), 1);
        SetWriteStepHook(previous);
        EXPECT_GE(watch.nAsides, 4);
        EXPECT_TRUE(watch.seen.empty()) << watch.seen.front();
        // A file left by a write that never ended is written over by the next write of its target.
        ASSERT_TRUE(WriteFileBytes(AsidePathOf(target), "left"));
        EXPECT_EQ(ListedNames(m_Dir.Path() + row.lpPattern), std::set<std::string>{row.lpName});
        EXPECT_EQ(WriteFileReplacing(target.c_str(), "again", 5), 1);
        EXPECT_FALSE(FileExists(AsidePathOf(target)));
        ASSERT_TRUE(DeleteFileA(target.c_str()));
    }
}

// Bytes kept by SkipKeeping stay as they were while the file reads on into its other buffer, and
// the reads after them go on where the skip left off, over refills of the buffer.
TEST_F(DataFileTest, SkippedBytesKeptStayWhileTheFileReadsOn)
{
    // u32 values 0, 1, 2, ... : 6 MB, many blocks of the file's reads.
    constexpr std::uint32_t kValues = 3 << 19;
    std::string body;
    for (std::uint32_t n = 0; n < kValues; ++n)
        body += U32(n);
    cDataFile* f = Open(body);
    ASSERT_NE(f, nullptr);
    auto holds = [](const unsigned char* p, std::uint32_t nFirst, std::uint32_t nCount) {
        for (std::uint32_t i = 0; i < nCount; ++i) {
            if (GetLE32(p + 4 * i) != nFirst + i)
                return false;
        }
        return true;
    };
    std::unique_ptr<unsigned char[]> lpKeep;
    std::size_t nKeepCap = 0;
    // Windows of 1.5 MB, each skipped but for its last two values.
    constexpr std::size_t kWindow = 3 << 19;
    constexpr std::uint32_t kSkipped = kWindow / 4 - 2;
    std::uint32_t nNext = 0;
    const unsigned char* lpKept = nullptr;
    for (int nRound = 0; nRound < 3; ++nRound) {
        SCOPED_TRACE(nRound);
        const unsigned char* p = f->Peek(kWindow);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(holds(p, nNext, kWindow / 4));
        // The window kept before is untouched by the reads into the other buffer.
        if (lpKept) {
            EXPECT_TRUE(holds(lpKept, nNext - kSkipped - 1, kSkipped));
        }
        f->SkipKeeping(kSkipped * 4, lpKeep, nKeepCap);
        ASSERT_GE(nKeepCap, kWindow);
        lpKept = p;
        nNext += kSkipped;
        EXPECT_EQ(f->Remaining(), body.size() - nNext * 4);
        // Reading on gives the values after the skipped ones.
        std::uint32_t n = 0;
        ASSERT_EQ(f->ReadU32(n), 1);
        EXPECT_EQ(n, nNext);
        ++nNext;
    }
    EXPECT_FALSE(f->Failed());
    CloseDataFile(f);
}

// A reader over bytes in memory reads them as a file of its version whose end is their end.
TEST(DataFileMemory, ReadsItsBytesAndEndsWhereTheyEnd)
{
    const std::string bytes = U32(2) + U32(3) + std::string("ab\0", 3) + U32(1) + "xyz";
    const auto* lpBytes = reinterpret_cast<const unsigned char*>(bytes.data());
    std::unique_ptr<cDataFile> f = cDataFile::OpenMemory(lpBytes, bytes.size() - 3, 777);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsReading());
    EXPECT_EQ(f->Version(), 777u);
    EXPECT_EQ(f->Remaining(), bytes.size() - 3);
    std::uint32_t n = 0;
    // The count is bounded by the bytes given, not those after them.
    EXPECT_EQ(f->ReadCount(n, 4), 1);
    EXPECT_EQ(n, 2u);
    std::string text;
    EXPECT_EQ(f->ReadString(text), 1);
    EXPECT_EQ(text, "ab");
    ASSERT_NE(f->Consumed(7), nullptr);
    EXPECT_EQ(f->Consumed(7), lpBytes + 4);
    EXPECT_EQ(f->ReadU32(n), 1);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(f->Remaining(), 0u);
    EXPECT_EQ(f->Peek(1), nullptr);
    EXPECT_FALSE(f->Failed());
    char c = 0;
    EXPECT_EQ(f->Read(&c, 1), 0);
    EXPECT_TRUE(f->Failed());
    EXPECT_EQ(c, 0);

    // A count beyond the bytes fails, and the failure sticks.
    f = cDataFile::OpenMemory(lpBytes + 4, 8, 890);
    EXPECT_EQ(f->ReadCount(n, 2), 0);
    EXPECT_EQ(f->ReadU32(n), 0);
}
