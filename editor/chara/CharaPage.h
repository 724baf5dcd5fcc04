#pragma once
// cCharaPage: what the character data window's pages share: their bound controls by type, looked
// up by id, the 32 x 32 previews of the record's graphic, and enables that leave a control of a
// ticked inheritance group as its box made it. BindCombos binds a page's combos from rows.
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlRegistry.h"
#include "common/controls/CtrlVector.h"
#include "editor/chara/DataWndPage.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "project/Chara.h"

// A combo row: control, field, name table, value of position 0.
template <class T>
struct ComboRow
{
    WORD nId;
    T* lpValue;
    const std::string* lpNames;
    const std::vector<std::string>* lpLines;
    int nFirst;
};

template <class T>
void BindCombos(cCtrlVector<cCtrlCombo<T>>& combos, const std::vector<ComboRow<T>>& rows)
{
    combos.Resize(static_cast<int>(rows.size()));
    for (int i = 0; i < combos.Size(); ++i) {
        const ComboRow<T>& r = rows[static_cast<std::size_t>(i)];
        if (r.lpLines)
            BindCombo(combos.At(i), r.nId, r.lpValue, r.lpLines, r.nFirst);
        else
            BindCombo(combos.At(i), r.nId, r.lpValue, r.lpNames, r.nFirst);
    }
}

// What the three pages share: their bound controls by type, looked up by id, the previews, and
// the enables that respect a ticked inheritance box.
class cCharaPage : public cDataWndPage<cEdChara>
{
public:
    cCharaPage(int nResId, cDataWnd* lpHolder, int nPage, cDlgManager* lpManager);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Draw() override;
    // Pages 2 and 3 step through page 1's list copy.
    cVector<cEdChara>& Entries() override;

    const cEdChara& Copy() const { return m_Copy; }
    cEdChara& MutableCopy() { return m_Copy; }
    bool IsInit() const { return m_bInit; }
    // The back buffer of preview 1060 (0) or 1070 (1); null when the page has no such preview.
    cBitmap* Preview(int i);

protected:
    void Rebind() override;
    void RunChangeHandlers() override;
    // The page's own bound controls, attached after the base's.
    virtual void AttachOwn() {}
    // What the previews show (nothing by default).
    virtual void DrawPreviews() {}

    bool Ticked(int nGroup) const;
    void EnableId(WORD nId, bool bOn);
    // Enables a control unless group nGroup is ticked (the box keeps its controls as it made them).
    void EnableFree(int nGroup, WORD nId, bool bOn);
    void AttachAll();
    void AddPreview(WORD nId);
    // Preview i shows the record's graphic (colour 0 around it).
    void PaintPreview(int i, const cEdChara& shown);
    void OnInheritIndex();

    cCtrlCombo<unsigned char>* Combo8(WORD nId) { return FindCtrlById(m_Combos8, nId); }
    cCtrlCombo<short>* Combo16(WORD nId) { return FindCtrlById(m_Combos16, nId); }
    cCtrlEditVal<short>* Edit16(WORD nId) { return FindCtrlById(m_Edits16, nId); }
    cCtrlCheck<unsigned char>* Check(WORD nId) { return FindCtrlById(m_Checks, nId); }

    bool m_bInit = false;
    cCtrlVector<cCtrlCombo<unsigned char>> m_Combos8;
    cCtrlVector<cCtrlCombo<short>> m_Combos16;
    cCtrlVector<cCtrlEditVal<unsigned char>> m_Edits8;
    cCtrlVector<cCtrlEditVal<signed char>> m_EditsS8;
    cCtrlVector<cCtrlEditVal<short>> m_Edits16;
    cCtrlVector<cCtrlEditVal<int>> m_Edits32;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    std::vector<WORD> m_vPreviewIds;
    cCtrlBmp m_Previews[2];
};
