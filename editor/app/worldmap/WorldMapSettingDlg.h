#pragma once
// cWorldMapSettingDlg: the world map settings dialog (dialog 153, modal). It sets the map's size
// (on copies, applied with cWorldMap::SetSize on OK), the start position of the game's map cursor,
// the background colour (an entry 16 .. 207 of the shared palette, shown beside its edit) and the
// background picture. OK also loads the picture again as the editor's world map background.
#include <windows.h>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlEditVal.h"

class cWorldMapSettingDlg : public cDlg
{
public:
    cWorldMapSettingDlg(cDlg* lpParent, cDlgManager* lpManager);
    ~cWorldMapSettingDlg() override;

    static cWorldMapSettingDlg* Live() { return s_lpLive; }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Draw() override;

    // The preview filled with the shared palette's colour that the colour edit holds now.
    void DrawColourPreview();

    int NewWidth() const { return m_nNewWidth; }
    int NewHeight() const { return m_nNewHeight; }
    // The preview's drawing surface.
    cBitmap& Preview() { return m_Bmp.GetBitmap(); }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Browse();
    // Reloads the editor's world map background from the record's picture path (nothing for an
    // empty path); a picture that cannot be read has been reported by the loader.
    void ReloadBackground();

    int m_nNewWidth;
    int m_nNewHeight;
    cCtrlVector<cCtrlEditVal<int>> m_Edits;
    cCtrlCheck<int> m_UseImage;
    cCtrlEditStr m_Image;
    cCtrlButton m_Browse;
    int m_bInit = 0;

    static cWorldMapSettingDlg* s_lpLive;
};

// The background picture of the world map among the editor's pictures loaded again from the path;
// 0 (nothing changed) for an empty or too long path or a file that cannot be read (reported).
int LoadWorldBackground(const std::string& path);
