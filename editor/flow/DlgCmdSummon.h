#pragma once
// The settings dialogs of the summons: "ブロック召喚" (kind 13, dialog 258), "キャラ召喚" (kind 14,
// dialog 256) and "アイテム召喚" (kind 15, dialog 257). One control table on the command's shot
// record: the palette (common or stage) and its entry, the formation with its parameters, count,
// direction, aim and target, the summon offsets, the time, animation and sound; the block summon
// adds its mode and the two fail checks, the character summon its lifetime, faction mode and
// number, facing, attack, flow ID and score switch, the item summon its lifetime.
#include <windows.h>

#include "editor/flow/DlgCmdShotBase.h"

class cDlgCmdSummon : public cDlgCmdShotBase
{
public:
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The aim and target combos and the formation's parameters (nothing outside 0 to 5).
    void RefreshFormation();
    int Kind() const { return m_nKind; }

protected:
    cDlgCmdSummon(int nKind, int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                  const HWND* lpOwnerHwnd, int nPlaceMode);
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;
    // The character summon's target combo by the formation and the aim.
    void RefreshAimTarget();

    int m_nKind;
    int m_nAppliedFormation = -1;
};

class cDlgCmdBlockSummon : public cDlgCmdSummon
{
public:
    cDlgCmdBlockSummon(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                       const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdBlockSummon() override;
    // "ブロックを消す" disables the palette, the entry and the fail checks; the entry list follows
    // the palette.
    void Refresh() override;
    static cDlgCmdBlockSummon* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};

class cDlgCmdCharaSummon : public cDlgCmdSummon
{
public:
    cDlgCmdCharaSummon(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                       const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdCharaSummon() override;
    // The entry list, the lifetime edit, the faction number (mode "番号で指定" only), the flow ID
    // (with the attack) and the target (formations 3 and 5 aiming at "ターゲット").
    void Refresh() override;
    static cDlgCmdCharaSummon* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};

class cDlgCmdItemSummon : public cDlgCmdSummon
{
public:
    cDlgCmdItemSummon(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                      const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdItemSummon() override;
    // The entry list and the lifetime edit.
    void Refresh() override;
    static cDlgCmdItemSummon* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
