#pragma once
// The fixture of the command dialog window tests: a test page that holds the first flow's commands
// in a command list 1095, in a character data window of a main window on a sample copy, and a
// chain of timer steps that answers the nested modal dialogs from inside their own loops.
#include "editor/flow/DlgCmdSelect.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <deque>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "editor/app/EditorGlobals.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/DataWndPage.h"
#include "editor/flow/CmdLineText.h"
#include "project/CmdTables.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/StageLoad.h"
#include "tests/editor/app/ui/ModalWatcher.h"

namespace {

constexpr int kFlowPageRes = 9811;

// The page: the commands of the copy's first flow, shown in 1095 line by line.
class cFlowTestPage : public cDataWndPage<cEdChara>
{
public:
    cFlowTestPage(cDataWnd* lpHolder, int nPage, cDlgManager* lpManager)
        : cDataWndPage<cEdChara>(kFlowPageRes, lpHolder, nPage, lpManager)
    {
    }
    cVector<cEdCmd>& Cmds() { return m_Copy.m_vFlow.Edit().At(0).m_vCmd.Edit(); }
    HWND List() const { return GetDlgItem(m_hWnd, IDC_CMD_LIST); }

    void RefreshLists() override
    {
        cDataWndPage<cEdChara>::RefreshLists();
        HWND h = List();
        if (!h)
            return;
        SendMessageA(h, LB_RESETCONTENT, 0, 0);
        for (const cEdCmd& cmd : m_Copy.m_vFlow.At(0).m_vCmd) {
            std::string line;
            FormatCmdLine(line, cmd);
            SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
    }
    // What the flow page does: a default command inserted, edited through the selection dialog and
    // kept only on OK.
    int Insert(int nPos)
    {
        Cmds().InsertAt(nPos, cEdCmd());
        m_hList = List();
        const int nResult = RunCmdSelectDlg(this, &m_hList, &Cmds().At(nPos), 1, GetManager());
        if (nResult != 1)
            Cmds().erase(Cmds().begin() + nPos);
        RefreshLists();
        return nResult;
    }
    int Edit(int nPos)
    {
        m_hList = List();
        const int nResult = RunCmdSelectDlg(this, &m_hList, &Cmds().At(nPos), 0, GetManager());
        RefreshLists();
        return nResult;
    }

private:
    HWND m_hList = nullptr;
};

class cFlowTestWnd : public cDataWndOf<cEdChara>
{
public:
    cFlowTestWnd(cWnd* lpParent, cDlgManager* lpManager) : cDataWndOf<cEdChara>(kLayerChara, lpParent, lpManager) {}
    cFlowTestPage* FlowPage() const { return static_cast<cFlowTestPage*>(Page(0)); }

protected:
    bool MakePages() override { return Adopt(new (std::nothrow) cFlowTestPage(this, 0, GetManager())); }
};

[[maybe_unused]] cDataWnd* MakeFlowTestWnd(cWnd* lpParent, cDlgManager* lpManager)
{
    return new (std::nothrow) cFlowTestWnd(lpParent, lpManager);
}

// Steps run one per timer tick on the test's thread, in order; the next tick is armed before a
// step runs, so a step that opens a nested modal dialog (a click sent to a button) is followed by
// the next step inside that dialog's loop.
[[maybe_unused]] std::deque<std::function<void()>>& Steps()
{
    static std::deque<std::function<void()>> steps;
    return steps;
}
[[maybe_unused]] void CALLBACK RunStep(HWND, UINT, UINT_PTR nId, DWORD)
{
    KillTimer(nullptr, nId);
    if (Steps().empty())
        return;
    std::function<void()> step = std::move(Steps().front());
    Steps().pop_front();
    if (!Steps().empty())
        SetTimer(nullptr, 0, 20, &RunStep);
    step();
}
[[maybe_unused]] void RunSteps(std::vector<std::function<void()>> steps)
{
    Steps().assign(steps.begin(), steps.end());
    SetTimer(nullptr, 0, 20, &RunStep);
}

[[maybe_unused]] HWND Dialog(const char* lpCaption)
{
    return FindWindowA("#32770", lpCaption);
}

[[maybe_unused]] std::string Text(HWND hDlg, int nId)
{
    char buf[256] = "";
    GetDlgItemTextA(hDlg, nId, buf, sizeof buf);
    return buf;
}

[[maybe_unused]] bool Enabled(HWND hDlg, int nId)
{
    return IsWindowEnabled(GetDlgItem(hDlg, nId)) != 0;
}

[[maybe_unused]] std::string Line(HWND hList, int i)
{
    const std::vector<std::string> lines = ListLines(hList);
    return i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : std::string("(no line)");
}

class CmdDialog : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        SetDataWndFactory(kLayerChara, &MakeFlowTestWnd);
        EditConfig.m_anDataPage[kLayerChara] = 0;
    }
    void TearDown() override
    {
        Steps().clear();
        g_BgmPlayer.Stop();
        g_MciSound.Stop(0);
        MainWindow::TearDown();
        SetDataWndFactory(kLayerChara, nullptr);
    }
    // A stage whose palette character 1 has one flow, with the test window open on it (mode 1).
    cFlowTestPage* OpenFlowPage(const std::function<void()>& fill = nullptr)
    {
        if (!OpenStage(20, 15, [] { g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player()); }))
            return nullptr;
        g_Stage.m_vPalChara.resize(2);
        g_Stage.m_vPalChara.At(1).m_strName = "walker";
        g_Stage.m_vPalChara.At(1).m_byInheritSrc = kInheritNone;
        g_Stage.m_vPalChara.At(1).m_vFlow.resize(1);
        if (fill)
            fill();
        cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(1);
        cFlowTestWnd* lpWnd = Holder();
        return lpWnd ? lpWnd->FlowPage() : nullptr;
    }
    static cPropSheet*& Slot() { return cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->DataWndSlot(kLayerChara); }
    static cFlowTestWnd* Holder() { return static_cast<cFlowTestWnd*>(Slot()); }
    static bool Closed()
    {
        return Pump(
            [] {
                if (g_MainWnd && g_MainWnd->GetHwnd())
                    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return Slot() == nullptr;
            },
            3000);
    }
    // Music of the sample playing through the editor's player.
    static bool StartMusic()
    {
        g_BgmPlayer.SetBgm(0, "bgm\\Stage.ogg", 100);
        return g_BgmPlayer.Play(0, 0, 1, 0, 1) == 1 && g_BgmPlayer.Ogg().CurrentVoice() >= 0;
    }
    static bool MusicPlaying() { return g_BgmPlayer.Ogg().CurrentVoice() >= 0; }
};

} // namespace
