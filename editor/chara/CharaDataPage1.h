#pragma once
// cCharaDataPage1: page "1" of the character data window (dialog 140): name, operation, faction,
// character ID, appearance conditions, facing, clones and start offsets, and the inheritance combos.
#include <windows.h>

#include "common/CtrlEditStr.h"
#include "editor/chara/CharaPage.h"
#include "editor/controls/CtrlCondList.h"

class cCharaDataPage1 : public cCharaPage
{
public:
    cCharaDataPage1(cDataWnd* lpHolder, cDlgManager* lpManager);
    cCtrlCondList& Conds() { return m_Conds; }

protected:
    void AttachOwn() override;
    void Rebind() override;
    void UpdatePageEnables() override;
    void HandlePageEvent(WPARAM wParam) override;
    void DrawPreviews() override;
    void LoadClipboards() override;
    void StoreClipboards() override;

private:
    // The appearance group and the clone count follow the operation.
    void UpdateOperationEnables();

    cCtrlEditStr m_Name;
    cCtrlCondList m_Conds;
};
