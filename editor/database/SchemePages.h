#pragma once
// Pages 2 to 10 of the database window: the special character bitmaps, sword types, effects,
// character and screen effect presets, pictures, sounds, music and world chip types; and the two
// modal dialogs run from their inner lists, the sword position dialog (223) and the effect frame
// dialog (236). Each page follows the scheme of cDbPage and writes its table back on apply.
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/controls/CtrlSlider.h"
#include "editor/database/DbPage.h"
#include "project/DbCharaBmp.h"
#include "project/DbEffect.h"
#include "project/DbMedia.h"
#include "project/DbSwordType.h"
#include "project/WorldMap.h"

// A page whose entries name a file: "ファイル名と同じ" (14390), the path edit and its browse
// buttons ("参照"). With the box ticked the name edit is disabled and follows the file name of the
// path edit (SyncNameWithFile, the page's refresh).
template <class T>
class cFileDbPage : public cDbPage<T>
{
public:
    // lpPath: the path field of the path edit nPathId, which the name follows.
    cFileDbPage(int nPage, cDatabaseWnd* lpHolder, cVector<T>* lpTable, std::string T::*lpPath, int nPathId,
                cDlgManager* lpManager);

    void SyncNameWithFile();

protected:
    void AttachPageCtrls() override;
    bool OnPageCommand(WORD nId, WORD nCode) override;
    void PageRefresh() override { SyncNameWithFile(); }
    // The path edit a browse setting fills (the sword type page has two).
    virtual cCtrlEditStr* PathEdit(int nId) { return nId == m_nPathId ? &m_Path : nullptr; }
    // After a browse has set a path: the path goes into the working copy at once (the button's
    // command stores nothing itself, so an OK straight after the browse would lose it).
    void AfterBrowse() { this->m_List.StoreCur(); }
    // The browse of a button: the open-file dialog through the seam, the chosen file made relative
    // to the current folder (else the command ends without a change).
    void Browse(int nButton);

    int m_nPathId;
    cCtrlCheck<std::int32_t> m_SameAsFile;
    cCtrlEditStr m_Path;
    int m_bInSync = 0;
};

class cDlgCharaBmp : public cFileDbPage<cDbCharaBmp>
{
public:
    cDlgCharaBmp(cDatabaseWnd* lpHolder, cDlgManager* lpManager);

    // The scheme's write-back, then in every case the special bitmaps rebuilt from the table; a
    // failed rebuild is reported and the save goes on.
    void WriteBack() override;

protected:
    void AttachPageCtrls() override;
    void PageRefresh() override;

private:
    cCtrlCheck<std::int32_t> m_Giant;
    cCtrlCombo<std::int32_t> m_GiantSize;
};

class cDlgSwordType : public cFileDbPage<cDbSwordType>
{
public:
    cDlgSwordType(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
    ~cDlgSwordType() override;

    cCtrlList<cDbSwordPos>& PosList() { return m_Positions; }
    // The position at the position list's current row of the current copy; null for none.
    cDbSwordPos* CurrentPos();

    static cDlgSwordType* s_lpInstance;

protected:
    void AttachLists() override;
    void AttachPageCtrls() override;
    bool OnPageCommand(WORD nId, WORD nCode) override;
    bool OnOtherListCommand(WPARAM wParam) override;
    bool OnOtherListMenu(HWND hList, POINT pt) override;
    cCtrlEditStr* PathEdit(int nId) override;

private:
    cCtrlEditStr m_Right;
    cCtrlList<cDbSwordPos> m_Positions;
};

// The sword position dialog "ソードの位置" (modal): its controls are bound straight to the position
// at the position list's current row; OK stores them, Cancel leaves the position.
class cDlgSwordPos : public cDlg
{
public:
    cDlgSwordPos(int nResId, cDlg* lpParent, cDlgManager* lpManager);
    ~cDlgSwordPos() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    static cDlgSwordPos* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlCombo<std::int32_t> m_Direction;
    cCtrlVector<cCtrlEditVal<std::int32_t>> m_Edits;
    cCtrlVector<cCtrlCheck<std::int32_t>> m_Flips;
};

class cDlgEffect : public cFileDbPage<cDbEffect>
{
public:
    cDlgEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
    ~cDlgEffect() override;

    cCtrlList<cDbEffectFrame>& FrameList() { return m_Frames; }
    cDbEffectFrame* CurrentFrame();

    static cDlgEffect* s_lpInstance;

protected:
    void AttachLists() override;
    void AttachPageCtrls() override;
    bool OnPageCommand(WORD nId, WORD nCode) override;
    bool OnOtherListCommand(WPARAM wParam) override;
    bool OnOtherListMenu(HWND hList, POINT pt) override;

private:
    cCtrlVector<cCtrlEditVal<std::int32_t>> m_Size;
    cCtrlCheck<std::int32_t> m_GiantOk;
    cCtrlList<cDbEffectFrame> m_Frames;
};

// The effect frame dialog "アニメ" (modal), bound straight to the frame at the frame list's
// current row.
class cDlgEffectPattern : public cDlg
{
public:
    cDlgEffectPattern(int nResId, cDlg* lpParent, cDlgManager* lpManager);
    ~cDlgEffectPattern() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    static cDlgEffectPattern* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlEditVal<std::int32_t>> m_Edits;
};

// The character effect (bChara) and screen effect pages: a kind and five parameters whose labels,
// ranges and defaults follow the kind (EffectKindViewFor). Changing the kind of the shown entry
// sets the new kind's defaults; loading another entry only applies its kind's ranges.
template <class T>
class cTypedEffectPage : public cDbPage<T>
{
public:
    cTypedEffectPage(int nPage, bool bChara, cDatabaseWnd* lpHolder, cVector<T>* lpTable, cDlgManager* lpManager);

    // The kind rules: note, labels and enable states; with bRanges the kind's ranges; with
    // bDefaults the kind's defaults when the remembered kind differs; the kind becomes remembered.
    void ApplyKindRules(bool bRanges, bool bDefaults);
    int RememberedKind() const { return m_nRemembered; }
    cCtrlVector<cCtrlEditVal<std::int32_t>>& Params() { return m_Params; }

protected:
    void AttachPageCtrls() override;
    bool OnPageCommand(WORD nId, WORD nCode) override;
    void BeforeEntryLoad() override;
    void AfterEntryLoad() override;
    void AfterInit() override;
    // The kind the combo shows (0 when it shows none).
    int ShownKind() const;

    bool m_bChara;
    cCtrlCombo<std::int32_t> m_Kind;
    cCtrlVector<cCtrlEditVal<std::int32_t>> m_Params;
    // -1: none yet.
    int m_nRemembered = -1;
    int m_bInRules = 0;
};

class cDlgCharaEffect : public cTypedEffectPage<cDbCharaEffect>
{
public:
    cDlgCharaEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
    ~cDlgCharaEffect() override;

    // The colour sample: filled with the shared palette's colour at the index the colour edit
    // (parameter 4) shows, while the kind is the colour change.
    void Draw() override;
    // The palette index the colour edit shows.
    int ShownColour();

    static cDlgCharaEffect* s_lpInstance;

protected:
    void AttachPageCtrls() override;
    void AfterMessage() override { Draw(); }
};

class cDlgScrEffect : public cTypedEffectPage<cDbScrEffect>
{
public:
    cDlgScrEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
    ~cDlgScrEffect() override;

    static cDlgScrEffect* s_lpInstance;
};

class cDlgPicture : public cFileDbPage<cDbPicture>
{
public:
    cDlgPicture(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};

class cDlgSound : public cFileDbPage<cDbSound>
{
public:
    cDlgSound(cDatabaseWnd* lpHolder, cDlgManager* lpManager);

protected:
    bool OnPageCommand(WORD nId, WORD nCode) override;
};

class cDlgBgm : public cFileDbPage<cDbBgm>
{
public:
    cDlgBgm(cDatabaseWnd* lpHolder, cDlgManager* lpManager);

    cCtrlSlider& Volume() { return m_Volume; }

protected:
    void AttachPageCtrls() override;
    bool OnPageCommand(WORD nId, WORD nCode) override;

private:
    cCtrlSlider m_Volume;
};

class cDlgWorldChip : public cDbPage<cDbWorldChip>
{
public:
    cDlgWorldChip(cDatabaseWnd* lpHolder, cDlgManager* lpManager);

    // The chip preview: colour 0, then the cell of the graphic number the edit shows.
    void Draw() override;
    // The graphic number the edit shows, within its range.
    int ShownGraphic();

protected:
    void AttachPageCtrls() override;
    void AfterCommand() override { Draw(); }

private:
    cCtrlEditVal<std::int32_t> m_Graphic;
    cCtrlCheck<std::int32_t> m_Impassable;
};
