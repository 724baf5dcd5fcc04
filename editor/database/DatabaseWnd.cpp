/*
 * Builds the database property sheet, owns its pages, and runs their saving and previews.
 * OpenDatabaseWnd ends the window in the caller's slot and puts a new one there, and CreatePages
 * then makes the pages before the sheet's window. From then on PreviewTick draws the current page,
 * while Save collects the pages' edits before any file is written.
 */
#include "editor/database/DatabaseWnd.h"

#include <new>
#include <string>
#include <vector>

#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "editor/chara/DataWnd.h"
#include "editor/database/AnimePages.h"
#include "editor/database/SchemePages.h"
#include "project/Globals.h"
#include "project/DataPaths.h"
#include "project/WorldMap.h"

cDbAnime* g_EditAnime = nullptr;
cAnimePlayer g_AnimePreview;

namespace {
const char kTitle[] = "データベース";

template <class P>
cDbPageBase* MakePage(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
{
    // A failed allocation gives null instead of an exception, which CreatePages tests for.
    return new (std::nothrow) P(lpHolder, lpManager);
}
} // namespace

bool DbPagePacesFrames(int nCurPage)
{
    return nCurPage == kDbPageAnimeSet || nCurPage == kDbPageAnime;
}

cDatabaseWnd::cDatabaseWnd(int bModeless, cWnd* lpParent, cDlgManager* lpManager, cPropSheet** lpSlot)
    : cPropSheet(bModeless, lpParent, lpManager), m_lpParent(lpParent), m_lpManager(lpManager)
{
    if (lpManager)
        lpManager->AddSheet(this, lpSlot);
}

cDatabaseWnd::~cDatabaseWnd()
{
    // Deleted with its window open (a new window replaces it, or the main window goes): the first
    // page does not call the main window back.
    m_bQuiet = 1;
    // The window is destroyed while the pages still exist, since its sheet was built from them.
    DestroySheetWindow();
    for (cDbPageBase*& lpPage : m_apPages) {
        delete lpPage;
        lpPage = nullptr;
    }
}

cDbPageBase* cDatabaseWnd::Page(int nPage) const
{
    return nPage >= 0 && nPage < kDbPageCount ? m_apPages[nPage] : nullptr;
}

int cDatabaseWnd::CreatePages()
{
    using Maker = cDbPageBase* (*)(cDatabaseWnd*, cDlgManager*);
    // Same order as the DbPage enum: the index here becomes the page's place in m_apPages and in
    // the sheet, which PreviewTick uses to find the current page.
    static const Maker kMakers[kDbPageCount] = {
        &MakePage<cDlgAnimeSet>, &MakePage<cDlgAnime>,     &MakePage<cDlgCharaBmp>,
        &MakePage<cDlgSwordType>, &MakePage<cDlgEffect>,    &MakePage<cDlgCharaEffect>,
        &MakePage<cDlgScrEffect>, &MakePage<cDlgPicture>,   &MakePage<cDlgSound>,
        &MakePage<cDlgBgm>,       &MakePage<cDlgWorldChip>,
    };
    for (int i = 0; i < kDbPageCount; ++i) {
        // Pages from an earlier call are kept. After a failure, those already made stay in
        // m_apPages for the destructor to delete.
        if (!m_apPages[i])
            m_apPages[i] = kMakers[i](this, m_lpManager);
        if (!m_apPages[i]) {
            ReportOutOfMemory();
            return 0;
        }
    }
    // Added only once every page exists, and not again on a repeated call.
    if (GetPages().empty()) {
        for (cDbPageBase* lpPage : m_apPages)
            AddPage(lpPage);
    }
    if (!cPropSheet::Create())
        return 0;
    SetWindowTextA(GetHwnd(), kTitle);
    return 1;
}

int cDatabaseWnd::Save()
{
    // Must come before the saves below, or they would write the tables without the pages' latest
    // edits.
    for (cDbPageBase* lpPage : m_apPages) {
        if (lpPage)
            lpPage->WriteBack();
    }
    std::vector<std::string> failed;
    g_Database.Save(&failed, 1);
    // The world chip page edits the world map: its file is written only when a value differs.
    if (!SaveWorldMapFileIfChanged())
        failed.push_back(g_PathTable[kPathWorldMap]);
    if (failed.empty())
        return 1;
    // Files kept at the question about another program's change are no failure to tell.
    const std::string text = DbSaveFailureText(failed);
    if (!text.empty())
        ShowErrorFor(GetHwnd(), "%s", text.c_str());
    // Also reached without a message when the only unwritten files were kept on purpose; the
    // result still tells the caller that not everything was written.
    return 0;
}

void cDatabaseWnd::PreviewTick(int bAdvance)
{
    const int nCur = CurPage();
    cDbPageBase* lpPage = Page(nCur);
    if (!lpPage)
        return;
    if (DbPagePacesFrames(nCur))
        lpPage->DrawPreview(bAdvance);
    else
        lpPage->Draw();
}

int OpenDatabaseWnd(cWnd* lpParent, cDlgManager* lpManager, cPropSheet** lpSlot)
{
    if (!lpSlot)
        return 0;
    if (lpManager)
        lpManager->EnableAll(0);
    EndDataWndInSlot(lpSlot);
    cDatabaseWnd* lpWnd = new (std::nothrow) cDatabaseWnd(1, lpParent, lpManager, lpSlot);
    if (!lpWnd) {
        ReportOutOfMemory();
    } else {
        *lpSlot = lpWnd;
        // The slot already holds the window here, so a failure can be cleaned up through the slot.
        // On success the function returns without the EnableAll(1) that the failure path makes.
        if (lpWnd->CreatePages())
            return 1;
        EndDataWndInSlot(lpSlot);
    }
    if (lpManager)
        lpManager->EnableAll(1);
    return 0;
}
