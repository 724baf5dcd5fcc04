#pragma once
// The block data window: a one-page sheet "ブロックデータ" over a copy of one block definition (a
// placed block, a stage or common palette entry, or the project's default block). The page binds
// every field of the record, keeps the eleven inheritance groups, the appearance conditions, the
// ranges the graphic kind and the action give their edits, and two chip previews that follow the
// controls before anything is stored.
#include <windows.h>

#include <string>
#include <vector>

#include "editor/chara/ChipDataPage.h"
#include "project/Block.h"

class cDlgBlockData : public cChipDataPage<cEdBlock>
{
public:
    cDlgBlockData(cDataWnd* lpHolder, cDlgManager* lpManager);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

protected:
    void Rebind() override;
    void UpdatePageEnables() override;
    bool DispatchOwnEvents(WPARAM wParam) override;
    void RunChangeHandlers() override;
    void DrawShownChip(cBitmap& bmp, const ShownChip& shown) override;

private:
    void BindFields();
    void AttachFields();
    void FillItemLines();

    // The handlers of the block's own events.
    void OnAction();
    void OnItemPalette();

    int m_nRememberedAction = -1;
    int m_nRememberedIndex = 0;
    cCtrlVector<cCtrlCombo<short>> m_ItemCombo{1};
    cCtrlVector<cCtrlEditVal<int>> m_ActionX;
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
