// Files changed on disk by another program while the editor holds them: on a sample copy with
// Grass-1 open, another program writes each file the editor writes beside the stage (the common
// palette, the world map, a database table, System.dat, PrjOption.dat, GValInfo.dat) and the stage
// itself. An editor without a change of its own writes none of them, whatever it saves, plays or
// closes. A change of the editor's own over another's is asked about at its save, through the
// windows that write it: いいえ keeps the other program's file and the editor's change stays
// unsaved, はい writes it. At the editor's end such a file is asked about once.
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/editor/app/ui/MouseInput.h"

#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/Path.h"
#include "common/SerialObj.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/stage/TestPlay.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/chara/CondDlg.h"
#include "editor/database/SystemPages.h"
#include "project/CommonPalette.h"
#include "project/Database.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "project/SystemData.h"
#include "project/VarName.h"
#include "project/WorldMap.h"
#include "resources/EditorDatabaseResource.h"
#include "resources/EditorSystemResource.h"
#include "resources/EditorWorldResource.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/WaitScale.h"

// The other window tests share this program's unity build: these names stay apart from theirs.
namespace changedondisk {
namespace {

const char kGrass[] = "data\\stgk\\Grass-1.stgk_890";
const char kCommon[] = "data\\CommonPalette.cpltk";
const char kWorldMap[] = "data\\WorldMap.dat";
const char kSystem[] = "data\\System.dat";
const char kPrjOption[] = "data\\PrjOption.dat";
const char kGValInfo[] = "data\\GValInfo.dat";
// What the end tells of a file kept at the question, after its path.
const char kKeptText[] = " は、ほかのエディターかプログラムで書き換えられたファイルのまま残しました。";
const char* AnimeSets()
{
    return DbDataPath(kDbAnimeSet);
}

// Another program's version of a data file: the file read as the project reads it, changed, and
// written over the file with the system's own write (not the editor's writing path).
template <class T, class Load>
void OtherProgramWrites(const char* lpPath, Load load, const std::function<void(T&)>& change)
{
    T record;
    ASSERT_EQ(load(record, lpPath), 1) << lpPath;
    change(record);
    std::string bytes(4, '\0');
    PutLE32(reinterpret_cast<unsigned char*>(&bytes[0]), kDataVersion);
    bytes += StoredBytes(record);
    ASSERT_NE(bytes, ReadFileBytes(lpPath)) << lpPath;
    ASSERT_TRUE(WriteFileBytes(lpPath, bytes)) << lpPath;
}
template <class T>
void OtherProgramWrites(const char* lpPath, const std::function<void(T&)>& change)
{
    OtherProgramWrites<T>(lpPath, [](T& record, const char* lpFile) { return record.LoadFromPath(lpFile); }, change);
}

// Another program changes each of the files.
void OtherProgramChangesEveryFile()
{
    OtherProgramWrites<cCommonPalette>(kCommon, [](cCommonPalette& p) { p.m_vBlock.At(1).m_strName = "外から"; });
    OtherProgramWrites<cWorldMap>(kWorldMap, [](cWorldMap& m) { m.m_vGrid.At(0) = m.m_vGrid.At(0) == 1 ? 2 : 1; });
    OtherProgramWrites<cSystemData>(kSystem, [](cSystemData& s) { s.m_strTitle = "外から"; });
    OtherProgramWrites<cPrjOption>(kPrjOption, [](cPrjOption& o) { o.m_strGamePath = "Outside.exe"; });
    OtherProgramWrites<cVector<cVarName>>(kGValInfo, LoadGValInfo,
                                          [](cVector<cVarName>& names) { names.At(7).m_Name = "外から"; });
    OtherProgramWrites<cVector<cDbAnimeSet>>(AnimeSets(), cDatabase::LoadTable<cDbAnimeSet>,
                                             [](cVector<cDbAnimeSet>& t) { t.At(0).m_Name = "外から"; });
    OtherProgramWrites<cStage>(kGrass, [](cStage& s) { s.m_vBlockGrid.At(s.CellIndex(0, 0)).m_sGraphicNo = 3; });
}

void SendCommand(UINT nId)
{
    SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0);
}

// A sheet of the main window pressed with a button, then the loop until the sheet has gone or the
// button's work is done (a sheet whose apply failed stays).
void PressSheet(cPropSheet* lpSheet, int nButton)
{
    ASSERT_NE(lpSheet, nullptr);
    SendMessageA(lpSheet->GetHwnd(), PSM_PRESSBUTTON, nButton, 0);
    PumpIdle([] { return false; }, 50);
}

// A sheet opened with its command and its first page current; the page.
HWND OpenSheet(UINT nCommand, const std::function<cPropSheet*()>& sheet)
{
    SendCommand(nCommand);
    if (!sheet() || !sheet()->GetHwnd())
        return nullptr;
    PropSheet_SetCurSel(sheet()->GetHwnd(), nullptr, 0);
    PumpIdle([] { return false; }, 20);
    return PropSheet_GetCurrentPageHwnd(sheet()->GetHwnd());
}

// The text typed into a sheet page's edit, as a maker types it.
void Type(HWND hPage, int nEdit, const char* lpText)
{
    ASSERT_NE(GetDlgItem(hPage, nEdit), nullptr) << nEdit;
    SetDlgItemTextA(hPage, nEdit, lpText);
}

class ChangedOnDisk : public MainWindow
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Project.Ready());
        // The game program that a test play finds by its mark; its start goes to the hook.
        ASSERT_TRUE(CopyFileA(BuildFolder("tests\\editor\\app\\game_mark_fixture.exe").c_str(), "Kestrel_Game.exe", FALSE));
        m_PrevStart = SetShellExecuteHook(&StartNothing);
        MainWindow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(OpenStageFile(kGrass));
    }
    void TearDown() override
    {
        SetShellExecuteHook(m_PrevStart);
        MainWindow::TearDown();
    }

    static HINSTANCE StartNothing(HWND, const char*, const char*, const char*, const char*, int)
    {
        return reinterpret_cast<HINSTANCE>(42);
    }

public:
    // A test play started with its key; the game's end is told at once.
    static void TestPlay(UINT nKey)
    {
        SendCommand(nKey);
        g_TestPlayRunning = 0;
    }
    // A new entry at the end of the common blocks, through its palette window.
    static void NewCommonBlock()
    {
        cPaletteDlg* lpWnd = cPaletteDlg::Instance(kPaletteCommon, kPaletteKindBlock);
        ASSERT_NE(lpWnd, nullptr);
        SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_PLT_APPEND_NEW, 0);
    }
    // A save as whose dialog chooses the stage's own file, made read-only for it: the write fails
    // and is told, and the stage stays under its file.
    static void FailedSaveAsOverTheStage()
    {
        std::string path = kGrass;
        ASSERT_TRUE(MakeAbsolutePathInPlace(path));
        ASSERT_TRUE(SetFileAttributesA(kGrass, FILE_ATTRIBUTE_READONLY));
        {
            cBoxRecorder boxes;
            cDialogRecorder dialogs;
            dialogs.Choose(path);
            SendCommand(IDM_SAVE_STAGE_AS);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{SaveFailureText(kGrass)});
        }
        ASSERT_TRUE(SetFileAttributesA(kGrass, FILE_ATTRIBUTE_NORMAL));
        EXPECT_EQ(g_StageDoc.m_strPath, kGrass);
    }
    // Common variable 5 renamed to the name through its rename input, as a condition dialog does.
    static void RenameVariable(const char* lpName)
    {
        const std::string name = lpName;
        WhenDialogShows("変数名の入力", [name](HWND h) {
            SetDlgItemTextA(h, IDC_INPUT_EDIT, name.c_str());
            ClickToClose(h, IDC_OK);
        });
        EXPECT_TRUE(RenameVarByInput(nullptr, 0, 5, nullptr, true));
    }

    ShellExecuteHook m_PrevStart = nullptr;
};

// One file, a change of the editor's own to it, and the road that writes it.
struct OwnChangeRow
{
    const char* lpLabel;
    const char* lpPath;
    // Another program's change of the file.
    std::function<void()> other;
    // The editor's own change (may be empty: the road makes it).
    std::function<void()> change;
    // The road that writes it, answering its question with what the recorder gives.
    std::function<void()> road;
    // The editor still holds a change of its own for the file.
    std::function<bool()> unsaved;
    // After the row, once the editor's change is written.
    std::function<void()> after;
};

std::vector<OwnChangeRow> OwnChangeRows()
{
    using T = ChangedOnDisk;
    const auto commonOther = [] {
        OtherProgramWrites<cCommonPalette>(kCommon, [](cCommonPalette& p) { p.m_vBlock.At(1).m_strName = "外から"; });
    };
    const auto stageOther = [] {
        OtherProgramWrites<cStage>(kGrass, [](cStage& s) {
            cEdBlock& block = s.m_vBlockGrid.At(s.CellIndex(0, 0));
            block.m_sGraphicNo = static_cast<int16_t>(block.m_sGraphicNo == 3 ? 4 : 3);
        });
    };
    const auto stageChange = [] {
        TakeUndoStep(1, 1, g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(1, 1)).m_sGraphicNo == 5 ? 6 : 5, false);
    };
    const auto stageUnsaved = [] { return g_StageDoc.g_StageModified == 1; };
    return {
        {"the common palette, Ctrl+S", kCommon, commonOther, [] { T::NewCommonBlock(); },
         [] { SendCommand(IDM_SAVE_ALL_KEY); }, [] { return CommonPaletteChanged(); }, nullptr},
        {"the common palette, a test play (F5)", kCommon, commonOther, [] { T::NewCommonBlock(); },
         [] { T::TestPlay(IDM_TEST_PLAY_F5); }, [] { return CommonPaletteChanged(); }, nullptr},
        {"the stage, Ctrl+S", kGrass, stageOther, stageChange, [] { SendCommand(IDM_SAVE_ALL_KEY); }, stageUnsaved,
         nullptr},
        {"the stage, a test play of the whole game (F7)", kGrass, stageOther, stageChange,
         [] { T::TestPlay(IDM_TEST_PLAY_GAME_KEY); }, stageUnsaved, nullptr},
        {"the stage, Ctrl+S after a save as over its own file failed", kGrass,
         [stageOther] {
             T::FailedSaveAsOverTheStage();
             stageOther();
         },
         stageChange, [] { SendCommand(IDM_SAVE_ALL_KEY); }, stageUnsaved, nullptr},
        {"the world map, its window's Ctrl+S", kWorldMap,
         [] {
             OtherProgramWrites<cWorldMap>(kWorldMap, [](cWorldMap& m) { m.m_vGrid.At(1) = m.m_vGrid.At(1) == 1 ? 2 : 1; });
         },
         [] {
             SendCommand(IDM_WORLD_MAP);
             cWorldMapWnd* lpMap = cWorldMapWnd::Live();
             ASSERT_NE(lpMap, nullptr);
             lpMap->EditMap([] { g_WorldMap.ChipAt(0, 0) = g_WorldMap.ChipAt(0, 0) == 1 ? 2 : 1; });
         },
         [] { SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_COMMAND, IDM_WORLD_SAVE_KEY, 0); },
         [] { return WorldMapChanged(); },
         [] {
             SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_CLOSE, 0, 0);
             EXPECT_TRUE(Pump([] { return !cWorldMapWnd::Live() || !cWorldMapWnd::Live()->GetHwnd(); },
                              ScaledWait(5000)));
         }},
        {"a database table, the database window's OK", AnimeSets(),
         [] {
             OtherProgramWrites<cVector<cDbAnimeSet>>(AnimeSets(), cDatabase::LoadTable<cDbAnimeSet>,
                                                      [](cVector<cDbAnimeSet>& t) { t.At(0).m_Name = "外から"; });
         },
         [] { Type(OpenSheet(IDM_DATABASE, [] { return g_MainWnd->DatabaseSlot(); }), 1002, "わたしの"); },
         [] { PressSheet(g_MainWnd->DatabaseSlot(), PSBTN_OK); },
         [] {
             return ChangedFor(g_Database.m_AnimeSets, AnimeSets(), [](cVector<cDbAnimeSet>& t, const char* p) {
                 return cDatabase::LoadTable(t, p);
             });
         },
         [] { EXPECT_TRUE(SheetGone([] { return g_MainWnd->DatabaseSlot(); })); }},
        {"System.dat, the system settings' OK", kSystem,
         [] { OtherProgramWrites<cSystemData>(kSystem, [](cSystemData& s) { s.m_strTitle = "外から"; }); },
         [] { Type(OpenSheet(IDM_SYSTEM, [] { return g_MainWnd->SystemSheetSlot(); }), IDC_SYS1_TITLE, "わたしの"); },
         [] { PressSheet(g_MainWnd->SystemSheetSlot(), PSBTN_OK); },
         [] { return ChangedFor(g_SystemData, kSystem); },
         [] { EXPECT_TRUE(SheetGone([] { return g_MainWnd->SystemSheetSlot(); })); }},
        {"PrjOption.dat, the project options' OK", kPrjOption,
         [] { OtherProgramWrites<cPrjOption>(kPrjOption, [](cPrjOption& o) { o.m_strGamePath = "Outside.exe"; }); },
         [] { Type(OpenSheet(IDM_PRJ_OPTION, [] { return g_MainWnd->PrjOptionSlot(); }), IDC_PO_GAME_PATH, "Mine.exe"); },
         [] { PressSheet(g_MainWnd->PrjOptionSlot(), PSBTN_OK); },
         [] { return ChangedFor(g_PrjOption, kPrjOption); },
         [] { EXPECT_TRUE(SheetGone([] { return g_MainWnd->PrjOptionSlot(); })); }},
        {"GValInfo.dat, a rename written at once", kGValInfo,
         [] {
             OtherProgramWrites<cVector<cVarName>>(kGValInfo, LoadGValInfo,
                                                   [](cVector<cVarName>& names) { names.At(7).m_Name = "外から"; });
         },
         nullptr,
         [] {
             static int nRename = 0;
             T::RenameVariable(++nRename % 2 ? "わたしの" : "わたしの2");
         },
         [] { return ChangedFor(g_GValInfo, kGValInfo, LoadGValInfo); }, nullptr},
    };
}

} // namespace

// A change of the stage made and taken back: the stage is marked, but holds what the editor read.
void StageChangeTakenBack()
{
    const int nWas = g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(1, 1)).m_sGraphicNo;
    TakeUndoStep(1, 1, nWas == 5 ? 6 : 5, false);
    SendCommand(IDM_UNDO);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
}

// Another program changes every file the editor writes; the editor, with no change of its own (the
// stage's change made and taken back before each road), saves the stage, saves the common palette,
// plays the stage and the whole game, leaves the database, system settings and project options with
// OK, saves and closes the world map, closes and quits: every file keeps the other program's bytes,
// and nothing is asked.
TEST_F(ChangedOnDisk, AnEditorWithoutAChangeOfItsOwnWritesNoFileAnotherProgramChanged)
{
    OtherProgramChangesEveryFile();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<const char*> files = {kGrass, kCommon, kWorldMap, kSystem, kPrjOption, kGValInfo, AnimeSets()};
    std::vector<std::string> other;
    for (const char* lpPath : files)
        other.push_back(ReadFileBytes(lpPath));

    cBoxRecorder boxes;
    StageChangeTakenBack();
    SendCommand(IDM_SAVE_ALL_KEY);
    SendCommand(IDM_SAVE_COMMON_PALETTE);
    StageChangeTakenBack();
    ChangedOnDisk::TestPlay(IDM_TEST_PLAY_F5);
    StageChangeTakenBack();
    ChangedOnDisk::TestPlay(IDM_TEST_PLAY_GAME_KEY);
    const struct
    {
        UINT nCommand;
        cPropSheet* (*lpSlot)();
    } sheets[] = {
        {IDM_DATABASE, [] { return static_cast<cPropSheet*>(g_MainWnd->DatabaseSlot()); }},
        {IDM_SYSTEM, [] { return g_MainWnd->SystemSheetSlot(); }},
        {IDM_PRJ_OPTION, [] { return g_MainWnd->PrjOptionSlot(); }},
    };
    for (const auto& sheet : sheets) {
        ASSERT_NE(OpenSheet(sheet.nCommand, sheet.lpSlot), nullptr);
        PressSheet(sheet.lpSlot(), PSBTN_OK);
        EXPECT_TRUE(SheetGone(sheet.lpSlot));
    }
    SendCommand(IDM_WORLD_MAP);
    ASSERT_NE(cWorldMapWnd::Live(), nullptr);
    SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_COMMAND, IDM_WORLD_SAVE_KEY, 0);
    SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Pump([] { return !cWorldMapWnd::Live() || !cWorldMapWnd::Live()->GetHwnd(); }, ScaledWait(5000)));
    StageChangeTakenBack();
    const HWND hFrame = g_FrameWnd.GetHwnd();
    SendMessageA(g_MainWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hFrame));
    AppExit();

    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(ReadFileBytes(files[i]) == other[i]) << files[i] << " was written";
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().caption << ": " << boxes.Last().text;
}

// For each file, a change of the editor's own over another program's: its road asks once, naming
// the file; いいえ keeps the other program's file and the editor's change unsaved (asked again at
// the next save), はい writes the editor's change.
TEST_F(ChangedOnDisk, AChangeOfTheEditorsOwnOverAnotherProgramsIsAskedAboutAndNoKeepsTheOther)
{
    for (const OwnChangeRow& row : OwnChangeRows()) {
        SCOPED_TRACE(row.lpLabel);
        row.other();
        ASSERT_FALSE(HasFatalFailure());
        const std::string other = ReadFileBytes(row.lpPath);
        if (row.change)
            row.change();
        ASSERT_FALSE(HasFatalFailure());
        for (const int nAnswer : {IDNO, IDYES}) {
            SCOPED_TRACE(nAnswer == IDYES ? "はい" : "いいえ");
            cBoxRecorder boxes(nAnswer);
            row.road();
            ASSERT_EQ(boxes.Count(), 1u) << (boxes.Count() ? boxes.Last().text : "");
            EXPECT_EQ(boxes.Last().caption, kChangedFileCaption);
            EXPECT_EQ(boxes.Last().text, ChangedFileQuestionText(row.lpPath));
            if (nAnswer == IDNO) {
                EXPECT_TRUE(ReadFileBytes(row.lpPath) == other) << "the other program's file was written over";
                EXPECT_TRUE(row.unsaved()) << "the editor's change was dropped";
            } else {
                EXPECT_FALSE(ReadFileBytes(row.lpPath) == other) << "the editor's change was not written";
                EXPECT_FALSE(row.unsaved());
            }
        }
        if (row.after)
            row.after();
    }
}

// How the editor ends: its close box, or the end of the Windows session.
enum class End
{
    Quit,
    SessionEnd,
};

class ChangedOnDiskAtTheEnd : public ChangedOnDisk, public testing::WithParamInterface<End>
{
};

// Another program changed the common variable names and the project options, and the editor holds
// a change of its own to each. Its end asks about each once, before the windows go: いいえ keeps the
// other program's file, and はい to ending without the change ends the editor. Nothing asks again as
// the windows go and the editor ends (whose writes of the same files would otherwise ask a question
// the maker answered, after the session's end was agreed, and write over the file the maker kept),
// nor as the main window goes at a stage switch before; the report log tells each file kept, not
// as a failed write.
TEST_P(ChangedOnDiskAtTheEnd, IsAskedOnceBeforeTheEndAndTheFileKeptStaysAsTheMakerChose)
{
    OtherProgramWrites<cVector<cVarName>>(kGValInfo, LoadGValInfo,
                                          [](cVector<cVarName>& names) { names.At(7).m_Name = "外から"; });
    OtherProgramWrites<cPrjOption>(kPrjOption, [](cPrjOption& o) { o.m_strGamePath = "Outside.exe"; });
    ASSERT_FALSE(HasFatalFailure());
    const std::string names = ReadFileBytes(kGValInfo);
    const std::string options = ReadFileBytes(kPrjOption);
    g_GValInfo.At(5).m_Name = "わたしの";
    g_PrjOption.m_strGamePath = "Mine.exe";
    // A stage switch meanwhile (its main window goes, and writes the options as it goes) asks
    // nothing and keeps the change in memory for the end.
    {
        cBoxRecorder boxes(IDYES);
        ASSERT_TRUE(OpenStageFile(kGrass));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>());
        EXPECT_TRUE(ReadFileBytes(kPrjOption) == options);
        EXPECT_EQ(g_PrjOption.m_strGamePath, "Mine.exe");
    }

    const bool bQuit = GetParam() == End::Quit;
    // Every box not named here is answered はい, which would write over a file kept.
    cBoxRecorder boxes(IDYES);
    std::vector<std::string> expected;
    if (bQuit) {
        boxes.Answer(IDYES);
        expected.push_back("終了しますか？\n");
    }
    for (const char* lpPath : {kGValInfo, kPrjOption}) {
        boxes.Answer(IDNO);
        boxes.Answer(IDYES);
        expected.push_back(ChangedFileQuestionText(lpPath));
        expected.push_back(std::string(lpPath) + kKeptText + "\n変更を破棄して終了しますか？");
    }
    const HWND hFrame = g_FrameWnd.GetHwnd();
    if (bQuit) {
        SendMessageA(hFrame, WM_CLOSE, 0, 0);
    } else {
        EXPECT_EQ(SendMessageA(hFrame, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        SendMessageA(hFrame, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    }
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_EQ(MainLoop(nullptr), 0);

    EXPECT_EQ(boxes.Texts(), expected);
    EXPECT_TRUE(ReadFileBytes(kGValInfo) == names) << "the names kept were written over";
    EXPECT_TRUE(ReadFileBytes(kPrjOption) == options) << "the options kept were written over";
    const std::string log = ReadFileBytes(m_Project.Path() + "Report_Editor.txt");
    EXPECT_EQ(log.find("の保存に失敗しました"), std::string::npos) << "a kept file was logged as a failed write";
}

INSTANTIATE_TEST_SUITE_P(Ends, ChangedOnDiskAtTheEnd, testing::Values(End::Quit, End::SessionEnd),
                         [](const testing::TestParamInfo<End>& param) {
                             return param.param == End::Quit ? "Quit" : "SessionEnd";
                         });

} // namespace changedondisk
