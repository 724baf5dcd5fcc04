#include "common/HeldFiles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PairRec.h"
#include "tests/support/TempDir.h"

namespace {

// The file of a record as a program of this data version writes it.
std::string FileOf(int nValue, const char* lpText)
{
    cPairRec record;
    record.m_nValue = nValue;
    record.m_sText = lpText;
    return cFileBytes().U32(kDataVersion).Str() + StoredBytes(record);
}

// The answers of the question, and how often it was asked.
int s_nAsked = 0;
bool s_bAnswer = false;
bool Answer(const char*)
{
    ++s_nAsked;
    return s_bAnswer;
}

class HeldFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        ForgetHeldFiles();
        s_nAsked = 0;
        m_lpPrevious = SetChangedFileQuestion(&Answer);
    }
    void TearDown() override
    {
        SetChangedFileQuestion(m_lpPrevious);
        ForgetHeldFiles();
    }

    // The record read from its file of value 1 and held from then on.
    void ReadHeld(cPairRec& record)
    {
        ASSERT_TRUE(WriteFileBytes(m_Path, FileOf(1, "read")));
        ASSERT_EQ(record.LoadFromPath(m_Path.c_str()), 1);
        NoteHeldRecord(record, m_Path.c_str());
    }

    cTempDir m_Dir;
    const std::string m_Path = m_Dir.File("held.dat");
    ChangedFileQuestion m_lpPrevious = nullptr;
};

// What happens to a held file on disk between the editor's read and its write.
enum class Meanwhile
{
    Nothing,
    OtherBytes,    // another program writes other values
    Removed,       // another program deletes it
    EditorWrote,   // the editor itself wrote it (through the writing path)
};

} // namespace

// Each writer of the writing path replaces a held file only when the file is what the editor last
// read or wrote there, or is gone; a file that another program changed since is asked about, and is
// kept when the answer is No or no question is installed. A kept file is told as kept (not as a
// failure of the system) and asked about again at the next write.
TEST_F(HeldFiles, AWriteOverAFileChangedSinceItWasReadOrWrittenAsksFirst)
{
    const std::string other = FileOf(7, "other program");
    const struct
    {
        const char* lpLabel;
        Meanwhile meanwhile;
        bool bQuestion; // a question installed
        bool bAnswer;
        int nAsked;
        bool bWritten;
    } rows[] = {
        {"unchanged on disk", Meanwhile::Nothing, true, false, 0, true},
        {"written by the editor meanwhile", Meanwhile::EditorWrote, true, false, 0, true},
        {"gone", Meanwhile::Removed, true, false, 0, true},
        {"changed by another program, はい", Meanwhile::OtherBytes, true, true, 1, true},
        {"changed by another program, いいえ", Meanwhile::OtherBytes, true, false, 1, false},
        {"changed by another program, no question", Meanwhile::OtherBytes, false, false, 0, false},
    };
    const struct
    {
        const char* lpLabel;
        std::function<int(cPairRec&, const char*)> write;
    } writers[] = {
        {"OpenDataFileWrite", [](cPairRec& record, const char* lpPath) { return record.SaveToPath(lpPath); }},
        {"WriteFileReplacing",
         [](cPairRec& record, const char* lpPath) {
             const std::string bytes = cFileBytes().U32(kDataVersion).Str() + StoredBytes(record);
             return WriteFileReplacing(lpPath, bytes.data(), bytes.size());
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.lpLabel);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.lpLabel);
            ForgetHeldFiles();
            s_nAsked = 0;
            s_bAnswer = row.bAnswer;
            SetChangedFileQuestion(row.bQuestion ? &Answer : nullptr);
            cPairRec record;
            ReadHeld(record);
            record.m_nValue = 2;
            switch (row.meanwhile) {
            case Meanwhile::OtherBytes:
                ASSERT_TRUE(WriteFileBytes(m_Path, other));
                break;
            case Meanwhile::Removed:
                ASSERT_TRUE(DeleteFileA(m_Path.c_str()));
                break;
            case Meanwhile::EditorWrote:
                ASSERT_EQ(writer.write(record, m_Path.c_str()), 1);
                record.m_nValue = 3;
                break;
            case Meanwhile::Nothing:
                break;
            }
            EXPECT_EQ(writer.write(record, m_Path.c_str()), row.bWritten ? 1 : 0);
            EXPECT_EQ(s_nAsked, row.nAsked);
            EXPECT_EQ(HeldFileKept(m_Path.c_str()), !row.bWritten);
            const std::string expected = row.bWritten ? FileOf(record.m_nValue, "read") : other;
            EXPECT_EQ(ReadFileBytes(m_Path), expected);
            // What the editor wrote is its own: the next write asks nothing. A kept file is asked
            // about again.
            s_nAsked = 0;
            SetChangedFileQuestion(&Answer);
            s_bAnswer = true;
            record.m_nValue = 4;
            EXPECT_EQ(writer.write(record, m_Path.c_str()), 1);
            EXPECT_EQ(s_nAsked, row.bWritten ? 0 : 1);
            EXPECT_FALSE(HeldFileKept(m_Path.c_str()));
        }
    }
    // The safety copy and the repair copy files whatever is at the target.
    ForgetHeldFiles();
    cPairRec record;
    ReadHeld(record);
    ASSERT_TRUE(WriteFileBytes(m_Path, other));
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("copy.dat"), FileOf(9, "copy")));
    s_nAsked = 0;
    EXPECT_EQ(CopyFileReplacing(m_Dir.File("copy.dat").c_str(), m_Path.c_str()), 1);
    EXPECT_EQ(s_nAsked, 0);
    // A held file is one file however its path is spelt.
    std::string spelt = m_Path;
    for (char& c : spelt)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    EXPECT_TRUE(IsHeldFile(spelt.c_str()));
}

// A save of a held record writes only a change of the editor's own: values the editor did not change
// are not written, whatever another program wrote meanwhile; a change of its own over another
// program's change is asked about; a file that holds the values the editor last read or wrote there,
// or the very values it would write, is no other change to ask about.
TEST_F(HeldFiles, ASaveWritesOnlyAChangeOfTheEditorsOwn)
{
    const std::string other = FileOf(7, "other program");
    const struct
    {
        const char* lpLabel;
        int nOwnValue;       // the editor's value (1 as read: no change of its own)
        std::string onDisk;  // what another program wrote meanwhile (empty: nothing)
        int nResult;
        int nAsked;
        bool bOurs;          // the file holds the editor's values afterwards (else the other bytes)
    } rows[] = {
        {"no change of its own, the file unchanged", 1, "", 1, 0, false},
        {"no change of its own, another program's change on disk", 1, other, 1, 0, false},
        {"a change of its own, the file unchanged", 2, "", 1, 0, true},
        {"a change of its own, the file rewritten with the values read", 2, FileOf(1, "read"), 1, 0, true},
        {"a change of its own, the same change made by another program", 2, FileOf(2, "read"), 1, 0, true},
        {"a change of its own over another program's change, いいえ", 2, other, 0, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        ForgetHeldFiles();
        s_nAsked = 0;
        s_bAnswer = false;
        cPairRec record;
        ReadHeld(record);
        if (!row.onDisk.empty()) {
            ASSERT_TRUE(WriteFileBytes(m_Path, row.onDisk));
        }
        const std::string before = ReadFileBytes(m_Path);
        record.m_nValue = row.nOwnValue;
        EXPECT_EQ(SaveToPathIfChanged(record, m_Path.c_str()), row.nResult);
        EXPECT_EQ(s_nAsked, row.nAsked);
        EXPECT_EQ(HeldFileKept(m_Path.c_str()), row.nResult == 0);
        EXPECT_EQ(ReadFileBytes(m_Path), row.bOurs ? FileOf(row.nOwnValue, "read") : before);
        EXPECT_EQ(ChangedFor(record, m_Path.c_str()), row.nResult == 0 || (!row.bOurs && row.nOwnValue != 1));
    }
    // A file the editor does not hold is compared with the file, as before any read.
    ForgetHeldFiles();
    s_nAsked = 0;
    cPairRec record;
    record.m_nValue = 7;
    record.m_sText = "other program";
    ASSERT_TRUE(WriteFileBytes(m_Path, other));
    EXPECT_FALSE(ChangedFor(record, m_Path.c_str()));
    record.m_nValue = 8;
    EXPECT_EQ(SaveToPathIfChanged(record, m_Path.c_str()), 1);
    EXPECT_EQ(ReadFileBytes(m_Path), FileOf(8, "other program"));
    EXPECT_EQ(s_nAsked, 0);
}

namespace {
// A record read from its file, which another program writes at the moment the editor takes the
// stored values of what it read (for a large stage that takes a second).
class cWrittenMeanwhile : public cPairRec
{
public:
    int Save(cDataFile& file) override
    {
        if (!m_Path.empty()) {
            EXPECT_TRUE(WriteFileBytes(m_Path, m_Bytes));
        }
        return cPairRec::Save(file);
    }
    std::string m_Path;
    std::string m_Bytes;
};
} // namespace

// The file as the editor read it is what another program's write is told apart from: a write while
// the editor notes the file held counts as a change on disk, and the editor's own change is then
// written over it only after the question.
TEST_F(HeldFiles, AFileWrittenWhileTheEditorNotesWhatItReadCountsAsChanged)
{
    const std::string other = FileOf(7, "other program");
    cWrittenMeanwhile record;
    ASSERT_TRUE(WriteFileBytes(m_Path, FileOf(1, "read")));
    ASSERT_EQ(record.LoadFromPath(m_Path.c_str()), 1);
    record.m_Path = m_Path;
    record.m_Bytes = other;
    NoteHeldRecord(record, m_Path.c_str());
    record.m_Path.clear();
    ASSERT_EQ(ReadFileBytes(m_Path), other);

    EXPECT_TRUE(HeldFileChangedOnDisk(m_Path.c_str()));
    s_bAnswer = false;
    record.m_nValue = 2;
    EXPECT_EQ(SaveToPathIfChanged(record, m_Path.c_str()), 0);
    EXPECT_EQ(s_nAsked, 1);
    EXPECT_EQ(ReadFileBytes(m_Path), other);
}
