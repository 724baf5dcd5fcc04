#pragma once
// The part a block data page and item data page 1 have in common: the name, the appearance
// conditions, the graphic kind with its number and frame, the mark, and two chip previews that
// follow the controls before anything is stored. Each page gives the inherit groups of the graphic
// and the mark, the range rule of its graphic kinds, and how a preview draws the chip.
#include <windows.h>

#include "common/Ctrl.h"
#include "common/CtrlEditStr.h"
#include "common/MsgBox.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlRegistry.h"
#include "common/controls/CtrlVector.h"
#include "editor/app/DlgGraphicPick.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/CondDlg.h"
#include "editor/chara/CondListPage.h"
#include "editor/chara/DataPageRules.h"
#include "editor/chara/DataWndPage.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlCondList.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/controls/DataPage.h"
#include "project/Globals.h"

// The controls both pages share, by the same ids.
namespace chip_ids {
constexpr WORD kIdName = 1002;
constexpr WORD kIdCondJudge = 1255;
constexpr WORD kIdCondLatch = 1051;
constexpr WORD kIdGraphicKind = 1254;
constexpr WORD kIdGraphicNo = 1036;
constexpr WORD kIdGraphicNoSpin = 1037;
constexpr WORD kIdFrame = 1038;
constexpr WORD kIdFrameSpin = 1039;
constexpr WORD kIdGraphicList = 1446;
constexpr WORD kIdTransparent = 1258;
constexpr WORD kIdMarkDisp = 1260;
constexpr WORD kIdMarkNo = 11040;
constexpr WORD kIdMarkNoSpin = 1047;
constexpr WORD kIdMarkList = 1445;
constexpr WORD kIdPreviewA = 1060;
constexpr WORD kIdPreviewB = 1070;
constexpr int kPreviewSize = 32;
constexpr int kNameChars = 20;
} // namespace chip_ids

// The chip as the controls show it now, stored or not.
struct ShownChip
{
    int nKind = 0;
    int nNo = 0;
    int nFrame = 0;
    int nDisp = 0;
    int nMark = 0;
};

// What tells the two pages apart in the shared handlers.
struct ChipPageRules
{
    int nGroupGraphic = 0;
    int nGroupMark = 0;
    GraphicKindRange (*lpGraphicRange)(int nKind, int nSpecialCount) = nullptr;
    // The graphic kind and mark handlers do nothing while their combo is disabled.
    bool bOnlyWhenEnabled = false;
};

template <class T>
class cChipDataPage : public cDataWndPage<T>
{
public:
    cChipDataPage(int nResId, cDataWnd* lpHolder, cDlgManager* lpManager, const ChipPageRules& rules)
        : cDataWndPage<T>(nResId, lpHolder, 0, lpManager), m_Rules(rules)
    {
    }

    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const WORD nId = LOWORD(wParam);
        // Distance conditions belong to characters: the page refuses them, and nothing changes.
        if ((nId == kCmdCondPasteKey || nId == kCmdCondPastePopup) && HasDistanceCond(m_Conds.GetCopyBuffer())) {
            ShowError("「距離条件」の貼り付けはできません！");
            return;
        }
        cDataWndPage<T>::OnCommand(wParam, lParam);
    }

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_DRAWITEM) {
            const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            for (cCtrlBmp& preview : m_Previews) {
                if (lpItem && lpItem->CtlID == preview.GetId() && preview.GetBitmap().DC()) {
                    BitBlt(lpItem->hDC, 0, 0, chip_ids::kPreviewSize, chip_ids::kPreviewSize,
                           preview.GetBitmap().DC(), 0, 0, SRCCOPY);
                    return TRUE;
                }
            }
        }
        return cDataWndPage<T>::OnMessage(hWnd, uMsg, wParam, lParam);
    }

    // Both previews from the values the controls show now.
    void Draw() override
    {
        if (!m_bInit || !this->m_hWnd)
            return;
        cCtrlCombo<unsigned char>* lpKind = Combo(chip_ids::kIdGraphicKind);
        cCtrlCombo<unsigned char>* lpDisp = Combo(chip_ids::kIdMarkDisp);
        cCtrlEditVal<short>* lpNo = ShortEdit(chip_ids::kIdGraphicNo);
        cCtrlEditVal<short>* lpFrame = ShortEdit(chip_ids::kIdFrame);
        cCtrlEditVal<short>* lpMark = ShortEdit(chip_ids::kIdMarkNo);
        if (!lpKind || !lpDisp || !lpNo || !lpFrame || !lpMark)
            return;
        ShownChip shown;
        shown.nKind = lpKind->GetCurData();
        shown.nNo = lpNo->ReadText();
        shown.nFrame = lpFrame->ReadText();
        shown.nDisp = lpDisp->GetCurData();
        shown.nMark = lpMark->ReadText();
        for (cCtrlBmp& preview : m_Previews) {
            cBitmap& bmp = preview.GetBitmap();
            if (!bmp.DC())
                continue;
            bmp.Fill(0);
            DrawShownChip(bmp, shown);
            if (HDC hDC = preview.GetWindowSurface())
                BitBlt(hDC, 0, 0, chip_ids::kPreviewSize, chip_ids::kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
        }
    }

    // The previews' back buffers (1060, 1070).
    cBitmap& Preview(int i) { return m_Previews[i == 0 ? 0 : 1].GetBitmap(); }
    cCtrlCondList& Conds() { return m_Conds; }
    const T& Copy() const { return this->m_Copy; }

protected:
    // Draws the shown chip at the top left of a cleared preview buffer.
    virtual void DrawShownChip(cBitmap& bmp, const ShownChip& shown) = 0;
    // The page's own events after the shared ones; true when one matched.
    virtual bool DispatchOwnEvents(WPARAM /*wParam*/) { return false; }

    void HandlePageEvent(WPARAM wParam) override
    {
        if (!m_bInit)
            return;
        using Event = cDlgEvent<cChipDataPage>;
        static const Event kEvents[] = {
            {kCtrlCombo, kIdInheritIndex, [](cChipDataPage* p) { p->OnInheritIndex(); }},
            {kCtrlCombo, chip_ids::kIdGraphicKind, [](cChipDataPage* p) { p->OnGraphicKind(); }},
            {kCtrlEditNum, chip_ids::kIdGraphicNo, [](cChipDataPage* p) { p->Draw(); }},
            {kCtrlButton, chip_ids::kIdGraphicList, [](cChipDataPage* p) { p->OnGraphicPicker(); }},
            {kCtrlEditNum, chip_ids::kIdFrame, [](cChipDataPage* p) { p->Draw(); }},
            {kCtrlCombo, chip_ids::kIdMarkDisp, [](cChipDataPage* p) { p->OnMark(); }},
            {kCtrlEditNum, chip_ids::kIdMarkNo, [](cChipDataPage* p) { p->Draw(); }},
            {kCtrlButton, chip_ids::kIdMarkList, [](cChipDataPage* p) { p->OnMarkPicker(); }},
        };
        if (!RunCondListCommand(m_Conds, wParam, this->GetManager())) {
            if (!DispatchDlgEvents(kEvents, this, wParam))
                DispatchOwnEvents(wParam);
        }
        m_Conds.AfterOwnerCommand(wParam);
    }

    // The name, the condition list and the previews; the page binds the rest.
    void BindSharedFields()
    {
        T& r = this->m_Copy;
        m_Name.Bind({chip_ids::kIdName, &r.m_strName, chip_ids::kNameChars, 0, 0, 1});
        m_Conds.BindConds(kIdCondList, nullptr, &r.m_vCond, &CondListLine);
        m_Previews[0].Bind({chip_ids::kIdPreviewA, chip_ids::kPreviewSize, chip_ids::kPreviewSize, -1, -1});
        m_Previews[1].Bind({chip_ids::kIdPreviewB, chip_ids::kPreviewSize, chip_ids::kPreviewSize, -1, -1});
    }

    // Attaches the shared controls to the dialog (OnInitDialog).
    void AttachSharedCtrls()
    {
        this->AttachCtrl(m_Name);
        this->AttachCtrl(m_Conds);
        this->AttachCtrls(m_Combos);
        this->AttachCtrls(m_ShortEdits);
        this->AttachCtrls(m_Checks);
        for (cCtrlBmp& preview : m_Previews)
            this->AttachCtrl(preview);
    }

    // Binds the shared controls to the copy again (Rebind).
    void AttachSharedFields()
    {
        m_Name.Attach(this, m_Name.GetBind());
        AttachBinding(this, m_Conds);
        AttachBindings(this, m_Combos);
        AttachBindings(this, m_ShortEdits);
        AttachBindings(this, m_Checks);
        m_Conds.InitCommands(kCondIdsPage);
    }

    // The end of OnInitDialog, once every control is attached.
    void FinishInitDialog()
    {
        m_Conds.InitCommands(kCondIdsPage);
        if (PaletteArrowsShown(g_StageDoc.g_EditMode))
            this->SetNoLabel();
        this->UpdateCtrlsLocked();
        m_bInit = true;
        this->UpdateEnables();
    }

    void LoadClipboards() override { m_Conds.SetCopyBuffer(g_CondClipboard); }
    void StoreClipboards() override { g_CondClipboard = m_Conds.GetCopyBuffer(); }

    bool Ticked(int nGroup) const
    {
        const auto& bbInherit = this->m_Copy.m_bbInherit;
        return nGroup >= 0 && static_cast<std::size_t>(nGroup) < bbInherit.size() &&
               bbInherit[static_cast<std::size_t>(nGroup)] != 0;
    }

    void EnableId(WORD nId, bool bOn)
    {
        if (this->m_hWnd)
            EnableDlgItem(this->m_hWnd, nId, bOn);
    }

    cCtrlCombo<unsigned char>* Combo(WORD nId) { return FindCtrlById(m_Combos, nId); }
    cCtrlEditVal<short>* ShortEdit(WORD nId) { return FindCtrlById(m_ShortEdits, nId); }

    // Whether a handler of the combo may act now.
    bool ComboActive(cCtrlCombo<unsigned char>* lpCombo) const
    {
        if (!lpCombo || lpCombo->GetCurSel() < 0)
            return false;
        return !m_Rules.bOnlyWhenEnabled || (this->m_hWnd && IsWindowEnabled(lpCombo->GetHwnd()));
    }

    void OnGraphicKind()
    {
        cCtrlCombo<unsigned char>* lpKind = Combo(chip_ids::kIdGraphicKind);
        if (!ComboActive(lpKind))
            return;
        const GraphicKindRange r = m_Rules.lpGraphicRange(lpKind->GetCurData(), g_Database.m_CharaBmps.Size());
        if (!Ticked(m_Rules.nGroupGraphic)) {
            EnableId(chip_ids::kIdFrame, r.bShiftEnabled);
            EnableId(chip_ids::kIdFrameSpin, r.bShiftEnabled);
            EnableId(chip_ids::kIdGraphicList, r.bListEnabled);
        }
        if (cCtrlEditVal<short>* lpFrame = ShortEdit(chip_ids::kIdFrame)) {
            if (r.bShiftEnabled) {
                lpFrame->SetRange(static_cast<short>(r.nShiftMin), static_cast<short>(r.nShiftMax));
                lpFrame->Format(lpFrame->ReadText(), true);
            }
        }
        if (cCtrlEditVal<short>* lpNo = ShortEdit(chip_ids::kIdGraphicNo)) {
            lpNo->SetRange(static_cast<short>(r.nNumberMin), static_cast<short>(r.nNumberMax));
            lpNo->Format(lpNo->ReadText(), true);
        }
        Draw();
    }

    void OnGraphicPicker()
    {
        cCtrlCombo<unsigned char>* lpKind = Combo(chip_ids::kIdGraphicKind);
        cCtrlEditVal<short>* lpNo = ShortEdit(chip_ids::kIdGraphicNo);
        if (!lpKind || !lpNo)
            return;
        short nPicked = 0;
        if (OpenGraphicPickerByKind(&nPicked, lpKind->GetCurData(), this, nullptr))
            lpNo->SetValue(nPicked);
        Draw();
    }

    void OnMark()
    {
        cCtrlCombo<unsigned char>* lpDisp = Combo(chip_ids::kIdMarkDisp);
        if (!ComboActive(lpDisp))
            return;
        if (!Ticked(m_Rules.nGroupMark)) {
            const bool bOn = MarkCtrlsEnabled(lpDisp->GetCurData());
            if (cCtrlEditVal<short>* lpNo = ShortEdit(chip_ids::kIdMarkNo))
                lpNo->Enable(bOn);
            EnableId(chip_ids::kIdMarkList, bOn);
        }
        Draw();
    }

    void OnMarkPicker()
    {
        cCtrlEditVal<short>* lpNo = ShortEdit(chip_ids::kIdMarkNo);
        if (!lpNo)
            return;
        short nPicked = 0;
        if (OpenGraphicPicker(&nPicked, kPickMark, this, nullptr))
            lpNo->SetValue(nPicked);
        Draw();
    }

    void OnInheritIndex()
    {
        this->StoreCtrls();
        this->m_Copy.ApplyInherit();
        this->UpdateCtrlsLocked();
        this->UpdateEnables();
    }

    bool m_bInit = false;
    cCtrlEditStr m_Name;
    cCtrlCondList m_Conds;
    cCtrlVector<cCtrlCombo<unsigned char>> m_Combos;
    cCtrlVector<cCtrlEditVal<short>> m_ShortEdits;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlBmp m_Previews[2];

private:
    ChipPageRules m_Rules;
};
