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
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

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
    return Fail("unknown step \"" + step + "\"");
}
