#pragma once
// The character data window "キャラデータ": a sheet over copies of one character definition (a
// placed character, a stage or common palette entry, or the project's default character). Page 1
// edits identity, operation and appearance, page 2 display and states, page 3 abilities, the action
// condition and rewards. Each page keeps its inheritance groups and derives its enables from the
// operation, the graphic kind, the mark display, the sight shape and the group box.
#include <windows.h>

#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlRegistry.h"
#include "common/controls/CtrlVector.h"
#include "editor/chara/DataWndPage.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlCondList.h"
#include "editor/controls/CtrlEditVal.h"
#include "project/Chara.h"

class cCharaDataWnd;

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
    // Fills, draws with the function and shows preview i.
    template <class F>
    void PaintPreview(int i, F draw);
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

class cCharaDataPage1 : public cCharaPage
{
public:
    cCharaDataPage1(cDataWnd* lpHolder, cDlgManager* lpManager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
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

class cCharaDataPage2 : public cCharaPage
{
public:
    cCharaDataPage2(cDataWnd* lpHolder, cDlgManager* lpManager);

protected:
    void UpdatePageEnables() override;
    void HandlePageEvent(WPARAM wParam) override;
    void DrawPreviews() override;

private:
    void FillDbLines();
    void OnGraphicKind();
    void OnGraphicPicker();
    void OnMark();
    void OnMarkPicker();
    void OnSight();

    std::vector<std::string> m_vAnimeSets;
    std::vector<std::string> m_vCharaEffects;
};

class cCharaDataPage3 : public cCharaPage
{
public:
    cCharaDataPage3(cDataWnd* lpHolder, cDlgManager* lpManager);

protected:
    void UpdatePageEnables() override;
    void HandlePageEvent(WPARAM wParam) override;
    void DrawPreviews() override;

private:
    void OnGroupBox();

    std::vector<std::string> m_vEffects;
};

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
