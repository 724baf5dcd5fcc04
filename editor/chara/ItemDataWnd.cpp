/*
 * Builds the item data window, whose two pages edit an item record through controls bound directly
 * to the fields of a page copy, m_Copy. The constructors register the inherit groups and bind the
 * fields, OnInitDialog attaches the bindings to the real controls, and Rebind attaches them again
 * for a new copy. Page 2 also edits the item's command list, sending new and existing commands
 * through RunItemCmdSelectDlg. It takes its entries from page 1, so page 1 has to be adopted
 * first.
 */
#include "editor/chara/ItemDataWnd.h"

#include <new>

#include "common/Ctrl.h"
#include "common/MsgBox.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/DlgGraphicPick.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/CondDlg.h"
#include "editor/chara/CondListPage.h"
#include "editor/chara/DataPageRules.h"
#include "editor/chara/ItemCmdSelect.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/DataPage.h"
#include "editor/controls/DbCombos.h"
#include "project/CondNames.h"
#include "project/Globals.h"
#include "project/PaletteNames.h"
#include "resources/EditorResource.h"

// Holds copied item commands outside the page, so that they can outlive it: LoadClipboards copies
// them into the list control's buffer and StoreClipboards copies that buffer back.
cVector<cEdCmd> g_ItemCmdClipboard;

namespace {

using namespace chip_ids;

// Page 1.
constexpr WORD kIdOffsetX = 1040;
constexpr WORD kIdOffsetXSpin = 1045;
constexpr WORD kIdOffsetY = 1048;
constexpr WORD kIdOffsetYSpin = 1049;
constexpr WORD kIdDepth = 1256;
constexpr WORD kIdDepthSpin = 1257;
constexpr WORD kIdUnusedBox = 1032;
// Page 2.
constexpr WORD kIdGiant = 1266;
constexpr WORD kIdTakeType = 1265;
constexpr WORD kIdOverHead = 1177;
constexpr WORD kIdSound = 1131;
constexpr WORD kIdCmdList = 1095;
constexpr WORD kIdCmdInsert = 1068;
constexpr WORD kIdCmdEdit = 1070;
constexpr WORD kIdCmdDelete = 1069;
// The command list's key and popup commands (table 108, menu 115), as the condition list's.
constexpr WORD kCmdCut = 40009;
constexpr WORD kCmdCopy = 40001;
constexpr WORD kCmdPaste = 40007;
constexpr WORD kCmdDeleteKey = 40032;
constexpr WORD kCmdInsertKey = 40033;
constexpr WORD kPopupCut = 40038;
constexpr WORD kPopupCopy = 40039;
constexpr WORD kPopupPaste = 40040;
constexpr WORD kPopupInsert = 40042;
constexpr WORD kPopupDelete = 40043;
constexpr int kListAccel = 108;
constexpr int kListMenu = 115;

constexpr short kOffsetLimit = 640;

// The groups of page 1 (flags 0 to 7, boxes 1024 to 1031) and of page 2 (flags 8 to 12, boxes 1024
// to 1028), with the controls each keeps while ticked.
const WORD kGroupName[] = {kIdName, 0};
const WORD kGroupConds[] = {kIdCondList, kIdCondInsert, kIdCondEdit, kIdCondDelete, kIdCondJudge, kIdCondLatch, 0};
const WORD kGroupOffsetX[] = {kIdOffsetX, kIdOffsetXSpin, 0};
const WORD kGroupOffsetY[] = {kIdOffsetY, kIdOffsetYSpin, 0};
const WORD kGroupGraphic[] = {kIdGraphicKind, kIdGraphicNo, kIdGraphicNoSpin, kIdGraphicList, kIdFrame, kIdFrameSpin, 0};
const WORD kGroupDepth[] = {kIdDepth, kIdDepthSpin, 0};
const WORD kGroupTransparent[] = {kIdTransparent, 0};
const WORD kGroupMark[] = {kIdMarkDisp, kIdMarkNo, kIdMarkNoSpin, kIdMarkList, 0};
// The position in this array is both the inherit flag and the offset of the box from 1024, so
// reordering the entries would tie boxes to the wrong fields.
const WORD* const kPage1Groups[] = {kGroupName,  kGroupConds,       kGroupOffsetX, kGroupOffsetY,
                                    kGroupGraphic, kGroupDepth, kGroupTransparent, kGroupMark};
const WORD kGroupGiant[] = {kIdGiant, 0};
const WORD kGroupTakeType[] = {kIdTakeType, 0};
const WORD kGroupOverHead[] = {kIdOverHead, 0};
const WORD kGroupSound[] = {kIdSound, 0};
const WORD kGroupCmds[] = {kIdCmdInsert, kIdCmdEdit, kIdCmdDelete, kIdCmdList, 0};
const WORD* const kPage2Groups[] = {kGroupGiant, kGroupTakeType, kGroupOverHead, kGroupSound, kGroupCmds};
// The box IDs start again at 1024 on page 2 while the flags run on, so the flag offset is kept
// apart from the box number.
constexpr int kPage2FirstGroup = 8;
// These two are positions in kPage1Groups, passed to the base page by the constructor. They must
// follow when a group is moved or inserted there.
constexpr int kGroupIdxGraphic = 4;
constexpr int kGroupIdxMark = 7;

// The preview of page 2.
void DrawPreview(cCtrlBmp& preview, const cEdItem& item)
{
    cBitmap& bmp = preview.GetBitmap();
    if (!bmp.DC())
        return;
    // The item is drawn off screen first and then copied to the window. The bitmap keeps the
    // picture, so PaintPreview can answer a later repaint without drawing the item again.
    bmp.Fill(0);
    DrawItemGraphic(bmp, 0, 0, item, 0);
    if (HDC hDC = preview.GetWindowSurface())
        BitBlt(hDC, 0, 0, kPreviewSize, kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
}

bool PaintPreview(cCtrlBmp& preview, LPARAM lParam)
{
    const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // False leaves the message to the caller, which passes on draw requests meant for other
    // controls.
    if (!lpItem || lpItem->CtlID != preview.GetId() || !preview.GetBitmap().DC())
        return false;
    BitBlt(lpItem->hDC, 0, 0, kPreviewSize, kPreviewSize, preview.GetBitmap().DC(), 0, 0, SRCCOPY);
    return true;
}

} // namespace

// Filled once during start-up by a lambda that is called on the spot. An entry may be null, which
// ItemCmdListLine checks before calling it.
const std::array<CmdLineFn, kItemCmdKindCount> g_ItemCmdLineFormatters = [] {
    std::array<CmdLineFn, kItemCmdKindCount> table{};
    for (int k = 0; k < kItemCmdKindCount; ++k)
        table[static_cast<std::size_t>(k)] = g_ItemCmdLineTable[k];
    return table;
}();

// The list control calls this for the text of a row. The line is cleared first, so a null command,
// kind 0, a kind beyond the table or a kind without a formatter gives an empty row instead of
// leftover text.
void ItemCmdListLine(cString* lpLine, int /*nIndex*/, cEdCmd* lpCmd)
{
    if (!lpLine)
        return;
    lpLine->clear();
    if (!lpCmd)
        return;
    const int nKind = lpCmd->m_byKind;
    if (nKind > 0 && nKind < kItemCmdKindCount && g_ItemCmdLineFormatters[static_cast<std::size_t>(nKind)])
        g_ItemCmdLineFormatters[static_cast<std::size_t>(nKind)](*lpLine, *lpCmd);
}

// ---------------------------------------------------------------------------------------------
// Page 1

cItemDataPage1::cItemDataPage1(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cChipDataPage<cEdItem>(IDD_ITEM_DATA1, lpHolder, lpManager,
                             {kGroupIdxGraphic, kGroupIdxMark, &ItemGraphicRange, true})
{
    // For i = 4 this ties box 1028 to flag 4 and the graphic controls.
    for (int i = 0; i < static_cast<int>(std::size(kPage1Groups)); ++i)
        AddInheritGroup(static_cast<WORD>(1024 + i), i, kPage1Groups[i]);
    UseInheritCombos();
    BindFields();
    BindRecord(&m_Copy);
}

void cItemDataPage1::BindFields()
{
    BindSharedFields();
    cEdItem& r = m_Copy;
    struct ComboRow
    {
        WORD nId;
        unsigned char* lpValue;
        const std::string* lpNames;
    };
    const ComboRow combos[] = {
        {kIdCondJudge, &r.m_byCondJudge, g_CondModeNames},
        {kIdGraphicKind, &r.m_byGraphicKind, g_GraphicKindNames},
        {kIdTransparent, &r.m_bTransparent, g_TransparentNames},
        {kIdMarkDisp, &r.m_byMarkDisp, g_MarkDispNames},
    };
    m_Combos.Resize(static_cast<int>(std::size(combos)));
    // The row order of the table decides which combo gets which field: the graphic kind, in row 1,
    // is always m_Combos.At(1).
    for (int i = 0; i < m_Combos.Size(); ++i)
        BindCombo(m_Combos.At(i), combos[i].nId, combos[i].lpValue, combos[i].lpNames, 0);
    // The bounds are inclusive field limits: graphic numbers start at 1, while frames and mark
    // numbers start at 0. Both offsets run from -640 to 640.
    BindSpinEdits<short>(m_ShortEdits, {
                                           {kIdOffsetX, kIdOffsetXSpin, &r.m_sOffsetX, -kOffsetLimit, kOffsetLimit},
                                           {kIdOffsetY, kIdOffsetYSpin, &r.m_sOffsetY, -kOffsetLimit, kOffsetLimit},
                                           {kIdGraphicNo, kIdGraphicNoSpin, &r.m_sGraphicNo, 1, 999},
                                           {kIdFrame, kIdFrameSpin, &r.m_sGraphicFrame, 0, 999},
                                           {kIdMarkNo, kIdMarkNoSpin, &r.m_sMarkNo, 0, 119},
                                       });
    // The depth is an unsigned char and cannot join the short edits above. Its separate list is
    // why AttachFields and OnInitDialog each handle m_Depth on their own after the shared
    // controls.
    BindSpinEdits<unsigned char>(m_Depth, {{kIdDepth, kIdDepthSpin, &r.m_byZ, 0, 7}});
    BindChecks<unsigned char>(m_Checks, {{kIdCondLatch, &r.m_bCondLatch}});
}

void cItemDataPage1::Rebind()
{
    // Before the dialog is initialised there are no controls to attach to; OnInitDialog does the
    // first attaching itself.
    if (m_bInit && m_hWnd)
        AttachFields();
}

void cItemDataPage1::AttachFields()
{
    AttachSharedFields();
    AttachBindings(this, m_Depth);
}

void cItemDataPage1::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDataWndPage<cEdItem>::OnInitDialog(wParam, lParam);
    AttachSharedCtrls();
    AttachCtrls(m_Depth);
    // The template contains a box that no inherit group uses, so it is hidden. The test covers a
    // template without it.
    if (HWND hUnused = GetDlgItem(m_hWnd, kIdUnusedBox))
        ShowWindow(hUnused, SW_HIDE);
    FinishInitDialog();
}

void cItemDataPage1::RunChangeHandlers()
{
    if (!m_bInit)
        return;
    OnGraphicKind();
    OnMark();
    Draw();
}

void cItemDataPage1::UpdatePageEnables()
{
    RunChangeHandlers();
}

void cItemDataPage1::DrawShownChip(cBitmap& bmp, const ShownChip& shown)
{
    // A temporary item carries the five shown values, so this picture comes from the same
    // DrawItemGraphic as the preview of page 2. Its other fields keep the defaults of cEdItem.
    cEdItem item;
    item.m_byGraphicKind = static_cast<uint8_t>(shown.nKind);
    item.m_sGraphicNo = static_cast<int16_t>(shown.nNo);
    item.m_sGraphicFrame = static_cast<int16_t>(shown.nFrame);
    item.m_byMarkDisp = static_cast<uint8_t>(shown.nDisp);
    item.m_sMarkNo = static_cast<int16_t>(shown.nMark);
    DrawItemGraphic(bmp, 0, 0, item, 0);
}

// ---------------------------------------------------------------------------------------------
// Page 2

cItemDataPage2::cItemDataPage2(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cDataWndPage<cEdItem>(IDD_ITEM_DATA2, lpHolder, 1, lpManager)
{
    // With the offset of 8, i = 0 ties box 1024 to flag 8 and i = 4 ties box 1028 to flag 12.
    for (int i = 0; i < static_cast<int>(std::size(kPage2Groups)); ++i)
        AddInheritGroup(static_cast<WORD>(1024 + i), kPage2FirstGroup + i, kPage2Groups[i]);
    // The names come before BindFields, which hands this vector to the sound combo. The vector is
    // a member because the combo is given its address.
    FillSoundCombo(m_vSoundNames, g_Database.m_Sounds, "なし", 0, 2, 0);
    BindFields();
    BindRecord(&m_Copy);
}

cVector<cEdItem>& cItemDataPage2::Entries()
{
    // Both pages must work on one list of entries, so page 1's list is used whenever that page
    // exists and m_List is only the fallback. The cast is unchecked: the constructor accepts a
    // plain cDataWnd, but the holder has to be a cDataWndOf<cEdItem>, as cItemDataWnd is.
    auto* lpHolder = static_cast<cDataWndOf<cEdItem>*>(GetHolder());
    if (lpHolder && lpHolder->Page(0))
        return lpHolder->Page(0)->Entries();
    return m_List;
}

void cItemDataPage2::BindFields()
{
    cEdItem& r = m_Copy;
    m_Combos.Resize(2);
    BindCombo(m_Combos.At(0), kIdGiant, &r.m_byGiant, g_GiantNames, 1);
    BindCombo(m_Combos.At(1), kIdTakeType, &r.m_byTakeType, g_TakeTypeNames, 0);
    BindCombo(m_Sound.At(0), kIdSound, &r.m_sSound, &m_vSoundNames, 0);
    BindChecks<unsigned char>(m_Checks, {{kIdOverHead, &r.m_bShowOverHead}});
    cVector<cEdCmd>& cmds = r.m_vCmd;
    // Rebind repeats this call with the same arguments, so a change to the limit or the line
    // function has to be made in both places.
    m_Cmds.GetBind().Fill(kIdCmdList, nullptr, &cmds, nullptr, 1, &ItemCmdListLine, 0, 0, kMaxItemCmds, 0, 1, 0);
    m_Preview.Bind({kIdPreviewA, kPreviewSize, kPreviewSize, -1, -1});
}

void cItemDataPage2::InitListCommands()
{
    // Insert is not among the commands given to the list, because a new command has to pass
    // through the chooser. HandlePageEvent catches kCmdInsertKey and kPopupInsert itself.
    m_Cmds.SetAccel(kListAccel, kCmdCut, kCmdCopy, kCmdPaste, 0, 0, 0, kCmdDeleteKey);
    m_Cmds.SetPopup(kListMenu, kPopupCut, kPopupCopy, kPopupPaste, 0, 0, 0, kPopupDelete);
    // The first line current, so that an insert into an empty list has its place.
    m_Cmds.SetSel(0, 1);
}

void cItemDataPage2::Rebind()
{
    if (!m_bInit || !m_hWnd)
        return;
    // The command vector of the new copy (pinned, so the list keeps a valid pointer).
    cVector<cEdCmd>& cmds = m_Copy.m_vCmd;
    m_Cmds.GetBind().Fill(kIdCmdList, nullptr, &cmds, nullptr, 1, &ItemCmdListLine, 0, 0, kMaxItemCmds, 0, 1, 0);
    AttachFields();
}

void cItemDataPage2::AttachFields()
{
    AttachBindings(this, m_Combos);
    AttachBindings(this, m_Sound);
    AttachBindings(this, m_Checks);
    AttachBinding(this, m_Cmds);
    // Rebind ends here too, so the selection returns to the first line instead of keeping a row
    // number that belonged to another item's commands.
    InitListCommands();
}

void cItemDataPage2::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDataWndPage<cEdItem>::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Combos);
    AttachCtrls(m_Sound);
    AttachCtrls(m_Checks);
    AttachCtrl(m_Cmds);
    AttachCtrl(m_Preview);
    InitListCommands();
    // The chooser takes the list window by address, so the handle sits in a member, which
    // InsertCmd and EditCmd refresh before each run.
    m_hCmdList = m_Cmds.GetHwnd();
    if (PaletteArrowsShown(g_StageDoc.g_EditMode))
        SetNoLabel();
    UpdateCtrlsLocked();
    // Set before UpdateEnables because Draw, which UpdatePageEnables calls, does nothing while the
    // flag is false.
    m_bInit = true;
    UpdateEnables();
}

void cItemDataPage2::UpdatePageEnables()
{
    Draw();
}

// Puts a new command into the list first and lets the chooser edit it in place, so a cancelled
// chooser means that the line has to be taken out again.
void cItemDataPage2::InsertCmd()
{
    if (m_Cmds.GetCurSel() < 0 || !m_Cmds.InsertNew())
        return;
    const int d = m_Cmds.GetCurData();
    if (d < 0)
        return;
    // Marks the command as one of the item set before the chooser sees it.
    m_Cmds.GetWork()->At(d).m_bySet = 1;
    m_hCmdList = m_Cmds.GetHwnd();
    // The chooser receives a pointer into the command vector, so nothing may insert or delete
    // commands until the modal run is over.
    if (RunItemCmdSelectDlg(this, &m_hCmdList, &m_Cmds.GetWork()->At(d), 1, GetManager()) == 1) {
        m_Cmds.SelectNext(1);
    } else {
        // The row is read before the delete, which can leave nothing selected. In that case the
        // same row number is selected again, so the next insert still has a place: after
        // cancelling at row 3, row 3 is tried again.
        const int nRow = m_Cmds.GetCurSel();
        m_Cmds.Delete(nRow, 1);
        if (m_Cmds.GetCurSel() < 0)
            m_Cmds.SetSel(nRow, 0);
    }
    m_Cmds.Refill();
}

void cItemDataPage2::EditCmd()
{
    // A negative index means that the current row has no command behind it, as in an empty list,
    // so there is nothing to edit.
    const int d = m_Cmds.GetCurData();
    if (d < 0)
        return;
    m_hCmdList = m_Cmds.GetHwnd();
    RunItemCmdSelectDlg(this, &m_hCmdList, &m_Cmds.GetWork()->At(d), 0, GetManager());
    // The chooser's result is not needed, since an existing command stays in the list either way.
    // The refill brings the row text in line with whatever was changed.
    m_Cmds.Refill();
}

void cItemDataPage2::HandlePageEvent(WPARAM wParam)
{
    // Controls can send notifications while the dialog is still being filled; acting on them then
    // would use lists that are not ready.
    if (!m_bInit)
        return;
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    const bool bClick = nCode == BN_CLICKED;
    // Buttons are matched together with BN_CLICKED, but key and popup IDs are matched alone,
    // because the high word of WM_COMMAND is 1 for an accelerator and 0 for a menu.
    if ((bClick && nId == kIdCmdInsert) || nId == kCmdInsertKey || nId == kPopupInsert) {
        InsertCmd();
    } else if ((bClick && nId == kIdCmdEdit) || (nId == kIdCmdList && nCode == LBN_DBLCLK)) {
        EditCmd();
    } else if (bClick && nId == kIdCmdDelete) {
        m_Cmds.Delete(-1, 0);
    } else if (nId == kIdCmdList && nCode == LBN_SELCHANGE) {
        m_Cmds.ReadSelection();
    } else if (nId == kIdSound && nCode == CBN_SELCHANGE) {
        // This branch and those above take the page's own commands; whatever is left is offered to
        // the list's key and popup handlers below.
        PreviewLoadDbItem(m_hWnd, m_Sound, kIdSound, g_Database.m_Sounds, g_MciSound);
    } else if (m_Cmds.OnKeyCommand(wParam) || m_Cmds.OnPopupCommand(wParam)) {
        // A pasted command is checked against the palettes it refers to.
        if (nId == kCmdPaste || nId == kPopupPaste) {
            const int d = m_Cmds.GetCurData();
            if (d >= 0)
                m_Cmds.GetWork()->At(d).ValidateParams();
        }
        m_Cmds.Refill();
    }
}

INT_PTR cItemDataPage2::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DRAWITEM && PaintPreview(m_Preview, lParam))
        return TRUE;
    return cDataWndPage<cEdItem>::OnMessage(hWnd, uMsg, wParam, lParam);
}

void cItemDataPage2::Draw()
{
    // Calls that come before OnInitDialog has attached the preview are ignored; the UpdateEnables
    // at its end comes after the flag is set.
    if (m_bInit && m_hWnd)
        DrawPreview(m_Preview, m_Copy);
}

void cItemDataPage2::LoadClipboards()
{
    m_Cmds.SetCopyBuffer(g_ItemCmdClipboard);
}

void cItemDataPage2::StoreClipboards()
{
    g_ItemCmdClipboard = m_Cmds.GetCopyBuffer();
}

// ---------------------------------------------------------------------------------------------

cItemDataWnd::cItemDataWnd(cWnd* lpParent, cDlgManager* lpManager)
    : cDataWndOf<cEdItem>(kLayerItem, lpParent, lpManager)
{
}

bool cItemDataWnd::MakePages()
{
    // The order fixes the page numbers: page 2 looks for page 1 at Page(0). When adopting the
    // first page fails, the second is not created. A failed allocation reaches Adopt as null.
    return Adopt(new (std::nothrow) cItemDataPage1(this, GetManager())) &&
           Adopt(new (std::nothrow) cItemDataPage2(this, GetManager()));
}

cDataWnd* MakeItemDataWnd(cWnd* lpParent, cDlgManager* lpManager)
{
    // Gives null when memory runs out, so the caller has to test the result before using it.
    return new (std::nothrow) cItemDataWnd(lpParent, lpManager);
}
