// Looking is not saving: each sheet of the project's settings (the database window, the System
// settings sheet, the project options window with the data windows of its default records) opened
// on an untouched sample copy, every page shown, then OK: every file of the project keeps its bytes.
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/MouseInput.h"

#include <prsht.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/chara/DataWnd.h"
#include "editor/database/DatabaseWnd.h"
#include "editor/database/PrjOptionWnd.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogRecorder.h"

namespace {

using FileMap = std::map<std::string, std::string>;

// Every file under the folder (relative path -> bytes), the editor's own settings and logs left out:
// they record windows and runs, not the project.
void ReadTree(const std::string& folder, const std::string& relative, FileMap* lpFiles)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + relative + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string path = relative + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (lstrcmpiA(path.c_str(), "e_data") != 0)
                ReadTree(folder, path + "\\", lpFiles);
        } else if (lstrcmpiA(name.c_str(), "Report_Editor.txt") != 0 && lstrcmpiA(name.c_str(), "EC_Editor.txt") != 0) {
            HANDLE hFile = CreateFileA((folder + path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
            std::string bytes;
            if (hFile != INVALID_HANDLE_VALUE) {
                bytes.resize(GetFileSize(hFile, nullptr));
                DWORD nRead = 0;
                if (!bytes.empty())
                    ReadFile(hFile, &bytes[0], static_cast<DWORD>(bytes.size()), &nRead, nullptr);
                bytes.resize(nRead);
                CloseHandle(hFile);
            }
            (*lpFiles)[path] = bytes;
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

// The first byte that differs, for the message.
std::string Difference(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "size " + std::to_string(a.size()) + " -> " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(i);
}

class OkWithoutChange : public MainWindow
{
protected:
    FileMap Files() const
    {
        FileMap files;
        ReadTree(m_Project.Path(), "", &files);
        return files;
    }
    // Every page of the sheet shown once (the last one stays current), as a maker looks through it.
    static void ShowEveryPage(HWND hSheet)
    {
        HWND hTab = PropSheet_GetTabControl(hSheet);
        const int nPages = hTab ? TabCtrl_GetItemCount(hTab) : 0;
        for (int i = 0; i < nPages; ++i) {
            PropSheet_SetCurSel(hSheet, nullptr, i);
            Idle(20);
        }
    }
    // The editor's loop for a while: messages, and the idle step's ticks of every window and the
    // database window's previews.
    static void Idle(DWORD nMs)
    {
        PumpIdle(
            [] {
                if (cDatabaseWnd* lpDb = static_cast<cDatabaseWnd*>(g_MainWnd->DatabaseSlot()))
                    lpDb->PreviewTick(1);
                return false;
            },
            nMs);
    }
    // OK, then the registry's next pass ends the sheet.
    static bool PressOk(HWND hSheet, const std::function<bool()>& closed)
    {
        PropSheet_PressButton(hSheet, PSBTN_OK);
        return Pump(
            [&closed] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return closed();
            },
            5000);
    }
};

} // namespace

// The database window, the System settings sheet and the project options window in turn; the
// options window also opens the data window of each default record (block, character, item), shows
// all its pages and presses its OK before its own OK.
TEST_F(OkWithoutChange, EverySheetLeavesEveryFileAsItWas)
{
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    ASSERT_TRUE(Files().count("data\\database\\AnimeSet.dat"));

    struct Sheet
    {
        const char* lpLabel;
        UINT nCommand;
        cPropSheet* (*lpSlot)();
    };
    const Sheet sheets[] = {
        {"database window", IDM_DATABASE, [] { return g_MainWnd->DatabaseSlot(); }},
        {"System settings", IDM_SYSTEM, [] { return g_MainWnd->SystemSheetSlot(); }},
        {"project options", IDM_PRJ_OPTION, [] { return g_MainWnd->PrjOptionSlot(); }},
    };
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.lpLabel);
        const FileMap before = Files();
        Command(s.nCommand);
        cPropSheet* lpSheet = s.lpSlot();
        ASSERT_NE(lpSheet, nullptr);
        const HWND hSheet = lpSheet->GetHwnd();
        ASSERT_NE(hSheet, nullptr);
        if (s.nCommand == IDM_PRJ_OPTION) {
            PropSheet_SetCurSel(hSheet, nullptr, 0);
            PumpFor(20);
            const HWND hGeneral = PropSheet_GetCurrentPageHwnd(hSheet);
            for (int nKind : {kLayerBlock, kLayerChara, kLayerItem}) {
                SCOPED_TRACE(nKind);
                static const int kButtons[] = {IDC_PO_DEF_BLOCK, IDC_PO_DEF_CHARA, IDC_PO_DEF_ITEM};
                SendDlgItemMessageA(hGeneral, kButtons[nKind], BM_CLICK, 0, 0);
                cPropSheet** lpSlot = DataOwnerSlot(nKind, kEditProjectDefault);
                ASSERT_NE(lpSlot, nullptr);
                ASSERT_NE(*lpSlot, nullptr);
                ShowEveryPage((*lpSlot)->GetHwnd());
                EXPECT_TRUE(PressOk((*lpSlot)->GetHwnd(), [lpSlot] { return *lpSlot == nullptr; }));
            }
        }
        ShowEveryPage(hSheet);
        EXPECT_TRUE(PressOk(hSheet, [&s] { return s.lpSlot() == nullptr; }));
        const FileMap after = Files();
        for (const auto& file : before) {
            const auto it = after.find(file.first);
            if (it == after.end())
                ADD_FAILURE() << file.first << " is gone";
            else if (it->second != file.second)
                ADD_FAILURE() << file.first << " rewritten differently: " << Difference(file.second, it->second);
        }
        for (const auto& file : after) {
            if (!before.count(file.first))
                ADD_FAILURE() << file.first << " is new";
        }
    }
    EXPECT_EQ(boxes.Count(), 0u);
}
