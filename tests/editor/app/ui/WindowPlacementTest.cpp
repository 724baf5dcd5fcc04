// Every top-level window that the main window and the palettes open lies inside the work area, on
// a small and on a large screen (the work area answered through the placement seam): the tool
// windows of a new stage, the data sheets a palette entry opens from a palette at the right edge,
// the sheets of the main window's menu, the modal dialogs of the menu, the toolbar and the
// palettes' popups with what their buttons open, and the world map window with its palettes and
// dialogs. Each sheet keeps the layout rules of the dialog check as it is shown, with what its
// code laid out.
#include "tests/editor/app/ui/WindowWalk.h"

#include <prsht.h>

#include <algorithm>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/WorkArea.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/palette/PaletteRules.h"
#include "editor/app/worldmap/EventPaletteDlg.h"
#include "editor/app/worldmap/MapChipPaletteDlg.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/chara/CharaGroupDlg.h"
#include "project/EditConfig.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogLayout.h"

namespace {

RECT s_PlacementWork;

RECT PlacementWorkArea(const RECT&)
{
    return s_PlacementWork;
}

// The visible top-level windows of this thread, Wine's IME windows, the drop-down lists of combo
// boxes and the tooltips of toolbars aside.
std::set<HWND> ShownTopWindows()
{
    std::set<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof(cls));
            if (IsWindowVisible(h) && lstrcmpiA(cls, "IME") != 0 && lstrcmpiA(cls, "ComboLBox") != 0 &&
                lstrcmpiA(cls, TOOLTIPS_CLASSA) != 0)
                reinterpret_cast<std::set<HWND>*>(lp)->insert(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The windows of the first set that the second lacks, by class and title.
std::string Names(const std::set<HWND>& now, const std::set<HWND>& before)
{
    std::string out;
    for (HWND h : now) {
        if (before.count(h))
            continue;
        char cls[64] = "", title[128] = "";
        GetClassNameA(h, cls, sizeof(cls));
        GetWindowTextA(h, title, sizeof(title));
        out += std::string(cls) + " \"" + title + "\"; ";
    }
    return out;
}

std::string OutsideWorkArea(HWND hWnd)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    if (rc.left >= s_PlacementWork.left && rc.top >= s_PlacementWork.top && rc.right <= s_PlacementWork.right && rc.bottom <= s_PlacementWork.bottom)
        return "";
    char title[128] = "";
    GetWindowTextA(hWnd, title, sizeof(title));
    std::ostringstream out;
    out << "window \"" << title << "\" [" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom
        << "] outside the work area [" << s_PlacementWork.left << "," << s_PlacementWork.top << "," << s_PlacementWork.right << ","
        << s_PlacementWork.bottom << "]";
    return out.str();
}

// The layout rules on a window as shown: a sheet's current page, or the window itself.
std::vector<std::string> ShownLayoutFindings(HWND hWnd)
{
    HWND hPage = reinterpret_cast<HWND>(SendMessageA(hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    char title[128] = "";
    GetWindowTextA(hWnd, title, sizeof(title));
    std::vector<std::string> findings;
    for (const std::string& f : LayoutFindings(hPage ? hPage : hWnd))
        findings.push_back(std::string("window \"") + title + "\": " + f);
    return findings;
}

struct WorkSize
{
    int nWidth;
    int nHeight;
};

class WindowPlacement : public WindowWalk, public testing::WithParamInterface<WorkSize>
{
protected:
    void SetUp() override
    {
        s_PlacementWork = {0, 0, GetParam().nWidth, GetParam().nHeight};
        m_PrevHook = SetWorkAreaHook(&PlacementWorkArea);
        WindowWalk::SetUp();
    }
    void TearDown() override
    {
        WindowWalk::TearDown();
        SetWorkAreaHook(m_PrevHook);
    }

    // Runs the action (a command or an entry to edit) and checks every window it opens, modal or
    // modeless, while it is open; then closes them and waits until they are gone.
    void CheckOpened(const char* lpLabel, const std::function<void()>& action)
    {
        SCOPED_TRACE(lpLabel);
        const std::set<HWND> before = ShownTopWindows();
        std::vector<std::string> findings;
        int nOpened = 0;
        bool bChecked = false;
        // The check runs from a timer of this thread: inside a modal dialog's loop, or in the pump
        // below for modeless windows. A timer that fires before the window shows comes again.
        int nTries = 0;
        std::function<void()> check;
        check = [&] {
            std::vector<HWND> opened;
            for (HWND h : ShownTopWindows())
                if (!before.count(h))
                    opened.push_back(h);
            if (opened.empty() && ++nTries < 200) {
                WhenDialogOpens(check);
                return;
            }
            for (HWND h : opened) {
                ++nOpened;
                const std::string f = OutsideWorkArea(h);
                if (!f.empty())
                    findings.push_back(f);
                for (const std::string& layout : ShownLayoutFindings(h))
                    findings.push_back(layout);
                char cls[64] = "";
                GetClassNameA(h, cls, sizeof(cls));
                if (SendMessageA(h, PSM_GETCURRENTPAGEHWND, 0, 0)) {
                    // The sheet goes with the main loop's next message.
                    SendMessageA(h, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                } else if (lstrcmpA(cls, "#32770") == 0) {
                    PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
                } else {
                    PostMessageA(h, WM_CLOSE, 0, 0);
                }
            }
            bChecked = true;
        };
        WhenDialogOpens(check);
        action();
        EXPECT_TRUE(Pump([&] { return bChecked; }, 10000));
        EXPECT_TRUE(Pump(
            [&] {
                const std::set<HWND> now = ShownTopWindows();
                for (HWND h : now)
                    if (!before.count(h))
                        return false;
                return true;
            },
            10000))
            << "still open: " << Names(ShownTopWindows(), before);
        EXPECT_GT(nOpened, 0) << "nothing opened";
        for (const std::string& f : findings)
            ADD_FAILURE() << f;
    }

    static void ForgetPlacements()
    {
        for (int i = 0; i < cEditConfig::kWndCount; ++i)
            EditConfig.m_aPlacements[i].m_bValid = 0;
    }

    // Moves a window, keeping its size, so that its top-left corner is that far from the work
    // area's bottom-right corner.
    static void PushToCorner(HWND hWnd, int nFromRight, int nFromBottom)
    {
        SetWindowPos(hWnd, nullptr, s_PlacementWork.right - nFromRight, s_PlacementWork.bottom - nFromBottom, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The sample's first stage, every window without a remembered place, the stage editor near
    // the work area's bottom-right corner; from then on every window the walks find open is
    // checked as it is first found.
    void OpenSampleAtTheCorner(cDialogRecorder& dialogs)
    {
        ForgetPlacements();
        ASSERT_NO_FATAL_FAILURE(OpenSample(dialogs));
        PushToCorner(g_MainWnd->GetHwnd(), 200, 150);
        m_Seen = [this](HWND h) {
            ++m_nSeen;
            const std::string f = OutsideWorkArea(h);
            if (!f.empty())
                m_Findings.push_back(f);
        };
    }
    void ExpectNoWalkedFindings()
    {
        for (const std::string& f : m_Findings)
            ADD_FAILURE() << f;
        m_Findings.clear();
    }

    // A stage with a few entries in each stage palette, every window without a remembered place.
    cMainWnd* OpenPlainStage()
    {
        ForgetPlacements();
        cMainWnd* lpMain = OpenStage(40, 30, [] {
            g_Stage.m_vPalBlock.resize(4);
            g_Stage.m_vPalChara.resize(4);
            g_Stage.m_vPalItem.resize(4);
        });
        PumpFor(100);
        return lpMain;
    }

    int m_nSeen = 0;
    std::vector<std::string> m_Findings;

private:
    WorkAreaHook m_PrevHook = nullptr;
};

TEST_P(WindowPlacement, ToolWindowsAndTheDataSheetsOfPalettesAtTheEdge)
{
    cMainWnd* lpMain = OpenPlainStage();
    ASSERT_NE(lpMain, nullptr);

    for (const std::string& layout : ShownLayoutFindings(lpMain->GetHwnd()))
        ADD_FAILURE() << layout;
    // The tool windows of the stage, shown or not.
    RECT rcMain;
    GetWindowRect(lpMain->GetHwnd(), &rcMain);
    const RECT rcCaption = {rcMain.left, rcMain.top, rcMain.right, rcMain.top + GetSystemMetrics(SM_CYCAPTION)};
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot) {
        SCOPED_TRACE(nSlot);
        cDlg* lpTool = lpMain->ToolWndSlot(nSlot);
        ASSERT_NE(lpTool, nullptr);
        const std::string f = OutsideWorkArea(lpTool->GetHwnd());
        EXPECT_TRUE(f.empty()) << f;
        for (const std::string& layout : ShownLayoutFindings(lpTool->GetHwnd()))
            ADD_FAILURE() << layout;
        RECT rc, rcCommon;
        GetWindowRect(lpTool->GetHwnd(), &rc);
        EXPECT_FALSE(IntersectRect(&rcCommon, &rc, &rcCaption)) << "covers the main window's caption";
    }
    // A palette shows at least one row of cells, however short its list.
    for (int nKind = 0; nKind < 3; ++nKind) {
        cPaletteDlg* lpPalette = cPaletteDlg::Instance(kPaletteStage, nKind);
        ASSERT_NE(lpPalette, nullptr);
        EXPECT_GE(lpPalette->GetFrame().nUsableH, kPaletteCell) << nKind;
    }

    // The data sheets, from palettes at the right edge of the work area.
    for (int nKind = 0; nKind < 3; ++nKind) {
        cPaletteDlg* lpPalette = cPaletteDlg::Instance(kPaletteStage, nKind);
        RECT rc;
        GetWindowRect(lpPalette->GetHwnd(), &rc);
        SetWindowPos(lpPalette->GetHwnd(), nullptr, s_PlacementWork.right - (rc.right - rc.left),
                     s_PlacementWork.top + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(lpPalette->GetHwnd(), SW_SHOWNA);
        CheckOpened("data sheet", [&] { lpPalette->EditEntry(1); });
    }
}

TEST_P(WindowPlacement, SheetsOfTheMainMenu)
{
    ASSERT_NE(OpenPlainStage(), nullptr);

    const struct
    {
        const char* lpLabel;
        UINT nId;
    } commands[] = {
        {"stage settings", IDM_STAGE_SETTINGS},
        {"database", IDM_DATABASE},
        {"system", IDM_SYSTEM},
        {"project options", IDM_PRJ_OPTION},
    };
    for (const auto& c : commands)
        CheckOpened(c.lpLabel, [&] { Command(c.nId); });
}

// With the stage editor and the palettes pushed against the bottom-right corner of the work area,
// a window placed by its owner's place would reach past the edges: every modal dialog of the menu,
// the toolbar and the palettes' popups opens inside, and so does each window its buttons open.
TEST_P(WindowPlacement, ModalDialogsOfTheMenuAndThePalettesWithWhatTheyOpen)
{
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    ASSERT_NO_FATAL_FAILURE(OpenSampleAtTheCorner(dialogs));

    const UINT kCommands[] = {IDM_STAGE_NEW,  IDM_STAGE_SETTINGS, IDM_STAGE_OPTIONS, IDM_DATABASE,
                              IDM_SYSTEM,     IDM_PRJ_OPTION,     IDM_BMP_CONVERT};
    for (UINT nId : kCommands) {
        SCOPED_TRACE(nId);
        EXPECT_FALSE(Walk(nId, 1).empty()) << "nothing opened";
    }
    const UINT kPopups[] = {IDM_PLT_DATA_COUNT, IDM_PLT_DATA_MOVE};
    for (int nPalette = 0; nPalette < 2; ++nPalette) {
        for (int nKind = 0; nKind < 3; ++nKind) {
            SCOPED_TRACE(nPalette * 10 + nKind);
            cPaletteDlg* lpPalette = cPaletteDlg::Instance(nPalette, nKind);
            ASSERT_NE(lpPalette, nullptr);
            const HWND hPalette = lpPalette->GetHwnd();
            ShowWindow(hPalette, SW_SHOWNA);
            PushToCorner(hPalette, 60, 60);
            for (UINT nId : kPopups) {
                EXPECT_FALSE(Walk([hPalette, nId] { SendMessageA(hPalette, WM_COMMAND, nId, 0); }, 1, "a popup").empty())
                    << nId << " opened nothing";
            }
            EXPECT_FALSE(Walk([lpPalette] { lpPalette->EditEntry(1); }, 1, "a data sheet").empty());
        }
    }
    EXPECT_GT(m_nPresses, 0);
    ExpectNoWalkedFindings();
}

// The world map window opened from a stage editor at the bottom-right corner: the window, the
// palettes of both modes, the settings and every window their buttons open lie inside.
TEST_P(WindowPlacement, TheWorldMapWindowItsPalettesAndDialogs)
{
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    ASSERT_NO_FATAL_FAILURE(OpenSampleAtTheCorner(dialogs));

    // The window hides the stage editor while it is open: it is looked at as it opens.
    Command(IDM_WORLD_MAP);
    cWorldMapWnd* lpMap = cWorldMapWnd::Live();
    ASSERT_NE(lpMap, nullptr);
    ASSERT_NE(lpMap->GetChipPalette(), nullptr);
    const HWND hMap = lpMap->GetHwnd();
    m_Seen(hMap);
    m_Seen(lpMap->GetChipPalette()->GetHwnd());
    const auto palette = [](HWND h) {
        const cWorldMapWnd* lpWnd = cWorldMapWnd::Live();
        return lpWnd && ((lpWnd->GetChipPalette() && lpWnd->GetChipPalette()->GetHwnd() == h) ||
                         (lpWnd->GetEventPalette() && lpWnd->GetEventPalette()->GetHwnd() == h));
    };
    const UINT kCommands[] = {IDM_WORLD_SETTINGS, IDM_WORLD_EVENT_MODE, IDM_WORLD_CHIP_MODE};
    for (UINT nId : kCommands) {
        SCOPED_TRACE(nId);
        Walk([hMap, nId] { SendMessageA(hMap, WM_COMMAND, nId, 0); }, 2, "a world map command", hMap, palette);
    }
    // Besides the window and the chip palette, the settings, the event palette and what their
    // buttons open were found.
    EXPECT_GT(m_nSeen, 4);
    boxes.Answer(IDNO);
    Walk([hMap] { SendMessageA(hMap, WM_COMMAND, IDM_WORLD_QUIT, 0); }, 0, "the quit", hMap);
    EXPECT_FALSE(IsWindow(hMap));
    ExpectNoWalkedFindings();
}

// The world map window and its palettes open at their remembered places wherever the work area shows
// enough of their caption bars to take them, moved in by the least amount where they stick out of it;
// a remembered place whose caption bar the work area does not show (a monitor since unplugged, a lower
// resolution) gives way to the window's default place, held inside the work area.
TEST_P(WindowPlacement, TheWorldMapKeepsARememberedPlaceThatFits)
{
    cBoxRecorder boxes(IDNO);
    enum class Opens
    {
        Kept,
        MovedIn, // to the work area's left or top edge
        MovedLeft,
        MovedUp,
        AtDefault,
    };
    const struct
    {
        const char* lpLabel;
        int x;
        int y;
        bool bFromBottom; // y counts up from the work area's bottom edge
        Opens opens;
        bool bFromRight = false; // x counts left from the work area's right edge
    } kPlaces[] = {
        {"inside", 30, 20, false, Opens::Kept},
        {"a pixel past the left edge", -1, 20, false, Opens::MovedIn},
        {"a pixel above the top edge", 30, -1, false, Opens::MovedIn},
        {"its caption bar shown, past the right edge", 80, 40, false, Opens::MovedLeft, true},
        {"its caption bar shown, past the bottom edge", 30, 100, true, Opens::MovedUp},
        {"right of the area", 1300, 40, false, Opens::AtDefault},
        {"its caption bar's top rows alone above the bottom edge", 20, 5, true, Opens::AtDefault},
        {"left of and above the area", -300, -200, false, Opens::AtDefault},
        {"far away, as an unplugged monitor leaves it", 5000, 5000, false, Opens::AtDefault},
    };
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(place.lpLabel);
        const int x = place.bFromRight ? s_PlacementWork.right - place.x : place.x;
        const int y = place.bFromBottom ? s_PlacementWork.bottom - place.y : place.y;
        for (int nSlot : {cEditConfig::kWndWorldMap, cEditConfig::kWndMapChips, cEditConfig::kWndEvents}) {
            cWndPlacementRec& rec = EditConfig.m_aPlacements[nSlot];
            rec.m_bValid = 1;
            rec.m_nX = x;
            rec.m_nY = y;
            rec.m_nWidth = 320;
            rec.m_nHeight = 240;
        }
        // ptDefault: where the window opens without a remembered place, before it is held inside.
        const auto expectPlaced = [&](HWND h, POINT ptDefault) {
            RECT rc;
            GetWindowRect(h, &rc);
            const std::string f = OutsideWorkArea(h);
            EXPECT_TRUE(f.empty()) << f;
            if (place.opens == Opens::MovedUp) {
                // (A palette may shrink to its cells after it was placed: it ends at or above the
                // bottom edge.)
                EXPECT_EQ(rc.left, x);
                EXPECT_LT(rc.top, y);
                return;
            }
            if (place.opens == Opens::MovedLeft) {
                // (The same for its right edge.)
                EXPECT_LT(rc.left, x);
                EXPECT_EQ(rc.top, y);
                return;
            }
            const POINT expected =
                place.opens == Opens::Kept      ? POINT{x, y}
                : place.opens == Opens::MovedIn ? POINT{std::max(x, 0), std::max(y, 0)}
                                                : ClampToWorkArea(ptDefault, rc.right - rc.left, rc.bottom - rc.top,
                                                                  s_PlacementWork);
            EXPECT_EQ(rc.left, expected.x);
            EXPECT_EQ(rc.top, expected.y);
        };
        RECT rcMain;
        ASSERT_TRUE(GetWindowRect(g_MainWnd->GetHwnd(), &rcMain));
        Command(IDM_WORLD_MAP);
        cWorldMapWnd* lpMap = cWorldMapWnd::Live();
        ASSERT_NE(lpMap, nullptr);
        const HWND hMap = lpMap->GetHwnd();
        // The map opens where the stage editor is; its chip palette right of the map, the event
        // palette right of the stage editor.
        expectPlaced(hMap, {rcMain.left, rcMain.top});
        RECT rcMap;
        ASSERT_TRUE(GetWindowRect(hMap, &rcMap));
        // Each mode's palette replaces the other one: each is looked at while it is open.
        SendMessageA(hMap, WM_COMMAND, IDM_WORLD_CHIP_MODE, 0);
        ASSERT_NE(lpMap->GetChipPalette(), nullptr);
        expectPlaced(lpMap->GetChipPalette()->GetHwnd(), {rcMap.right, rcMap.top + 10});
        SendMessageA(hMap, WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
        ASSERT_NE(lpMap->GetEventPalette(), nullptr);
        expectPlaced(lpMap->GetEventPalette()->GetHwnd(), {rcMain.right, rcMain.top + 10});
        SendMessageA(hMap, WM_COMMAND, IDM_WORLD_QUIT, 0);
        ASSERT_TRUE(Pump([hMap] { return !IsWindow(hMap); }, 5000));
    }
}

INSTANTIATE_TEST_SUITE_P(SmallAndLarge, WindowPlacement, testing::Values(WorkSize{1024, 768}, WorkSize{1280, 1024}),
                         [](const testing::TestParamInfo<WorkSize>& p) {
                             return std::to_string(p.param.nWidth) + "x" + std::to_string(p.param.nHeight);
                         });

} // namespace
