#pragma once
// The anime set page (page 0, dialog 212) and the anime page (page 1, dialog 226) of the database
// window, and the anime pattern dialog (221) that edits the frames of one animation. Both pages show
// a sample graphic (kind, number, start frame) and a 32 x 32 preview of the animation that the idle
// step plays on the shared player.
#include <windows.h>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/database/DbPage.h"
#include "project/DbAnime.h"

class cBitmap;

// What both animation pages add to the scheme: the sample fields with their kind rules and resync,
// the picker, and the preview.
template <class T>
class cAnimePageBase : public cDbPage<T>
{
public:
    cAnimePageBase(int nPage, cDatabaseWnd* lpHolder, cVector<T>* lpTable, cDlgManager* lpManager);

    // Resync of the sample edits with the stored values after a kind rule changed what they show.
    void Tick() override;
    void DrawPreview(int bAdvance) override;

    cCtrlCombo<unsigned char>& KindCombo() { return m_Kind; }
    cCtrlEditVal<short>& NumberEdit() { return m_Number; }
    cCtrlEditVal<short>& StartEdit() { return m_Start; }
    int ResyncPending() const { return m_bResync; }

protected:
    // The animation whose sample fields the page shows (of the record r).
    virtual cDbAnime& SampleOf(T& r) = 0;
    // The animation the preview plays; null when none.
    virtual const cDbAnime* PreviewAnime() = 0;
    // The set's animation row and flying shift the preview adds for rows 2 and 3 (PreviewCell).
    virtual int PreviewRow() { return 0; }
    virtual int PreviewShiftValue() { return 0; }
    // Binds the sample controls to the current copy's sample animation.
    void BindSample();

    void AttachPageCtrls() override;
    bool OnPageCommand(WORD nId, WORD nCode) override;
    void PageRefresh() override;
    void AfterCommand() override;
    // The value an edit shows, held within its range.
    static int Shown(cCtrlEditVal<short>& edit);

    cCtrlCombo<unsigned char> m_Kind;
    cCtrlEditVal<short> m_Number;
    cCtrlEditVal<short> m_Start;
    int m_bResync = 0;
    int m_bInRefresh = 0;
};

class cDlgAnimeSet : public cAnimePageBase<cDbAnimeSet>
{
public:
    cDlgAnimeSet(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
    ~cDlgAnimeSet() override;

    // The row of the animation list (0 standing, 1 walking, 2 flying, 3 flying-move); -1 for none.
    int AnimeRow() const { return m_Animes.GetCurData(); }
    // The flying shift the edit 1201 shows.
    int FlightShiftShown();
    cCtrlList<cDbAnime>& AnimeList() { return m_Animes; }
    // Opens the pattern dialog on the selected animation (button 1067, double click on 1160).
    void EditPattern();

    static cDlgAnimeSet* s_lpInstance;

protected:
    cDbAnime& SampleOf(cDbAnimeSet& r) override { return r.m_Entries.At(0); }
    const cDbAnime* PreviewAnime() override;
    int PreviewRow() override;
    int PreviewShiftValue() override;
    void AttachLists() override;
    void AttachPageCtrls() override;
    bool OnPageCommand(WORD nId, WORD nCode) override;
    void AfterMessage() override;
    void LoadCurrentSet();

private:
    cCtrlVector<cCtrlEditVal<int>> m_Shifts;
    cCtrlList<cDbAnime> m_Animes;
};

class cDlgAnime : public cAnimePageBase<cDbAnime>
{
public:
    cDlgAnime(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
    ~cDlgAnime() override;

    // Opens the pattern dialog on the current animation (button 1226).
    void EditPattern();

    static cDlgAnime* s_lpInstance;

protected:
    cDbAnime& SampleOf(cDbAnime& r) override { return r; }
    const cDbAnime* PreviewAnime() override;
    bool OnPageCommand(WORD nId, WORD nCode) override;
};

// The anime pattern dialog "アニメパターン" (modal): the frames of g_EditAnime on a working copy;
// OK writes them into the animation, Cancel leaves them (an animation that had no frame keeps the
// default frame it was given).
class cDlgAnimePattern : public cDlg
{
public:
    cDlgAnimePattern(int nResId, cDlg* lpParent, cDlgManager* lpManager);
    ~cDlgAnimePattern() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DrawPreview();

    cCtrlList<cDbAnimeFrame>& FrameList() { return m_List; }
    cDbAnime* Anime() const { return m_lpAnime; }

    static cDlgAnimePattern* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cDbAnime* m_lpAnime;
    int m_nSetRow = 0;
    int m_bInit = 0;
    cVector<cDbAnimeFrame> m_vWork;
    cDbAnimeFrame m_Cur;
    cCtrlList<cDbAnimeFrame> m_List;
    cCtrlCheck<int> m_Command;
    cCtrlVector<cCtrlEditVal<int>> m_Edits;
};
