#pragma once
// The item data window "アイテムデータ": a two-page sheet over copies of one item definition (a placed
// item, a stage or common palette entry, or the project's default item). Page "1" (dialog 202)
// edits the inheritance, the name, the appearance conditions, the start offset and the display;
// page "2" (dialog 203) the enlargement, the take settings, the sound and the effect commands of
// the item command set that run when a player character takes the item.
//
// The thirteen inherit groups are the flags of cEdItem::m_bbInherit: groups 0 to 7 have the boxes
// 1024 to 1031 of page 1, groups 8 to 12 the boxes 1024 to 1028 of page 2.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/chara/ChipDataPage.h"
#include "editor/chara/DataWndPage.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlCondList.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/controls/CtrlList.h"
#include "editor/flow/CmdLineText.h"
#include "project/CmdTables.h"
#include "project/Item.h"

// The copy buffer of the item command list (page 2), kept while no item window is open; apart from
// the flow page's command buffer, as the two command sets differ.
extern cVector<cEdCmd> g_ItemCmdClipboard;

// The line formatters of the effect command list by item command kind: kind 1 "フローの変更", kinds
// 2 to 24 those of the character command kinds 17 to 39; kind 0 has none.
extern const std::array<CmdLineFn, kItemCmdKindCount> g_ItemCmdLineFormatters;
// The list line of an effect command: emptied, then the formatter of its kind (none: empty).
void ItemCmdListLine(cString* lpLine, int nIndex, cEdCmd* lpCmd);

constexpr int kMaxItemCmds = 999;

class cItemDataPage1 : public cChipDataPage<cEdItem>
{
public:
    cItemDataPage1(cDataWnd* lpHolder, cDlgManager* lpManager);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

protected:
    void Rebind() override;
    void UpdatePageEnables() override;
    void RunChangeHandlers() override;
    void DrawShownChip(cBitmap& bmp, const ShownChip& shown) override;

private:
    void BindFields();
    void AttachFields();

    cCtrlVector<cCtrlEditVal<unsigned char>> m_Depth;
};

class cItemDataPage2 : public cDataWndPage<cEdItem>
{
public:
    cItemDataPage2(cDataWnd* lpHolder, cDlgManager* lpManager);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The preview of the edit copy.
    void Draw() override;

    // The browsing buttons step through page 1's copy of the palette list.
    cVector<cEdItem>& Entries() override;
    cCtrlList<cEdCmd>& Cmds() { return m_Cmds; }
    const cEdItem& Copy() const { return m_Copy; }

protected:
    void Rebind() override;
    void UpdatePageEnables() override;
    void HandlePageEvent(WPARAM wParam) override;
    void LoadClipboards() override;
    void StoreClipboards() override;

private:
    void BindFields();
    void AttachFields();
    void InitListCommands();
    void InsertCmd();
    void EditCmd();

    bool m_bInit = false;
    cCtrlVector<cCtrlCombo<unsigned char>> m_Combos;
    cCtrlVector<cCtrlCombo<short>> m_Sound{1};
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlList<cEdCmd> m_Cmds;
    cCtrlBmp m_Preview;
    std::vector<std::string> m_vSoundNames;
    HWND m_hCmdList = nullptr;
};

class cItemDataWnd : public cDataWndOf<cEdItem>
{
public:
    cItemDataWnd(cWnd* lpParent, cDlgManager* lpManager);
    cItemDataPage1* ItemPage1() const { return static_cast<cItemDataPage1*>(Page(0)); }
    cItemDataPage2* ItemPage2() const { return static_cast<cItemDataPage2*>(Page(1)); }

protected:
    bool MakePages() override;
};

cDataWnd* MakeItemDataWnd(cWnd* lpParent, cDlgManager* lpManager);
