/*
 * Runs the database pages for anime sets and single animes, and the modal dialog that edits an
 * animation's frames. Both pages edit m_Cur, whose changes go to the working list through
 * StoreCur, and share a base class for the sample graphic and its animated preview. PageRefresh
 * adapts the sample edits to the chosen graphic kind and marks edits that no longer show the
 * stored value; Tick puts those right later. EditPattern hands an animation to the pattern dialog
 * through g_EditAnime, which has to be set before the dialog is constructed and is reset
 * afterwards.
 */
#include "editor/database/AnimePages.h"

#include <algorithm>
#include <new>

#include "common/Bitmap.h"
#include "common/Ctrl.h"
#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "common/UiSeam.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/DlgGraphicPick.h"
#include "editor/database/DatabaseWnd.h"
#include "project/Chara.h"
#include "project/Globals.h"
#include "project/PaletteNames.h"

// Each constructor registers its object here and each destructor clears the pointer. The pattern
// dialog reads the set page through its pointer and has to cope with null when there is no such
// page.
cDlgAnimeSet* cDlgAnimeSet::s_lpInstance = nullptr;
cDlgAnime* cDlgAnime::s_lpInstance = nullptr;
cDlgAnimePattern* cDlgAnimePattern::s_lpInstance = nullptr;

namespace {

constexpr int kPreviewSize = 32;
// The three shifts of a set: 0 .. 999 cells.
constexpr int kShiftMax = 999;
// A frame's cell and the pattern dialog's frame count.
constexpr int kFrameCellMax = 299;
constexpr int kFramesMax = 99;
// Positions in cDlgAnimePattern::m_Edits.
constexpr int kEditFrame = 0;

void AnimeLine(cString* lpLine, int /*nIndex*/, cDbAnime* lpAnime)
{
    if (lpLine && lpAnime)
        *lpLine = AnimeLineText(*lpAnime);
}

void FrameLine(cString* lpLine, int /*nIndex*/, cDbAnimeFrame* lpFrame)
{
    if (lpLine && lpFrame)
        *lpLine = AnimeFrameLineText(lpFrame->m_nFrame, lpFrame->m_nTime, lpFrame->m_bCommand);
}

// Draws a graphic of kind, number and cell into a 32 x 32 preview control cleared to black, as the
// stage view and the character sheet draw their chips (palette entry 0 is the transparent key).
void DrawPreviewCell(cCtrlBmp& preview, int nKind, int nNumber, int nCell)
{
    HDC hTarget = preview.GetWindowSurface();
    cBitmap& back = preview.GetBitmap();
    if (!hTarget || !back.DC())
        return;
    back.Fill(RGB(0, 0, 0));
    // A temporary character record carries the graphic's kind, number and cell to the drawing
    // routine; it is dropped after the drawing and nothing in it is saved.
    cEdChara chara;
    chara.m_byGraphicKind = static_cast<std::uint8_t>(nKind);
    // Held to 16 bits because a plain conversion would wrap: 40000 would turn into -25536 instead
    // of stopping at 32767.
    chara.m_sGraphicNo = static_cast<std::int16_t>(std::clamp(nNumber, -32768, 32767));
    chara.m_sGraphicShift = static_cast<std::int16_t>(std::clamp(nCell, -32768, 32767));
    DrawRecordGraphic(back, 0, 0, &chara, 0);
    GdiFlush();
    BitBlt(hTarget, 0, 0, back.Width(), back.Height(), back.DC(), 0, 0, SRCCOPY);
}

template <class T>
int ShownValue(cCtrlEditVal<T>& edit)
{
    // An edit without a window counts as 0. Otherwise the text is read as it stands and held
    // within the range, so a half-finished entry of 500 in a range of 1 to 119 counts as 119; the
    // bound field is not touched.
    if (!edit.GetHwnd())
        return 0;
    const int v = edit.ReadText();
    return std::clamp<int>(v, edit.GetMin(), edit.GetMax());
}

// Whether the edit shows a stored value as it would show it (held within its range): a stored value
// outside the range is shown at the nearer end and stays stored as it is.
template <class T>
bool ShowsStored(cCtrlEditVal<T>& edit, int nStored)
{
    // With a range of 1 to 119 and a stored 300, an edit showing 119 counts as matching, so it is
    // not set again.
    return ShownValue(edit) == std::clamp<int>(nStored, edit.GetMin(), edit.GetMax());
}

} // namespace

// ---- the sample fields of both pages ----

template <class T>
cAnimePageBase<T>::cAnimePageBase(int nPage, cDatabaseWnd* lpHolder, cVector<T>* lpTable, cDlgManager* lpManager)
    : cDbPage<T>(nPage, lpHolder, lpTable, &T::m_Name, 12, lpManager)
{
    this->m_Bmp.Bind({IDC_DB_PREVIEW, kPreviewSize, kPreviewSize, -1, -1});
}

template <class T>
void cAnimePageBase<T>::BindSample()
{
    // The bindings take addresses of fields inside m_Cur. The set page therefore sizes m_Entries
    // before calling this, and a later resize that moved the elements would leave the controls
    // bound to the old place.
    cDbAnime& sample = SampleOf(this->m_Cur);
    BindCombo(m_Kind, IDC_DB_SAMPLE_KIND, &sample.m_bySampleKind, g_GraphicKindNames, 0);
    m_Number.Bind(IDC_DB_SAMPLE_NO, &sample.m_sSampleNo, 1, 119, IDC_DB_SAMPLE_NO_SPIN, 1);
    m_Start.Bind(IDC_DB_SAMPLE_START, &sample.m_sSampleStart, 0, 19, IDC_DB_SAMPLE_START_SPIN, 1);
}

template <class T>
int cAnimePageBase<T>::Shown(cCtrlEditVal<short>& edit)
{
    return ShownValue(edit);
}

template <class T>
void cAnimePageBase<T>::AttachPageCtrls()
{
    this->AttachCtrl(m_Kind);
    this->AttachCtrl(m_Number);
    this->AttachCtrl(m_Start);
    this->AttachCtrl(this->m_Bmp);
}

template <class T>
bool cAnimePageBase<T>::OnPageCommand(WORD nId, WORD nCode)
{
    if (nId != IDC_DB_SAMPLE_PICK || nCode != BN_CLICKED)
        return false;
    // The picker starts from the number on screen, held in range, and the edit changes only when
    // the picker reports a choice.
    short nPicked = static_cast<short>(Shown(m_Number));
    if (OpenGraphicPickerByKind(&nPicked, m_Kind.GetCurData(), this, &m_Number))
        m_Number.SetValue(nPicked);
    return true;
}

template <class T>
void cAnimePageBase<T>::PageRefresh()
{
    // A range change re-formats an edit, whose notification comes back here.
    if (m_bInRefresh || !this->m_hWnd)
        return;
    m_bInRefresh = 1;
    const SampleKindRule rule = SampleKindRuleFor(m_Kind.GetCurData(), g_Database.m_CharaBmps.Size());
    // For both edits the new range is set before Format, so the text is formatted against the new
    // limits and not those of the previous kind.
    m_Start.Enable(rule.bStartEnabled);
    m_Start.SetRange(static_cast<short>(rule.nStartMin), static_cast<short>(rule.nStartMax));
    m_Start.Format(m_Start.ReadText(), false);
    m_Number.SetRange(static_cast<short>(rule.nNumberMin), static_cast<short>(rule.nNumberMax));
    m_Number.Format(m_Number.ReadText(), false);
    EnableDlgItem(this->m_hWnd, IDC_DB_SAMPLE_PICK, rule.bPickEnabled);
    // A narrow range may have forced an edit away from the stored value. If the record holds 50
    // and the edit was cut to 10, a later range of 1 to 119 finds 10 where 50 belongs. That is
    // only marked here; Tick sets the value.
    const int d = this->m_List.GetCurData();
    if (d >= 0 && d < this->m_vWork.Size()) {
        const cDbAnime& stored = SampleOf(this->m_vWork.At(d));
        if (!ShowsStored(m_Number, stored.m_sSampleNo) || !ShowsStored(m_Start, stored.m_sSampleStart))
            m_bResync = 1;
    }
    DrawPreview(0);
    m_bInRefresh = 0;
}

template <class T>
void cAnimePageBase<T>::Tick()
{
    if (!this->m_bInit || !m_bResync)
        return;
    const int d = this->m_List.GetCurData();
    if (d < 0 || d >= this->m_vWork.Size())
        return;
    // Cleared only once a record is known to be selected, so the mark survives while there is
    // none. It is cleared before the SetValue calls, so that a mark set again during them is not
    // lost.
    m_bResync = 0;
    const cDbAnime& stored = SampleOf(this->m_vWork.At(d));
    if (!ShowsStored(m_Number, stored.m_sSampleNo))
        m_Number.SetValue(stored.m_sSampleNo);
    if (!ShowsStored(m_Start, stored.m_sSampleStart))
        m_Start.SetValue(stored.m_sSampleStart);
}

template <class T>
void cAnimePageBase<T>::AfterCommand()
{
    // After a command the preview gets the current animation as its only sequence. With no
    // animation selected, the previous sequence stays.
    if (const cDbAnime* lpAnime = PreviewAnime()) {
        cVector<AnimeSequence> seqs;
        seqs.push_back(MakePreviewSequence(*lpAnime));
        g_AnimePreview.Set(seqs);
    }
}

template <class T>
void cAnimePageBase<T>::DrawPreview(int bAdvance)
{
    if (!this->m_bInit || !this->m_Bmp.GetHwnd())
        return;
    int nFrame = 0;
    // Only a call with bAdvance moves the animation on; other redraws repeat the current frame, so
    // a burst of messages does not speed it up. Without a sequence, frame 0 is drawn.
    if (g_AnimePreview.SequenceCount() > 0)
        nFrame = bAdvance ? g_AnimePreview.Step() : g_AnimePreview.Current();
    const int nCell = PreviewCell(Shown(m_Start), nFrame, PreviewRow(), PreviewShiftValue());
    DrawPreviewCell(this->m_Bmp, m_Kind.GetCurData(), Shown(m_Number), nCell);
}

template class cAnimePageBase<cDbAnimeSet>;
template class cAnimePageBase<cDbAnime>;

// ---- the anime set page ----

cDlgAnimeSet::cDlgAnimeSet(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cAnimePageBase(kDbPageAnimeSet, lpHolder, &g_Database.m_AnimeSets, lpManager)
{
    s_lpInstance = this;
    // Every set of the copies holds the four animations the page shows (a damaged file may have
    // given another count).
    for (cVector<cDbAnimeSet>* lpCopy : {&m_vSource, &m_vWork}) {
        for (cDbAnimeSet& set : *lpCopy)
            set.m_Entries.resize(cDbAnimeSet::kEntryCount);
    }
    // m_Cur is not an element of either list, so the loop above does not reach it. It has to be
    // sized before the animation list and the sample controls are bound to its entries.
    m_Cur.m_Entries.resize(cDbAnimeSet::kEntryCount);
    // The flying shift has to stay first, because FlightShiftShown reads the edit at position 0.
    BindSpinEdits(m_Shifts, {{IDC_DB_FLIGHT_SHIFT, IDC_DB_FLIGHT_SHIFT_SPIN, &m_Cur.m_nFlightOffset, 0, kShiftMax},
                             {IDC_DB_INVINCIBLE_SHIFT, IDC_DB_INVINCIBLE_SHIFT_SPIN, &m_Cur.m_nInvincibleOffset, 0,
                              kShiftMax},
                             {IDC_DB_BLOCK_SHIFT, IDC_DB_BLOCK_SHIFT_SPIN, &m_Cur.m_nBlockOffset, 0, kShiftMax}});
    // Exactly the four animations: no numbering, no append line.
    m_Animes.GetBind().Fill(IDC_DB_ANIME_LIST, nullptr, &m_Cur.m_Entries, nullptr, 0, &AnimeLine, 0,
                            cDbAnimeSet::kEntryCount, cDbAnimeSet::kEntryCount, 0, 0, 0);
    BindSample();
}

cDlgAnimeSet::~cDlgAnimeSet()
{
    // If a newer page has registered itself in the meantime, its pointer must survive the end of
    // this one.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cDlgAnimeSet::AttachLists()
{
    AttachCtrl(m_List);
    AttachCtrl(m_Animes);
    m_Animes.SetSel(0, 0);
}

void cDlgAnimeSet::AttachPageCtrls()
{
    AttachCtrls(m_Shifts);
    cAnimePageBase::AttachPageCtrls();
}

int cDlgAnimeSet::FlightShiftShown()
{
    return ShownValue(m_Shifts.At(0));
}

const cDbAnime* cDlgAnimeSet::PreviewAnime()
{
    const int nRow = m_Animes.GetCurData();
    return nRow >= 0 && nRow < m_Cur.m_Entries.Size() ? &m_Cur.m_Entries.At(nRow) : nullptr;
}

int cDlgAnimeSet::PreviewRow()
{
    return AnimeRow();
}

int cDlgAnimeSet::PreviewShiftValue()
{
    return FlightShiftShown();
}

bool cDlgAnimeSet::OnPageCommand(WORD nId, WORD nCode)
{
    // Every notification of this list ends here, including those with no action, so the base class
    // is not asked about them.
    if (nId == IDC_DB_ANIME_LIST) {
        if (nCode == LBN_SELCHANGE)
            m_Animes.ReadSelection();
        else if (nCode == LBN_DBLCLK)
            EditPattern();
        return true;
    }
    if (nId == IDC_DB_EDIT_PATTERN && nCode == BN_CLICKED) {
        EditPattern();
        return true;
    }
    return cAnimePageBase::OnPageCommand(nId, nCode);
}

void cDlgAnimeSet::AfterMessage()
{
    DrawPreview(0);
}

void cDlgAnimeSet::EditPattern()
{
    const int nRow = m_Animes.GetCurData();
    if (nRow < 0 || nRow >= m_Cur.m_Entries.Size())
        return;
    // The set's sample graphic is that of its animation 0: the edited animation previews with it.
    cDbAnime& anime = m_Cur.m_Entries.At(nRow);
    const cDbAnime& sample = m_Cur.m_Entries.At(0);
    anime.m_bySampleKind = sample.m_bySampleKind;
    anime.m_sSampleNo = sample.m_sSampleNo;
    anime.m_sSampleStart = sample.m_sSampleStart;
    // The dialog's constructor copies this pointer, so it must be in place before EditCur creates
    // the dialog. The set goes to the working list only when EditCur returns nonzero.
    g_EditAnime = &anime;
    if (m_Animes.EditCur<cDlgAnimePattern>(nullptr, IDD_DB_ANIME_PATTERN, m_lpManager, kEditRunHide, 1))
        m_List.StoreCur();
    g_EditAnime = nullptr;
}

// ---- the anime page ----

cDlgAnime::cDlgAnime(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cAnimePageBase(kDbPageAnime, lpHolder, &g_Database.m_Animes, lpManager)
{
    s_lpInstance = this;
    BindSample();
}

cDlgAnime::~cDlgAnime()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

const cDbAnime* cDlgAnime::PreviewAnime()
{
    return &m_Cur;
}

bool cDlgAnime::OnPageCommand(WORD nId, WORD nCode)
{
    if (nId == IDC_DB_ANIME_PATTERN && nCode == BN_CLICKED) {
        EditPattern();
        return true;
    }
    return cAnimePageBase::OnPageCommand(nId, nCode);
}

void cDlgAnime::EditPattern()
{
    if (m_List.GetCurData() < 0)
        return;
    g_EditAnime = &m_Cur;
    cDlgAnimePattern* lpDlg = new (std::nothrow) cDlgAnimePattern(IDD_DB_ANIME_PATTERN, this, m_lpManager);
    if (lpDlg) {
        // The dialog disables the other windows and enables again the ones it disabled before its
        // window goes, so that the database window takes the activation back.
        lpDlg->DoModal(kDlgDisableOthers);
        delete lpDlg;
    } else {
        ReportOutOfMemory();
    }
    g_EditAnime = nullptr;
    // The frames (OK) or the default frame an empty animation got go into the working copy.
    m_List.StoreCur();
}

// ---- the anime pattern dialog ----

cDlgAnimePattern::cDlgAnimePattern(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPlain, lpManager), m_lpAnime(g_EditAnime)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgAnimePattern::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    if (cDlgAnimeSet::s_lpInstance)
        m_nSetRow = cDlgAnimeSet::s_lpInstance->AnimeRow();
    // Stands in when no animation was handed over, so that m_lpAnime is never null and can be
    // followed without a test. Being static, it outlives the dialog.
    static cDbAnime s_Spare;
    if (!m_lpAnime)
        m_lpAnime = &s_Spare;
    if (m_lpAnime->m_Frames.empty())
        m_lpAnime->m_Frames.push_back(cDbAnimeFrame());
    // The frames are edited in this copy. The default frame above, in contrast, goes straight into
    // the animation and stays there after a cancel.
    m_vWork = m_lpAnime->m_Frames;
    m_List.GetBind().Fill(IDC_AP_FRAME_LIST, &m_lpAnime->m_Frames, &m_vWork, &m_Cur, 1, &FrameLine, 0, 1, kFramesMax,
                          0, 1, 0);
    m_Command.Bind(IDC_AP_COMMAND, &m_Cur.m_bCommand);
    // The frame edit has to come first, since kEditFrame is the position from which DrawPreview
    // reads it.
    BindSpinEdits(m_Edits, {{IDC_AP_FRAME, IDC_AP_FRAME_SPIN, &m_Cur.m_nFrame, 0, kFrameCellMax},
                            {IDC_AP_TIME, IDC_AP_TIME_SPIN, &m_Cur.m_nTime, kAnimeTimeMin, kAnimeTimeMax}});
    m_Bmp.Bind({IDC_AP_PREVIEW, kPreviewSize, kPreviewSize, -1, -1});
}

cDlgAnimePattern::~cDlgAnimePattern()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgAnimePattern::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A dialog procedure receives no object, so messages reach the dialog through the registered
    // instance; this allows for one pattern dialog at a time. Without an instance, 0 reports the
    // message as not handled.
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgAnimePattern::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrl(m_List);
    m_List.SetCommands(IDR_LIST_ACCEL_1_GROW, IDR_LIST_MENU_1_GROW, kListModeGrow, 1);
    AttachCtrl(m_Command);
    AttachCtrls(m_Edits);
    AttachCtrl(m_Bmp);
    m_List.SetSel(0, 1);
    // The execute-command flag belongs to the free animations: off for a set's animations.
    cDlgAnimeSet* lpSetPage = cDlgAnimeSet::s_lpInstance;
    const cDatabaseWnd* lpHolder = lpSetPage ? lpSetPage->Holder() : nullptr;
    if (lpHolder && lpHolder->CurPage() == kDbPageAnimeSet)
        m_Command.Enable(0);
    UpdateCtrls();
    RefreshLists();
    // Set last: the notifications raised while the controls are being filled reach OnCommand,
    // which must not store half-filled controls into the frame. Drawing waits for it too.
    m_bInit = 1;
}

void cDlgAnimePattern::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    switch (nId) {
    // OK stores the controls before the dialog ends, whereas cancel skips that step. Both return
    // at once, so the storing further down does not run on a closing dialog.
    case IDC_OK:
        StoreCtrls();
        EndDlg(1);
        return;
    case IDC_CANCEL:
        EndDlg(0);
        return;
    case IDC_AP_INSERT:
        if (nCode == BN_CLICKED && m_List.InsertNew())
            UpdateCtrlsExcept(&m_List);
        break;
    case IDC_AP_DELETE:
        if (nCode == BN_CLICKED && m_List.Delete(-1, 0))
            UpdateCtrlsExcept(&m_List);
        break;
    case IDC_AP_FRAME_LIST:
        // The edits must show the newly chosen frame before the storing step below runs. Otherwise
        // the numbers of the previous frame would be written over the new one.
        if (nCode == LBN_SELCHANGE) {
            m_List.ReadSelection();
            UpdateCtrlsExcept(&m_List);
        }
        break;
    default:
        break;
    }
    // The popup handler is asked only when the key handler did not take the command, so one
    // command is not carried out twice.
    if (m_List.OnKeyCommand(wParam) || m_List.OnPopupCommand(wParam)) {
        m_List.Refill();
        UpdateCtrlsExcept(&m_List);
    }
    // The other controls write their values into m_Cur first, and only then does StoreCur put that
    // frame into the list. In the opposite order the list would receive the values from before the
    // change.
    if (m_bInit && CtrlFromCommand(wParam) != 0) {
        for (cCtrl* c : GetCtrls()) {
            if (c->GetKind() != kCtrlList)
                c->StoreCtrl();
        }
        m_List.StoreCur();
    }
    RefreshLists();
}

INT_PTR cDlgAnimePattern::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE) {
        EndDlg(0);
        return result;
    }
    if (uMsg == WM_CONTEXTMENU && m_List.GetHwnd() && reinterpret_cast<HWND>(wParam) == m_List.GetHwnd()) {
        // The casts keep the sign, because screen coordinates are negative on a monitor left of or
        // above the primary one: 0xFFF6 has to become -10, not 65526.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The row under the pointer is selected before the menu opens, so that the menu's commands
        // act on that row.
        m_List.SelectAtPoint(pt);
        UpdateCtrlsExcept(&m_List);
        if (HMENU hMenu = m_List.GetPopupMenu())
            SystemTrackPopupMenu(hMenu, TPM_RIGHTBUTTON, pt.x, pt.y, m_hWnd);
    }
    // The message just handled may have destroyed the window, so the handle is tested again before
    // drawing.
    if (m_bInit && m_hWnd && IsWindow(m_hWnd))
        DrawPreview();
    return result;
}

void cDlgAnimePattern::DrawPreview()
{
    if (!m_bInit || !m_Bmp.GetHwnd())
        return;
    // The flying animations of a set show with the set's flying shift.
    const int nShift = cDlgAnimeSet::s_lpInstance ? cDlgAnimeSet::s_lpInstance->FlightShiftShown() : 0;
    // The frame number comes from the edit as shown, so a typed number is previewed before it is
    // stored. The sample graphic comes from the animation, as this dialog has no controls for it.
    const int nCell = PreviewCell(m_lpAnime->m_sSampleStart, ShownValue(m_Edits.At(kEditFrame)), m_nSetRow, nShift);
    DrawPreviewCell(m_Bmp, m_lpAnime->m_bySampleKind, m_lpAnime->m_sSampleNo, nCell);
}
