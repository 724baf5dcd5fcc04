/*
 * Carries a character page from creation to repaint, with its controls working on the page's own
 * record copy. OnInitDialog attaches and fills the controls before it sets m_bInit; until then
 * Rebind, RunChangeHandlers and Draw return without acting. Pictures are drawn into back buffers
 * by PaintPreview, and WM_DRAWITEM merely copies them out.
 */
#include "editor/chara/CharaPage.h"

#include "common/Ctrl.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/stage/StageDoc.h"

namespace {
constexpr int kPreviewSize = 32;
} // namespace

cCharaPage::cCharaPage(int nResId, cDataWnd* lpHolder, int nPage, cDlgManager* lpManager)
    : cDataWndPage<cEdChara>(nResId, lpHolder, nPage, lpManager)
{
}

cVector<cEdChara>& cCharaPage::Entries()
{
    auto* lpHolder = static_cast<cDataWndOf<cEdChara>*>(GetHolder());
    // The index test also keeps page 0 from calling itself without end. A page with no holder, or
    // whose holder has no page 0, falls back to its own list.
    if (GetPageIndex() != 0 && lpHolder && lpHolder->Page(0))
        return lpHolder->Page(0)->Entries();
    return m_List;
}

cBitmap* cCharaPage::Preview(int i)
{
    if (i < 0 || i >= static_cast<int>(m_vPreviewIds.size()))
        return nullptr;
    return &m_Previews[i].GetBitmap();
}

void cCharaPage::AddPreview(WORD nId)
{
    const std::size_t i = m_vPreviewIds.size();
    // There are two preview slots, so a third id is dropped; index i means the same preview in
    // m_vPreviewIds and m_Previews.
    if (i >= 2)
        return;
    m_vPreviewIds.push_back(nId);
    m_Previews[i].Bind({nId, kPreviewSize, kPreviewSize, -1, -1});
}

void cCharaPage::AttachAll()
{
    AttachCtrls(m_Combos8);
    AttachCtrls(m_Combos16);
    AttachCtrls(m_Edits8);
    AttachCtrls(m_EditsS8);
    AttachCtrls(m_Edits16);
    AttachCtrls(m_Edits32);
    AttachCtrls(m_Checks);
    for (std::size_t i = 0; i < m_vPreviewIds.size(); ++i)
        AttachCtrl(m_Previews[i]);
}

void cCharaPage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDataWndPage<cEdChara>::OnInitDialog(wParam, lParam);
    AttachOwn();
    AttachAll();
    if (PaletteArrowsShown(g_StageDoc.g_EditMode))
        SetNoLabel();
    // Filling comes before m_bInit is set, so a change handler run by it returns at once; the
    // enables need the flag and come last.
    UpdateCtrlsLocked();
    m_bInit = true;
    UpdateEnables();
}

void cCharaPage::Rebind()
{
    if (!m_bInit || !m_hWnd)
        return;
    AttachBindings(this, m_Combos8);
    AttachBindings(this, m_Combos16);
    AttachBindings(this, m_Edits8);
    AttachBindings(this, m_EditsS8);
    AttachBindings(this, m_Edits16);
    AttachBindings(this, m_Edits32);
    AttachBindings(this, m_Checks);
}

void cCharaPage::RunChangeHandlers()
{
    if (!m_bInit)
        return;
    UpdatePageEnables();
}

bool cCharaPage::Ticked(int nGroup) const
{
    // A negative group, or one past the end of m_bbInherit, counts as not ticked, so EnableFree
    // then acts on the control.
    return nGroup >= 0 && static_cast<std::size_t>(nGroup) < m_Copy.m_bbInherit.size() &&
           m_Copy.m_bbInherit[static_cast<std::size_t>(nGroup)] != 0;
}

void cCharaPage::EnableId(WORD nId, bool bOn)
{
    if (m_hWnd)
        EnableDlgItem(m_hWnd, nId, bOn);
}

void cCharaPage::EnableFree(int nGroup, WORD nId, bool bOn)
{
    if (!Ticked(nGroup))
        EnableId(nId, bOn);
}

void cCharaPage::OnInheritIndex()
{
    // The order matters: the controls' current values are stored first, because refilling them
    // from the copy would otherwise discard unsaved input.
    StoreCtrls();
    m_Copy.ApplyInherit();
    UpdateCtrlsLocked();
    UpdateEnables();
}

void cCharaPage::PaintPreview(int i, const cEdChara& shown)
{
    if (i < 0 || i >= static_cast<int>(m_vPreviewIds.size()))
        return;
    cBitmap& bmp = m_Previews[i].GetBitmap();
    if (!bmp.DC())
        return;
    bmp.Fill(0);
    DrawRecordGraphic(bmp, 0, 0, &shown, 0);
    // Copying to the window at once shows the new picture without waiting for the next
    // WM_DRAWITEM.
    if (HDC hDC = m_Previews[i].GetWindowSurface())
        BitBlt(hDC, 0, 0, kPreviewSize, kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
}

void cCharaPage::Draw()
{
    if (m_bInit && m_hWnd)
        DrawPreviews();
}

INT_PTR cCharaPage::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DRAWITEM && lParam) {
        const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (std::size_t i = 0; i < m_vPreviewIds.size(); ++i) {
            const cBitmap& bmp = m_Previews[i].GetBitmap();
            if (lpItem->CtlID == m_vPreviewIds[i] && bmp.DC()) {
                BitBlt(lpItem->hDC, 0, 0, kPreviewSize, kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
                return TRUE;
            }
        }
    }
    return cDataWndPage<cEdChara>::OnMessage(hWnd, uMsg, wParam, lParam);
}
