// The built editor program, started as a process in a copy of the sample project: its frame, its
// report log, the quit question, the second-start question and the configuration it leaves. The
// program's boxes are found among its windows and answered from here.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "editor/app/EditorApp.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Stage.h"
#include "project/StageLoad.h"
#include "resources/EditorResource.h"
#include "tests/editor/app/SampleCopy.h"
#include "tests/support/BoxText.h"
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
            WaitForSingleObject(m_Info.hProcess, 10000);
        }
        CloseHandle(m_Info.hThread);
        CloseHandle(m_Info.hProcess);
    }
    cEditorProcess(const cEditorProcess&) = delete;
    cEditorProcess& operator=(const cEditorProcess&) = delete;

    bool Started() const { return m_bStarted; }
    DWORD Id() const { return m_Info.dwProcessId; }
    // The exit code once the process ended within the time; -1 otherwise.
    long WaitExit(DWORD nMs) const
    {
        if (WaitForSingleObject(m_Info.hProcess, nMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_Info.hProcess, &code);
        return static_cast<long>(code);
    }
    bool Running() const { return WaitForSingleObject(m_Info.hProcess, 0) == WAIT_TIMEOUT; }
    // Ends the process at once, as a crash or the task manager would.
    void Kill() const { TerminateProcess(m_Info.hProcess, 99); }

    // A top-level window of the process of the class with the caption, waiting up to nMs.
    HWND FindWindowOf(const char* lpClass, const char* lpCaption, DWORD nMs) const
    {
        struct Search
        {
            DWORD pid;
            const char* lpClass;
            const char* lpCaption;
            HWND found;
        } search{Id(), lpClass, lpCaption, nullptr};
        const DWORD start = GetTickCount();
        do {
            EnumWindows(
                [](HWND h, LPARAM lp) -> BOOL {
                    Search* s = reinterpret_cast<Search*>(lp);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(h, &pid);
                    char cls[64] = "", caption[256] = "";
                    GetClassNameA(h, cls, sizeof cls);
                    GetWindowTextA(h, caption, sizeof caption);
                    if (pid == s->pid && lstrcmpA(cls, s->lpClass) == 0 && lstrcmpA(caption, s->lpCaption) == 0) {
                        s->found = h;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.found || !Running())
                break;
            Sleep(50);
        } while (GetTickCount() - start < nMs);
        return search.found;
    }

private:
    bool m_bStarted = false;
    PROCESS_INFORMATION m_Info{};
};

// Lines of the report log that begin with the prefix, waiting up to nMs for one.
bool WaitForLogLine(const std::string& path, const std::string& prefix, DWORD nMs, std::string* lpLine)
{
    const DWORD start = GetTickCount();
    do {
        for (const std::string& line : ReadFileLines(path))
            if (line.compare(0, prefix.size(), prefix) == 0) {
                *lpLine = line;
                return true;
            }
        Sleep(50);
    } while (GetTickCount() - start < nMs);
    return false;
}

// Presses a button of a box.
void Answer(HWND hBox, int nButton)
{
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
}

const DWORD kStartMs = 60000;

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
    std::string line;
    ASSERT_TRUE(WaitForLogLine(project.Path() + "Report_Editor.txt", "Sheet Rate = (", kStartMs, &line));
    HWND hMain = editor.FindWindowOf("#32770", "ケストレル", kStartMs);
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
        ASSERT_TRUE(CreateDirectoryA("e_data", nullptr));
        cEditConfig config;
        config.m_strLastStage = path;
        ASSERT_EQ(config.SaveToPath(g_PathEditConfig), 1);
    }
    const std::string before = ReadFileBytes(path);
    const std::set<std::string> stages = ListedNames("data\\stgk\\*.stgk_*");
    const std::string title = std::string("ケストレル  ") + path;

    {
        cEditorProcess editor(project.Path());
        ASSERT_TRUE(editor.Started());
        HWND hMain = editor.FindWindowOf("#32770", title.c_str(), ScaledWait(kStartMs));
        ASSERT_NE(hMain, nullptr);
        PostMessageA(hMain, WM_COMMAND, IDM_CLEAR_ITEMS, 0);
        HWND hQuestion = editor.FindWindowOf("#32770", "データクリアの確認", ScaledWait(10000));
        ASSERT_NE(hQuestion, nullptr);
        Answer(hQuestion, IDYES);
        PostMessageA(hMain, WM_COMMAND, IDM_SAVE_ALL_KEY, 0);
        // The moment the stage's write is under way: a file of its name's stem beside it.
        bool bWriting = false;
        const DWORD start = GetTickCount();
        while (!bWriting && editor.Running() && GetTickCount() - start < ScaledWait(60000)) {
            for (const std::string& name : ListedNames("data\\stgk\\Big*"))
                bWriting = bWriting || name != "Big.stgk_890";
        }
        editor.Kill();
        ASSERT_TRUE(bWriting) << "the save was not seen under way";
        EXPECT_EQ(editor.WaitExit(10000), 99);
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
    HWND hMain = again.FindWindowOf("#32770", title.c_str(), ScaledWait(kStartMs));
    ASSERT_NE(hMain, nullptr) << "the next start did not open the stage";
    EXPECT_EQ(again.FindWindowOf("#32770", "エラー", 0), nullptr);
    EXPECT_EQ(again.FindWindowOf("#32770", "ファイルの復旧", 0), nullptr);
    HWND hFrame = again.FindWindowOf("Kestrel_Editor", "ケストレル", ScaledWait(10000));
    ASSERT_NE(hFrame, nullptr);
    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    HWND hQuit = again.FindWindowOf("#32770", "終了確認", ScaledWait(10000));
    ASSERT_NE(hQuit, nullptr);
    Answer(hQuit, IDYES);
    EXPECT_EQ(again.WaitExit(ScaledWait(30000)), 0);
}
