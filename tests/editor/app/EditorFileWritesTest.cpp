// Every file the editor writes, written with a seam that watches each step of the write (each moment
// at which the editor could be killed) and stops the write at each step in turn: at every moment the
// file's name holds the old whole file or the new one, never nothing or a part, a list that offers
// such files by their extension shows nothing else, and a write that reports failure leaves the old
// file.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/HeldFiles.h"
#include "common/SerialObj.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/bitmap/BmpConvert.h"
#include "editor/app/stage/StageFiles.h"
#include "project/CommonPalette.h"
#include "project/DataPaths.h"
#include "project/Database.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "project/SheetSize.h"
#include "project/Stage.h"
#include "project/StageLoad.h"
#include "project/SystemData.h"
#include "project/VarName.h"
#include "project/WorldMap.h"
#include "tests/editor/app/SampleCopy.h"
#include "tests/support/BoxRecorder.h"

namespace {

// What a name holds: nothing, or these bytes.
struct FileState
{
    bool bThere = false;
    std::string bytes;
    bool operator==(const FileState& other) const { return bThere == other.bThere && bytes == other.bytes; }
};

FileState StateOf(const std::string& path)
{
    const DWORD nAttrs = GetFileAttributesA(path.c_str());
    if (nAttrs == INVALID_FILE_ATTRIBUTES)
        return {};
    return {true, ReadFileBytes(path)};
}

void Restore(const std::string& path, const FileState& state)
{
    if (state.bThere)
        ASSERT_TRUE(WriteFileBytes(path, state.bytes)) << path;
    else
        DeleteFileA(path.c_str());
}

std::string ListedNameOf(const std::string& path)
{
    return path.substr(path.find_last_of('\\') + 1);
}

struct WriteRow
{
    const char* lpLabel;
    std::vector<std::string> files;
    // Safety copies, each of one of the files: absent, or holding that file's old bytes.
    std::vector<std::pair<std::string, std::string>> copies;
    // The list of the files' kind that must show nothing but them (empty: none).
    std::string folder, pattern;
    // Puts the old files in place and changes the records so that the write writes other bytes.
    std::function<void()> prepare;
    // The write; 1 when it reports success.
    std::function<int()> write;
};

// The state of one watched write.
struct StepWatch
{
    std::vector<std::pair<std::string, std::vector<FileState>>> allowed; // name, the states it may show
    std::string folder, pattern;
    std::set<std::string> listable;
    bool bCheck = false;
    int nCall = 0;
    int nStop = 0; // the step (counted from 1) at which the write is made to fail; 0: none
    DWORD nStopError = 0; // the system error it fails with (0: none)
    std::string failTarget; // when set: the first step of this file's write fails instead
    std::vector<std::string> problems;
};
StepWatch* s_lpWatch = nullptr;

const char* StepName(WriteStep step)
{
    switch (step) {
    case WriteStep::AsideOpened:
        return "aside opened";
    case WriteStep::BlockWritten:
        return "block written";
    case WriteStep::AsideWritten:
        return "aside written";
    case WriteStep::Replaced:
        return "replaced";
    }
    return "?";
}

bool CheckStep(WriteStep step, const char* lpTarget)
{
    StepWatch& w = *s_lpWatch;
    ++w.nCall;
    if (w.bCheck) {
        const std::string at = std::to_string(w.nCall) + " (" + StepName(step) + " of " + lpTarget + "): ";
        for (const auto& [path, states] : w.allowed) {
            const FileState now = StateOf(path);
            bool bAllowed = false;
            for (const FileState& state : states)
                bAllowed = bAllowed || state == now;
            if (!bAllowed)
                w.problems.push_back(at + path + (now.bThere ? " holds other bytes" : " is missing"));
        }
        if (!w.pattern.empty()) {
            for (const std::string& name : ListedNames(w.folder + w.pattern)) {
                if (!w.listable.count(name))
                    w.problems.push_back(at + w.pattern + " lists " + name);
            }
        }
    }
    if (!w.failTarget.empty()) {
        if (lstrcmpiA(lpTarget, w.failTarget.c_str()) != 0)
            return true;
        w.failTarget.clear();
    } else if (w.nCall != w.nStop) {
        return true;
    }
    if (w.nStopError)
        SetLastError(w.nStopError);
    return false;
}

class EditorFileWrites : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Project.Ready());
        CreateDirectoryA("e_data", nullptr);
        CreateDirectoryA("bmp\\convert", nullptr);
        CreateDirectoryA("data\\pltk", nullptr);
        CreateDirectoryA("data\\work", nullptr);
        ASSERT_EQ(LoadProject(), 1);
        // The rows put the old files back from outside before each write: no file is held here
        // (the rule for files changed on disk is tested with the windows that write them).
        ForgetHeldFiles();
        s_lpWatch = &m_Idle;
        m_lpPrevious = SetWriteStepHook(&CheckStep);
    }
    void TearDown() override { SetWriteStepHook(m_lpPrevious); }

    // Runs the row's write once whole to learn the new bytes and its steps, then once stopped at each
    // step in turn (and once more unstopped), from the old files each time.
    void RunRow(const WriteRow& row)
    {
        SCOPED_TRACE(row.lpLabel);
        s_lpWatch = &m_Idle;
        row.prepare();
        std::vector<FileState> before;
        for (const std::string& path : row.files)
            before.push_back(StateOf(path));
        std::set<std::string> listable;
        if (!row.pattern.empty()) {
            listable = ListedNames(row.folder + row.pattern);
            for (const std::string& path : row.files)
                listable.insert(ListedNameOf(path));
        }

        StepWatch learn;
        s_lpWatch = &learn;
        const int nLearnt = row.write();
        s_lpWatch = &m_Idle;
        ASSERT_EQ(nLearnt, 1);
        const int nSteps = learn.nCall;
        EXPECT_GE(nSteps, 2 * static_cast<int>(row.files.size()));
        std::vector<FileState> after;
        for (const std::string& path : row.files)
            after.push_back(StateOf(path));
        for (std::size_t i = 0; i < row.files.size(); ++i)
            EXPECT_FALSE(after[i] == before[i]) << row.files[i] << " was not written anew";

        for (int nStop = 0; nStop <= nSteps; ++nStop) {
            SCOPED_TRACE("stopped at step " + std::to_string(nStop));
            for (std::size_t i = 0; i < row.files.size(); ++i)
                Restore(row.files[i], before[i]);
            StepWatch watch;
            watch.bCheck = true;
            watch.nStop = nStop;
            watch.folder = row.folder;
            watch.pattern = row.pattern;
            watch.listable = listable;
            for (std::size_t i = 0; i < row.files.size(); ++i)
                watch.allowed.push_back({row.files[i], {before[i], after[i]}});
            for (const auto& [copy, of] : row.copies) {
                for (std::size_t i = 0; i < row.files.size(); ++i) {
                    if (row.files[i] == of)
                        watch.allowed.push_back({copy, {FileState{}, before[i]}});
                }
            }
            s_lpWatch = &watch;
            const int nResult = row.write();
            s_lpWatch = &m_Idle;
            for (const std::string& problem : watch.problems)
                ADD_FAILURE() << problem;
            for (std::size_t i = 0; i < row.files.size(); ++i) {
                const FileState now = StateOf(row.files[i]);
                if (nResult == 1)
                    EXPECT_TRUE(now == after[i]) << row.files[i] << ": reported written, not the new file";
                else if (row.files.size() == 1)
                    EXPECT_TRUE(now == before[i]) << row.files[i] << ": reported failed, not the old file";
                else
                    EXPECT_TRUE(now == before[i] || now == after[i]) << row.files[i];
            }
            if (nStop == 0) {
                EXPECT_EQ(nResult, 1);
                EXPECT_EQ(watch.nCall, nSteps);
            }
        }

        // The write failed once for each reason it can be told by: the file marked read-only (when
        // it is there to be marked), and a full disk at its first step. The report reads the reason.
        const std::string target = row.files.front();
        for (bool bReadOnly : {true, false}) {
            SCOPED_TRACE(bReadOnly ? "read-only" : "a full disk");
            for (std::size_t i = 0; i < row.files.size(); ++i)
                Restore(row.files[i], before[i]);
            if (bReadOnly && !before.front().bThere)
                continue;
            StepWatch watch;
            if (bReadOnly)
                ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
            else
                watch.failTarget = target;
            watch.nStopError = ERROR_DISK_FULL;
            s_lpWatch = &watch;
            const int nResult = row.write();
            s_lpWatch = &m_Idle;
            EXPECT_EQ(nResult, 0);
            EXPECT_TRUE(StateOf(target) == before.front()) << target << ": not the old file";
            EXPECT_EQ(SaveFailureReason(target.c_str()),
                      bReadOnly ? "ファイルが読み取り専用です" : "ディスクの空き容量が足りません");
            SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }

    cSampleCopy m_Project;
    // Counts the steps of the writes that set a row up.
    StepWatch m_Idle;
    WriteStepHook m_lpPrevious = nullptr;
};

// g_Stage as a stage of the width with a block at (x, 3), written at the path.
void WriteTestStage(const std::string& path, int nWidth, int x)
{
    g_Stage.ResetToDefault();
    g_Stage.SetSize(nWidth, 40, 0, 0);
    g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, 3)).m_sGraphicNo = 2;
    ASSERT_EQ(g_Stage.SaveToPath(path.c_str()), 1);
}

} // namespace

TEST_F(EditorFileWrites, EachNameHoldsAWholeFileAtEveryStepOfItsWrite)
{
    const std::string stage = "data\\stgk\\T.stgk_890";
    const std::string damaged = "data\\stgk\\R.stgk_890";
    const WriteRow rows[] = {
        {"the stage over its file (Ctrl+S)", {stage}, {{"data\\work\\T.stgk_890", stage}}, "data\\stgk\\", "*.stgk_*",
         [&] {
             WriteTestStage(stage, 64, 1);
             g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(5, 3)).m_sGraphicNo = 3;
         },
         [&] { return OverwriteStageFile(stage) ? 1 : 0; }},
        {"a stage palette", {"data\\pltk\\P.pltk"}, {}, "data\\pltk\\", "*.pltk",
         [] {
             WriteTestStage("data\\stgk\\P.stgk_890", 20, 1);
             ASSERT_EQ(g_Stage.SavePalette("data\\pltk\\P.pltk"), 1);
             g_Stage.m_vPalBlock.resize(g_Stage.m_vPalBlock.Size() + 1);
         },
         [] { return g_Stage.SavePalette("data\\pltk\\P.pltk"); }},
        {"a database table", {DbDataPath(kDbSound)}, {}, "", "",
         [] { g_Database.m_Sounds.resize(g_Database.m_Sounds.Size() + 1); },
         [] { return cDatabase::SaveTable(g_Database.m_Sounds, DbDataPath(kDbSound)); }},
        {"the System data", {g_PathTable[kPathSystem]}, {}, "", "", [] { g_SystemData.m_strTitle += "!"; },
         [] { return SaveToPathIfChanged(g_SystemData, g_PathTable[kPathSystem]); }},
        {"the common palette", {g_PathTable[kPathCommonPalette]}, {}, "", "",
         [] { g_CommonPalette.m_vBlock.resize(g_CommonPalette.m_vBlock.Size() + 1); },
         [] { return SaveCommonPaletteFile(); }},
        {"the world map", {g_PathTable[kPathWorldMap]}, {}, "", "",
         [] { g_WorldMap.m_vGrid.At(0) = g_WorldMap.m_vGrid.At(0) == 1 ? 2 : 1; }, [] { return SaveWorldMapFile(); }},
        {"the project options", {g_PathTable[kPathPrjOption]}, {}, "", "",
         [] { g_PrjOption.m_strGamePath = "Other.exe"; }, [] { return SavePrjOptionFile(); }},
        {"the common variable names", {g_PathTable[kPathGValInfo]}, {}, "", "",
         [] { g_GValInfo.At(1).m_Name = "written"; },
         [] { return SaveGValInfo(g_GValInfo, g_PathTable[kPathGValInfo]); }},
        {"the editor's settings", {g_PathEditConfig}, {}, "", "",
         [] {
             ASSERT_EQ(SaveEditConfig(), 1);
             EditConfig.m_strConvOutput = "bmp\\other";
         },
         [] { return SaveEditConfig(); }},
        {"the dialog measurements", {g_PathSheetSize}, {}, "", "",
         [] {
             ASSERT_EQ(g_SheetSize.SaveToPath(g_PathSheetSize), 1);
             g_SheetSize.m_dScaleX = 1.25;
         },
         [] { return g_SheetSize.SaveToPath(g_PathSheetSize); }},
        {"a converted picture", {"bmp\\convert\\Out.bmp"}, {}, "bmp\\convert\\", "*.bmp",
         [] { ASSERT_EQ(ConvertBmp("bmp\\convert\\Out.bmp", "bmp\\Item.bmp"), 1); },
         [] { return ConvertBmp("bmp\\convert\\Out.bmp", "bmp\\Character2.bmp"); }},
        {"a damaged stage repaired from its safety copy", {damaged}, {}, "data\\stgk\\", "*.stgk_*",
         [&] {
             WriteTestStage("data\\work\\R.stgk_890", 30, 2);
             const std::string whole = ReadFileBytes("data\\work\\R.stgk_890");
             ASSERT_TRUE(WriteFileBytes(damaged, whole.substr(0, whole.size() / 2)));
         },
         [&] {
             cBoxRecorder boxes;
             return CheckAndRecoverFile(damaged.c_str()) == StageRepair::Repaired ? 1 : 0;
         }},
        {"the default stage copied from default\\", {"data\\stgk\\Default.stgk_890"}, {}, "data\\stgk\\", "*.stgk_*",
         [] { ASSERT_TRUE(DeleteFileA("data\\stgk\\Default.stgk_890")); }, [] { return CopyDefaultStage(); }},
    };
    for (const WriteRow& row : rows)
        RunRow(row);
}
