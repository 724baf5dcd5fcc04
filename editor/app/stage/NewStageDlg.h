#pragma once
// cNewStageDlg (dialog 247 "ステージの新規作成"): makes g_Stage a new stage, copied from a template
// stage file or with the stage defaults, with a stage palette from the template, empty, copied
// from the common palette or read from a stage palette file. Its values are EditConfig's, so they
// persist between uses and runs. Ends with 1 when a stage was created, 0 otherwise. One live
// instance.
#include <windows.h>

#include <string>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "editor/controls/BindRows.h"

class cDlgManager;

// The palette choices (g_NewStagePaletteNames).
enum NewStagePalette : int
{
    kNewPaletteTemplate = 0, // the template's lists (a reset stage: one default entry each)
    kNewPaletteEmpty = 1,
    kNewPaletteCommon = 2,
    kNewPaletteFile = 3,
};

// Whether the palette-file edit and its browse button are enabled for a choice: 1 for choice 3,
// 0 for 0 to 2, -1 (left as they are) for any other value.
int NewStagePaletteFileEnabled(int nChoice);

// Makes g_Stage the new stage (the steps after the dialog's values are stored): the palette file
// must exist for choice 3; a template path loads the newest numbered file of its stage, an empty
// one resets the stage to its defaults; then the palette by the choice, validation, the document
// open with an empty path. Each failure shows its box after lpBeforeBox (may be null) ran and
// gives false with g_Stage and the document as they were. The undo history is not touched: the
// stage switch that follows a success sets it up for the new stage.
bool MakeNewStage(const std::string& templatePath, int nChoice, const std::string& paletteFile,
                  void (*lpBeforeBox)());

class cNewStageDlg : public cDlg
{
public:
    cNewStageDlg(cDlg* lpParent, cDlgManager* lpManager);
    ~cNewStageDlg() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cNewStageDlg* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void ApplyEnables();
    void BrowseTemplate();
    void BrowsePalette();
    void Create();

    cCtrlEditStr m_Template;
    cCtrlCombo<int> m_Choice;
    cCtrlEditStr m_PaletteFile;
};
