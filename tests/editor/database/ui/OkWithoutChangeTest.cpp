// Looking is not saving: each sheet of the project's settings (the database window, the System
// settings sheet, the project options window with the data windows of its default records) opened
// on an untouched sample copy, every page shown, then OK: every file of the project keeps its bytes.
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/MouseInput.h"
#include "tests/editor/app/ui/ProjectFiles.h"

#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/chara/DataWnd.h"
#include "editor/database/DatabaseWnd.h"
#include "editor/database/PrjOptionWnd.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogRecorder.h"

namespace {

class OkWithoutChange : public MainWindow
{
protected:
    FileMap Files() const { return ProjectFiles(m_Project.Path()); }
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
                cPropSheet** lpSlot = OpenDefaultRecordWindow(hGeneral, nKind);
                ASSERT_NE(lpSlot, nullptr);
                ShowEveryPage((*lpSlot)->GetHwnd());
                EXPECT_TRUE(PressOk((*lpSlot)->GetHwnd(), [lpSlot] { return *lpSlot == nullptr; }));
            }
        }
        ShowEveryPage(hSheet);
        EXPECT_TRUE(PressOk(hSheet, [&s] { return s.lpSlot() == nullptr; }));
        ExpectSameFiles(before, Files());
    }
    EXPECT_EQ(boxes.Count(), 0u);
}
