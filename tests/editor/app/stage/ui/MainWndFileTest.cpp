// Stage files, the save questions, the new-stage and stage-option dialogs and the test-play start
// of the stage editor main window, driven through its commands.
#include "editor/app/stage/MainWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <set>
#include <string>

#include "common/DataFile.h"
#include "common/FrameTimer.h"
#include "common/SysInfo.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/stage/NewStageDlg.h"
#include "editor/app/stage/StageOptionDlg.h"
#include "editor/app/stage/TestPlay.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/PrjOption.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitScale.h"

namespace {
const char kStageChanged[] = "ステージが変更された可能性があります。\n保存しますか？";

int BlockAt(int x, int y)
{
    return g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)).m_sGraphicNo;
}

class StageFilesWindow : public MainWindow
{
protected:
    // g_Stage with a player and a block, written at the path and open under it, unmodified.
    cMainWnd* OpenSavedStage(const std::string& path, int nBlock)
    {
        cMainWnd* lpMain = OpenStage(24, 12, [&] {
            g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player());
            g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(4, 9)).m_sGraphicNo = static_cast<int16_t>(nBlock);
        });
        EXPECT_TRUE(g_Stage.SaveToPath(path.c_str()));
        g_StageDoc.m_strPath = path;
        g_StageDoc.g_StageModified = 0;
        return lpMain;
    }
    // Sends a command and waits until the main window has started afresh after its stage switch.
    static void CommandAndSwitch(UINT nId)
    {
        const int nBefore = g_FrameWnd.Rebuilds();
        Command(nId);
        Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nBefore; }, 1000);
    }
    static int StoredBlock(const std::string& path)
    {
        cStage stage;
        if (!stage.LoadFromPath(path.c_str()))
            return -1;
        return stage.m_vBlockGrid.At(stage.CellIndex(4, 9)).m_sGraphicNo;
    }
};
} // namespace

TEST_F(StageFilesWindow, CtrlSWritesOnlyChangesThroughTheWorkCopy)
{
    const std::string path = "data\\stgk\\T.stgk_890";
    ASSERT_NE(OpenSavedStage(path, 3), nullptr);
    ASSERT_TRUE(WriteFileBytes(path, "untouched"));
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    Command(IDM_SAVE_ALL_KEY);
    EXPECT_EQ(ReadFileBytes(path), "untouched");
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(dialogs.Dialogs().empty());

    g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(4, 9)).m_sGraphicNo = 9;
    g_StageDoc.g_StageModified = 1;
    g_StageDoc.g_CommonPaletteModified = 1;
    Command(IDM_SAVE_ALL_KEY);
    EXPECT_EQ(StoredBlock(path), 9);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x15\xCD\x5B\x07", 4));
    EXPECT_FALSE(FileExists("data\\work\\T.stgk_890"));
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);
    EXPECT_EQ(g_StageDoc.g_CommonPaletteModified, 0);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(StageFilesWindow, AFailedWriteKeepsTheFileTheFlagAndTheEditor)
{
    const std::string path = "data\\stgk\\T.stgk_890";
    ASSERT_NE(OpenSavedStage(path, 3), nullptr);
    const std::string before = ReadFileBytes(path);
    ASSERT_TRUE(CreateDirectoryA(AsidePathOf(path).c_str(), nullptr));
    g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(4, 9)).m_sGraphicNo = 9;
    g_StageDoc.g_StageModified = 1;

    cBoxRecorder boxes;
    Command(IDM_SAVE_ALL_KEY);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, path + " の保存に失敗しました！\nファイルに書き込めません。");
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(FileExists("data\\work\\T.stgk_890"));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);

    // Closing: Yes, and the save fails again: the editor stays open.
    boxes.Clear();
    boxes.Answer(IDYES);
    SendMessageA(g_MainWnd->GetHwnd(), WM_CLOSE, 0, 0);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, kStageChanged);
    EXPECT_EQ(boxes.Boxes()[0].caption, "保存確認");
    EXPECT_TRUE(IsWindow(g_FrameWnd.GetHwnd()));
    EXPECT_NE(g_MainWnd, nullptr);
    RemoveDirectoryA(AsidePathOf(path).c_str());

    // A stage never saved: Yes, then a cancelled file dialog, keeps the editor open too.
    g_StageDoc.m_strPath.clear();
    cDialogRecorder dialogs;
    dialogs.Cancel();
    boxes.Clear();
    boxes.Answer(IDYES);
    SendMessageA(g_MainWnd->GetHwnd(), WM_CLOSE, 0, 0);
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Last().proposed, "");
    EXPECT_TRUE(IsWindow(g_FrameWnd.GetHwnd()));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
}

namespace {
// Watches the name of a file from a thread of its own while the test's thread saves it: what the
// name holds, by the file's attributes (an open file could not be replaced), as often as it can.
class cNameWatcher
{
public:
    explicit cNameWatcher(const std::string& path) : m_Path(path)
    {
        m_hThread = CreateThread(nullptr, 0, &cNameWatcher::Run, this, 0, nullptr);
        // The first look is taken before the save starts.
        while (m_hThread && InterlockedCompareExchange(&m_nSamples, 0, 0) == 0)
            Sleep(1);
    }
    ~cNameWatcher() { Stop(); }
    cNameWatcher(const cNameWatcher&) = delete;
    cNameWatcher& operator=(const cNameWatcher&) = delete;

    void Stop()
    {
        if (!m_hThread)
            return;
        InterlockedExchange(&m_nStop, 1);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    // After Stop: how often the name held nothing, and the sizes of the files it held.
    int Absent() const { return m_nAbsent; }
    const std::set<ULONGLONG>& Sizes() const { return m_Sizes; }
    long Samples() const { return m_nSamples; }

private:
    static DWORD WINAPI Run(void* lpArg)
    {
        cNameWatcher& w = *static_cast<cNameWatcher*>(lpArg);
        while (!InterlockedCompareExchange(&w.m_nStop, 0, 0)) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (GetFileAttributesExA(w.m_Path.c_str(), GetFileExInfoStandard, &data))
                w.m_Sizes.insert((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
            else
                ++w.m_nAbsent;
            InterlockedIncrement(&w.m_nSamples);
        }
        return 0;
    }

    std::string m_Path;
    HANDLE m_hThread = nullptr;
    volatile LONG m_nStop = 0;
    volatile LONG m_nSamples = 0;
    int m_nAbsent = 0;
    std::set<ULONGLONG> m_Sizes;
};

ULONGLONG SizeOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The second block written to a stage file fails, as a full disk would make it fail.
int s_nStageBlocks = 0;
bool FailTheSecondStageBlock(WriteStep step, const char* lpTarget)
{
    const std::string target = lpTarget;
    const bool bStage = target.size() > 9 && target.compare(target.size() - 9, 9, ".stgk_890") == 0;
    return !(bStage && step == WriteStep::BlockWritten && ++s_nStageBlocks == 2);
}
} // namespace

// Ctrl+S over a large stage, its name watched meanwhile: the name holds the old whole file until the
// new whole one takes its place, never nothing and never a part. A save that fails in the middle
// leaves the old file there throughout, says so, and keeps the change unsaved.
TEST_F(StageFilesWindow, TheStageNameHoldsAWholeFileThroughoutASave)
{
    const std::string path = "data\\stgk\\Big.stgk_890";
    // Blocks and items in every cell; the edit clears the items, so that the new file is large too.
    ASSERT_NE(OpenStage(512, 96,
                        [] {
                            for (int y = 0; y < 96; ++y)
                                for (int x = 0; x < 512; ++x) {
                                    const int nCell = g_Stage.CellIndex(x, y);
                                    g_Stage.m_vBlockGrid.At(nCell).m_sGraphicNo = static_cast<int16_t>(1 + (x + y) % 4);
                                    g_Stage.m_vItemGrid.At(nCell).m_sGraphicNo = 1;
                                }
                            g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player());
                        }),
              nullptr);
    ASSERT_EQ(g_Stage.SaveToPath(path.c_str()), 1);
    g_StageDoc.m_strPath = path;
    const std::string before = ReadFileBytes(path);
    ASSERT_GT(before.size(), 4u << 20) << "the file should take several blocks to write";
    cBoxRecorder boxes;

    // A save that fails after its first block.
    boxes.Answer(IDYES);
    Command(IDM_CLEAR_ITEMS);
    ASSERT_EQ(g_StageDoc.g_StageModified, 1);
    {
        s_nStageBlocks = 0;
        const WriteStepHook previous = SetWriteStepHook(&FailTheSecondStageBlock);
        cNameWatcher watcher(path);
        Command(IDM_SAVE_ALL_KEY);
        watcher.Stop();
        SetWriteStepHook(previous);
        EXPECT_EQ(s_nStageBlocks, 2);
        EXPECT_EQ(watcher.Absent(), 0);
        EXPECT_EQ(watcher.Sizes(), std::set<ULONGLONG>{before.size()});
    }
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().text, path + " の保存に失敗しました！\nファイルに書き込めません。");
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    EXPECT_FALSE(FileExists("data\\work\\Big.stgk_890"));
    EXPECT_TRUE(ListedNames("data\\stgk\\*.stgk_*").count("Big.stgk_890"));

    // The save again, whole.
    {
        cNameWatcher watcher(path);
        Command(IDM_SAVE_ALL_KEY);
        watcher.Stop();
        EXPECT_GT(watcher.Samples(), 10);
        EXPECT_EQ(watcher.Absent(), 0);
        const ULONGLONG nAfter = SizeOf(path);
        EXPECT_NE(nAfter, before.size());
        EXPECT_EQ(watcher.Sizes(), (std::set<ULONGLONG>{before.size(), nAfter}));
    }
    EXPECT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);
    cStage stored;
    ASSERT_EQ(stored.LoadFromPath(path.c_str()), 1);
    EXPECT_EQ(stored.m_vItemGrid.At(stored.CellIndex(4, 9)).m_sGraphicNo, 0);
    EXPECT_EQ(stored.m_vBlockGrid.At(stored.CellIndex(4, 9)).m_sGraphicNo, 2);
    EXPECT_FALSE(FileExists("data\\work\\Big.stgk_890"));
}

// A read-only stage file is not replaced: Ctrl+S says which file and why, the file and its mark stay
// as they were, nothing is copied aside, and the change stays unsaved, asked about at the close.
TEST_F(StageFilesWindow, AReadOnlyStageFileIsToldAndKept)
{
    const std::string path = "data\\stgk\\T.stgk_890";
    ASSERT_NE(OpenSavedStage(path, 3), nullptr);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string before = ReadFileBytes(path);
    cBoxRecorder boxes;
    boxes.Answer(IDYES);
    Command(IDM_CLEAR_BLOCKS);
    ASSERT_EQ(g_StageDoc.g_StageModified, 1);

    Command(IDM_SAVE_ALL_KEY);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().text, path + " の保存に失敗しました！\nファイルが読み取り専用です。");
    EXPECT_EQ(boxes.Last().caption, "エラー");
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_FALSE(FileExists("data\\work\\T.stgk_890"));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    EXPECT_EQ(BlockAt(4, 9), 0);

    // The close asks; its Yes fails the same way and the editor stays, the change with it.
    boxes.Clear();
    boxes.Answer(IDYES);
    SendMessageA(g_MainWnd->GetHwnd(), WM_CLOSE, 0, 0);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, kStageChanged);
    EXPECT_EQ(boxes.Boxes()[1].text, path + " の保存に失敗しました！\nファイルが読み取り専用です。");
    EXPECT_TRUE(IsWindow(g_FrameWnd.GetHwnd()));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    EXPECT_EQ(ReadFileBytes(path), before);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// An older stage opened and saved with Ctrl+S goes to the new extension through the save dialog,
// and its older file is moved or deleted by the project's policy; one that another program changed
// since the editor opened it is moved, never deleted.
TEST_F(StageFilesWindow, AnOlderStageIsSavedUnderTheNewExtensionByPolicy)
{
    const struct
    {
        const char* lpLabel;
        int nPolicy;
        bool bSameName;
        // Another program writes the older file after the editor opened it.
        bool bChangedOutside;
        bool bOldStays, bMoved;
    } rows[] = {
        {"move", cPrjOption::kOldStagesMove, true, false, false, true},
        {"delete", cPrjOption::kOldStagesDelete, true, false, false, false},
        {"another name", cPrjOption::kOldStagesDelete, false, false, true, false},
        {"move, changed by another program", cPrjOption::kOldStagesMove, true, true, false, true},
        {"delete, changed by another program", cPrjOption::kOldStagesDelete, true, true, true, false},
    };
    ASSERT_NE(OpenSavedStage("data\\stgk\\Keep.stgk_890", 1), nullptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        DeleteFileA("data\\stgk\\old_ver\\A.stgk_850");
        DeleteFileA("data\\stgk\\A.stgk_890");
        cStage older;
        older.SetSize(26, 12, 0, 0);
        older.m_vBlockGrid.At(older.CellIndex(4, 9)).m_sGraphicNo = 5;
        ASSERT_TRUE(older.SaveToPath("data\\stgk\\A.stgk_850"));
        g_PrjOption.m_nOldStagePolicy = r.nPolicy;

        cBoxRecorder boxes;
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + "data\\stgk\\A.stgk_850");
        CommandAndSwitch(IDM_STAGE_OPEN_KEY);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        EXPECT_EQ(dialogs.Last().title, "読み込むファイルの選択");
        EXPECT_EQ(g_StageDoc.g_StageOpen, 1);
        EXPECT_EQ(g_Stage.m_nWidth, 26);
        EXPECT_EQ(lstrcmpiA(g_StageDoc.m_strPath.c_str(), "data\\stgk\\A.stgk_850"), 0) << g_StageDoc.m_strPath;
        if (r.bChangedOutside) {
            // Written with the system's own write, not the editor's.
            older.m_vBlockGrid.At(older.CellIndex(4, 9)).m_sGraphicNo = 6;
            ASSERT_TRUE(older.SaveToPath("data\\work\\Outside.bin"));
            ASSERT_TRUE(WriteFileBytes("data\\stgk\\A.stgk_850", ReadFileBytes("data\\work\\Outside.bin")));
        }
        const std::string outside = ReadFileBytes("data\\stgk\\A.stgk_850");

        const std::string target = r.bSameName ? "data\\stgk\\A.stgk_890" : "data\\stgk\\B.stgk_890";
        dialogs.Choose(m_Project.Path() + target);
        Command(IDM_SAVE_ALL_KEY);
        ASSERT_EQ(dialogs.Dialogs().size(), 2u);
        EXPECT_EQ(dialogs.Last().proposed, "data\\stgk\\A.stgk_890");
        EXPECT_EQ(dialogs.Last().defExt, "stgk_890");
        EXPECT_EQ(StoredBlock(target), 5);
        EXPECT_EQ(FileExists("data\\stgk\\A.stgk_850"), r.bOldStays);
        EXPECT_EQ(FileExists("data\\stgk\\old_ver\\A.stgk_850"), r.bMoved);
        // The older file is kept whole where it stays, another program's change included.
        if (r.bOldStays) {
            EXPECT_TRUE(ReadFileBytes("data\\stgk\\A.stgk_850") == outside);
        }
        if (r.bMoved) {
            EXPECT_TRUE(ReadFileBytes("data\\stgk\\old_ver\\A.stgk_850") == outside);
        }
        EXPECT_EQ(lstrcmpiA(g_StageDoc.m_strPath.c_str(), target.c_str()), 0) << g_StageDoc.m_strPath;
        EXPECT_EQ(g_StageDoc.g_StageModified, 0);
        // The stage has no player: the save warned first.
        ASSERT_GE(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "まだプレイヤーが配置されていないので遊ぶことはできません！");
    }
}

// The caption names the stage's file in the one form in which the project names its files
// ("data\stgk\..."), however the file came: opened, saved under another name, or reopened at a
// start from the setting of an older session, which named it ".\data\stgk\...".
TEST_F(StageFilesWindow, TheCaptionNamesTheStageFileInOneForm)
{
    ASSERT_NE(OpenSavedStage("data\\stgk\\Keep.stgk_890", 1), nullptr);
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    const auto caption = [] {
        char buf[MAX_PATH + 32] = "";
        GetWindowTextA(g_MainWnd->GetHwnd(), buf, sizeof buf);
        return std::string(buf);
    };
    const std::string title = std::string(kFrameTitle) + "  ";
    dialogs.Choose(m_Project.Path() + "data\\stgk\\Keep.stgk_890");
    CommandAndSwitch(IDM_STAGE_OPEN_KEY);
    EXPECT_EQ(caption(), title + "data\\stgk\\Keep.stgk_890") << "opened";
    dialogs.Choose(m_Project.Path() + "data\\stgk\\Other.stgk_890");
    Command(IDM_SAVE_STAGE_AS);
    EXPECT_EQ(caption(), title + "data\\stgk\\Other.stgk_890") << "saved under another name";
    ASSERT_EQ(AfterProjectLoad(".\\data\\stgk\\Keep.stgk_890"), 1);
    SendMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0);
    EXPECT_EQ(caption(), title + "data\\stgk\\Keep.stgk_890") << "reopened at a start";
    EXPECT_EQ(dialogs.Dialogs().size(), 2u);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(StageFilesWindow, OpeningAsksFirstAndAFailedOpenKeepsTheStage)
{
    ASSERT_NE(OpenSavedStage("data\\stgk\\T.stgk_890", 3), nullptr);
    g_Stage.m_strName = "changed";
    g_StageDoc.g_StageModified = 1;
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\Bad.stgk_890", std::string("\x7A\x03\x00\x00garbage", 11)));
    cBoxRecorder boxes;
    cDialogRecorder dialogs;

    boxes.Answer(IDCANCEL);
    Command(IDM_STAGE_OPEN_KEY);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, kStageChanged);
    EXPECT_TRUE(dialogs.Dialogs().empty());

    boxes.Answer(IDNO);
    dialogs.Choose(m_Project.Path() + "data\\stgk\\Bad.stgk_890");
    Command(IDM_STAGE_OPEN_KEY);
    EXPECT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_GE(boxes.Count(), 3u);
    EXPECT_EQ(g_StageDoc.m_strPath, "data\\stgk\\T.stgk_890");
    EXPECT_EQ(g_StageDoc.g_StageOpen, 1);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    EXPECT_EQ(g_Stage.m_nWidth, 24);
    EXPECT_EQ(BlockAt(4, 9), 3);
    EXPECT_NE(g_MainWnd, nullptr);
    EXPECT_TRUE(IsWindow(g_FrameWnd.GetHwnd()));

    // A cancelled dialog after the open file was renamed outside the editor warns.
    ASSERT_TRUE(MoveFileA("data\\stgk\\T.stgk_890", "data\\stgk\\U.stgk_890"));
    boxes.Clear();
    boxes.Answer(IDNO);
    dialogs.Cancel();
    Command(IDM_STAGE_OPEN_KEY);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().caption, "警告");
    EXPECT_NE(boxes.Last().text.find("ファイル名が変更された可能性"), std::string::npos);
}

// The open dialog offers the stage files of data\stgk\ alone: never a file that a save left aside,
// in this editor's naming or in the one of older editors ("<name>.stgk_890.tmp~", cut short when
// such a save was killed), which cannot be opened as a stage. It names them as the other dialogs
// that offer stage files do.
TEST_F(StageFilesWindow, TheOpenDialogOffersNoFileASaveLeftAside)
{
    ASSERT_NE(OpenSavedStage("data\\stgk\\T.stgk_890", 3), nullptr);
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\Older.stgk_870", "x"));
    const std::set<std::string> stages = ListedNames("data\\stgk\\*.stgk_*");
    ASSERT_TRUE(stages.count("T.stgk_890") && stages.count("Older.stgk_870"));
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\Old.stgk_890.tmp~", ""));
    ASSERT_TRUE(WriteFileBytes(AsidePathOf("data\\stgk\\T.stgk_890"), "cut"));
    cDialogRecorder dialogs;
    dialogs.Cancel();
    Command(IDM_STAGE_OPEN_KEY);
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(ListedByDialog(dialogs.Last()), stages);
    EXPECT_EQ(dialogs.Last().filter.substr(0, dialogs.Last().filter.find('\0')), "StageFile ( *.stgk_* )");
    EXPECT_EQ(g_StageDoc.m_strPath, "data\\stgk\\T.stgk_890");
}

namespace {
struct ShellCall
{
    HWND hOwner;
    std::string verb, file, params;
    bool bParams, bDir;
    int nShow;
};
std::vector<ShellCall> s_Shell;
INT_PTR s_nShellResult = 42;
HINSTANCE RecordShell(HWND hOwner, const char* lpVerb, const char* lpFile, const char* lpParams, const char* lpDir,
                      int nShow)
{
    s_Shell.push_back({hOwner, lpVerb ? lpVerb : "", lpFile ? lpFile : "", lpParams ? lpParams : "",
                       lpParams != nullptr, lpDir != nullptr, nShow});
    return reinterpret_cast<HINSTANCE>(s_nShellResult);
}
DWORD s_nNow = 100000;
DWORD Now()
{
    return s_nNow;
}

class TestPlayWindow : public StageFilesWindow
{
protected:
    void SetUp() override
    {
        StageFilesWindow::SetUp();
        ASSERT_TRUE(CopyFileA(BuildFolder("tests\\editor\\app\\game_mark_fixture.exe").c_str(), "Kestrel_Game.exe", FALSE));
        ASSERT_TRUE(CopyFileA(BuildFolder("editor\\program\\Kestrel.exe").c_str(), "Kestrel.exe", FALSE));
        g_PrjOption.m_bAutoGamePath = 1;
        s_Shell.clear();
        s_nShellResult = 42;
        m_PrevShell = SetShellExecuteHook(&RecordShell);
        m_PrevClock = SetMillisecondSource(&Now);
    }
    void TearDown() override
    {
        SetShellExecuteHook(m_PrevShell);
        SetMillisecondSource(m_PrevClock);
        StageFilesWindow::TearDown();
    }
    ShellExecuteHook m_PrevShell = nullptr;
    MillisecondSource m_PrevClock = nullptr;
};
} // namespace

TEST_F(TestPlayWindow, StartsTheMarkedProgramOnTheStoredPathOnce)
{
    ASSERT_NE(OpenSavedStage("data\\stgk\\Play.stgk_890", 3), nullptr);
    g_StageDoc.g_CommonPaletteModified = 1;
    TakeUndoStep(0, 0, 1, true);
    cBoxRecorder boxes;
    Command(IDM_TEST_PLAY_KEY);
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_EQ(s_Shell.size(), 1u);
    EXPECT_EQ(s_Shell[0].hOwner, g_FrameWnd.GetHwnd());
    EXPECT_EQ(s_Shell[0].verb, "open");
    EXPECT_EQ(s_Shell[0].file.substr(s_Shell[0].file.rfind('\\') + 1), "Kestrel_Game.exe");
    EXPECT_TRUE(s_Shell[0].bParams);
    EXPECT_EQ(s_Shell[0].params, "data\\stgk\\Play.stgk_890");
    EXPECT_FALSE(s_Shell[0].bDir);
    EXPECT_EQ(s_Shell[0].nShow, SW_SHOW);
    EXPECT_EQ(g_TestPlayRunning, 1);
    EXPECT_EQ(g_TestPlayStart, s_nNow);
    EXPECT_EQ(g_AppActive, 0);
    EXPECT_EQ(g_StageDoc.g_CommonPaletteModified, 0);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 0);

    // Within 3 s a further request is ignored silently; later it gets the double-start box.
    s_nNow += 1000;
    Command(IDM_TEST_PLAY_GAME_KEY);
    EXPECT_EQ(boxes.Count(), 0u);
    s_nNow += 4000;
    Command(IDM_TEST_PLAY_F5);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text,
              "二重起動はできません！\n二重起動でないのにこのエラーが出る場合はエディタープログラムとゲームプログラムのバージョンが合っていない可能性があります。");
    EXPECT_EQ(s_Shell.size(), 1u);
    EXPECT_EQ(g_TestPlayRunning, 1);

    // The game's end clears the flag; the whole game starts without a parameter.
    int nValue = 1;
    COPYDATASTRUCT data = {0, sizeof nValue, &nValue};
    SendMessageA(g_FrameWnd.GetHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(g_TestPlayRunning, 0);
    Command(IDM_TEST_PLAY_GAME_BUTTON);
    ASSERT_EQ(s_Shell.size(), 2u);
    EXPECT_FALSE(s_Shell[1].bParams);
    EXPECT_EQ(boxes.Count(), 1u);
}

// A game that goes without its end notice (it stopped at its own double-start question, failed
// before its window, or was ended from outside) ends the test play as far as the editor goes: once
// its process has ended, with no activation of the editor, its edits take undo steps, and the next
// test play starts without the double-start box. The marked program here is started for real and
// ends at once, saying nothing.
TEST_F(TestPlayWindow, AGameThatEndsWithoutItsNoticeLeavesTheEditorFreeOfItsTestPlay)
{
    ASSERT_NE(OpenSavedStage("data\\stgk\\Play.stgk_890", 3), nullptr);
    SetShellExecuteHook(nullptr);
    cBoxRecorder boxes;
    Command(IDM_TEST_PLAY_KEY);
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_EQ(g_TestPlayRunning, 1);

    EXPECT_TRUE(Pump([] { return g_TestPlayRunning == 0; }, ScaledWait(30000)));
    const int nCount = g_StageDoc.m_Undo.GetUndoCount();
    TakeUndoStep(1, 1, 5, true);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), nCount + 1);

    s_nNow += 4000;
    Command(IDM_TEST_PLAY_F5);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(g_TestPlayStart, s_nNow);
    EXPECT_EQ(g_TestPlayRunning, 1);
}

// The game tells its end to the first editor window it finds: with a second editor started beside
// the first, a test play of the other one reaches this one. An editor that runs no test play keeps
// its undo history at such a notice.
TEST_F(TestPlayWindow, AnEndNoticeWithoutATestPlayOfItsOwnChangesNothing)
{
    ASSERT_NE(OpenSavedStage("data\\stgk\\Play.stgk_890", 3), nullptr);
    TakeUndoStep(1, 1, 5, true);
    TakeUndoStep(1, 1, 6, true);
    ASSERT_EQ(g_TestPlayRunning, 0);
    ASSERT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 2);
    int nValue = 1;
    COPYDATASTRUCT data = {0, sizeof nValue, &nValue};
    SendMessageA(g_FrameWnd.GetHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 2);
    EXPECT_EQ(g_TestPlayRunning, 0);
}

TEST_F(TestPlayWindow, RefusalsClearTheRunningFlag)
{
    const char kPathBox[] = "ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！";
    const char kSaveBox[] = "ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！";
    const struct
    {
        const char* lpLabel;
        std::function<void()> setUp;
        const char* lpBox;
        size_t nShellCalls;
    } rows[] = {
        {"never saved", [] { g_StageDoc.m_strPath.clear(); }, kPathBox, 0},
        {"no player", [] { g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(2, 8)) = cEdChara(); }, "プレイヤーが配置されていません！", 0},
        {"older file, name not given", [] { g_StageDoc.m_strPath = "data\\stgk\\Play.stgk_850"; }, kSaveBox, 0},
        {"no game program",
         [] {
             g_PrjOption.m_bAutoGamePath = 0;
             g_PrjOption.m_strGamePath = "Missing.exe";
         },
         "ゲームプログラムが見つかりません！", 0},
        {"the shell fails", [] { s_nShellResult = 2; }, "ゲームプログラムが呼び出せません！", 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        ASSERT_NE(OpenSavedStage("data\\stgk\\Play.stgk_890", 3), nullptr);
        ASSERT_TRUE(CopyFileA("data\\stgk\\Play.stgk_890", "data\\stgk\\Play.stgk_850", FALSE));
        g_PrjOption.m_bAutoGamePath = 1;
        s_nShellResult = 42;
        s_Shell.clear();
        r.setUp();
        cBoxRecorder boxes;
        cDialogRecorder dialogs;
        dialogs.Cancel();
        Command(IDM_TEST_PLAY_BUTTON);
        ASSERT_GE(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, r.lpBox);
        EXPECT_EQ(s_Shell.size(), r.nShellCalls);
        EXPECT_EQ(g_TestPlayRunning, 0);
    }
}

namespace {
std::uint64_t s_nAvail = 0;
std::uint64_t Avail()
{
    return s_nAvail;
}
} // namespace

TEST_F(StageFilesWindow, NewStageDialogReplacesTheStage)
{
    ASSERT_NE(OpenSavedStage("data\\stgk\\T.stgk_890", 3), nullptr);
    EditConfig.m_strNewTemplateStage.clear();
    EditConfig.m_nNewPaletteChoice = 0;
    DeleteFileA(g_PathEditConfig);
    cBoxRecorder boxes;
    boxes.Answer(IDYES);
    std::vector<int> enabled;
    WhenDialogOpens([&] {
        HWND hDlg = cNewStageDlg::s_lpInstance ? cNewStageDlg::s_lpInstance->GetHwnd() : nullptr;
        ASSERT_NE(hDlg, nullptr);
        enabled.push_back(IsWindowEnabled(GetDlgItem(hDlg, IDC_NEW_PALETTE_BROWSE)));
        Choose(hDlg, IDC_NEW_PALETTE_CHOICE, kNewPaletteFile);
        enabled.push_back(IsWindowEnabled(GetDlgItem(hDlg, IDC_NEW_PALETTE_FILE)));
        Choose(hDlg, IDC_NEW_PALETTE_CHOICE, kNewPaletteEmpty);
        enabled.push_back(IsWindowEnabled(GetDlgItem(hDlg, IDC_NEW_PALETTE_FILE)));
        SendMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
    });
    CommandAndSwitch(IDM_STAGE_NEW_KEY);
    EXPECT_EQ(enabled, (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().caption, "新規作成の確認");
    EXPECT_EQ(g_Stage.m_nWidth, 20);
    EXPECT_EQ(BlockAt(4, 9), 0);
    EXPECT_TRUE(g_StageDoc.m_strPath.empty());
    EXPECT_EQ(g_StageDoc.g_StageOpen, 1);
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);
    EXPECT_EQ(EditConfig.m_nNewPaletteChoice, kNewPaletteEmpty);
    EXPECT_TRUE(FileExists(g_PathEditConfig));
    EXPECT_EQ(cNewStageDlg::s_lpInstance, nullptr);
}

TEST_F(StageFilesWindow, StageOptionsStoreTheCountWhenMemoryAllows)
{
    ASSERT_NE(OpenSavedStage("data\\stgk\\T.stgk_890", 3), nullptr);
    g_Stage.m_nUndoCount = 1;
    SetupStageUndo();
    TakeUndoStep(0, 0, 1, true);
    cBoxRecorder boxes;
    auto setNine = [] {
        HWND hDlg = cStageOptionDlg::s_lpInstance ? cStageOptionDlg::s_lpInstance->GetHwnd() : nullptr;
        ASSERT_NE(hDlg, nullptr);
        SetDlgItemTextA(hDlg, IDC_UNDO_COUNT, "9");
        Choose(hDlg, IDC_WHEEL_MODE, 1);
        SendMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
    };
    s_nAvail = 1ull << 20;
    SetAvailPhysMemSource(&Avail);
    WhenDialogOpens(setNine);
    Command(IDM_STAGE_OPTIONS);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "メモリ不足により、「元に戻せる回数」が変更できませんでした！");
    EXPECT_EQ(g_Stage.m_nUndoCount, 1);
    EXPECT_EQ(g_Stage.m_nWheelDir, 1);
    // The count kept and the wheel direction, which the stage file does not hold: nothing to save.
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
    EXPECT_FALSE(MenuState(IDM_UNDO) & MF_GRAYED);

    s_nAvail = 1ull << 40;
    WhenDialogOpens(setNine);
    Command(IDM_STAGE_OPTIONS);
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(g_Stage.m_nUndoCount, 9);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    EXPECT_EQ(g_StageDoc.m_Undo.GetSteps(), 9);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 0);
    // The emptied history shows: 元に戻す is grayed.
    EXPECT_TRUE(MenuState(IDM_UNDO) & MF_GRAYED);
    SetAvailPhysMemSource(nullptr);
    EXPECT_EQ(cStageOptionDlg::s_lpInstance, nullptr);
}
