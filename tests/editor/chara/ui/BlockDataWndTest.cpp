// The block data window opened through the stage and common block palettes of a main window on a
// sample copy: field mapping, the enables and ranges of the graphic kind, the action and the mark,
// the inheritance boxes, the refused paste of distance conditions and the previews.
#include "editor/chara/BlockDataWnd.h"

#include "tests/editor/chara/ui/ChipWindowSupport.h"
#include "tests/editor/chara/ui/DataPageSupport.h"

#include "editor/app/palette/ChipDraw.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/chara/CharaDataWnd.h"
#include "editor/chara/CondDlg.h"
#include "editor/chara/DataWnd.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"

namespace {

// Drives the condition chooser from a thread timer while it runs modally: with s_bChooseKind the
// kind "ステージ変数条件" and then OK in its dialog, else the chooser is closed.
bool s_bChooseKind = false;
VOID CALLBACK DriveChooser(HWND, UINT, UINT_PTR, DWORD)
{
    cDlgCondKind* lpChooser = cDlgCondKind::Live();
    if (!lpChooser)
        return;
    if (cDlgCondBase* lpKind = lpChooser->RunningKindDlg()) {
        if (lpKind->GetHwnd())
            PostMessageA(lpKind->GetHwnd(), WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
        return;
    }
    if (!lpChooser->GetHwnd())
        return;
    if (s_bChooseKind)
        PostMessageA(lpChooser->GetHwnd(), WM_COMMAND, MAKEWPARAM(1268, BN_CLICKED), 0);
    else
        PostMessageA(lpChooser->GetHwnd(), WM_CLOSE, 0, 0);
}

class BlockWindow : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_NE(OpenStage(20, 15), nullptr);
        g_CommonPalette.m_vBlock.resize(3);
        g_CommonPalette.m_vBlock[1].m_strName = "parent";
        g_CommonPalette.m_vBlock[1].m_sGraphicNo = 3;
        g_CommonPalette.m_vBlock[1].m_byMarkDisp = 1;
        g_CommonPalette.m_vBlock[1].m_sMarkNo = 7;
        FillNumberedEntries(g_Stage.m_vPalBlock, 4);
        EditConfig.m_anDataPage[kLayerBlock] = 0;
    }
    void TearDown() override
    {
        g_CondClipboard.clear();
        MainWindow::TearDown();
    }
    static cPropSheet*& Slot() { return cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock)->DataWndSlot(kLayerBlock); }
    // Opens stage palette entry i; the page's window.
    static cDlgBlockData* Open(int i)
    {
        cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock)->EditEntry(i);
        auto* lpWnd = static_cast<cBlockDataWnd*>(Slot());
        return lpWnd ? lpWnd->BlockPage() : nullptr;
    }
    static void Close(int nButton)
    {
        CloseSlot(Slot(), nButton);
    }
};

TEST_F(BlockWindow, NewBlockDefaultsInvalidSideAndActionValue)
{
    g_Stage.m_vPalBlock[2] = cEdBlock();
    cDlgBlockData* lpPage = Open(2);
    ASSERT_NE(nullptr, lpPage);
    HWND h = lpPage->GetHwnd();
    char title[64] = "";
    GetWindowTextA(Slot()->GetHwnd(), title, sizeof title);
    EXPECT_STREQ("ブロックデータ", title);
    EXPECT_EQ("なし", ComboShown(h, 1262));
    EXPECT_EQ("当たる", ComboShown(h, 1259));
    // "3" is the fifth item; back to "なし" on a second opening.
    ChooseComboItem(h, 1262, 4);
    Close(PSBTN_OK);
    EXPECT_EQ(3, g_Stage.m_vPalBlock[2].m_byIgnoreFaction);
    lpPage = Open(2);
    ASSERT_NE(nullptr, lpPage);
    EXPECT_EQ("3", ComboShown(lpPage->GetHwnd(), 1262));
    ChooseComboItem(lpPage->GetHwnd(), 1262, 0);
    Close(PSBTN_OK);
    EXPECT_EQ(255, g_Stage.m_vPalBlock[2].m_byIgnoreFaction);
    EXPECT_EQ(1, g_StageDoc.g_StageModified);

    // The action: a change made by the user sets the new action's default X.
    g_Stage.m_vPalBlock[1].m_byAction = 0;
    g_Stage.m_vPalBlock[3].m_byAction = 1;
    g_Stage.m_vPalBlock[3].m_nActionX = 12;
    lpPage = Open(1);
    ASSERT_NE(nullptr, lpPage);
    h = lpPage->GetHwnd();
    EXPECT_FALSE(CtrlEnabled(h, 1130));
    ChooseComboItem(h, 1263, 1);
    EXPECT_TRUE(CtrlEnabled(h, 1130));
    EXPECT_EQ("7", CtrlText(h, 1130));
    EXPECT_EQ(std::make_pair(1, 20), SpinRange(h, 1087));
    Close(PSBTN_OK);
    EXPECT_EQ(1, g_Stage.m_vPalBlock[1].m_byAction);
    EXPECT_EQ(7, g_Stage.m_vPalBlock[1].m_nActionX);

    // Opening and stepping with the arrows only change the range: X stays as stored.
    lpPage = Open(3);
    ASSERT_NE(nullptr, lpPage);
    h = lpPage->GetHwnd();
    EXPECT_EQ("12", CtrlText(h, 1130));
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(kIdNextEntry, BN_CLICKED), 0);
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(kIdPrevEntry, BN_CLICKED), 0);
    EXPECT_EQ(3, g_EditIndex);
    EXPECT_EQ("12", CtrlText(h, 1130));
    // "移動速度変更" then: its default 200 within 0 .. 500.
    ChooseComboItem(h, 1263, 3);
    EXPECT_EQ("200", CtrlText(h, 1130));
    EXPECT_EQ(std::make_pair(0, 500), SpinRange(h, 1087));
    Close(PSBTN_CANCEL);
    EXPECT_EQ(12, g_Stage.m_vPalBlock[3].m_nActionX);
}

TEST_F(BlockWindow, GraphicKindRangesMarkGroupAndPreviews)
{
    // A special bitmap table of entry 0 alone: number 1 .. 1.
    g_Database.m_CharaBmps.resize(1);
    g_Stage.m_vPalBlock[2].m_byInheritSrc = kInheritCommon;
    g_Stage.m_vPalBlock[2].m_sInheritNo = 1;
    g_Stage.m_vPalBlock[2].m_bbInherit.assign(kBlockGroupCount, 0);
    cDlgBlockData* lpPage = Open(2);
    ASSERT_NE(nullptr, lpPage);
    HWND h = lpPage->GetHwnd();

    EXPECT_FALSE(CtrlEnabled(h, 1038)); // "ブロック": no frame
    ChooseComboItem(h, 1254, 4);        // "専用bmp"
    EXPECT_FALSE(CtrlEnabled(h, 1446));
    EXPECT_TRUE(CtrlEnabled(h, 1038));
    EXPECT_EQ(std::make_pair(0, 239), SpinRange(h, 1039));
    EXPECT_EQ(std::make_pair(1, 1), SpinRange(h, 1037));
    EXPECT_EQ("1", CtrlText(h, 1036));
    ChooseComboItem(h, 1254, 1); // "キャラ"
    EXPECT_TRUE(CtrlEnabled(h, 1446));
    EXPECT_EQ(std::make_pair(0, 39), SpinRange(h, 1039));
    EXPECT_EQ(std::make_pair(1, 119), SpinRange(h, 1037));
    ChooseComboItem(h, 1254, 0);
    EXPECT_FALSE(CtrlEnabled(h, 1038));

    // The mark group's box: the parent's display and number, its controls disabled.
    EXPECT_TRUE(CtrlEnabled(h, 1029));
    EXPECT_FALSE(CtrlEnabled(h, 11040)); // "表示しない"
    SendDlgItemMessageA(h, 1029, BM_CLICK, 0, 0);
    EXPECT_EQ(1, lpPage->Copy().m_byMarkDisp);
    EXPECT_EQ(7, lpPage->Copy().m_sMarkNo);
    EXPECT_EQ("表示する", ComboShown(h, 1260));
    EXPECT_EQ("7", CtrlText(h, 11040));
    for (int nId : {1260, 11040, 1445})
        EXPECT_FALSE(CtrlEnabled(h, nId)) << nId;
    // Cleared again: the controls are the user's, the number usable as the display shows one.
    SendDlgItemMessageA(h, 1029, BM_CLICK, 0, 0);
    for (int nId : {1260, 11040, 1445})
        EXPECT_TRUE(CtrlEnabled(h, nId)) << nId;
    Close(PSBTN_CANCEL);

    // The previews follow the controls before anything is stored.
    lpPage = Open(1);
    ASSERT_NE(nullptr, lpPage);
    h = lpPage->GetHwnd();
    auto sameAs = [&](int nNo, int nMarkDisp, int nMark) {
        cBitmap ref;
        ref.Create(32, 32, 32, 0);
        ref.Fill(0);
        DrawChip(ref, 0, 0, kChipBlock, 0, nNo, 0, nullptr, nMarkDisp, nMark, 0);
        for (int i = 0; i < 2; ++i) {
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    if (Pixel(lpPage->Preview(i), x, y) != Pixel(ref, x, y))
                        return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(sameAs(1, 0, 0));
    SetDlgItemTextA(h, 1036, "5");
    EXPECT_TRUE(sameAs(5, 0, 0));
    EXPECT_FALSE(sameAs(1, 0, 0));
    ChooseComboItem(h, 1260, 1);
    SetDlgItemTextA(h, 11040, "3");
    EXPECT_TRUE(sameAs(5, 1, 3));
    // Nothing stored yet.
    EXPECT_EQ(1, lpPage->Copy().m_sGraphicNo);
    EXPECT_EQ(1, g_Stage.m_vPalBlock[1].m_sGraphicNo);
    Close(PSBTN_CANCEL);
}

TEST_F(BlockWindow, DistanceConditionsAreNotPastedAndAFullListTakesNoMore)
{
    const cCond variable = PutDistanceCondOnClipboard();
    const cCond distance = g_CondClipboard[1];
    g_Stage.m_vPalBlock[1].m_vCond.assign(2, variable);
    g_Stage.m_vPalBlock[2].m_vCond.assign(cCtrlCondList::kMaxConds, variable);
    cDlgBlockData* lpPage = Open(1);
    ASSERT_NE(nullptr, lpPage);
    HWND h = lpPage->GetHwnd();
    ExpectDistancePasteRefused(h);
    EXPECT_EQ(2, lpPage->Conds().RecordCount());
    Close(PSBTN_OK);
    EXPECT_EQ(2, g_Stage.m_vPalBlock[1].m_vCond.Size());

    // Without a distance condition the paste goes through, and the copies outlive the window.
    g_CondClipboard.resize(1);
    lpPage = Open(1);
    ASSERT_NE(nullptr, lpPage);
    h = lpPage->GetHwnd();
    SetFocus(GetDlgItem(h, 1044));
    SendMessageA(h, WM_COMMAND, 40040, 0);
    EXPECT_EQ(3, lpPage->Conds().RecordCount());
    Close(PSBTN_OK);
    EXPECT_EQ(3, g_Stage.m_vPalBlock[1].m_vCond.Size());
    EXPECT_EQ(1, g_CondClipboard.Size());

    // A character window opened later pastes the same copies, a distance condition included.
    g_CondClipboard.push_back(distance);
    g_Stage.m_vPalChara.resize(2);
    g_Stage.m_vPalChara[1].m_sGraphicNo = 1;
    g_Stage.m_vPalChara[1].m_byOperation = cEdChara::kOperationComputer;
    cPaletteDlg* lpCharas = cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara);
    lpCharas->EditEntry(1);
    cPropSheet*& charaSlot = lpCharas->DataWndSlot(kLayerChara);
    ASSERT_NE(nullptr, charaSlot);
    {
        cBoxRecorder boxes;
        const HWND hChara = static_cast<cCharaDataWnd*>(charaSlot)->CharaPage(0)->GetHwnd();
        SetFocus(GetDlgItem(hChara, 1044));
        SendMessageA(hChara, WM_COMMAND, 40040, 0);
        EXPECT_EQ(0u, boxes.Count());
    }
    PressSheetButton(charaSlot, PSBTN_OK);
    ASSERT_TRUE(SlotEmptied(charaSlot));
    ASSERT_EQ(2, g_Stage.m_vPalChara[1].m_vCond.Size());
    EXPECT_EQ(cCond::kKindDistance, g_Stage.m_vPalChara[1].m_vCond[1].m_byKind);

    // Ctrl+I and "挿入" open the chooser: a chosen kind adds its condition, a closed chooser none.
    lpPage = Open(3);
    ASSERT_NE(nullptr, lpPage);
    h = lpPage->GetHwnd();
    const UINT_PTR nTimer = SetTimer(nullptr, 0, 15, &DriveChooser);
    s_bChooseKind = true;
    SendMessageA(h, WM_COMMAND, 40033, 0);
    ASSERT_EQ(1, lpPage->Conds().RecordCount());
    s_bChooseKind = false;
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(1041, BN_CLICKED), 0);
    KillTimer(nullptr, nTimer);
    EXPECT_EQ(1, lpPage->Conds().RecordCount());
    Close(PSBTN_OK);
    ASSERT_EQ(1, g_Stage.m_vPalBlock[3].m_vCond.Size());
    EXPECT_EQ(cCond::kKindStageVar, g_Stage.m_vPalBlock[3].m_vCond[0].m_byKind);

    // 99 conditions: "挿入" and Ctrl+I add nothing.
    lpPage = Open(2);
    ASSERT_NE(nullptr, lpPage);
    h = lpPage->GetHwnd();
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(1041, BN_CLICKED), 0);
    SendMessageA(h, WM_COMMAND, 40033, 0);
    EXPECT_EQ(cCtrlCondList::kMaxConds, lpPage->Conds().RecordCount());
    Close(PSBTN_CANCEL);
}

} // namespace
