// The built editor program, started as a process in a copy of the sample project: its frame, its
// report log, the quit question, the second-start question, the end of the Windows session and the
// configuration it leaves. The program's boxes are found among its windows and answered from here.
#include <windows.h>

#include <gtest/gtest.h>

#include <prsht.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "editor/app/EditorApp.h"
#include "project/CommonPalette.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/LoadFailure.h"
#include "project/Stage.h"
#include "project/StageLoad.h"
#include "project/SystemData.h"
#include "project/WorldMap.h"
#include "resources/EditorResource.h"
#include "resources/EditorSystemResource.h"
#include "resources/EditorWorldResource.h"
#include "tests/editor/app/SampleCopy.h"
#include "tests/support/BoxText.h"
#include "tests/support/ProcessWindows.h"
#include "tests/support/WaitScale.h"

namespace {

// A started Kestrel.exe; one still running at the end of a test is ended.
class cEditorProcess
{
public:
    explicit cEditorProcess(const std::string& folder)
    {
        const std::string program = BuildFolder("editor\\program\\Kestrel.exe");
        std::string command = "\"" + program + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        m_bStarted = CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                    folder.c_str(), &si, &m_Info) != 0;
    }
    ~cEditorProcess()
    {
        if (!m_bStarted)
            return;
        if (WaitForSingleObject(m_Info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_Info.hProcess, 99);
            WaitForSingleObject(m_Info.hProcess, ScaledWait(10000));
        }
        CloseHandle(m_Info.hThread);
        CloseHandle(m_Info.hProcess);
    }
    cEditorProcess(const cEditorProcess&) = delete;
    cEditorProcess& operator=(const cEditorProcess&) = delete;

    // Every wait below takes nMs as the time a quiet machine needs at most and waits ScaledWait of
    // it: on a crowded one the program does the same work many times slower.
    bool Started() const { return m_bStarted; }
    DWORD Id() const { return m_Info.dwProcessId; }
    // The exit code once the process ended within the time; -1 otherwise.
    long WaitExit(DWORD nMs) const
    {
        if (WaitForSingleObject(m_Info.hProcess, ScaledWait(nMs)) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_Info.hProcess, &code);
        return static_cast<long>(code);
    }
    bool Running() const { return WaitForSingleObject(m_Info.hProcess, 0) == WAIT_TIMEOUT; }
    // Ends the process at once when it still runs (exit code 1), as the system ends a program at the
    // session's end, or a crash or the task manager would.
    void EndNow() const
    {
        if (Running()) {
            TerminateProcess(m_Info.hProcess, 1);
            WaitForSingleObject(m_Info.hProcess, ScaledWait(10000));
        }
    }

    // A top-level window of the process of the class with the caption, waiting up to nMs.
    HWND FindWindowOf(const char* lpClass, const char* lpCaption, DWORD nMs) const
    {
        const DWORD start = GetTickCount();
        const DWORD nWait = ScaledWait(nMs);
        HWND hFound = nullptr;
        do {
            hFound = WindowOf(Id(), lpClass, lpCaption);
            if (hFound || !Running())
                break;
            Sleep(50);
        } while (GetTickCount() - start < nWait);
        return hFound;
    }

private:
    bool m_bStarted = false;
    PROCESS_INFORMATION m_Info{};
};

// Lines of the report log that begin with the prefix, waiting up to ScaledWait(nMs) for one.
bool WaitForLogLine(const std::string& path, const std::string& prefix, DWORD nMs, std::string* lpLine)
{
    const DWORD start = GetTickCount();
    const DWORD nWait = ScaledWait(nMs);
    do {
        for (const std::string& line : ReadFileLines(path))
            if (line.compare(0, prefix.size(), prefix) == 0) {
                *lpLine = line;
                return true;
            }
        Sleep(50);
    } while (GetTickCount() - start < nWait);
    return false;
}

// Presses a button of a box.
void Answer(HWND hBox, int nButton)
{
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
}

const DWORD kStartMs = 60000;

// Serves the messages of the test's thread (the answers of SendMessageCallbackA come with them).
void PumpOwn()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Returns once the program's thread has served everything before a message sent now: after a
// command's last box it is back in its main loop. False when it did not within the time.
bool Settle(HWND hWnd)
{
    DWORD_PTR nResult = 0;
    return SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, ScaledWait(30000), &nResult) != 0;
}

// The main window of the editor (its caption "ケストレル", or with the stage's path after it) once
// the editor has finished its start-up: the start-up's last line is in the report log (the main
// window shows before its palettes, and before the dialog scale is measured on a first start, which
// a command posted meanwhile waits behind), and its thread is back in its main loop, where a
// command posted now is served at once. Null when that did not happen within the time.
HWND StartedMainWnd(const cEditorProcess& editor, const std::string& project, const std::string& caption)
{
    // The main window comes after the report log was begun anew, so a line of an earlier start in
    // the same folder is gone by then.
    const HWND hMain = editor.FindWindowOf("#32770", caption.c_str(), kStartMs);
    std::string line;
    if (!hMain || !WaitForLogLine(project + "Report_Editor.txt", "Sheet Rate = (", kStartMs, &line))
        return nullptr;
    return Settle(hMain) ? hMain : nullptr;
}

// Presses a button of the box of the process with the caption once it shows; its text, or empty
// when no such box showed. Returns once the box has gone.
std::string AnswerBox(const cEditorProcess& editor, const char* lpCaption, int nButton)
{
    HWND hBox = editor.FindWindowOf("#32770", lpCaption, 10000);
    if (!hBox)
        return "";
    const std::string text = ShownBoxText(hBox);
    Answer(hBox, nButton);
    const DWORD nStart = GetTickCount();
    while (IsWindow(hBox) && GetTickCount() - nStart < ScaledWait(10000))
        Sleep(10);
    return text;
}

// The end of the Windows session for one program, as a log-off and Wine's wineboot -e send it
// (EndSessionOf), the boxes it shows meanwhile (its save questions "保存確認", the box of a failed save
// "エラー", the question before a file changed on disk is written over, the file dialog of a first
// save) answered with the buttons in order (their texts go to lpAsked; each box is first shown to
// lpSeen when one is given). With bEndAtOnce a program that agreed is then ended at once when it
// still runs, as wineboot ends it. The outcome: true when every window agreed.
bool EndSession(const cEditorProcess& editor, std::vector<int> buttons, std::vector<std::string>* lpAsked,
                bool bEndAtOnce, const std::function<void(HWND)>& lpSeen = nullptr)
{
    const auto answerQuestions = [&] {
        PumpOwn();
        HWND hBox = nullptr;
        for (const char* lpCaption : {"保存確認", "エラー", kChangedFileCaption, "保存先のファイルの選択"})
            hBox = hBox ? hBox : editor.FindWindowOf("#32770", lpCaption, 0);
        if (hBox && IsWindowVisible(hBox)) {
            lpAsked->push_back(ShownBoxText(hBox));
            if (lpSeen)
                lpSeen(hBox);
            Answer(hBox, buttons.empty() ? IDCANCEL : buttons.front());
            if (!buttons.empty())
                buttons.erase(buttons.begin());
            const DWORD nShown = GetTickCount();
            while (IsWindow(hBox) && GetTickCount() - nShown < ScaledWait(10000)) {
                PumpOwn();
                Sleep(10);
            }
        }
    };
    bool bAllAnswered = false;
    const bool bEnds = EndSessionOf(editor.Id(), answerQuestions, 60000, &bAllAnswered);
    EXPECT_TRUE(bAllAnswered) << "a window did not answer the session's end";
    if (bEnds && bEndAtOnce)
        editor.EndNow();
    return bEnds;
}

const char kGrass[] = "data\\stgk\\Grass-1.stgk_890";
const std::string kStageQuestion = "ステージが変更された可能性があります。\n保存しますか？";
const std::string kMapQuestion = "ワールドマップが変更された可能性があります。\n保存しますか？";

// The frame and the main window with Grass-1 of an editor started in the folder, once its start-up
// is done; false when one of them did not show.
bool StartedOnGrass(const cEditorProcess& editor, const std::string& folder, HWND* lpFrame, HWND* lpMain)
{
    if (!editor.Started())
        return false;
    *lpMain = StartedMainWnd(editor, folder, std::string("ケストレル  ") + kGrass);
    *lpFrame = editor.FindWindowOf("Kestrel_Editor", "ケストレル", kStartMs);
    return *lpFrame && *lpMain;
}

// The configuration of a first start in the current folder, naming the stage as the last one: the
// editor opens it at its start.
bool LastStageIs(const std::string& path)
{
    cEditConfig config;
    config.m_strLastStage = path;
    return CreateDirectoryA("e_data", nullptr) && config.SaveToPath(g_PathEditConfig) == 1;
}

int OccupiedBlocks(const char* lpStage)
{
    cStage stage;
    if (!stage.LoadFromPath(lpStage))
        return -1;
    int n = 0;
    for (const cEdBlock& block : stage.m_vBlockGrid)
        n += block.IsOccupied();
    return n;
}

// Another program's change to a stage file: the block of its first cell. False when the file could
// not be read or written.
bool OtherProgramChangesStage(const char* lpPath)
{
    cStage outside;
    if (outside.LoadFromPath(lpPath) != 1)
        return false;
    auto& nGraphic = outside.m_vBlockGrid.At(0).m_sGraphicNo;
    nGraphic = static_cast<int16_t>(nGraphic == 3 ? 4 : 3);
    std::string bytes(4, '\0');
    PutLE32(reinterpret_cast<unsigned char*>(&bytes[0]), kDataVersion);
    return WriteFileBytes(lpPath, bytes + StoredBytes(outside));
}
} // namespace

TEST(EditorProcess, StartsInTheProjectAndQuitsOnConfirmation)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    cEditorProcess editor(project.Path());
    ASSERT_TRUE(editor.Started());

    HWND hFrame = editor.FindWindowOf("Kestrel_Editor", "ケストレル", kStartMs);
    ASSERT_NE(hFrame, nullptr);
    RECT rc;
    GetWindowRect(hFrame, &rc);
    EXPECT_EQ(rc.left, 9999);
    EXPECT_EQ(rc.top, 9999);

    const std::string log = project.Path() + "Report_Editor.txt";
    std::string line;
    ASSERT_TRUE(WaitForLogLine(log, "Sheet Rate = (", kStartMs, &line));
    double x = 0, y = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "Sheet Rate = (%lf,%lf)", &x, &y), 2) << line;
    EXPECT_GT(x, 0.0);
    EXPECT_GT(y, 0.0);
    const std::vector<std::string> lines = ReadFileLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "App : ver 890");

    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    HWND hBox = editor.FindWindowOf("#32770", "終了確認", 10000);
    ASSERT_NE(hBox, nullptr);
    EXPECT_EQ(ShownBoxText(hBox).substr(0, 14), std::string("終了しますか？"));
    Answer(hBox, IDYES);
    EXPECT_EQ(editor.WaitExit(30000), 0);

    // A first start leaves the configuration of a new workplace, with the main window's placement
    // (the default drawing area of 640 x 480 at 50, 50).
    cEditConfig fresh;
    cWndPlacementRec& main = fresh.m_aPlacements[cEditConfig::kWndMain];
    main.m_bValid = 1;
    main.m_nX = 50;
    main.m_nY = 50;
    main.m_nWidth = 640;
    main.m_nHeight = 480;
    // The six palette windows store where they stood, 256 pixels wide, each stage palette below
    // the common palette of its kind.
    cEditConfig saved;
    ASSERT_EQ(saved.LoadFromPath("e_data\\EditConfig.dat"), 1);
    for (int n = cEditConfig::kWndPalette1; n <= cEditConfig::kWndPalette6; ++n) {
        const cWndPlacementRec& place = saved.m_aPlacements[n];
        EXPECT_EQ(place.m_bValid, 1) << n;
        EXPECT_EQ(place.m_nWidth, 256) << n;
        EXPECT_GT(place.m_nX, 50 + 640) << n;
        StoreWndPlacement(fresh.m_aPlacements[n], place.m_nX, place.m_nY, place.m_nWidth, place.m_nHeight);
    }
    EXPECT_LT(saved.m_aPlacements[cEditConfig::kWndPalette1].m_nY, saved.m_aPlacements[cEditConfig::kWndPalette2].m_nY);
    // The character group window stores where it stood: 8 pixels right of the main window and
    // pulled down into the work area (80 above the main window is off the screen).
    const cWndPlacementRec& group = saved.m_aPlacements[cEditConfig::kWndCharaGroup];
    EXPECT_EQ(group.m_bValid, 1);
    EXPECT_EQ(group.m_nX, 50 + 8);
    EXPECT_GE(group.m_nY, 0);
    StoreWndPlacement(fresh.m_aPlacements[cEditConfig::kWndCharaGroup], group.m_nX, group.m_nY, group.m_nWidth,
                      group.m_nHeight);
    const std::string expected = project.Path() + "expected.dat";
    ASSERT_EQ(fresh.SaveToPath(expected.c_str()), 1);
    EXPECT_EQ(ReadFileBytes("e_data\\EditConfig.dat"), ReadFileBytes(expected));
    EXPECT_EQ(saved.m_nNewPaletteChoice, 1);
    EXPECT_EQ(saved.m_aPlacements[cEditConfig::kWndPalette1].m_nExtra, 1);
    EXPECT_EQ(saved.m_strConvOutput, "bmp\\convert");
    EXPECT_EQ(saved.m_strNewTemplateStage, "data\\stgk\\Default.stgk_***");
}

TEST(EditorProcess, SecondStartAsksAndNoEndsIt)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    cEditorProcess first(project.Path());
    ASSERT_TRUE(first.Started());
    HWND hFrame = first.FindWindowOf("Kestrel_Editor", "ケストレル", kStartMs);
    ASSERT_NE(hFrame, nullptr);

    cEditorProcess second(project.Path());
    ASSERT_TRUE(second.Started());
    HWND hBox = second.FindWindowOf("#32770", kDoubleStartCaption, kStartMs);
    ASSERT_NE(hBox, nullptr);
    std::string expected = kDoubleStartText;
    EXPECT_EQ(ShownBoxText(hBox).substr(0, expected.size() - 1), expected.substr(0, expected.size() - 1));
    Answer(hBox, IDNO);
    EXPECT_EQ(second.WaitExit(30000), 0);
    EXPECT_TRUE(first.Running());

    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    HWND hQuit = first.FindWindowOf("#32770", "終了確認", 10000);
    ASSERT_NE(hQuit, nullptr);
    Answer(hQuit, IDYES);
    EXPECT_EQ(first.WaitExit(30000), 0);
}

TEST(EditorProcess, ACloseClickQueuedBehindAStageSwitchEndsTheEditor)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    cEditorProcess editor(project.Path());
    ASSERT_TRUE(editor.Started());
    HWND hFrame = editor.FindWindowOf("Kestrel_Editor", "ケストレル", kStartMs);
    ASSERT_NE(hFrame, nullptr);
    HWND hMain = StartedMainWnd(editor, project.Path(), "ケストレル");
    ASSERT_NE(hMain, nullptr);

    // The switch the stage commands ask for, then a click on the main window's close box, both
    // waiting in the editor's queue: the click is served once the switch is done, and with nothing
    // changed the editor ends without a question.
    RECT rc = {};
    GetWindowRect(hMain, &rc);
    POINT pt = {rc.right - 12, rc.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    for (int x = rc.right - 1; x > rc.right - 80; --x) {
        if (SendMessageA(hMain, WM_NCHITTEST, 0, MAKELPARAM(x, pt.y)) == HTCLOSE) {
            pt.x = x - 3;
            break;
        }
    }
    POINT client = pt;
    ScreenToClient(hMain, &client);
    PostMessageA(hFrame, WM_USER, 1, 0);
    PostMessageA(hMain, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(pt.x, pt.y));
    PostMessageA(hMain, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    EXPECT_EQ(editor.WaitExit(30000), 0) << "the click on the close box was lost";
}

// The real editor killed while Ctrl+S writes a large stage: the stage's name holds a whole file
// afterwards (the old one, or the new one when the kill came after its replacement), nothing the
// kill left is offered as a stage, and the next start opens the stage without a word.
TEST(EditorProcess, AKillDuringASaveLeavesTheStageWholeAndTheNextStartOpensIt)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    const std::string path = "data\\stgk\\Big.stgk_890";
    {
        cStage stage;
        stage.SetSize(512, 256, 0, 0);
        // Blocks and items in every cell; the edit clears the items, so that the new file takes a
        // while to write too.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 512; ++x) {
                const int nCell = stage.CellIndex(x, y);
                stage.m_vBlockGrid.At(nCell).m_sGraphicNo = static_cast<int16_t>(1 + (x + y) % 4);
                stage.m_vItemGrid.At(nCell).m_sGraphicNo = 1;
            }
        cEdChara player;
        player.m_sGraphicNo = 1;
        player.m_byOperation = cEdChara::kOperationPlayer;
        stage.PlaceChara(stage.CellIndex(2, 8), player);
        ASSERT_EQ(stage.SaveToPath(path.c_str()), 1);
        ASSERT_TRUE(LastStageIs(path));
    }
    const std::string before = ReadFileBytes(path);
    const std::set<std::string> stages = ListedNames("data\\stgk\\*.stgk_*");
    const std::string title = std::string("ケストレル  ") + path;

    {
        cEditorProcess editor(project.Path());
        ASSERT_TRUE(editor.Started());
        // The clear is asked for once the start-up is over: posted when the main window shows, it
        // waited behind the rest of the start-up, which a crowded machine made outlast the wait for
        // its question.
        HWND hMain = StartedMainWnd(editor, project.Path(), title);
        ASSERT_NE(hMain, nullptr);
        PostMessageA(hMain, WM_COMMAND, IDM_CLEAR_ITEMS, 0);
        HWND hQuestion = editor.FindWindowOf("#32770", "データクリアの確認", 30000);
        ASSERT_NE(hQuestion, nullptr);
        Answer(hQuestion, IDYES);
        PostMessageA(hMain, WM_COMMAND, IDM_SAVE_ALL_KEY, 0);
        // The moment the stage's write is under way: a file of its name's stem beside it. The
        // look is taken every millisecond or so, not without a pause, so that it takes no turn
        // from the editor on a crowded machine.
        bool bWriting = false;
        const DWORD start = GetTickCount();
        while (!bWriting && editor.Running() && GetTickCount() - start < ScaledWait(60000)) {
            for (const std::string& name : ListedNames("data\\stgk\\Big*"))
                bWriting = bWriting || name != "Big.stgk_890";
            if (!bWriting)
                Sleep(1);
        }
        editor.EndNow();
        ASSERT_TRUE(bWriting) << "the save was not seen under way";
        EXPECT_EQ(editor.WaitExit(10000), 1);
    }
    ASSERT_TRUE(FileExists(path));
    const std::string after = ReadFileBytes(path);
    if (after != before) {
        cStage saved;
        ASSERT_EQ(saved.LoadFromPath(path.c_str()), 1) << "a part of a file under the stage's name";
        EXPECT_EQ(saved.m_vItemGrid.At(saved.CellIndex(4, 9)).m_sGraphicNo, 0);
    }
    EXPECT_EQ(StageFileIsWhole(path.c_str()), 1);
    EXPECT_EQ(ListedNames("data\\stgk\\*.stgk_*"), stages);

    cEditorProcess again(project.Path());
    ASSERT_TRUE(again.Started());
    HWND hMain = StartedMainWnd(again, project.Path(), title);
    ASSERT_NE(hMain, nullptr) << "the next start did not open the stage";
    EXPECT_EQ(again.FindWindowOf("#32770", "エラー", 0), nullptr);
    EXPECT_EQ(again.FindWindowOf("#32770", "ファイルの復旧", 0), nullptr);
    HWND hFrame = again.FindWindowOf("Kestrel_Editor", "ケストレル", 10000);
    ASSERT_NE(hFrame, nullptr);
    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    HWND hQuit = again.FindWindowOf("#32770", "終了確認", 10000);
    ASSERT_NE(hQuit, nullptr);
    Answer(hQuit, IDYES);
    EXPECT_EQ(again.WaitExit(30000), 0);
}

// The end of the Windows session asks what the close box asks, in its order, and the editor ends
// only when nothing was cancelled: a change answered はい is in its file and the configuration is
// written before the editor answers (the system may end it at once then); キャンセル refuses the
// end and keeps the editor with its change. While a box of the editor is open the end is refused
// without a question.
TEST(EditorProcess, TheSessionsEndAsksAsTheCloseBoxAndACancelRefusesIt)
{
    const struct
    {
        const char* lpLabel;
        bool bStageChanged; // all blocks of the stage cleared
        bool bMapChanged;   // the world map window open and all its events cleared
        bool bBoxOpen;      // the question of the blocks' clearing still open at the end
        std::vector<int> buttons;
        std::vector<std::string> asked;
        bool bEnds;
    } rows[] = {
        {"nothing unsaved", false, false, false, {}, {}, true},
        {"a changed stage, はい", true, false, false, {IDYES}, {kStageQuestion}, true},
        {"a changed stage, キャンセル", true, false, false, {IDCANCEL}, {kStageQuestion}, false},
        {"a changed world map and stage, はい to both", true, true, false, {IDYES, IDYES},
         {kMapQuestion, kStageQuestion}, true},
        {"a box of the editor open", false, false, true, {}, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cSampleCopy project;
        ASSERT_TRUE(project.Ready());
        ASSERT_TRUE(LastStageIs(kGrass));
        const std::string stored = ReadFileBytes(kGrass);
        const int nBlocks = OccupiedBlocks(kGrass);
        ASSERT_GT(nBlocks, 0);

        cEditorProcess editor(project.Path());
        HWND hFrame = nullptr, hMain = nullptr;
        ASSERT_TRUE(StartedOnGrass(editor, project.Path(), &hFrame, &hMain));
        if (row.bStageChanged) {
            PostMessageA(hMain, WM_COMMAND, IDM_CLEAR_BLOCKS, 0);
            ASSERT_NE(AnswerBox(editor, "データクリアの確認", IDYES), "");
            ASSERT_TRUE(Settle(hMain));
        }
        if (row.bMapChanged) {
            PostMessageA(hMain, WM_COMMAND, IDM_WORLD_MAP, 0);
            const HWND hMap = editor.FindWindowOf("#32770", "ワールドマップ", kStartMs);
            ASSERT_NE(hMap, nullptr);
            PostMessageA(hMap, WM_COMMAND, IDM_WORLD_CLEAR_EVENTS, 0);
            ASSERT_NE(AnswerBox(editor, "データクリアの確認", IDYES), "");
            ASSERT_TRUE(Settle(hMap));
        }
        if (row.bBoxOpen) {
            PostMessageA(hMain, WM_COMMAND, IDM_CLEAR_BLOCKS, 0);
            ASSERT_NE(editor.FindWindowOf("#32770", "データクリアの確認", kStartMs), nullptr);
        }
        // The configuration as a start left it goes: the session's end must write it again.
        ASSERT_TRUE(DeleteFileA("e_data\\EditConfig.dat"));

        std::vector<std::string> asked;
        EXPECT_EQ(EndSession(editor, row.buttons, &asked, row.bStageChanged), row.bEnds);
        EXPECT_EQ(asked, row.asked);
        if (row.bEnds) {
            // Nothing to save: the editor ends by itself, as after its close box (a save answered
            // はい is ended at once, as the system may).
            if (!row.bStageChanged) {
                EXPECT_EQ(editor.WaitExit(30000), 0);
            }
            EXPECT_FALSE(editor.Running());
            cEditConfig saved;
            ASSERT_EQ(saved.LoadFromPath("e_data\\EditConfig.dat"), 1);
            EXPECT_EQ(saved.m_strLastStage, kGrass);
            EXPECT_EQ(saved.m_aPlacements[cEditConfig::kWndMain].m_bValid, 1);
            EXPECT_EQ(OccupiedBlocks(kGrass), row.bStageChanged ? 0 : nBlocks);
            if (row.bMapChanged) {
                cWorldMap map;
                ASSERT_EQ(map.LoadFromPath("data\\WorldMap.dat"), 1);
                EXPECT_TRUE(map.m_vEvents.empty());
            }
            continue;
        }

        // Refused: the editor goes on with its work, and nothing was written.
        EXPECT_TRUE(editor.Running());
        EXPECT_EQ(ReadFileBytes(kGrass), stored);
        EXPECT_FALSE(FileExists("e_data\\EditConfig.dat"));
        if (row.bBoxOpen) {
            EXPECT_NE(AnswerBox(editor, "データクリアの確認", IDNO), "");
        }
        // Its close box still asks for the change it kept.
        PostMessageA(hFrame, WM_CLOSE, 0, 0);
        EXPECT_NE(AnswerBox(editor, "終了確認", IDYES), "");
        if (row.bStageChanged) {
            EXPECT_EQ(AnswerBox(editor, "保存確認", IDNO), kStageQuestion);
        }
        EXPECT_EQ(editor.WaitExit(30000), 0);
        EXPECT_EQ(ReadFileBytes(kGrass), stored);
    }
}

namespace {

// The name field of the block data window's first page.
constexpr int kBlockNameId = 1002;

// The shown window of the dialog class of the process that was not among the windows before,
// waiting up to nMs; null when none showed.
HWND NewDialogOf(const cEditorProcess& editor, const std::vector<HWND>& before, DWORD nMs)
{
    const DWORD nWait = ScaledWait(nMs);
    const DWORD nStart = GetTickCount();
    do {
        for (HWND h : TopWindowsOf(editor.Id())) {
            char cls[16] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(h) &&
                std::find(before.begin(), before.end(), h) == before.end())
                return h;
        }
        Sleep(50);
    } while (editor.Running() && GetTickCount() - nStart < nWait);
    return nullptr;
}

std::string CaptionOf(HWND hWnd)
{
    char caption[256] = "";
    GetWindowTextA(hWnd, caption, sizeof caption);
    return caption;
}

// Types the text into a control of the current page of a property sheet.
void TypeOnPage(HWND hSheet, int nId, const char* lpText)
{
    const HWND hPage = reinterpret_cast<HWND>(SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(hPage, nullptr);
    ASSERT_TRUE(SendDlgItemMessageA(hPage, nId, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpText)));
}

// Closes a window by its close box (a dialog or sheet cancels) and waits until it has gone.
bool CloseAndWait(HWND hWnd)
{
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
    const DWORD nStart = GetTickCount();
    while (IsWindow(hWnd) && GetTickCount() - nStart < ScaledWait(10000)) {
        // A closed sheet ends with the next message of the editor's loop.
        PostMessageA(hWnd, WM_NULL, 0, 0);
        Sleep(20);
    }
    return !IsWindow(hWnd);
}

LRESULT CALLBACK CoverProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// A box of another program opened over the question at the moment it shows, as the system's
// "待機中…" box of a session's end opens over it: the question must stay in front of it, the
// foreground window, owned by a shown window of the editor.
void ExpectQuestionInFront(HWND hBox)
{
    EXPECT_NE(GetWindowLongA(hBox, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetForegroundWindow(), hBox);
    const HWND hOwner = GetWindow(hBox, GW_OWNER);
    EXPECT_NE(hOwner, nullptr);
    EXPECT_TRUE(IsWindowVisible(hOwner));

    WNDCLASSA wc{};
    wc.lpfnWndProc = &CoverProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KestrelTestCover";
    RegisterClassA(&wc);
    RECT rc{};
    GetWindowRect(hBox, &rc);
    const HWND hCover = CreateWindowExA(0, wc.lpszClassName, "待機中…", WS_POPUP | WS_CAPTION | WS_VISIBLE, rc.left - 20,
                                        rc.top - 20, rc.right - rc.left + 40, rc.bottom - rc.top + 40, nullptr,
                                        nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hCover, nullptr);
    SetForegroundWindow(hCover);
    PumpOwn();
    const POINT centre = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    EXPECT_EQ(GetAncestor(WindowFromPoint(centre), GA_ROOT), hBox) << "the question is hidden";
    DestroyWindow(hCover);
    PumpOwn();
}

} // namespace

// While a window of the editor holds input (a property sheet, a data window, a modal dialog, a
// dialog of the world map window), neither the session's end nor the close box drops it: the end
// is refused without a question and the close tells which window to finish first, and nothing is
// written; a window that another one hid while it worked alone is back in sight to be finished. An
// end refused or cancelled at the world map's and the stage's questions changes nothing either: the
// map keeps the change answered いいえ and writes none answered はい, until the end goes ahead. The
// questions, and the boxes and the file dialog that come with a save answered はい, stay in front
// of a box opened over them.
TEST(EditorProcess, AnEndWhileAWindowHoldsInputOrCancelledAtAQuestionChangesNothing)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(LastStageIs(kGrass));
    const std::string stage = ReadFileBytes(kGrass);
    const std::string map = ReadFileBytes("data\\WorldMap.dat");

    cEditorProcess editor(project.Path());
    HWND hFrame = nullptr, hMain = nullptr;
    ASSERT_TRUE(StartedOnGrass(editor, project.Path(), &hFrame, &hMain));
    // The stage changed: an end that went ahead would ask about it.
    PostMessageA(hMain, WM_COMMAND, IDM_CLEAR_BLOCKS, 0);
    ASSERT_NE(AnswerBox(editor, "データクリアの確認", IDYES), "");
    Settle(hMain);

    // Each row opens its window (and what it needs around it) and gives the window that holds
    // input; the windows around it close after it.
    struct Opened
    {
        HWND hInput = nullptr;
        std::vector<HWND> around;
    };
    const auto command = [&](HWND hTo, UINT nId) {
        const std::vector<HWND> before = TopWindowsOf(editor.Id());
        PostMessageA(hTo, WM_COMMAND, nId, 0);
        return NewDialogOf(editor, before, kStartMs);
    };
    const struct
    {
        const char* lpLabel;
        std::function<Opened()> open;
    } rows[] = {
        {"the stage settings sheet with a name typed",
         [&] {
             Opened o{command(hMain, IDM_STAGE_SETTINGS), {}};
             if (o.hInput)
                 TypeOnPage(o.hInput, IDC_SB_NAME, "打ちかけの名前");
             return o;
         }},
        {"the System sheet", [&] { return Opened{command(hMain, IDM_SYSTEM), {}}; }},
        {"the database window", [&] { return Opened{command(hMain, IDM_DATABASE), {}}; }},
        {"the project options", [&] { return Opened{command(hMain, IDM_PRJ_OPTION), {}}; }},
        {"a modal dialog", [&] { return Opened{command(hMain, IDM_STAGE_OPTIONS), {}}; }},
        {"a palette entry's block data window with a name typed",
         [&] {
             const HWND hPalette = editor.FindWindowOf("#32770", "[コモン]ブロックパレット", 10000);
             Opened o;
             if (!hPalette)
                 return o;
             // A right click on entry 1, the second cell of the first row.
             RECT rc{};
             GetWindowRect(GetDlgItem(hPalette, IDC_PICTURE), &rc);
             POINT pt = {rc.left + 32 + 9, rc.top + 9};
             ScreenToClient(hPalette, &pt);
             const std::vector<HWND> before = TopWindowsOf(editor.Id());
             PostMessageA(hPalette, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
             PostMessageA(hPalette, WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
             o.hInput = NewDialogOf(editor, before, kStartMs);
             if (o.hInput)
                 TypeOnPage(o.hInput, kBlockNameId, "打ちかけの名前");
             return o;
         }},
        {"the stage settings sheet with a name typed, after the database and the world map opened and closed over it",
         [&] {
             Opened o{command(hMain, IDM_STAGE_SETTINGS), {}};
             if (!o.hInput)
                 return o;
             Settle(o.hInput);
             TypeOnPage(o.hInput, IDC_SB_NAME, "打ちかけの名前");
             // Each works alone: every other window goes while it is open.
             EXPECT_TRUE(CloseAndWait(command(hMain, IDM_DATABASE)));
             PostMessageA(hMain, WM_COMMAND, IDM_WORLD_MAP, 0);
             const HWND hMap = editor.FindWindowOf("#32770", "ワールドマップ", kStartMs);
             EXPECT_NE(hMap, nullptr);
             Settle(hMap);
             EXPECT_TRUE(CloseAndWait(hMap));
             Settle(hMain);
             // The sheet is back with what was typed.
             EXPECT_TRUE(IsWindowVisible(o.hInput));
             const HWND hPage = reinterpret_cast<HWND>(SendMessageA(o.hInput, PSM_GETCURRENTPAGEHWND, 0, 0));
             char typed[64] = "";
             GetDlgItemTextA(hPage, IDC_SB_NAME, typed, sizeof typed);
             EXPECT_STREQ(typed, "打ちかけの名前");
             return o;
         }},
        {"the world map's settings dialog",
         [&] {
             PostMessageA(hMain, WM_COMMAND, IDM_WORLD_MAP, 0);
             const HWND hMap = editor.FindWindowOf("#32770", "ワールドマップ", kStartMs);
             Opened o;
             if (!hMap)
                 return o;
             Settle(hMap);
             o.hInput = command(hMap, IDM_WORLD_SETTINGS);
             o.around.push_back(hMap);
             return o;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        const Opened opened = row.open();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(opened.hInput, nullptr);
        // The window as its opening left it (a sheet takes its title once it is made).
        Settle(opened.hInput);
        const std::string caption = CaptionOf(opened.hInput);

        std::vector<std::string> asked;
        EXPECT_FALSE(EndSession(editor, {}, &asked, false));
        EXPECT_EQ(asked, std::vector<std::string>());
        ASSERT_TRUE(editor.Running());
        EXPECT_TRUE(IsWindow(opened.hInput));

        PostMessageA(hFrame, WM_CLOSE, 0, 0);
        EXPECT_EQ(AnswerBox(editor, "終了確認", IDOK),
                  "開いているウインドウ「" + caption + "」を閉じてから終了してください。");
        Settle(hFrame);
        ASSERT_TRUE(editor.Running());
        EXPECT_TRUE(IsWindow(opened.hInput));
        EXPECT_EQ(GetForegroundWindow(), opened.hInput) << "the window that holds input is not in front";
        EXPECT_EQ(editor.FindWindowOf("#32770", "保存確認", 0), nullptr);

        EXPECT_TRUE(CloseAndWait(opened.hInput));
        for (HWND h : opened.around)
            EXPECT_TRUE(CloseAndWait(h));
        Settle(hMain);
        EXPECT_EQ(ReadFileBytes(kGrass), stage);
    }

    // The world map changed: its events cleared.
    PostMessageA(hMain, WM_COMMAND, IDM_WORLD_MAP, 0);
    const HWND hMap = editor.FindWindowOf("#32770", "ワールドマップ", kStartMs);
    ASSERT_NE(hMap, nullptr);
    PostMessageA(hMap, WM_COMMAND, IDM_WORLD_CLEAR_EVENTS, 0);
    ASSERT_NE(AnswerBox(editor, "データクリアの確認", IDYES), "");
    Settle(hMap);
    // いいえ to the map, キャンセル to the stage: refused, the map as it was in the editor and on disk.
    // はい to the map, キャンセル to the stage: refused, nothing written.
    for (const int nMapAnswer : {IDNO, IDYES}) {
        SCOPED_TRACE(nMapAnswer == IDNO ? "the session's end, いいえ to the map" : "the session's end, はい to the map");
        std::vector<std::string> asked;
        bool bFirst = true;
        EXPECT_FALSE(EndSession(editor, {nMapAnswer, IDCANCEL}, &asked, false, [&bFirst](HWND hBox) {
            if (bFirst)
                ExpectQuestionInFront(hBox);
            bFirst = false;
        }));
        EXPECT_EQ(asked, (std::vector<std::string>{kMapQuestion, kStageQuestion}));
        ASSERT_TRUE(editor.Running());
        EXPECT_EQ(ReadFileBytes("data\\WorldMap.dat"), map);
    }
    {
        SCOPED_TRACE("the close box, いいえ to the map");
        PostMessageA(hFrame, WM_CLOSE, 0, 0);
        EXPECT_EQ(AnswerBox(editor, "終了確認", IDYES), "終了しますか？\n");
        EXPECT_EQ(AnswerBox(editor, "保存確認", IDNO), kMapQuestion);
        EXPECT_EQ(AnswerBox(editor, "保存確認", IDCANCEL), kStageQuestion);
        Settle(hFrame);
        ASSERT_TRUE(editor.Running());
        EXPECT_EQ(ReadFileBytes("data\\WorldMap.dat"), map);
    }
    // The map kept its change: its own close asks about it, and はい writes it.
    PostMessageA(hMap, WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerBox(editor, "保存確認", IDYES), kMapQuestion);
    EXPECT_TRUE(CloseAndWait(hMap));
    cWorldMap saved;
    ASSERT_EQ(saved.LoadFromPath("data\\WorldMap.dat"), 1);
    EXPECT_TRUE(saved.m_vEvents.empty());

    // はい to the stage whose save fails, and to the stage changed on disk meanwhile: the box that
    // tells the failure and the question before the file is written over stand in front as the
    // questions do; the end is refused and nothing is written.
    ASSERT_TRUE(SetFileAttributesA(kGrass, FILE_ATTRIBUTE_READONLY));
    {
        SCOPED_TRACE("the session's end, はい to a read-only stage");
        std::vector<std::string> asked;
        EXPECT_FALSE(EndSession(editor, {IDYES, IDOK}, &asked, false, &ExpectQuestionInFront));
        EXPECT_EQ(asked, (std::vector<std::string>{kStageQuestion, std::string(kGrass) +
                                                                      " の保存に失敗しました！\n"
                                                                      "ファイルが読み取り専用です。"}));
    }
    SetFileAttributesA(kGrass, FILE_ATTRIBUTE_NORMAL);
    // Another program's change: a block of the first cell (the bytes the editor read, written back,
    // would be nobody's change, and the editor's own would be written without a question).
    ASSERT_TRUE(OtherProgramChangesStage(kGrass));
    const std::string other = ReadFileBytes(kGrass);
    {
        SCOPED_TRACE("the session's end, はい to a stage changed on disk");
        std::vector<std::string> asked;
        EXPECT_FALSE(EndSession(editor, {IDYES, IDNO}, &asked, false, &ExpectQuestionInFront));
        EXPECT_EQ(asked, (std::vector<std::string>{kStageQuestion, ChangedFileQuestionText(kGrass)}));
    }
    EXPECT_EQ(ReadFileBytes(kGrass), other);

    // A new stage, named in ステージの設定, its change dropped at the question of the new stage: はい at
    // the session's end asks for its file name in a file dialog that stands in front as the
    // questions do; its キャンセル refuses the end.
    const std::vector<HWND> beforeNew = TopWindowsOf(editor.Id());
    PostMessageA(hMain, WM_COMMAND, IDM_STAGE_NEW, 0);
    EXPECT_EQ(AnswerBox(editor, "保存確認", IDNO), kStageQuestion);
    const HWND hNew = NewDialogOf(editor, beforeNew, kStartMs);
    ASSERT_EQ(CaptionOf(hNew), "ステージの新規作成");
    Settle(hNew);
    Answer(hNew, IDC_OK);
    EXPECT_NE(AnswerBox(editor, "新規作成の確認", IDYES), "");
    // The new stage has no file: the main window's caption names none.
    ASSERT_EQ(editor.FindWindowOf("#32770", "ケストレル", kStartMs), hMain);
    Settle(hMain);
    {
        const std::vector<HWND> before = TopWindowsOf(editor.Id());
        PostMessageA(hMain, WM_COMMAND, IDM_STAGE_SETTINGS, 0);
        const HWND hSheet = NewDialogOf(editor, before, kStartMs);
        ASSERT_NE(hSheet, nullptr);
        Settle(hSheet);
        TypeOnPage(hSheet, IDC_SB_NAME, "名付けたステージ");
        PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        const DWORD nStart = GetTickCount();
        while (IsWindow(hSheet) && GetTickCount() - nStart < ScaledWait(10000)) {
            // A closed sheet ends with the next message of the editor's loop.
            PostMessageA(hMain, WM_NULL, 0, 0);
            Sleep(20);
        }
        EXPECT_FALSE(IsWindow(hSheet));
        Settle(hMain);
    }
    {
        SCOPED_TRACE("the session's end, はい to a new stage");
        std::vector<std::string> asked;
        EXPECT_FALSE(EndSession(editor, {IDYES, IDCANCEL}, &asked, false, &ExpectQuestionInFront));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0], kStageQuestion);
    }

    // The end that goes ahead drops the stage's change answered いいえ.
    std::vector<std::string> asked;
    EXPECT_TRUE(EndSession(editor, {IDNO}, &asked, false));
    EXPECT_EQ(asked, std::vector<std::string>{kStageQuestion});
    EXPECT_EQ(editor.WaitExit(30000), 0);
    EXPECT_EQ(ReadFileBytes(kGrass), other);
}

namespace {
std::string SystemTitle()
{
    cSystemData system;
    return system.LoadFromPath("data\\System.dat") ? system.m_strTitle : std::string();
}

int CommonBlocks()
{
    cCommonPalette palette;
    return palette.LoadFromPath("data\\CommonPalette.cpltk") ? palette.m_vBlock.Size() : -1;
}

// Sends a command that shows no box to a window: returns once the program has served it.
void CommandAndSettle(HWND hWnd, UINT nId)
{
    DWORD_PTR nResult = 0;
    SendMessageTimeoutA(hWnd, WM_COMMAND, nId, 0, SMTO_NORMAL, ScaledWait(30000), &nResult);
}

// Waits for a file's state that a write sets, looking at the files now and then as another program
// would (each look holds them open for a moment, which a write over them waits out).
bool WaitForFile(const std::function<bool()>& done)
{
    const DWORD nStart = GetTickCount();
    while (!done()) {
        if (GetTickCount() - nStart > ScaledWait(30000))
            return false;
        Sleep(100);
    }
    return true;
}
} // namespace

// Two editors on one project folder (the second start answered はい), both on stage 1. Each writes
// a file only with a change of its own: A's Ctrl+S leaves the common palette that B changed, which
// A did not. A file that the other editor wrote since an editor read or wrote it is written over only
// after that editor's question: いいえ keeps the other's file and the change stays unsaved in the
// editor, はい writes it. The question is owned by the window whose OK asked, which waits for it. B,
// whose change A then wrote over, is asked at its next write, and its close asks about the change
// it kept. At the session's end the question stands in front, and いいえ there refuses the end.
TEST(EditorProcess, TwoEditorsOnOneFolderWriteOnlyTheirOwnChangesAndAskBeforeWritingOverTheOthers)
{
    const char kCommon[] = "data\\CommonPalette.cpltk";
    const char* const kOverwrite = kChangedFileCaption;
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(LastStageIs(kGrass));
    const int nBlocks = CommonBlocks();
    ASSERT_GT(nBlocks, 1);
    ASSERT_GT(OccupiedBlocks(kGrass), 0);
    const std::string title = std::string("ケストレル  ") + kGrass;

    cEditorProcess a(project.Path());
    ASSERT_TRUE(a.Started());
    const HWND hMainA = StartedMainWnd(a, project.Path(), title);
    ASSERT_NE(hMainA, nullptr);
    cEditorProcess b(project.Path());
    ASSERT_TRUE(b.Started());
    const HWND hTwice = b.FindWindowOf("#32770", kDoubleStartCaption, kStartMs);
    ASSERT_NE(hTwice, nullptr);
    Answer(hTwice, IDYES);
    const HWND hMainB = b.FindWindowOf("#32770", title.c_str(), kStartMs);
    ASSERT_NE(hMainB, nullptr);
    const HWND hCommonA = a.FindWindowOf("#32770", "[コモン]ブロックパレット", 10000);
    const HWND hCommonB = b.FindWindowOf("#32770", "[コモン]ブロックパレット", 10000);
    ASSERT_NE(hCommonA, nullptr);
    ASSERT_NE(hCommonB, nullptr);

    // B: a new common block saved with its command; every block of the stage cleared, Ctrl+S.
    CommandAndSettle(hCommonB, IDM_PLT_APPEND_NEW);
    CommandAndSettle(hMainB, IDM_SAVE_COMMON_PALETTE);
    ASSERT_EQ(CommonBlocks(), nBlocks + 1);
    PostMessageA(hMainB, WM_COMMAND, IDM_CLEAR_BLOCKS, 0);
    ASSERT_NE(AnswerBox(b, "データクリアの確認", IDYES), "");
    Settle(hMainB);
    CommandAndSettle(hMainB, IDM_SAVE_ALL_KEY);
    ASSERT_EQ(OccupiedBlocks(kGrass), 0);
    const std::string common = ReadFileBytes(kCommon);
    const std::string stage = ReadFileBytes(kGrass);

    // A: the items cleared, Ctrl+S. The common palette, unchanged in A, is not written (the save
    // looked at it before the stage); the stage is asked about, and いいえ keeps B's.
    PostMessageA(hMainA, WM_COMMAND, IDM_CLEAR_ITEMS, 0);
    ASSERT_NE(AnswerBox(a, "データクリアの確認", IDYES), "");
    Settle(hMainA);
    PostMessageA(hMainA, WM_COMMAND, IDM_SAVE_ALL_KEY, 0);
    EXPECT_EQ(AnswerBox(a, kOverwrite, IDNO), ChangedFileQuestionText(kGrass));
    Settle(hMainA);
    EXPECT_EQ(ReadFileBytes(kCommon), common) << "A wrote a common palette it had not changed";
    EXPECT_EQ(ReadFileBytes(kGrass), stage);
    EXPECT_EQ(a.FindWindowOf("#32770", "エラー", 0), nullptr);

    // A: two new common blocks, Ctrl+S: both files are asked about, and はい writes A's changes.
    CommandAndSettle(hCommonA, IDM_PLT_APPEND_NEW);
    CommandAndSettle(hCommonA, IDM_PLT_APPEND_NEW);
    PostMessageA(hMainA, WM_COMMAND, IDM_SAVE_ALL_KEY, 0);
    EXPECT_EQ(AnswerBox(a, kOverwrite, IDYES), ChangedFileQuestionText(kCommon));
    EXPECT_EQ(AnswerBox(a, kOverwrite, IDYES), ChangedFileQuestionText(kGrass));
    EXPECT_TRUE(WaitForFile([&] { return CommonBlocks() == nBlocks + 2 && OccupiedBlocks(kGrass) > 0; }))
        << "A's changes were not written";

    // A: a title typed in the system settings, OK: written, as B has not written the file since A
    // read it.
    const auto systemSheet = [](const cEditorProcess& editor, HWND hMain) {
        const std::vector<HWND> before = TopWindowsOf(editor.Id());
        PostMessageA(hMain, WM_COMMAND, IDM_SYSTEM, 0);
        const HWND hSheet = NewDialogOf(editor, before, kStartMs);
        if (hSheet)
            Settle(hSheet);
        return hSheet;
    };
    const HWND hSystemA = systemSheet(a, hMainA);
    ASSERT_NE(hSystemA, nullptr);
    TypeOnPage(hSystemA, IDC_SYS1_TITLE, "Aの題名");
    PostMessageA(hSystemA, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitForFile([] { return SystemTitle() == "Aの題名"; }));
    EXPECT_TRUE(CloseAndWait(hSystemA));
    // B: another title, OK: the question is owned by B's sheet, which takes no input until it is
    // answered (a Cancel meanwhile would change what はい then writes), and stands in front; いいえ
    // keeps A's file, and the sheet stays with B's title.
    const HWND hSystemB = systemSheet(b, hMainB);
    ASSERT_NE(hSystemB, nullptr);
    TypeOnPage(hSystemB, IDC_SYS1_TITLE, "Bの題名");
    PostMessageA(hSystemB, PSM_PRESSBUTTON, PSBTN_OK, 0);
    const HWND hAsked = b.FindWindowOf("#32770", kOverwrite, 10000);
    ASSERT_NE(hAsked, nullptr);
    EXPECT_EQ(GetWindow(hAsked, GW_OWNER), hSystemB);
    EXPECT_FALSE(IsWindowEnabled(hSystemB)) << "the sheet takes input while its question waits";
    EXPECT_NE(GetWindowLongA(hAsked, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(AnswerBox(b, kOverwrite, IDNO), ChangedFileQuestionText("data\\System.dat"));
    Settle(hSystemB);
    EXPECT_TRUE(IsWindowEnabled(hSystemB));
    EXPECT_EQ(SystemTitle(), "Aの題名");
    EXPECT_TRUE(CloseAndWait(hSystemB));

    // B, whose files A wrote over, is asked at its next write: いいえ keeps A's palette.
    CommandAndSettle(hCommonB, IDM_PLT_APPEND_NEW);
    CommandAndSettle(hCommonB, IDM_PLT_APPEND_NEW);
    PostMessageA(hMainB, WM_COMMAND, IDM_SAVE_COMMON_PALETTE, 0);
    EXPECT_EQ(AnswerBox(b, kOverwrite, IDNO), ChangedFileQuestionText(kCommon));
    Settle(hMainB);
    EXPECT_EQ(CommonBlocks(), nBlocks + 2);
    EXPECT_EQ(b.FindWindowOf("#32770", "エラー", 0), nullptr);
    // Its close asks about the change it kept; いいえ drops it.
    const HWND hFrameB = b.FindWindowOf("Kestrel_Editor", "ケストレル", 10000);
    ASSERT_NE(hFrameB, nullptr);
    PostMessageA(hFrameB, WM_CLOSE, 0, 0);
    EXPECT_NE(AnswerBox(b, "終了確認", IDYES), "");
    EXPECT_EQ(AnswerBox(b, "保存確認", IDNO), "コモンパレットが変更された可能性があります。\n保存しますか？");
    EXPECT_EQ(b.WaitExit(30000), 0);
    EXPECT_EQ(CommonBlocks(), nBlocks + 2);

    // A: the blocks cleared, and another program writes the stage. At the session's end the
    // stage's question, はい, then the question before the other's file is written over, in front of
    // a box opened over it as the system opens its own; いいえ refuses the end and writes nothing.
    PostMessageA(hMainA, WM_COMMAND, IDM_CLEAR_BLOCKS, 0);
    ASSERT_NE(AnswerBox(a, "データクリアの確認", IDYES), "");
    Settle(hMainA);
    ASSERT_TRUE(OtherProgramChangesStage(kGrass));
    const std::string outsideStage = ReadFileBytes(kGrass);
    std::vector<std::string> asked;
    EXPECT_FALSE(EndSession(a, {IDYES, IDNO}, &asked, false, [](HWND hBox) {
        if (CaptionOf(hBox) == kChangedFileCaption)
            ExpectQuestionInFront(hBox);
    }));
    EXPECT_EQ(asked, (std::vector<std::string>{kStageQuestion, ChangedFileQuestionText(kGrass)}));
    ASSERT_TRUE(a.Running());
    EXPECT_EQ(ReadFileBytes(kGrass), outsideStage);

    // A's close drops its change, answered いいえ.
    const HWND hFrameA = a.FindWindowOf("Kestrel_Editor", "ケストレル", 10000);
    ASSERT_NE(hFrameA, nullptr);
    PostMessageA(hFrameA, WM_CLOSE, 0, 0);
    EXPECT_NE(AnswerBox(a, "終了確認", IDYES), "");
    EXPECT_EQ(AnswerBox(a, "保存確認", IDNO), kStageQuestion);
    EXPECT_EQ(a.WaitExit(30000), 0);
    EXPECT_EQ(ReadFileBytes(kGrass), outsideStage);
}
