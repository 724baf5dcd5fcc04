#pragma once
// The base of every command settings dialog (one class per command kind, on the dialog resource
// of the kind) and the command reference by which a command list hands a command to the dialogs.
//
// The base gives the command's parameter vector the length of its kind as it is built (missing
// parameters 0, surplus ones removed; this stays even when the dialog is cancelled) and then
// edits a copy of the command: the kind dialogs bind their controls to the copy (Cmd()), a new
// command's defaults go into the copy, and only OK stores the controls and writes the copy back.
// Cancel and the close box leave the command as the resize left it; the close box also stops the
// editor's music.
#include <windows.h>

#include <string>
#include <vector>

#include "common/Dlg.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "project/Cmd.h"

class cDlgManager;

// The command being edited (it stays owned by its command vector) and whether the list has just
// inserted it for this edit (1) or an existing command is edited again (0).
struct cCmdRef
{
    cEdCmd* lpCmd = nullptr;
    int bNew = 0;
};

// Resizes the parameter vector to the parameter count of the command's kind in the table of its
// set (g_CmdNames for set 0, g_ItemCmdNames otherwise); a kind outside its table gets none.
void FitCmdParams(cEdCmd& cmd);

class cDlgCmdBase : public cDlg
{
public:
    // Every command dialog is built with these arguments, in this order: its dialog resource, the
    // dialog that opened it, the window kind flag (1), the command reference (copied), the window
    // registry, the control it is placed on (its handle is copied) and the placement (0: top-left
    // corners together, 1: centred on the control).
    cDlgCmdBase(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                const HWND* lpOwnerHwnd, int nPlaceMode);

    // The base steps: the bound control reacts; 1000 ("OK") stores the controls into the copy when
    // CanAccept allows, writes it back and ends with IDOK; 1001 ("ｷｬﾝｾﾙ") ends with 0; a value
    // change after the initialisation calls Refresh.
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The default handling; the close box stops the editor's music and ends with 0. Draw runs
    // after every message the default handling took.
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // Labels and enables that depend on other controls; nothing in the base.
    virtual void Refresh() {}

    const cCmdRef& Ref() const { return m_Ref; }
    // The copy the controls are bound to.
    cEdCmd& Cmd() { return m_Edit; }
    bool IsNew() const { return m_Ref.bNew != 0; }
    int IsInitDone() const { return m_bInitDone; }

protected:
    // The kind's check before OK stores into the command (the controls are already stored into
    // the copy); false keeps the dialog open.
    virtual bool CanAccept() { return true; }
    // A kind's own handling of a command after the base steps (the dialog may have ended).
    virtual void OnKindCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    // Ends the initialisation of a kind dialog: pushes the bound values into the controls, calls
    // Refresh and sets the initialised flag.
    void FinishInit();
    // Plays the sound chosen in the sound combo (a 16-bit combo among lpCombos) for preview.
    int PreviewSound(cCtrlVector<cCtrlCombo<short>>& combos, WORD nId);
    // The copy's parameter vector holds at least n entries (the base sized it for the kind), so
    // that controls bind to parameters that exist.
    void EnsureParams(int n);
    // Fills the two name lists and binds combos 0 and 1 to the copy's animation (1263) and sound
    // (1131). Before the vector's attach.
    void BindAnimeSoundCombos(cCtrlVector<cCtrlCombo<short>>& combos, std::vector<std::string>& animeNames,
                              std::vector<std::string>& soundNames);
    // A selection change reported by the sound combo 1131.
    static bool IsSoundChoice(WPARAM wParam);

    cCmdRef m_Ref;
    cEdCmd m_Edit;
    HWND m_hOwner = nullptr;
    int m_bInitDone = 0;
};

// The item texts of the animation and sound lists of the command dialogs: item 0 "なし（変更しない）"
// or "なし", then "%02d %s" per database entry from 1 on.
void BuildCmdAnimeNames(std::vector<std::string>& texts);
void BuildCmdSoundNames(std::vector<std::string>& texts);
