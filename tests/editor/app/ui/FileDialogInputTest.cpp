// The editor's file dialogs are the system's own: what a person types into them never ends the
// editor. Each chooser of a table (the stage's open and save as, the stage palette's save, the
// database's picture, the System settings' sound, the bitmap tool's files) opens its real dialog,
// into whose name field a thread of the test types a name of 240 letters and presses Enter twice:
// each time the editor refuses it with a box that says why, and the dialog stays; so with two
// names where one file is chosen (which the system gives back as its folder). キャンセル, or Esc
// typed on the keyboard, then closes it; Esc cancels the bitmap tool's folder choice as well.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/FileDialog.h"
#include "common/UiSeam.h"
#include "editor/app/bitmap/BmpConvDlg.h"
#include "editor/database/DatabaseRules.h"
#include "editor/database/DatabaseWnd.h"
#include "editor/database/SystemPages.h"
#include "editor/database/SystemSheet.h"
#include "resources/EditorDatabaseResource.h"
#include "resources/EditorSystemResource.h"
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/support/FileDialogInput.h"
#include "tests/support/WaitScale.h"

namespace {

// The boxes of the test, answered with their safe button from the thread that shows them; the
// refusals of a name are counted for the typing thread.
std::atomic<int> s_nRefusals{0};
std::mutex s_BoxLock;
std::vector<std::string> s_BoxTexts;

int RecordBox(HWND, const char* lpText, const char*, UINT uType)
{
    {
        std::lock_guard<std::mutex> lock(s_BoxLock);
        s_BoxTexts.push_back(lpText);
    }
    for (FileNameRefusal refusal : {FileNameRefusal::TooLong, FileNameRefusal::Several})
        if (std::strcmp(lpText, FileNameRefusalText(refusal)) == 0)
            ++s_nRefusals;
    return cBoxRecorder::SafeAnswer(uType);
}

bool WaitFor(const std::function<bool()>& done, DWORD nMs)
{
    const DWORD nStart = GetTickCount();
    while (!done()) {
        if (GetTickCount() - nStart > ScaledWait(nMs))
            return false;
        Sleep(20);
    }
    return true;
}

// The visible window of the thread that the test is looking for, or null.
HWND ThreadWindow(DWORD nThread, const std::function<bool(HWND)>& match)
{
    struct Search
    {
        const std::function<bool(HWND)>* lpMatch;
        HWND found;
    } search{&match, nullptr};
    EnumThreadWindows(
        nThread,
        [](HWND h, LPARAM lp) -> BOOL {
            Search* s = reinterpret_cast<Search*>(lp);
            if (!IsWindowVisible(h) || !(*s->lpMatch)(h))
                return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What the typing thread saw of one dialog.
struct Outcome
{
    std::string title;
    int nRefused = 0;
    bool bStayed = true; // the dialog was there after each refusal
    bool bClosed = false;
};

// A modal window of the editor that holds the chooser: its button opens the dialog, and it is
// closed once the dialog is.
struct Host
{
    const char* lpCaption;
    int nButton;
};

// The typing thread: the dialog found once it has listed its folder (the folder browser once it
// shows its tree), each text typed and Enter pressed twice, then キャンセル or Esc.
void Drive(DWORD nThread, const Host* lpHost, const std::vector<std::string>& texts, bool bEscape, Outcome& out)
{
    HWND hHost = nullptr;
    if (lpHost) {
        const auto isHost = [&](HWND h) {
            char caption[128] = "";
            GetWindowTextA(h, caption, sizeof caption);
            return std::strcmp(caption, lpHost->lpCaption) == 0;
        };
        if (!WaitFor([&] { return (hHost = ThreadWindow(nThread, isHost)) != nullptr; }, 10000))
            return;
        ClickDialogButton(hHost, lpHost->nButton);
    }
    HWND hDlg = nullptr;
    const auto isFileDialog = [](HWND h) {
        char cls[32] = "";
        GetClassNameA(h, cls, sizeof cls);
        return std::strcmp(cls, "#32770") == 0 &&
               ((FileDialogNameField(h) != nullptr && FileDialogListed(h)) ||
                FindWindowExA(h, nullptr, WC_TREEVIEWA, nullptr) != nullptr);
    };
    if (WaitFor([&] { return (hDlg = ThreadWindow(nThread, isFileDialog)) != nullptr; }, 20000)) {
        char title[128] = "";
        GetWindowTextA(hDlg, title, sizeof title);
        out.title = title;
        HWND hName = FileDialogNameField(hDlg);
        for (const std::string& text : hName ? texts : std::vector<std::string>()) {
            TypeIntoField(hName, text);
            for (int nEnter = 0; nEnter < 2 && IsWindow(hDlg); ++nEnter) {
                const int nBefore = s_nRefusals.load();
                PostKeyPress(hName, VK_RETURN);
                // The system's own box, when the name reached it, is answered before going on: a
                // dialog is never cancelled from under its box.
                HWND hBox = nullptr;
                const auto systemBox = [&](HWND h) { return h != hDlg && GetWindow(h, GW_OWNER) == hDlg; };
                WaitFor(
                    [&] {
                        return s_nRefusals.load() > nBefore || !IsWindow(hDlg) ||
                               (hBox = ThreadWindow(nThread, systemBox)) != nullptr;
                    },
                    10000);
                if (hBox) {
                    ClickDialogButton(hBox, IDOK);
                    WaitFor([&] { return !IsWindow(hBox); }, 10000);
                }
                out.nRefused += s_nRefusals.load() > nBefore ? 1 : 0;
                out.bStayed = out.bStayed && IsWindow(hDlg);
            }
        }
        if (IsWindow(hDlg)) {
            if (bEscape) {
                WaitFor(
                    [&] {
                        SetForegroundWindow(hDlg);
                        return GetForegroundWindow() == hDlg;
                    },
                    10000);
                PressKey(VK_ESCAPE, false);
            } else {
                ClickDialogButton(hDlg, IDCANCEL);
            }
            out.bClosed = WaitFor([&] { return !IsWindow(hDlg); }, 10000);
        }
        // A dialog still open is ended by the fixture's watchdog.
    }
    if (hHost)
        PostMessageA(hHost, WM_CLOSE, 0, 0);
}

class FileDialogInput : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        m_PrevFileHook = SetFileDialogHook(nullptr);
        m_PrevFolderHook = SetBrowseFolderHook(nullptr);
        m_PrevBoxHook = SetMessageBoxHook(&RecordBox);
    }
    void TearDown() override
    {
        SetFileDialogHook(m_PrevFileHook);
        SetBrowseFolderHook(m_PrevFolderHook);
        SetMessageBoxHook(m_PrevBoxHook);
        MainWindow::TearDown();
    }
    FileDialogHook m_PrevFileHook = nullptr;
    BrowseFolderHook m_PrevFolderHook = nullptr;
    MessageBoxHook m_PrevBoxHook = nullptr;
};

// A browse button on a page of one of the main window's property sheets (opened by its command,
// kept in its slot), pressed once the page is prepared; the sheet is cancelled after.
void BrowseInSheet(UINT nCommand, const std::function<cPropSheet*()>& slot, int nPage,
                   const std::function<HWND(cPropSheet*)>& page, const std::function<void(HWND)>& prepare, int nButton)
{
    SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nCommand, 0);
    cPropSheet* lpSheet = slot();
    if (!lpSheet)
        return;
    PropSheet_SetCurSel(lpSheet->GetHwnd(), nullptr, nPage);
    PumpFor(30);
    const HWND hPage = page(lpSheet);
    if (hPage) {
        prepare(hPage);
        SendDlgItemMessageA(hPage, nButton, BM_CLICK, 0, 0);
    }
    PostMessageA(lpSheet->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    Pump([&] { return slot() == nullptr; }, 3000);
}

// The database's first picture, chosen for its browse button.
void ChooseFirstPicture(HWND hPage)
{
    SendDlgItemMessageA(hPage, IDC_DB_PICTURE_LIST, LB_SETSEL, TRUE, 0);
    SendDlgItemMessageA(hPage, IDC_DB_PICTURE_LIST, LB_SETCARETINDEX, 0, 0);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_DB_PICTURE_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hPage, IDC_DB_PICTURE_LIST)));
}

} // namespace

TEST_F(FileDialogInput, ANameTheSystemCannotTakeIsRefusedInEachChooserAndTheDialogStays)
{
    ASSERT_NE(OpenStage(16, 16), nullptr);
    // A name that would fit alone, but not joined to the folder of Ctrl+O's dialog: the whole path
    // is 260 bytes.
    char cwd[MAX_PATH] = "";
    ASSERT_GT(GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
    const std::string stageFolder = std::string(cwd) + "\\data\\stgk\\";
    ASSERT_LT(stageFolder.size(), 200u);
    const std::string pastTheFolder(MAX_PATH - stageFolder.size() - 2, 'a');
    const Host bmpTool{"ビットマップ変換ツール", IDC_BMP_ADD};
    const Host bmpOutput{"ビットマップ変換ツール", IDC_BMP_BROWSE};
    const struct
    {
        const char* lpTitle;
        std::function<void()> open; // on the test's thread, until the dialog is closed
        const Host* lpHost;
        bool bEscape;
        std::vector<std::string> texts = {std::string(240, 'a')};
    } rows[] = {
        {"読み込むファイルの選択", [] { Command(IDM_STAGE_OPEN_KEY); }, nullptr, false,
         {std::string(240, 'a'), "\"Grass-1.stgk_890\" \"Hill-1.stgk_890\"", pastTheFolder + ".s"}},
        {"保存先のファイルの選択", [] { Command(IDM_SAVE_STAGE_AS); }, nullptr, true, {"\"x\" \"y\"", std::string(240, 'a')}},
        {"保存先のファイルの選択", [] { Command(IDM_SAVE_STAGE_PALETTE); }, nullptr, false},
        {"ビットマップの選択",
         [] {
             BrowseInSheet(
                 IDM_DATABASE, [] { return g_MainWnd->DatabaseSlot(); }, kDbPagePicture,
                 [](cPropSheet* lpDb) { return static_cast<cDatabaseWnd*>(lpDb)->Page(kDbPagePicture)->GetHwnd(); },
                 ChooseFirstPicture, IDC_DB_BROWSE);
         },
         nullptr, false},
        {"効果音の選択",
         [] {
             BrowseInSheet(
                 IDM_SYSTEM, [] { return g_MainWnd->SystemSheetSlot(); }, kSysPageStock,
                 [](cPropSheet* lpSheet) { return static_cast<cSystemSheet*>(lpSheet)->Page(kSysPageStock)->GetHwnd(); },
                 [](HWND) {}, IDC_SYS3_SOUND_BROWSE_3);
         },
         nullptr, false},
        {"bmpの選択", [] { Command(IDM_BMP_CONVERT); }, &bmpTool, true},
        {"", [] { Command(IDM_BMP_CONVERT); }, &bmpOutput, true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(*row.lpTitle ? row.lpTitle : "出力先のパス指定");
        Outcome out;
        std::thread typist(Drive, GetCurrentThreadId(), row.lpHost, std::cref(row.texts), row.bEscape, std::ref(out));
        row.open();
        typist.join();
        // The folder browser's caption is the system's own.
        if (*row.lpTitle) {
            EXPECT_EQ(out.title, row.lpTitle);
        }
        EXPECT_EQ(out.nRefused, 2 * static_cast<int>(row.texts.size()));
        EXPECT_TRUE(out.bStayed);
        EXPECT_TRUE(out.bClosed) << (row.bEscape ? "by Esc" : "by キャンセル");
        ASSERT_NE(g_MainWnd, nullptr);
    }
    std::lock_guard<std::mutex> lock(s_BoxLock);
    for (const std::string& text : s_BoxTexts)
        EXPECT_TRUE(text == FileNameRefusalText(FileNameRefusal::TooLong) ||
                    text == FileNameRefusalText(FileNameRefusal::Several) ||
                    text.find("ファイル名が変更された可能性") != std::string::npos ||
                    text.find("プレイヤーが配置されていない") != std::string::npos)
            << text;
}
