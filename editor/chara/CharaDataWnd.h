#pragma once
// The character data window "キャラデータ": a sheet over copies of one character definition (a
// placed character, a stage or common palette entry, or the project's default character). Page 1
// edits identity, operation and appearance, page 2 display and states, page 3 abilities, the action
// condition and rewards.
#include <windows.h>

#include "editor/chara/CharaPage.h"

class cCharaDataWnd : public cDataWndOf<cEdChara>
{
public:
    cCharaDataWnd(cWnd* lpParent, cDlgManager* lpManager);
    // A record without a flow gets one default flow, then the other pages take it.
    void RebindPages(int nFrom) override;
    cCharaPage* CharaPage(int i) const { return static_cast<cCharaPage*>(Page(i)); }

protected:
    bool MakePages() override;
};

cDataWnd* MakeCharaDataWnd(cWnd* lpParent, cDlgManager* lpManager);
