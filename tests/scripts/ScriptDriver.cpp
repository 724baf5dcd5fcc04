// The hand of the start scripts' test (start-scripts-test.sh): one step a run, on the windows of the
// editors and the game that the scripts started in the same Wine prefix, as a user takes it. Each
// step waits for what it needs within a bound (scaled by KESTREL_TEST_WAIT_SCALE) and fails with a
// message on standard error and exit code 1 when it does not show.
//
//   noop                  does nothing (a Windows program a script runs beside the editor)
//   editor [OTHER]        an editor showing its stage (not process OTHER): prints its process id
//   change PID            makes a change in the editor's stage: its menu's "clear the items", はい
//   second-start yes|no   answers a second editor's "二重起動" question: prints its process id
//   running PID           the editor is still running with its frame window
//   quit PID asks|plain   closes the editor (終了確認: はい); "asks": its stage question comes and
//                         いいえ ends it; "plain": it ends without one; the exit code must be 0
//   close-game            closes the game's window on its title; the game must end with code 0
//   new-project yes|no    answers a new project's question to make data\ ("デフォルトデータ作成の
//                         確認"); with yes, waits for the editor to show the project's first stage
//                         and prints its process id
//   test-play PID         F5 in the editor: the game must show in a window, with no box of either
//                         program until its start-up has ended, and the report logs of both
//                         (Report_Game.txt, Report_Editor.txt of the current folder) must tell no
//                         failed load
//   error-box KIND [PROG] answers the error box of a folder the editor or the game cannot use:
//                         "no-project" (no data\ or default\) or "no-log" (the report log of PROG,
//                         "editor" or "game", cannot be made); the box must name the folder
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "resources/EditorResource.h"
#include "tests/support/BoxText.h"
#include "tests/support/WaitScale.h"

namespace {

const char kFrameClass[] = "Kestrel_Editor";
const char kGameClass[] = "Kestrel";
const char kBoxClass[] = "#32770";
const char kMainCaption[] = "ケストレル  "; // the main window's caption once a stage is open
const char kLoadingCaption[] = "ステージの読み込み";
const char kSecondStartCaption[] = "二重起動";
const char kSecondStartText[] = "既に起動しています。";
const char kClearCaption[] = "データクリアの確認";
const char kClearItemsText[] = "全てのアイテムをクリアしますか？";
const char kQuitCaption[] = "終了確認";
const char kQuitText[] = "終了しますか？";
const char kSaveCaption[] = "保存確認";
const char kStageChangedText[] = "ステージが変更された可能性があります。";
const char kMakeDataCaption[] = "デフォルトデータ作成の確認";
const char kMakeDataText[] = "データが存在しません！デフォルトデータを作成しますか？";
const char kNewFirstStageCaption[] = "ケストレル  data\\stgk\\Stage-1.stgk_890";
const char kErrorCaption[] = "エラー";
const char kNoProjectText[] = " に「data」フォルダも「default」フォルダもありません！";
const char kNoEditorLogText[] = "Report_Editor.txt を作成できません！";
const char kNoGameLogText[] = "Report_Game.txt を作成できません！";
const char kStartedLine[] = "Start : project";
const char kFailedLoadText[] = "読み込みに失敗";

const DWORD kStartMs = 180000;
const DWORD kBoxMs = 60000;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "driver: %s\n", message.c_str());
    return 1;
}

bool StartsWith(const std::string& text, const char* lpPrefix)
{
    return text.compare(0, std::strlen(lpPrefix), lpPrefix) == 0;
}

struct cTopWindow
{
    HWND hWnd;
    DWORD nPid;
    std::string cls;
    std::string caption;
};

// The first visible top-level window that the test accepts, or null.
HWND FindTop(const std::function<bool(const cTopWindow&)>& accept)
{
    struct Search
    {
        const std::function<bool(const cTopWindow&)>* lpAccept;
        HWND found;
    } search{&accept, nullptr};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            Search* s = reinterpret_cast<Search*>(lp);
            if (!IsWindowVisible(h))
                return TRUE;
            cTopWindow w{h, 0, "", ""};
            GetWindowThreadProcessId(h, &w.nPid);
            char cls[64] = "", caption[512] = "";
            GetClassNameA(h, cls, sizeof cls);
            GetWindowTextA(h, caption, sizeof caption);
            w.cls = cls;
            w.caption = caption;
            if ((*s->lpAccept)(w)) {
                s->found = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits up to nMs (scaled) for a window the test accepts.
HWND WaitTop(const std::function<bool(const cTopWindow&)>& accept, DWORD nMs)
{
    const DWORD nStart = GetTickCount();
    for (;;) {
        if (HWND h = FindTop(accept))
            return h;
        if (GetTickCount() - nStart > ScaledWait(nMs))
            return nullptr;
        Sleep(50);
    }
}

HWND WaitBox(DWORD nPid, const char* lpCaption, DWORD nMs)
{
    return WaitTop(
        [&](const cTopWindow& w) {
            return (nPid == 0 || w.nPid == nPid) && w.cls == kBoxClass && w.caption == lpCaption;
        },
        nMs);
}

HWND FindOf(DWORD nPid, const char* lpClass)
{
    return FindTop([&](const cTopWindow& w) { return w.nPid == nPid && w.cls == lpClass; });
}

DWORD PidOf(HWND hWnd)
{
    DWORD nPid = 0;
    GetWindowThreadProcessId(hWnd, &nPid);
    return nPid;
}

void Press(HWND hBox, int nButton)
{
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
}

// Waits until the window is gone.
bool WaitGone(HWND hWnd, DWORD nMs)
{
    const DWORD nStart = GetTickCount();
    while (IsWindow(hWnd)) {
        if (GetTickCount() - nStart > ScaledWait(nMs))
            return false;
        Sleep(50);
    }
    return true;
}

// Waits for the box of the process (of any process for 0) with the caption, checks that its text
// begins as given and presses the button. Returns what went wrong (lpWhat names the box; the
// messages are ASCII, the box's own text is CP932), empty when the box was answered.
std::string AnswerBox(const char* lpWhat, DWORD nPid, const char* lpCaption, const char* lpText, int nButton,
                      DWORD nMs, DWORD* lpBoxPid = nullptr)
{
    HWND hBox = WaitBox(nPid, lpCaption, nMs);
    if (!hBox)
        return std::string("no ") + lpWhat + " came";
    const std::string text = ShownBoxText(hBox);
    if (!StartsWith(text, lpText))
        return std::string(lpWhat) + " reads \"" + text + "\"";
    if (lpBoxPid)
        *lpBoxPid = PidOf(hBox);
    Press(hBox, nButton);
    if (!WaitGone(hBox, kBoxMs))
        return std::string(lpWhat) + " stayed";
    return std::string();
}

// A process of the prefix, held open so that its exit code stays readable after it ended.
class cProcess
{
public:
    explicit cProcess(DWORD nPid)
        : m_hProcess(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, nPid))
    {
    }
    ~cProcess()
    {
        if (m_hProcess)
            CloseHandle(m_hProcess);
    }
    cProcess(const cProcess&) = delete;
    cProcess& operator=(const cProcess&) = delete;

    bool Running() const { return m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code once the process ended within the time (scaled); -1 when it still runs.
    long WaitExit(DWORD nMs) const
    {
        if (!m_hProcess || WaitForSingleObject(m_hProcess, ScaledWait(nMs)) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_hProcess, &code);
        return static_cast<long>(code);
    }

private:
    HANDLE m_hProcess;
};

// The editor's main window once it shows its stage and has loaded it.
HWND WaitStage(DWORD nPid, DWORD nMs)
{
    HWND hMain = WaitTop(
        [&](const cTopWindow& w) {
            return w.nPid == nPid && w.cls == kBoxClass && StartsWith(w.caption, kMainCaption) &&
                   !FindTop([&](const cTopWindow& o) { return o.nPid == nPid && o.caption == kLoadingCaption; });
        },
        nMs);
    return hMain;
}

int Editor(DWORD nOther)
{
    HWND hMain = WaitTop(
        [&](const cTopWindow& w) {
            return w.nPid != nOther && w.cls == kBoxClass && StartsWith(w.caption, kMainCaption) &&
                   FindOf(w.nPid, kFrameClass);
        },
        kStartMs);
    if (!hMain)
        return Fail(nOther ? "no second editor showed its stage" : "no editor showed its stage");
    const DWORD nPid = PidOf(hMain);
    if (!WaitStage(nPid, kStartMs))
        return Fail("the editor did not finish loading its stage");
    std::printf("%lu\n", nPid);
    return 0;
}

int Change(DWORD nPid)
{
    HWND hMain = WaitStage(nPid, kStartMs);
    if (!hMain)
        return Fail("the editor shows no stage");
    PostMessageA(hMain, WM_COMMAND, MAKEWPARAM(IDM_CLEAR_ITEMS, 0), 0);
    const std::string error = AnswerBox("clear question", nPid, kClearCaption, kClearItemsText, IDYES, kBoxMs);
    return error.empty() ? 0 : Fail(error);
}

int SecondStart(bool bYes)
{
    DWORD nPid = 0;
    const int nButton = bYes ? IDYES : IDNO;
    const std::string error =
        AnswerBox("second start question", 0, kSecondStartCaption, kSecondStartText, nButton, kStartMs, &nPid);
    if (!error.empty())
        return Fail(error);
    std::printf("%lu\n", nPid);
    return 0;
}

int StillRunning(DWORD nPid)
{
    if (!cProcess(nPid).Running())
        return Fail("the first editor is gone");
    if (!FindOf(nPid, kFrameClass))
        return Fail("the first editor runs without its frame window");
    return 0;
}

int Quit(DWORD nPid, bool bAsks)
{
    const cProcess editor(nPid);
    HWND hFrame = FindOf(nPid, kFrameClass);
    if (!hFrame || !editor.Running())
        return Fail("the editor to quit is not there");
    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    std::string error = AnswerBox("quit question", nPid, kQuitCaption, kQuitText, IDYES, kBoxMs);
    if (error.empty() && bAsks)
        error = AnswerBox("question to save the stage", nPid, kSaveCaption, kStageChangedText, IDNO, kBoxMs);
    if (!error.empty())
        return Fail(error);
    const DWORD nStart = GetTickCount();
    while (editor.Running()) {
        if (!bAsks && FindTop([&](const cTopWindow& w) { return w.nPid == nPid && w.caption == kSaveCaption; }))
            return Fail("the editor asked to save an unchanged stage");
        if (GetTickCount() - nStart > ScaledWait(kStartMs))
            return Fail("the editor did not end");
        Sleep(50);
    }
    const long nCode = editor.WaitExit(kBoxMs);
    if (nCode != 0)
        return Fail("the editor ended with code " + std::to_string(nCode));
    return 0;
}

int CloseGame()
{
    HWND hGame = WaitTop([](const cTopWindow& w) { return w.cls == kGameClass; }, kStartMs);
    if (!hGame)
        return Fail("no game window showed");
    const cProcess game(PidOf(hGame));
    PostMessageA(hGame, WM_CLOSE, 0, 0);
    const long nCode = game.WaitExit(kStartMs);
    if (nCode != 0)
        return Fail("the game ended with code " + std::to_string(nCode) + " (-1: not within the time)");
    return 0;
}

// The editor's first start in a new project: its question to make data\ answered; with yes, the
// editor that shows the first stage.
int NewProject(bool bYes)
{
    DWORD nPid = 0;
    const std::string error = AnswerBox("question to make data", 0, kMakeDataCaption, kMakeDataText,
                                        bYes ? IDYES : IDNO, kStartMs, &nPid);
    if (!error.empty())
        return Fail(error);
    if (!bYes)
        return 0;
    HWND hMain = WaitTop(
        [&](const cTopWindow& w) { return w.nPid == nPid && w.cls == kBoxClass && w.caption == kNewFirstStageCaption; },
        kStartMs);
    if (!hMain || !WaitStage(nPid, kStartMs))
        return Fail("the new project's editor did not show its first stage");
    std::printf("%lu\n", nPid);
    return 0;
}

// The lines of a text file (CP932, as the programs write them); none when it cannot be read.
std::vector<std::string> FileLines(const char* lpPath)
{
    std::vector<std::string> lines;
    HANDLE h = CreateFileA(lpPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lines;
    std::string text;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0)
        text.append(buf, n);
    CloseHandle(h);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A box of the process: a visible dialog-class window that is none of the editor's own windows
// (they carry the editor's caption or are its palettes and tool windows, none of them a box).
HWND BoxOf(DWORD nPid, const std::function<bool(const cTopWindow&)>& isBox)
{
    return FindTop([&](const cTopWindow& w) { return w.nPid == nPid && w.cls == kBoxClass && isBox(w); });
}

bool IsGame(HWND hWnd)
{
    char cls[64] = "";
    GetClassNameA(hWnd, cls, sizeof cls);
    return std::strcmp(cls, kGameClass) == 0;
}

int TestPlay(DWORD nEditor)
{
    HWND hMain = WaitStage(nEditor, kStartMs);
    if (!hMain)
        return Fail("the editor shows no stage");
    PostMessageA(hMain, WM_COMMAND, MAKEWPARAM(IDM_TEST_PLAY_F5, 0), 0);
    // The game's window, or a box of either program that comes before it.
    HWND hGame = WaitTop(
        [](const cTopWindow& w) { return w.cls == kGameClass || (w.cls == kBoxClass && w.caption == kErrorCaption); },
        kStartMs);
    if (hGame && !IsGame(hGame))
        return Fail("a box showed before the game: " + ShownBoxText(hGame));
    if (!hGame)
        return Fail("no game window showed");
    const DWORD nGame = PidOf(hGame);
    // The start-up's end: every box it could show (System.ini, the launcher, a full screen it
    // cannot have) comes before, and holds the start-up while it is open.
    const DWORD nStart = GetTickCount();
    for (;;) {
        bool bStarted = false;
        for (const std::string& line : FileLines("Report_Game.txt"))
            bStarted = bStarted || StartsWith(line, kStartedLine);
        if (bStarted)
            break;
        if (HWND hBox = BoxOf(nGame, [](const cTopWindow&) { return true; }))
            return Fail("the game showed a box: " + ShownBoxText(hBox));
        if (GetTickCount() - nStart > ScaledWait(kStartMs))
            return Fail("the game's start-up did not end");
        Sleep(50);
    }
    if (HWND hBox = BoxOf(nGame, [](const cTopWindow&) { return true; }))
        return Fail("the game showed a box: " + ShownBoxText(hBox));
    if (HWND hBox = BoxOf(nEditor, [](const cTopWindow& w) { return w.caption == kErrorCaption; }))
        return Fail("the editor showed a box: " + ShownBoxText(hBox));
    const LONG_PTR nStyle = GetWindowLongPtrA(hGame, GWL_STYLE);
    RECT rc = {};
    GetClientRect(hGame, &rc);
    if (!(nStyle & WS_CAPTION) || rc.right - rc.left != 640 || rc.bottom - rc.top != 480)
        return Fail("the game does not play in a 640 x 480 window");
    char caption[256] = "";
    if (GetWindowTextA(hGame, caption, sizeof caption) <= 0)
        return Fail("the game's window has no caption");
    for (const char* lpLog : {"Report_Game.txt", "Report_Editor.txt"})
        for (const std::string& line : FileLines(lpLog))
            if (line.find(kFailedLoadText) != std::string::npos)
                return Fail(std::string(lpLog) + " tells a failed load: \"" + line + "\"");
    return 0;
}

int ErrorBox(const std::string& kind, const std::string& program)
{
    const char* lpText = kind == "no-project" ? kNoProjectText : program == "game" ? kNoGameLogText : kNoEditorLogText;
    HWND hBox = WaitBox(0, kErrorCaption, kStartMs);
    if (!hBox)
        return Fail("no error box came");
    const std::string text = ShownBoxText(hBox);
    // The folder's path comes first (a drive letter and its colon).
    if (text.find(lpText) == std::string::npos || text.size() < 3 || text[1] != ':')
        return Fail("the error box reads \"" + text + "\"");
    Press(hBox, IDOK);
    if (!WaitGone(hBox, kBoxMs))
        return Fail("the error box stayed");
    return 0;
}

DWORD PidArg(int argc, char** argv, int n)
{
    return n < argc ? static_cast<DWORD>(std::strtoul(argv[n], nullptr, 10)) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string step = argc > 1 ? argv[1] : "";
    const std::string arg = argc > 2 ? argv[2] : "";
    if (step == "noop")
        return 0;
    if (step == "editor")
        return Editor(PidArg(argc, argv, 2));
    if (step == "change" && argc == 3)
        return Change(PidArg(argc, argv, 2));
    if (step == "second-start" && (arg == "yes" || arg == "no"))
        return SecondStart(arg == "yes");
    if (step == "running" && argc == 3)
        return StillRunning(PidArg(argc, argv, 2));
    if (step == "quit" && argc == 4 && (std::string(argv[3]) == "asks" || std::string(argv[3]) == "plain"))
        return Quit(PidArg(argc, argv, 2), std::string(argv[3]) == "asks");
    if (step == "close-game")
        return CloseGame();
    if (step == "new-project" && (arg == "yes" || arg == "no"))
        return NewProject(arg == "yes");
    if (step == "test-play" && argc == 3)
        return TestPlay(PidArg(argc, argv, 2));
    if (step == "error-box" && (arg == "no-project" || arg == "no-log"))
        return ErrorBox(arg, argc > 3 ? argv[3] : "");
    return Fail("unknown step \"" + step + "\"");
}
