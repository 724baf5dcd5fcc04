// A command that fails, is refused or is cancelled leaves the open stage, its marks, the caption and
// the undo and redo history as they were (and the world map window's map, mark and history): each
// row runs one such command through the real windows on a saved stage with one undo and one redo
// step, and compares everything before and after; the steps still undo and redo what they held.
#include "editor/app/stage/MainWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/FrameTimer.h"
#include "common/SysInfo.h"
#include "editor/app/settings/StageBasicPage.h"
#include "editor/app/stage/NewStageDlg.h"
#include "editor/app/stage/StageOptionDlg.h"
#include "editor/app/stage/TestPlay.h"
#include "editor/app/worldmap/WorldMapEdit.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "project/EditConfig.h"
#include "project/PrjOption.h"
#include "project/WorldMap.h"
#include "resources/EditorWorldResource.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/WaitScale.h"

// The other window tests share this program's unity build: these names stay apart from theirs.
namespace failedcommands {
namespace {

const char kStagePath[] = "data\\stgk\\T.stgk_890";
const char kDamaged[] = "\x7A\x03\x00\x00garbage";

int BlockAt(int x, int y)
{
    return g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)).m_sGraphicNo;
}

// Everything a failed command must leave as it was.
struct EditorState
{
    std::string stage;
    std::string path;
    int bOpen;
    int bModified;
    std::string caption;
    int nUndo;
    int nRedo;
    std::string map;
    int bMapModified;
    std::size_t nMapUndo;
    std::size_t nMapRedo;

    static EditorState Now()
    {
        char caption[MAX_PATH + 32] = "";
        GetWindowTextA(g_MainWnd->GetHwnd(), caption, sizeof caption);
        const cUndoHistory& h = g_StageDoc.m_Undo;
        return {StoredBytesOf(g_Stage),       g_StageDoc.m_strPath,
                g_StageDoc.g_StageOpen,       g_StageDoc.g_StageModified,
                caption,                      h.GetUndoCount(),
                h.GetRedoCount(),             StoredBytesOf(g_WorldMap),
                g_StageDoc.g_WorldMapModified, g_WorldMapEdit.m_UndoGrids.size(),
                g_WorldMapEdit.m_RedoGrids.size()};
    }
};

void ExpectSame(const EditorState& a, const EditorState& b)
{
    EXPECT_TRUE(a.stage == b.stage) << "the stage changed";
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.bOpen, b.bOpen);
    EXPECT_EQ(a.bModified, b.bModified);
    EXPECT_EQ(a.caption, b.caption);
    EXPECT_EQ(a.nUndo, b.nUndo);
    EXPECT_EQ(a.nRedo, b.nRedo);
    EXPECT_TRUE(a.map == b.map) << "the world map changed";
    EXPECT_EQ(a.bMapModified, b.bMapModified);
    EXPECT_EQ(a.nMapUndo, b.nMapUndo);
    EXPECT_EQ(a.nMapRedo, b.nMapRedo);
}

INT_PTR s_nShellResult = 42;
HINSTANCE FakeShell(HWND, const char*, const char*, const char*, const char*, int)
{
    return reinterpret_cast<HINSTANCE>(s_nShellResult);
}
DWORD s_nNow = 100000;
DWORD Now()
{
    return s_nNow;
}
std::uint64_t s_nAvail = 1ull << 40;
std::uint64_t Avail()
{
    return s_nAvail;
}

class FailedCommands;

// One command: what is set up before the state is taken (may be empty), the command with its
// boxes and dialogs answered, and a part of the text of the last box it shows (empty: none).
struct FailedRow
{
    const char* lpLabel;
    std::function<void(FailedCommands&)> setUp;
    std::function<void(FailedCommands&, cBoxRecorder&, cDialogRecorder&)> command;
    const char* lpLastBox;
    bool bSaved = false; // the stage is saved before the command (no save question)
};

class FailedCommands : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(CopyFileA(BuildFolder("tests\\editor\\app\\game_mark_fixture.exe").c_str(), "Kestrel_Game.exe", FALSE));
        m_PrevShell = SetShellExecuteHook(&FakeShell);
        m_PrevClock = SetMillisecondSource(&Now);
        SetAvailPhysMemSource(&Avail);
        ASSERT_TRUE(WriteFileBytes("data\\stgk\\Bad.stgk_890", std::string(kDamaged, sizeof kDamaged - 1)));
        ASSERT_TRUE(WriteFileBytes("data\\pltk\\Bad.pltk", std::string(kDamaged, sizeof kDamaged - 1)));
    }
    void TearDown() override
    {
        SetShellExecuteHook(m_PrevShell);
        SetMillisecondSource(m_PrevClock);
        SetAvailPhysMemSource(nullptr);
        MainWindow::TearDown();
    }

    // A saved 24 x 12 stage with a player and three undo steps kept; two edits taken, the second
    // undone: one undo step, one redo step, the stage marked changed unless bSaved.
    void OpenEditedStage(bool bSaved)
    {
        ASSERT_NE(OpenStage(24, 12, [] { g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player()); }), nullptr);
        ASSERT_TRUE(g_Stage.SaveToPath(kStagePath));
        g_StageDoc.m_strPath = kStagePath;
        TakeUndoStep(1, 1, 5, false);
        TakeUndoStep(2, 1, 6, false);
        Command(IDM_UNDO);
        ASSERT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
        ASSERT_EQ(g_StageDoc.m_Undo.GetRedoCount(), 1);
        if (bSaved) {
            ASSERT_TRUE(g_Stage.SaveToPath(kStagePath));
            g_StageDoc.g_StageModified = 0;
        }
        ASSERT_EQ(g_StageDoc.g_StageModified, bSaved ? 0 : 1);
        g_MainWnd->UpdateTitle();
    }

public:
    std::string ProjectFile(const char* lpPath) const { return m_Project.Path() + lpPath; }

    // The world map window, opened, with one chip changed (one undo step, the map marked).
    static void OpenEditedWorldMap()
    {
        Command(IDM_WORLD_MAP);
        cWorldMapWnd* lpMap = cWorldMapWnd::Live();
        ASSERT_NE(lpMap, nullptr);
        lpMap->EditMap([] { g_WorldMap.ChipAt(0, 0) = g_WorldMap.ChipAt(0, 0) == 1 ? 2 : 1; });
        ASSERT_EQ(g_WorldMapEdit.m_UndoGrids.size(), 1u);
        ASSERT_EQ(g_StageDoc.g_WorldMapModified, 1);
    }

    ShellExecuteHook m_PrevShell = nullptr;
    MillisecondSource m_PrevClock = nullptr;
};

void Cmd(UINT nId)
{
    SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0);
}

// The new stage dialog, left with the button once it shows.
void WhenNewStageShows(int nButton)
{
    WhenDialogOpens([nButton] {
        if (cNewStageDlg::s_lpInstance)
            SendMessageA(cNewStageDlg::s_lpInstance->GetHwnd(), WM_COMMAND, nButton, 0);
    });
}

// The stage settings sheet with the page's edit set to the text, left with the button.
void StageSettings(int nEdit, const char* lpText, int nButton)
{
    Cmd(IDM_STAGE_SETTINGS);
    ASSERT_TRUE(Pump([] { return cStageBasicPage::s_lpInstance && cStageBasicPage::s_lpInstance->GetHwnd(); }, 3000));
    SetDlgItemTextA(cStageBasicPage::s_lpInstance->GetHwnd(), nEdit, lpText);
    PropSheet_PressButton(g_MainWnd->StageSettingsSlot()->GetHwnd(), nButton);
    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
    EXPECT_TRUE(Pump([] { return g_MainWnd->StageSettingsSlot() == nullptr; }, ScaledWait(5000)));
}

void MapCommand(UINT nId)
{
    SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_COMMAND, nId, 0);
}

using Boxes = cBoxRecorder;
using Dialogs = cDialogRecorder;

// A command whose file dialog is cancelled (lpFile empty) or answered with that file of the project;
// a save question before it is answered No.
std::function<void(FailedCommands&, Boxes&, Dialogs&)> WithFile(UINT nId, const char* lpFile)
{
    return [nId, lpFile](FailedCommands& t, Boxes& boxes, Dialogs& dialogs) {
        boxes.Answer(IDNO);
        if (*lpFile)
            dialogs.Choose(t.ProjectFile(lpFile));
        else
            dialogs.Cancel();
        Cmd(nId);
    };
}

const FailedRow kRows[] = {
    {"open: the file dialog cancelled", nullptr, WithFile(IDM_STAGE_OPEN_KEY, ""), "保存しますか？"},
    {"open: a damaged file", nullptr, WithFile(IDM_STAGE_OPEN_KEY, "data\\stgk\\Bad.stgk_890"), "Bad.stgk_890"},
    {"new stage: its dialog cancelled", nullptr,
     [](FailedCommands&, Boxes& boxes, Dialogs&) {
         boxes.Answer(IDNO);
         WhenNewStageShows(IDC_CANCEL);
         Cmd(IDM_STAGE_NEW_KEY);
     },
     "保存しますか？"},
    {"new stage: its question answered No", nullptr,
     [](FailedCommands&, Boxes& boxes, Dialogs&) {
         boxes.Answer(IDNO);
         boxes.Answer(IDNO);
         WhenNewStageShows(IDC_OK);
         Cmd(IDM_STAGE_NEW_KEY);
     },
     "新規作成しますか？"},
    {"new stage: a damaged template", nullptr,
     [](FailedCommands&, Boxes& boxes, Dialogs&) {
         EditConfig.m_strNewTemplateStage = "data\\stgk\\Bad.stgk_***";
         EditConfig.m_nNewPaletteChoice = kNewPaletteTemplate;
         boxes.Answer(IDNO);
         boxes.Answer(IDYES);
         WhenNewStageShows(IDC_OK);
         Cmd(IDM_STAGE_NEW_KEY);
     },
     "Bad.stgk_890"},
    {"new stage: a damaged stage palette file", nullptr,
     [](FailedCommands&, Boxes& boxes, Dialogs&) {
         EditConfig.m_strNewTemplateStage.clear();
         EditConfig.m_nNewPaletteChoice = kNewPaletteFile;
         EditConfig.m_strNewPaletteFile = "data\\pltk\\Bad.pltk";
         boxes.Answer(IDNO);
         boxes.Answer(IDYES);
         WhenNewStageShows(IDC_OK);
         Cmd(IDM_STAGE_NEW_KEY);
     },
     "Bad.pltk"},
    {"save as: the file dialog cancelled", nullptr, WithFile(IDM_SAVE_STAGE_AS, ""), ""},
    {"save as: the write fails", nullptr, WithFile(IDM_SAVE_STAGE_AS, "data\\missing\\U.stgk_890"),
     "の保存に失敗しました！"},
    {"stage palette load: the file dialog cancelled", nullptr, WithFile(IDM_LOAD_STAGE_PALETTE, ""), ""},
    {"stage palette load: a damaged file", nullptr, WithFile(IDM_LOAD_STAGE_PALETTE, "data\\pltk\\Bad.pltk"),
     "Bad.pltk"},
    {"test play: no game program",
     [](FailedCommands&) {
         g_PrjOption.m_bAutoGamePath = 0;
         g_PrjOption.m_strGamePath = "Missing.exe";
     },
     [](FailedCommands&, Boxes&, Dialogs&) { Cmd(IDM_TEST_PLAY_KEY); }, "ゲームプログラムが見つかりません！"},
    {"test play: asked again while one runs",
     [](FailedCommands&) {
         g_TestPlayRunning = 1;
         g_TestPlayStart = s_nNow - 5000;
     },
     [](FailedCommands&, Boxes&, Dialogs&) { Cmd(IDM_TEST_PLAY_F5); }, "二重起動はできません！"},
    {"test play: no player",
     [](FailedCommands&) { g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(2, 8)) = cEdChara(); },
     [](FailedCommands&, Boxes&, Dialogs&) { Cmd(IDM_TEST_PLAY_KEY); }, "プレイヤーが配置されていません！"},
    {"test play: a stage never saved", [](FailedCommands&) { g_StageDoc.m_strPath.clear(); },
     [](FailedCommands&, Boxes&, Dialogs&) { Cmd(IDM_TEST_PLAY_KEY); }, "1度はステージを保存しないと"},
    {"test play: the save's file dialog cancelled",
     [](FailedCommands&) {
         ASSERT_TRUE(CopyFileA(kStagePath, "data\\stgk\\T.stgk_850", FALSE));
         g_StageDoc.m_strPath = "data\\stgk\\T.stgk_850";
     },
     [](FailedCommands&, Boxes&, Dialogs& dialogs) {
         dialogs.Cancel();
         Cmd(IDM_TEST_PLAY_KEY);
     },
     "1度ステージを保存する必要があります！"},
    // The failed write is told by its file and reason alone (not as a stage that needs a first save).
    {"test play: the stage's file is read-only", nullptr,
     [](FailedCommands&, Boxes&, Dialogs&) {
         ASSERT_TRUE(SetFileAttributesA(kStagePath, FILE_ATTRIBUTE_READONLY));
         Cmd(IDM_TEST_PLAY_KEY);
         SetFileAttributesA(kStagePath, FILE_ATTRIBUTE_NORMAL);
     },
     "ファイルが読み取り専用です。"},
    {"test play: the game program does not start", [](FailedCommands&) { s_nShellResult = 2; },
     [](FailedCommands&, Boxes&, Dialogs&) { Cmd(IDM_TEST_PLAY_KEY); }, "ゲームプログラムが呼び出せません！", true},
    {"close: its question cancelled", nullptr,
     [](FailedCommands&, Boxes& boxes, Dialogs&) {
         boxes.Answer(IDCANCEL);
         Cmd(IDM_STAGE_CLOSE);
     },
     "保存しますか？"},
    {"close: the save asked for fails", nullptr,
     [](FailedCommands&, Boxes& boxes, Dialogs&) {
         ASSERT_TRUE(CreateDirectoryA(AsidePathOf(kStagePath).c_str(), nullptr));
         boxes.Answer(IDYES);
         Cmd(IDM_STAGE_CLOSE);
         RemoveDirectoryA(AsidePathOf(kStagePath).c_str());
     },
     "の保存に失敗しました！"},
    {"clearing the blocks answered No", nullptr,
     [](FailedCommands&, Boxes& boxes, Dialogs&) {
         boxes.Answer(IDNO);
         Cmd(IDM_CLEAR_BLOCKS);
     },
     "全てのブロックをクリアしますか？"},
    {"stage settings: a new name cancelled", nullptr,
     [](FailedCommands&, Boxes&, Dialogs&) { StageSettings(IDC_SB_NAME, "cancelled", PSBTN_CANCEL); }, ""},
    {"stage settings: a larger stage refused for lack of memory", [](FailedCommands&) { s_nAvail = 1; },
     [](FailedCommands&, Boxes&, Dialogs&) { StageSettings(IDC_SB_WIDTH, "512", PSBTN_OK); },
     "メモリ不足により、サイズの変更に失敗しました！"},
    {"stage options: another undo count cancelled", nullptr,
     [](FailedCommands&, Boxes&, Dialogs&) {
         WhenDialogOpens([] {
             if (!cStageOptionDlg::s_lpInstance)
                 return;
             HWND hDlg = cStageOptionDlg::s_lpInstance->GetHwnd();
             SetDlgItemTextA(hDlg, IDC_UNDO_COUNT, "9");
             SendMessageA(hDlg, WM_COMMAND, IDC_CANCEL, 0);
         });
         Cmd(IDM_STAGE_OPTIONS);
     },
     ""},
    {"world map: clearing the chips answered No", [](FailedCommands&) { FailedCommands::OpenEditedWorldMap(); },
     [](FailedCommands&, Boxes& boxes, Dialogs&) {
         boxes.Answer(IDNO);
         MapCommand(IDM_WORLD_CLEAR_CHIPS);
     },
     "全てのマップチップをクリアしますか？"},
    {"world map: its settings cancelled", [](FailedCommands&) { FailedCommands::OpenEditedWorldMap(); },
     [](FailedCommands&, Boxes&, Dialogs&) {
         cWatcher w([] {
             if (HWND h = WaitForDialog("ワールドマップの設定")) {
                 SetDlgItemTextA(h, IDC_WS_WIDTH, "30");
                 ClickToClose(h, IDC_CANCEL);
             }
         });
         MapCommand(IDM_WORLD_SETTINGS);
     },
     ""},
    {"world map: closing cancelled", [](FailedCommands&) { FailedCommands::OpenEditedWorldMap(); },
     [](FailedCommands&, Boxes& boxes, Dialogs&) {
         boxes.Answer(IDCANCEL);
         SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_CLOSE, 0, 0);
     },
     "ワールドマップが変更された可能性があります。"},
};

void PrintTo(const FailedRow& row, std::ostream* lpOut)
{
    *lpOut << row.lpLabel;
}

class FailedCommandRows : public FailedCommands, public testing::WithParamInterface<FailedRow>
{
};

std::string RowName(const testing::TestParamInfo<FailedRow>& info)
{
    std::string name;
    bool bUpper = true;
    for (const char* p = info.param.lpLabel; *p; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')) {
            name += bUpper && *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
            bUpper = false;
        } else {
            bUpper = true;
        }
    }
    return name;
}

} // namespace

TEST_P(FailedCommandRows, LeaveTheStageItsMarksAndItsHistoryAsTheyWere)
{
    const FailedRow& row = GetParam();
    s_nShellResult = 42;
    s_nAvail = 1ull << 40;
    g_PrjOption.m_bAutoGamePath = 1;
    ASSERT_NO_FATAL_FAILURE(OpenEditedStage(row.bSaved));
    if (row.setUp)
        row.setUp(*this);
    ASSERT_FALSE(HasFatalFailure());
    const EditorState before = EditorState::Now();
    {
        cBoxRecorder boxes;
        cDialogRecorder dialogs;
        row.command(*this, boxes, dialogs);
        ASSERT_FALSE(HasFatalFailure());
        if (*row.lpLastBox) {
            ASSERT_GE(boxes.Count(), 1u);
            EXPECT_NE(boxes.Last().text.find(row.lpLastBox), std::string::npos) << boxes.Last().text;
        } else {
            EXPECT_EQ(boxes.Count(), 0u) << boxes.Last().text;
        }
    }
    // A stage switch asked for would come with the next messages.
    PumpFor(100);
    ASSERT_NE(g_MainWnd, nullptr);
    ExpectSame(EditorState::Now(), before);
    g_TestPlayRunning = 0;

    // The steps still hold their edits: the redo step places block 6, the undo steps take both away.
    Cmd(IDM_REDO);
    EXPECT_EQ(BlockAt(2, 1), 6);
    Cmd(IDM_UNDO);
    Cmd(IDM_UNDO);
    EXPECT_EQ(BlockAt(2, 1), 0);
    EXPECT_EQ(BlockAt(1, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, FailedCommandRows, testing::ValuesIn(kRows), RowName);

} // namespace failedcommands
