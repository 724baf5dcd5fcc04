#pragma once
// cWorldEventDlg: the world event dialog (dialog 161, modal). It edits a working copy of one world
// map event, its name and its pages (1 to 99, listed as "ワールド番号 %d"), each page's type, look,
// world number, world name, start stage, clear options, appearance condition, total score and
// variation; OK takes an undo step of the world map and writes the copy over the event, Cancel
// drops it. Only common variable names renamed here survive a Cancel: data\GValInfo.dat is written
// at once.
#include <windows.h>

#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/controls/CtrlList.h"
#include "project/WorldEvent.h"

// What the dialog edits: the event, and whether it is a new one (carried, not used).
struct cWorldEventArg
{
    cWorldEvent* lpEvent;
    int bNew;
};

// The appearance variable lines: "変数条件なし", then "%03d name" for common variables 1 .. n - 1
// (bWithNone), or those lines alone.
void WorldEventVarLines(std::vector<std::string>& lines, bool bWithNone);
// The graphic lines "1" .. "n" for a picture of nHeight pixels (n = nHeight / 32; none below 32).
void WorldEventGraphicLines(std::vector<std::string>& lines, int nHeight);

class cWorldEventDlg : public cDlg
{
public:
    cWorldEventDlg(int nResId, cDlg* lpParent, const cWorldEventArg& arg, cDlgManager* lpManager);
    ~cWorldEventDlg() override;

    static cWorldEventDlg* Live() { return s_lpLive; }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Draw() override;

    // Which controls take input by the shown event type, appearance variable and variation; a road
    // or wall page loses its world number.
    void UpdateEnables();
    // The page's icon as the world map draws it: column 1 without a world number, else column 0,
    // the chosen graphic's row; black where the picture has no such cell.
    void DrawPreview();
    // The two variable lists from g_GValInfo.
    void FillVariableLists();

    const cWorldEvent& Work() const { return m_Work; }
    cCtrlList<cWorldEventPage>& Pages() { return m_Pages; }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Browse();
    // Renames the common variable the combo shows; a beep for none.
    void Rename(cCtrlCombo<int>& combo, int nOffset);
    // Every control but the page list into the page buffer (and the event name), the buffer into the
    // current page.
    void StorePage();
    // Pushes the page buffer's values without storing any back.
    void ShowPage();

    cWorldEvent* m_lpSource;
    int m_bNew;
    cWorldEvent m_Work;
    cVector<cWorldEventPage> m_vPageWork;
    cWorldEventPage m_Page;
    cCtrlList<cWorldEventPage> m_Pages;
    cCtrlEditStr m_Name, m_WorldName, m_StartStage;
    cCtrlVector<cCtrlEditVal<int>> m_Edits;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
    cCtrlCombo<int> m_Type, m_Graphic, m_GameClear, m_CondVar, m_Compare, m_VarVar;
    cCtrlButton m_Browse, m_CondRename, m_VarRename;
    std::vector<std::string> m_vGraphics, m_vVarsA, m_vVarsB;
    int m_bInit = 0;

    static cWorldEventDlg* s_lpLive;
};
