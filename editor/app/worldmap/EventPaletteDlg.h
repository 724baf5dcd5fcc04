#pragma once
// cEventPaletteDlg: the event palette of the world map window (dialog 158). Its list edits the
// template events of g_WorldMap in place (1 to 99 of them): the chosen template becomes the pen
// event of the world map's event mode, "挿入" and "編集" open the world event dialog on a template,
// and the three check boxes hold the placing options of EditConfig. Templates cut or copied here
// go to the world map's event clipboard, and events cut or copied on the map come into the list's
// copy buffer (SetCopyBufferRecord), so events travel both ways. The world map window creates it in
// event mode and deletes it; the user cannot close it. One live instance at a time (Live()).
#include <windows.h>

#include "common/Dlg.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlList.h"
#include "project/WorldEvent.h"

class cEventPaletteDlg : public cDlg
{
public:
    // Placed at placement 10 of EditConfig, else right of the stage editor main window and 10
    // pixels below its top.
    cEventPaletteDlg(cDlg* lpParent, cDlgManager* lpManager);
    ~cEventPaletteDlg() override;

    // Its list edits the world map's templates in place; the map's save question covers them.
    bool HoldsInput() const override { return false; }

    static cEventPaletteDlg* Live() { return s_lpLive; }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The list's selection into g_WorldMapEdit: the template row, and the chosen template as the
    // 1 x 1 pen event (palette index -1 and a 0 x 0 selection without one). With bModified the
    // world map counts as changed.
    void SyncSelection(bool bModified = true);
    // The list's lines again from the templates (after the world map changed them).
    void Reload();

    cCtrlList<cWorldEvent>& List() { return m_List; }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // A default template inserted at the current row and edited: kept on OK, removed on Cancel.
    void InsertTemplate();
    // The world event dialog on the current template.
    void EditTemplate();
    // The world event dialog through the list's edit runner on the current template; 1 on OK.
    INT_PTR RunEventDialog(int bNew);
    void SetCount();

    cCtrlList<cWorldEvent> m_List;
    cCtrlVector<cCtrlCheck<int>> m_Options;
    int m_bReady = 0;

    static cEventPaletteDlg* s_lpLive;
};

// The line of a template in the palette's list: its name.
void TemplateLine(cString* lpLine, int nIndex, cWorldEvent* lpEvent);
