/*
 * Creates the character window's four pages and makes sure that the record handed from one page to
 * the others holds at least one flow.
 */
#include "editor/chara/CharaDataWnd.h"

#include <new>

#include "editor/chara/CharaDataPage1.h"
#include "editor/chara/CharaDataPage2.h"
#include "editor/chara/CharaDataPage3.h"
#include "editor/chara/CharaDataPage4.h"

cCharaDataWnd::cCharaDataWnd(cWnd* lpParent, cDlgManager* lpManager)
    : cDataWndOf<cEdChara>(kLayerChara, lpParent, lpManager)
{
}

void cCharaDataWnd::RebindPages(int nFrom)
{
    if (cDataWndPage<cEdChara>* lpFrom = Page(nFrom)) {
        // The default flow goes in before the base class rebinds, so the other pages already
        // receive it with the record.
        if (lpFrom->EditedCopy().m_vFlow.empty())
            lpFrom->EditedCopy().m_vFlow.push_back(cEdFlow());
    }
    cDataWndOf<cEdChara>::RebindPages(nFrom);
}

bool cCharaDataWnd::MakePages()
{
    // The chain stops at the first Adopt that returns false, and the pages after it are never
    // allocated.
    return Adopt(new (std::nothrow) cCharaDataPage1(this, GetManager())) &&
           Adopt(new (std::nothrow) cCharaDataPage2(this, GetManager())) &&
           Adopt(new (std::nothrow) cCharaDataPage3(this, GetManager())) &&
           Adopt(MakeCharaDataPage4(this, GetManager()));
}

cDataWnd* MakeCharaDataWnd(cWnd* lpParent, cDlgManager* lpManager)
{
    return new (std::nothrow) cCharaDataWnd(lpParent, lpManager);
}
