#pragma once
// cDatabaseWnd: the database window "データベース", a modeless property sheet of eleven pages, one
// per table of g_Database and one for the world map's chip types. The pages edit working copies;
// the sheet's OK or apply writes them into the tables and every table file and data\WorldMap.dat
// (Save). The stage editor main window keeps the open window in its database slot, which the
// registry clears once the sheet has closed.
#include <windows.h>

#include "common/AnimePlayer.h"
#include "common/PropSheet.h"
#include "editor/database/DatabaseRules.h"

class cDbAnime;
class cDbPageBase;
class cDlgManager;
class cWnd;

// The animation the pattern dialog edits; its opener sets it just before the dialog is made.
extern cDbAnime* g_EditAnime;
// The player of the animation previews of the anime set and anime pages (one for both).
extern cAnimePlayer g_AnimePreview;

class cDatabaseWnd : public cPropSheet
{
public:
    // Registers the holder with the registry in the owner's slot (*lpSlot is not set here).
    cDatabaseWnd(int bModeless, cWnd* lpParent, cDlgManager* lpManager, cPropSheet** lpSlot);
    // Deletes the pages (a window still open goes first, without calling the main window back).
    ~cDatabaseWnd() override;

    // Makes the eleven pages, builds the sheet titled "データベース" and opens it on page 0. 0 when
    // a page could not be made (out-of-memory report) or the sheet has no window.
    int CreatePages();
    // Every page's working copy into its table, then the ten table files and data\WorldMap.dat.
    // Files that could not be written are named in one error box (the previous files stay); 0 then.
    int Save();
    // The idle step's tick: the animated preview of page 0 or 1 (bAdvance steps the player), the
    // Draw of any other current page.
    void PreviewTick(int bAdvance);

    cDbPageBase* Page(int nPage) const;
    cWnd* GetParentWnd() const { return m_lpParent; }
    int IsQuiet() const { return m_bQuiet; }

private:
    cWnd* m_lpParent;
    cDlgManager* m_lpManager;
    cDbPageBase* m_apPages[kDbPageCount] = {};
    int m_bQuiet = 0;
};

// The idle step paces frames at 60 a second while the window shows one of its animated pages.
bool DbPagePacesFrames(int nCurPage);

// The database command: every registered window disabled (the caller hides them), the window still
// in the slot ended, a new one made in the slot. 1 when the new window exists; otherwise the slot is
// empty and the windows are enabled again.
int OpenDatabaseWnd(cWnd* lpParent, cDlgManager* lpManager, cPropSheet** lpSlot);
