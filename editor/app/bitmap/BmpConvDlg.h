#pragma once
// The bitmap conversion tool (dialog 188 "ビットマップ変換ツール"): a list of 256-colour bitmaps,
// filled by the file dialog or by dropping files and folders on the list, converted one by one into
// the project's colours (ConvertBmp) into an output folder or onto themselves. The options are the
// editor configuration's and are stored there as soon as a control changes.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "common/controls/CtrlCheck.h"
#include "editor/app/bitmap/BmpFileList.h"
#include "editor/controls/CtrlEditVal.h"

class cDlgManager;

// Which option controls are enabled for the three check boxes.
struct BmpConvEnables
{
    bool bTransColor;  // edit 1329: while the transparent colour is used
    bool bLineColors;  // edits 1339 and 1341: while the line colour is replaced
    bool bOutputPath;  // edit 1332: while the output is not the input
};
BmpConvEnables BmpConvEnablesFor(int bTransparent, int bReplaceLine, int bSameAsInput);

// The form a chosen or dropped path is listed in: relative to the current folder when it lies in
// it (MakeRelativePath), else nothing (false).
bool RelativeInCurrentFolder(std::string& path);

// The paths that dropped items add, in drop order: items outside the current folder are skipped;
// a folder adds every "*.bmp" entry in it; a file counts when its extension is exactly "bmp".
std::vector<std::string> DroppedBmpPaths(const std::vector<std::string>& dropped);

class cBmpConvDlg : public cDlg
{
public:
    cBmpConvDlg(cDlg* lpParent, cDlgManager* lpManager);
    ~cBmpConvDlg() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    void UpdateEnables();
    // Button 1008: the multi-select file dialog; chosen files in the current folder are listed
    // relative to it, others absolute.
    void AddFromFileDialog();
    // Files dropped on the list; the handle is released.
    void OnDropFiles(HDROP hDrop);
    // Button 1333: a folder in the current folder becomes the output path.
    void BrowseOutput();
    // Button 1007: converts every listed file, each failure told in its own box (a file whose
    // output an earlier file of the run took is not converted), then the closing box with the
    // counts (BmpConvSummaryFor). A missing output folder is told once and nothing is converted.
    void ConvertAll();

    const cVector<cBmpPath>& GetFiles() const { return m_Files; }

    static cBmpConvDlg* s_lpLive;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The list box's procedure on top of the list's own: hands WM_DROPFILES to the dialog.
    static LRESULT CALLBACK DropProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Stores the control of an option that changed; false for other ids.
    bool StoreOption(WORD nId);

    cVector<cBmpPath> m_Files;
    cBmpFileList m_List;
    cCtrlEditVal<int> m_TransColor;
    cCtrlEditVal<int> m_LineIn;
    cCtrlEditVal<int> m_LineOut;
    cCtrlEditStr m_OutputPath;
    cCtrlCheck<int> m_UseTrans;
    cCtrlCheck<int> m_ReplaceLine;
    cCtrlCheck<int> m_SameAsInput;
    WNDPROC m_lpListProc = nullptr;
    int m_bBusy = 0;
    int m_bInitDone = 0;
};

// Runs the tool modally over the parent with the other registered windows disabled, then deletes
// it. The main window's command 40061.
void RunBmpConvTool(cDlg* lpParent);
