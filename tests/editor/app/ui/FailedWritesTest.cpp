// Every write the editor makes of a maker's change, failed at each moment it happens: at a window's
// OK, at Ctrl+S, at a test play, at the quit and at the end of the Windows session; each once with
// the file read-only and once on a full disk (a block of the write fails with the system's
// disk-full error, as a write on a full disk fails). Each failure is told with the file and the
// reason its write got, the file keeps its bytes and the change stays: once the file can be written
// again, the next write stores it. At the quit and at the session's end a write that fails asks
// whether to drop the change; いいえ keeps the editor and the change. The editor's own settings are
// told at the quit, after its windows, and in the report log at the session's end.
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/ModalWatcher.h"

#include <prsht.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "editor/app/worldmap/EventPaletteDlg.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/app/stage/TestPlay.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "project/VarName.h"
#include "resources/EditorDatabaseResource.h"
#include "resources/EditorWorldResource.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/WaitScale.h"

namespace {

const char kOpenStage[] = "data\\stgk\\Grass-1.stgk_890";
const char kQuitAsked[] = "終了しますか？\n";
const char kDropQuestion[] = "\n変更を破棄して終了しますか？";
// The common variable the world event dialog's condition list shows first after its "none" line.
constexpr int kVariable = 1;

enum class Failure
{
    ReadOnly,
    DiskFull,
};

// The writes of one file fail for as long as this lives: the file is marked read-only, or every
// write of it meets a full disk at its first block.
class cFailingFile
{
public:
    cFailingFile(const char* lpPath, Failure failure) : m_Path(lpPath), m_Failure(failure)
    {
        if (failure == Failure::ReadOnly) {
            EXPECT_TRUE(SetFileAttributesA(lpPath, FILE_ATTRIBUTE_READONLY)) << lpPath;
        } else {
            s_lpFailing = this;
            m_lpPrevious = SetWriteStepHook(&FailOnAFullDisk);
        }
    }
    ~cFailingFile()
    {
        if (m_Failure == Failure::ReadOnly) {
            SetFileAttributesA(m_Path.c_str(), FILE_ATTRIBUTE_NORMAL);
        } else {
            SetWriteStepHook(m_lpPrevious);
            s_lpFailing = nullptr;
        }
    }
    cFailingFile(const cFailingFile&) = delete;
    cFailingFile& operator=(const cFailingFile&) = delete;

    // The box's text for it: the file, the reason and what follows.
    std::string Told(const std::string& tail = "") const
    {
        return m_Path + " の保存に失敗しました！\n" +
               (m_Failure == Failure::ReadOnly ? "ファイルが読み取り専用です" : "ディスクの空き容量が足りません") +
               "。" + tail;
    }

private:
    static bool FailOnAFullDisk(WriteStep step, const char* lpTarget)
    {
        if (step != WriteStep::BlockWritten || !s_lpFailing || FullPath(lpTarget) != FullPath(s_lpFailing->m_Path))
            return true;
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
    static std::string FullPath(const std::string& path)
    {
        char full[MAX_PATH] = "";
        GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
        CharLowerA(full);
        return full;
    }

    static cFailingFile* s_lpFailing;
    std::string m_Path;
    Failure m_Failure;
    WriteStepHook m_lpPrevious = nullptr;
};
cFailingFile* cFailingFile::s_lpFailing = nullptr;

const char* FailureName(Failure failure)
{
    return failure == Failure::ReadOnly ? "read-only" : "a full disk";
}

HINSTANCE StartNoGame(HWND, const char*, const char*, const char*, const char*, int)
{
    return reinterpret_cast<HINSTANCE>(42);
}

void MainCommand(UINT nId)
{
    SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0);
}

class FailedWrites : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The game program that a test play finds by its mark; its start goes to the hook.
        ASSERT_TRUE(
            CopyFileA(BuildFolder("tests\\editor\\app\\game_mark_fixture.exe").c_str(), "Kestrel_Game.exe", FALSE));
        m_PrevStart = SetShellExecuteHook(&StartNoGame);
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + kOpenStage);
        const int nBefore = g_FrameWnd.Rebuilds();
        Command(IDM_STAGE_OPEN_KEY);
        ASSERT_TRUE(Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nBefore; }, ScaledWait(5000)));
        ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
        // The settings file as the start left it, so that it can be made read-only.
        ASSERT_EQ(SaveEditConfig(), 1);
    }
    void TearDown() override
    {
        SetShellExecuteHook(m_PrevStart);
        MainWindow::TearDown();
    }

    // The report log, its lines ended as the texts end theirs.
    std::string Log() const
    {
        std::string log = ReadFileBytes(m_Project.Path() + "Report_Editor.txt");
        log.erase(std::remove(log.begin(), log.end(), '\r'), log.end());
        return log;
    }

    ShellExecuteHook m_PrevStart = nullptr;
};

// The project options' first page, its older-stage choice set to nChoice, and OK pressed; the
// loop runs until the sheet has gone or a box was shown.
void OptionsOkWithChoice(int nChoice, const cBoxRecorder& boxes)
{
    MainCommand(IDM_PRJ_OPTION);
    cPropSheet* lpSheet = g_MainWnd->PrjOptionSlot();
    ASSERT_NE(lpSheet, nullptr);
    PropSheet_SetCurSel(lpSheet->GetHwnd(), nullptr, 0);
    Choose(PropSheet_GetCurrentPageHwnd(lpSheet->GetHwnd()), IDC_PO_OLD_STAGES, nChoice);
    const std::size_t nBoxes = boxes.Count();
    PostMessageA(lpSheet->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(
        Pump([&] { return g_MainWnd->PrjOptionSlot() == nullptr || boxes.Count() != nBoxes; }, ScaledWait(10000)));
}

// The sheet of the project options, still open after a failed OK, left with OK again.
void OptionsOkAgain()
{
    cPropSheet* lpSheet = g_MainWnd->PrjOptionSlot();
    ASSERT_NE(lpSheet, nullptr);
    PostMessageA(lpSheet->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(Pump([] { return g_MainWnd->PrjOptionSlot() == nullptr; }, ScaledWait(10000)));
}

// The world map in event mode, its template's dialog opened with the event palette's "編集", the
// variable renamed with the condition list's button (the name is written at once), the dialog
// cancelled and the map closed.
void RenameInTheWorldEventDialog(const std::string& name)
{
    MainCommand(IDM_WORLD_MAP);
    cWorldMapWnd* lpMap = cWorldMapWnd::Live();
    ASSERT_TRUE(lpMap && lpMap->GetHwnd());
    SendMessageA(lpMap->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
    cEventPaletteDlg* lpPalette = cEventPaletteDlg::Live();
    ASSERT_NE(lpPalette, nullptr);
    {
        cWatcher w([&] {
            const HWND h = WaitForDialog("イベント");
            if (!h)
                return;
            Choose(h, IDC_WE_COND_VAR, kVariable);
            PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_WE_COND_RENAME, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_WE_COND_RENAME)));
            if (const HWND hInput = WaitForDialog("変数名の入力")) {
                SetDlgItemTextA(hInput, IDC_INPUT_EDIT, name.c_str());
                ClickToClose(hInput, IDC_OK);
            }
            ClickToClose(h, IDC_CANCEL);
        });
        ClickButton(lpPalette->GetHwnd(), IDC_EP_EDIT);
    }
    SendMessageA(lpMap->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(
        Pump([] { return g_FrameWnd.GetChildKind() == cFrameWnd::kChildMain && g_MainWnd; }, ScaledWait(10000)));
}

bool StoresTheVariableName(const std::string& text)
{
    cVector<cVarName> names;
    return LoadGValInfo(names, g_PathTable[kPathGValInfo]) && names.At(kVariable).m_Name == text;
}

bool StoresTheDefaultBlockName(const std::string& text)
{
    cPrjOption option;
    return option.LoadFromPath(g_PathTable[kPathPrjOption]) && option.m_DefBlock.m_strName == text;
}

// The quit as the frame's close asks it: the quit question answered はい and the question after a
// failed write answered いいえ; true when the editor is still there.
bool QuitAnsweredNo(cBoxRecorder& boxes)
{
    boxes.Answer(IDYES);
    boxes.Answer(IDNO);
    const HWND hFrame = g_FrameWnd.GetHwnd();
    SendMessageA(hFrame, WM_CLOSE, 0, 0);
    return IsWindow(hFrame) && g_MainWnd;
}

// The end of the Windows session as the system asks it, the question after a failed write answered
// いいえ; true when the editor refused the end.
bool SessionEndAnsweredNo(cBoxRecorder& boxes)
{
    boxes.Answer(IDNO);
    return SendMessageA(g_FrameWnd.GetHwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == FALSE;
}

// One write of a maker's change at one moment.
struct ChangeWrite
{
    std::string label;
    const char* lpFile;
    // Makes the change (text: a value no earlier row used) and writes it at the moment, with the
    // file failing; false when the moment did not go as the row expects.
    std::function<bool(const std::string& text, cBoxRecorder& boxes)> write;
    // The boxes shown, given the failure's text.
    std::function<std::vector<std::string>(const std::string& told)> boxes;
    // Whether the change is still held, the editor still open.
    std::function<bool(const std::string& text)> kept;
    // The next write of the change, the file writable again.
    std::function<void()> writeAgain;
    // Whether the file holds the change.
    std::function<bool(const std::string& text)> stored;
};

} // namespace

TEST_F(FailedWrites, EachWriteOfAChangeThatFailsIsToldWithItsReasonAndTheChangeStays)
{
    using BoxTexts = std::function<std::vector<std::string>(const std::string& told)>;
    const BoxTexts one = [](const std::string& told) { return std::vector<std::string>{told}; };
    const BoxTexts quit = [](const std::string& told) {
        return std::vector<std::string>{kQuitAsked, told + kDropQuestion};
    };
    const BoxTexts asked = [](const std::string& told) { return std::vector<std::string>{told + kDropQuestion}; };
    const auto storesTheStageName = [](const std::string& text) {
        cStage stage;
        return stage.LoadFromPath(kOpenStage) && stage.m_strName == text;
    };
    const auto storesTheCommonBlockName = [](const std::string& text) {
        cCommonPalette palette;
        return palette.LoadFromPath(g_PathTable[kPathCommonPalette]) && palette.m_vBlock.At(1).m_strName == text;
    };
    const auto confirmEnd = [] { EXPECT_TRUE(g_FrameWnd.ConfirmEnd()); };
    std::vector<ChangeWrite> rows = {
        {"Ctrl+S, the stage", kOpenStage,
         [](const std::string& text, cBoxRecorder&) {
             g_Stage.m_strName = text;
             g_StageDoc.g_StageModified = 1;
             MainCommand(IDM_SAVE_ALL_KEY);
             return true;
         },
         one, [](const std::string& text) { return g_Stage.m_strName == text && g_StageDoc.g_StageModified; },
         [] { MainCommand(IDM_SAVE_ALL_KEY); }, storesTheStageName},
        {"Ctrl+S, the common palette", g_PathTable[kPathCommonPalette],
         [](const std::string& text, cBoxRecorder&) {
             g_CommonPalette.m_vBlock.At(1).m_strName = text;
             g_StageDoc.g_CommonPaletteModified = 1;
             MainCommand(IDM_SAVE_ALL_KEY);
             return true;
         },
         one,
         [](const std::string& text) {
             return g_CommonPalette.m_vBlock.At(1).m_strName == text && g_StageDoc.g_CommonPaletteModified;
         },
         [] { MainCommand(IDM_SAVE_ALL_KEY); }, storesTheCommonBlockName},
        {"a test play, the stage", kOpenStage,
         [](const std::string& text, cBoxRecorder&) {
             g_Stage.m_strName = text;
             g_StageDoc.g_StageModified = 1;
             MainCommand(IDM_TEST_PLAY_KEY);
             // Nothing is played that is not on the disk.
             return g_TestPlayRunning == 0;
         },
         one, [](const std::string& text) { return g_Stage.m_strName == text && g_StageDoc.g_StageModified; },
         [] {
             MainCommand(IDM_TEST_PLAY_KEY);
             EXPECT_EQ(g_TestPlayRunning, 1);
             g_TestPlayRunning = 0;
         },
         storesTheStageName},
        {"OK of the project options", g_PathTable[kPathPrjOption],
         [](const std::string&, cBoxRecorder& boxes) {
             const int nChoice = g_PrjOption.m_nOldStagePolicy == 1 ? 2 : 1;
             OptionsOkWithChoice(nChoice, boxes);
             // The window stays open with what was chosen.
             return g_MainWnd->PrjOptionSlot() != nullptr && g_PrjOption.m_nOldStagePolicy == nChoice;
         },
         one, [](const std::string&) { return g_MainWnd->PrjOptionSlot() != nullptr; },
         [] { OptionsOkAgain(); },
         [](const std::string&) {
             cPrjOption option;
             return option.LoadFromPath(g_PathTable[kPathPrjOption]) &&
                    option.m_nOldStagePolicy == g_PrjOption.m_nOldStagePolicy;
         }},
        {"OK of a common variable's new name in the world event dialog", g_PathTable[kPathGValInfo],
         [](const std::string& text, cBoxRecorder&) {
             RenameInTheWorldEventDialog(text);
             return true;
         },
         one, [](const std::string& text) { return g_GValInfo.At(kVariable).m_Name == text; }, confirmEnd,
         StoresTheVariableName},
    };
    // Names renamed in a dialog that leaves them to the end (the status condition's), and a default
    // record of the project options edited in its data window, wait in memory: at each end.
    const struct
    {
        const char* lpLabel;
        const char* lpFile;
        std::string& (*lpValue)();
        bool (*lpStored)(const std::string& text);
    } waiting[] = {
        {"the common variable names", g_PathTable[kPathGValInfo],
         []() -> std::string& { return g_GValInfo.At(kVariable).m_Name; }, StoresTheVariableName},
        {"a default record of the project options", g_PathTable[kPathPrjOption],
         []() -> std::string& { return g_PrjOption.m_DefBlock.m_strName; }, StoresTheDefaultBlockName},
    };
    for (const auto& change : waiting) {
        for (bool bQuit : {true, false}) {
            std::string& (*lpValue)() = change.lpValue;
            rows.push_back({std::string(bQuit ? "the quit, " : "the session's end, ") + change.lpLabel, change.lpFile,
                            [lpValue, bQuit](const std::string& text, cBoxRecorder& boxes) {
                                lpValue() = text;
                                return bQuit ? QuitAnsweredNo(boxes) : SessionEndAnsweredNo(boxes);
                            },
                            bQuit ? quit : asked, [lpValue](const std::string& text) { return lpValue() == text; },
                            confirmEnd, change.lpStored});
        }
    }
    int nRow = 0;
    for (const ChangeWrite& row : rows) {
        for (Failure failure : {Failure::ReadOnly, Failure::DiskFull}) {
            SCOPED_TRACE(row.label + ", " + FailureName(failure));
            const std::string text = "changed " + std::to_string(++nRow);
            const std::string before = ReadFileBytes(row.lpFile);
            std::string told;
            {
                cBoxRecorder boxes;
                cFailingFile failing(row.lpFile, failure);
                told = failing.Told();
                EXPECT_TRUE(row.write(text, boxes));
                EXPECT_EQ(boxes.Texts(), row.boxes(told));
            }
            EXPECT_TRUE(ReadFileBytes(row.lpFile) == before) << "the file was written";
            EXPECT_NE(Log().find(told), std::string::npos) << "not in the report log";
            ASSERT_TRUE(IsWindow(g_FrameWnd.GetHwnd()) && g_MainWnd) << "the editor ended";
            EXPECT_TRUE(row.kept(text)) << "the change was dropped";
            cBoxRecorder boxes;
            row.writeAgain();
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>());
            EXPECT_TRUE(row.stored(text)) << "the change did not reach its file";
        }
    }
}

class FailedWritesAtTheQuit : public FailedWrites, public testing::WithParamInterface<Failure>
{
};

// A quit whose write of a change fails, answered はい: the change is dropped and the editor ends.
// The editor's own settings, which it writes after its windows have gone, are told then, and the
// quit goes on.
TEST_P(FailedWritesAtTheQuit, AQuitAnsweredYesEndsAndTheSettingsFailureIsToldAfterTheWindows)
{
    const std::string names = ReadFileBytes(g_PathTable[kPathGValInfo]);
    g_GValInfo.At(kVariable).m_Name = "dropped";
    EditConfig.m_strConvOutput = "bmp\\elsewhere";
    const std::string settings = ReadFileBytes(g_PathEditConfig);
    cBoxRecorder boxes;
    // Both files fail the same way; the full disk's hook serves one file at a time, so the names
    // are then made read-only.
    cFailingFile failingSettings(g_PathEditConfig, GetParam());
    cFailingFile failingNames(g_PathTable[kPathGValInfo], Failure::ReadOnly);
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    const HWND hFrame = g_FrameWnd.GetHwnd();
    SendMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_EQ(MainLoop(nullptr), 0);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kQuitAsked, failingNames.Told(kDropQuestion),
                                                      failingSettings.Told()}));
    EXPECT_TRUE(ReadFileBytes(g_PathTable[kPathGValInfo]) == names);
    EXPECT_TRUE(ReadFileBytes(g_PathEditConfig) == settings);
    EXPECT_NE(Log().find(failingSettings.Told()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedWritesAtTheQuit, testing::Values(Failure::ReadOnly, Failure::DiskFull),
                         [](const testing::TestParamInfo<Failure>& param) {
                             return param.param == Failure::ReadOnly ? "ReadOnly" : "DiskFull";
                         });

// At the session's end the editor's own settings are written as the system ends it: a failure goes
// to the report log, and no box holds the end up.
TEST_F(FailedWrites, TheSettingsFailureAtTheSessionsEndIsLogged)
{
    EditConfig.m_strConvOutput = "bmp\\elsewhere";
    const std::string settings = ReadFileBytes(g_PathEditConfig);
    cBoxRecorder boxes;
    cFailingFile failing(g_PathEditConfig, Failure::DiskFull);
    const HWND hFrame = g_FrameWnd.GetHwnd();
    EXPECT_EQ(SendMessageA(hFrame, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    SendMessageA(hFrame, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>());
    EXPECT_TRUE(ReadFileBytes(g_PathEditConfig) == settings);
    EXPECT_NE(Log().find(failing.Told()), std::string::npos);
    EXPECT_EQ(MainLoop(nullptr), 0);
}
