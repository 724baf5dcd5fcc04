#pragma once
// The block data window: a one-page sheet "ブロックデータ" over a copy of one block definition (a
// placed block, a stage or common palette entry, or the project's default block). The page binds
// every field of the record, keeps the eleven inheritance groups, the appearance conditions, the
// ranges the graphic kind and the action give their edits, and two chip previews that follow the
// controls before anything is stored.
#include <windows.h>

#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/chara/DataWndPage.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlCondList.h"
#include "editor/controls/CtrlEditVal.h"
#include "project/Block.h"

class cDlgBlockData : public cDataWndPage<cEdBlock>
{
public:
    cDlgBlockData(cDataWnd* lpHolder, cDlgManager* lpManager);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Both previews from the values the controls show now.
    void Draw() override;

    // The previews' back buffers (1060, 1070).
    cBitmap& Preview(int i) { return m_Previews[i == 0 ? 0 : 1].GetBitmap(); }
    cCtrlCondList& Conds() { return m_Conds; }
    const cEdBlock& Copy() const { return m_Copy; }

protected:
    void Rebind() override;
    void UpdatePageEnables() override;
    void HandlePageEvent(WPARAM wParam) override;
    void RunChangeHandlers() override;
    void LoadClipboards() override;
    void StoreClipboards() override;

private:
    void BindFields();
    void AttachFields();
    bool Ticked(int nGroup) const;
    void EnableId(WORD nId, bool bOn);
    cCtrlCombo<unsigned char>* Combo(WORD nId);
    cCtrlEditVal<short>* ShortEdit(WORD nId);
    void FillItemLines();

    // The handlers of the page events.
    void OnGraphicKind();
    void OnGraphicPicker();
    void OnMark();
    void OnMarkPicker();
    void OnAction();
    void OnItemPalette();
    void OnInheritIndex();

    bool m_bInit = false;
    int m_nRememberedAction = -1;
    int m_nRememberedIndex = 0;
    cCtrlEditStr m_Name;
    cCtrlCondList m_Conds;
    cCtrlVector<cCtrlCombo<unsigned char>> m_Combos;
    cCtrlVector<cCtrlCombo<short>> m_ItemCombo{1};
    cCtrlVector<cCtrlEditVal<short>> m_ShortEdits;
    cCtrlVector<cCtrlEditVal<int>> m_ActionX;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlBmp m_Previews[2];
    std::vector<unsigned char> m_vIgnoreFactionConv;
    std::vector<std::string> m_vItemLines;
};

class cBlockDataWnd : public cDataWndOf<cEdBlock>
{
public:
    cBlockDataWnd(cWnd* lpParent, cDlgManager* lpManager);
    cDlgBlockData* BlockPage() const { return static_cast<cDlgBlockData*>(Page(0)); }
    // The one page needs no copy from another.
    void RebindPages(int /*nFrom*/) override {}

protected:
    bool MakePages() override;
};

cDataWnd* MakeBlockDataWnd(cWnd* lpParent, cDlgManager* lpManager);
