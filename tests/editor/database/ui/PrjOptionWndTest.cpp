// The project options window of command 40062 through its real pages on a sample copy: the game
// program path and its chooser, the older-stage policy read back from the file, the 183 flag
// boxes and the source combos, Cancel after an apply, a file that cannot be written, and the
// default character edited through its data window.
#include "editor/database/PrjOptionWnd.h"

#include "tests/editor/database/ui/SheetWindowFixture.h"

#include <string>

#include "editor/chara/DataWnd.h"
#include "editor/database/PrjOptionRules.h"
#include "project/PrjOption.h"
#include "tests/support/DialogRecorder.h"

namespace {

using namespace sheet_steps;

const char kOptionPath[] = "data\\PrjOption.dat";

// The nine flag vectors laid end to end, kind by kind and context by context as the id table.
std::string AllFlags()
{
    std::string s;
    for (int nKind = 0; nKind < cPrjOption::kKindCount; ++nKind) {
        for (int nFor = 0; nFor < cPrjOption::kForCount; ++nFor) {
            for (uint8_t b : g_PrjOption.m_vInheritFlags[nFor][nKind])
                s += static_cast<char>('0' + b);
        }
    }
    return s;
}

class PrjOptionWindow : public SheetWindow<cPrjOptionWnd, &cMainWnd::PrjOptionSlot>
{
protected:
    // Opens the window with command 40062; the window of page "全般".
    static HWND OpenSheet() { return OpenWith<cDlgPrjOptionGeneral>(IDM_PRJ_OPTION); }
    static HWND InheritPage()
    {
        PropSheet_SetCurSel(Sheet(), nullptr, 1);
        PumpFor(30);
        return SheetObject()->Inherit()->GetHwnd();
    }
};

// OK on a data window opened from the options page; true once the window's slot is empty (the
// main window's idle steps close it).
// OK of a data window, pressed as a click is: the window goes with the press itself.
bool PressOkUntilClosed(HWND hData, cPropSheet* const* lpSlot)
{
    PostMessageA(hData, PSM_PRESSBUTTON, PSBTN_OK, 0);
    PumpFor(30);
    return *lpSlot == nullptr;
}

} // namespace

// "自動で取得" and the path edit, the program chooser (a relative path, a path on another drive
// not taken) and the older-stage policy: OK writes them and the project load reads them back.
TEST_F(PrjOptionWindow, GeneralPageWritesTheProgramPathAndStagePolicy)
{
    cBoxRecorder boxes;
    g_PrjOption.m_bAutoGamePath = 1;
    g_PrjOption.m_nOldStagePolicy = cPrjOption::kOldStagesDelete;
    HWND hPage = OpenSheet();
    ASSERT_NE(hPage, nullptr);
    char caption[64] = "";
    GetWindowTextA(Sheet(), caption, sizeof caption);
    EXPECT_STREQ(caption, "プロジェクトオプション");
    EXPECT_TRUE(Disabled(g_MainWnd->GetHwnd()));
    EXPECT_EQ(SendDlgItemMessageA(hPage, IDC_PO_OLD_STAGES, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessageA(hPage, IDC_PO_OLD_STAGES, CB_GETCURSEL, 0, 0), 2);

    EXPECT_FALSE(Enabled(hPage, IDC_PO_GAME_PATH));
    Click(hPage, IDC_PO_AUTO_GAME);
    EXPECT_TRUE(Enabled(hPage, IDC_PO_GAME_PATH));
    Click(hPage, IDC_PO_AUTO_GAME);
    EXPECT_FALSE(Enabled(hPage, IDC_PO_GAME_PATH));
    Click(hPage, IDC_PO_AUTO_GAME);

    cDialogRecorder dialogs;
    dialogs.Choose(m_Project.Path() + "tools\\Game.exe");
    dialogs.Choose("Q:\\elsewhere\\Other.exe");
    Click(hPage, IDC_PO_BROWSE_GAME);
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Last().title, "ゲームプログラムの選択");
    EXPECT_EQ(dialogs.Last().initialDir, ".\\");
    EXPECT_EQ(dialogs.Last().filter, std::string("ExeFile ( *.exe )\0*.exe\0", 24));
    EXPECT_EQ(dialogs.Last().defExt, "exe");
    EXPECT_EQ(Text(hPage, IDC_PO_GAME_PATH), ".\\tools\\Game.exe");
    Click(hPage, IDC_PO_BROWSE_GAME);
    EXPECT_EQ(Text(hPage, IDC_PO_GAME_PATH), ".\\tools\\Game.exe");
    // Nothing is stored before the apply.
    EXPECT_EQ(g_PrjOption.m_bAutoGamePath, 1);
    EXPECT_EQ(g_PrjOption.m_strGamePath, "");

    Choose(hPage, IDC_PO_OLD_STAGES, 1);
    EXPECT_EQ(Text(hPage, IDC_PO_OLD_STAGES), "旧バージョンのステージファイルをそのまま残す");
    Close(PSBTN_OK);
    EXPECT_EQ(boxes.Count(), 0u);

    g_PrjOption = cPrjOption();
    ASSERT_EQ(LoadPrjOptionFile(), 1);
    EXPECT_EQ(g_PrjOption.m_nOldStagePolicy, cPrjOption::kOldStagesKeep);
    EXPECT_EQ(g_PrjOption.m_bAutoGamePath, 0);
    EXPECT_EQ(g_PrjOption.m_strGamePath, ".\\tools\\Game.exe");
}

// Every box of "継承のデフォルト" stores into exactly its own flag; "ステージパレット" stores 2;
// Apply writes the file, and edits on both pages after it are dropped by Cancel.
TEST_F(PrjOptionWindow, InheritBoxesStoreTheirOwnFlagAndCancelKeepsTheApplied)
{
    cBoxRecorder boxes;
    g_PrjOption.SetDefaults();
    ASSERT_NE(OpenSheet(), nullptr);
    HWND hPage = InheritPage();
    ASSERT_NE(hPage, nullptr);
    cDlgInheritDefault* lpPage = SheetObject()->Inherit();
    const std::string original = AllFlags();
    ASSERT_EQ(original.size(), 183u);
    for (int i = 0; i < kInheritDefaultIdCount; ++i) {
        SCOPED_TRACE(g_InheritDefaultIds[i]);
        Click(hPage, g_InheritDefaultIds[i]);
        lpPage->Store();
        std::string expected = original;
        expected[static_cast<std::size_t>(i)] = original[static_cast<std::size_t>(i)] == '0' ? '1' : '0';
        ASSERT_EQ(AllFlags(), expected);
        Click(hPage, g_InheritDefaultIds[i]);
        lpPage->Store();
    }
    ASSERT_EQ(AllFlags(), original);

    EXPECT_EQ(Text(hPage, IDC_PO_SRC_BLOCK_STAGE_PLACED), "ステージパレット");
    Choose(hPage, IDC_PO_SRC_BLOCK_STAGE_PLACED, 0);
    Choose(hPage, IDC_PO_SRC_ITEM_STAGE, 1);
    Click(hPage, 1268); // character, "ステージ", "キャラ名"
    Press(PSBTN_APPLYNOW);
    EXPECT_EQ(g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePlaced][cPrjOption::kBlock], 0);
    EXPECT_EQ(g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePalette][cPrjOption::kItem], 1);
    EXPECT_EQ(g_PrjOption.m_vInheritFlags[cPrjOption::kForStagePalette][cPrjOption::kChara][0], 1);
    Choose(hPage, IDC_PO_SRC_BLOCK_STAGE_PLACED, 1);
    Press(PSBTN_APPLYNOW);
    EXPECT_EQ(g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePlaced][cPrjOption::kBlock], 2);
    const std::string applied = FileBytes(kOptionPath);
    const cPrjOption kept = g_PrjOption;
    const std::string keptFlags = AllFlags();

    Click(hPage, 1268);
    Choose(hPage, IDC_PO_SRC_CHARA_COMMON_PLACED, 0);
    PropSheet_SetCurSel(Sheet(), nullptr, 0);
    PumpFor(30);
    Click(cDlgPrjOptionGeneral::s_lpInstance->GetHwnd(), IDC_PO_AUTO_GAME);
    Close(PSBTN_CANCEL);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(g_PrjOption.m_vInheritFlags[cPrjOption::kForStagePalette][cPrjOption::kChara][0], 1);
    EXPECT_EQ(g_PrjOption.m_nInheritSrc[cPrjOption::kForCommonPlaced][cPrjOption::kChara],
              kept.m_nInheritSrc[cPrjOption::kForCommonPlaced][cPrjOption::kChara]);
    EXPECT_EQ(g_PrjOption.m_bAutoGamePath, kept.m_bAutoGamePath);
    EXPECT_EQ(AllFlags(), keptFlags);
    EXPECT_EQ(FileBytes(kOptionPath), applied);

    g_PrjOption = cPrjOption();
    ASSERT_EQ(LoadPrjOptionFile(), 1);
    EXPECT_EQ(g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePlaced][cPrjOption::kBlock], 2);
    EXPECT_EQ(g_PrjOption.m_vInheritFlags[cPrjOption::kForStagePalette][cPrjOption::kChara][0], 1);
}

// OK on a read-only data\PrjOption.dat: one box naming the file, the window stays open and the
// file is unchanged; once writable, OK closes it.
TEST_F(PrjOptionWindow, AnUnwritableFileShowsTheBoxAndKeepsTheWindow)
{
    cBoxRecorder boxes;
    ASSERT_EQ(LoadPrjOptionFile(), 1);
    const std::string before = FileBytes(kOptionPath);
    ASSERT_FALSE(before.empty());
    ASSERT_NE(SetFileAttributesA(kOptionPath, FILE_ATTRIBUTE_READONLY), 0);
    HWND hPage = OpenSheet();
    ASSERT_NE(hPage, nullptr);
    Choose(hPage, IDC_PO_OLD_STAGES, 1);
    Press(PSBTN_OK);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, std::string(kOptionPath) + " の保存に失敗しました！\nファイルが読み取り専用です。");
    EXPECT_NE(g_MainWnd->PrjOptionSlot(), nullptr);
    EXPECT_NE(SendMessageA(Sheet(), PSM_GETCURRENTPAGEHWND, 0, 0), 0);
    EXPECT_EQ(FileBytes(kOptionPath), before);

    SetFileAttributesA(kOptionPath, FILE_ATTRIBUTE_NORMAL);
    Close(PSBTN_OK);
    EXPECT_EQ(boxes.Count(), 1u);
    g_PrjOption = cPrjOption();
    ASSERT_EQ(LoadPrjOptionFile(), 1);
    EXPECT_EQ(g_PrjOption.m_nOldStagePolicy, cPrjOption::kOldStagesKeep);
}

// "キャラ" opens the character window on the default character (mode 3): its OK changes the record
// in memory only; Cancel of the options window keeps it, and the next apply writes it. "アイテム"
// opens the item window on the default item.
TEST_F(PrjOptionWindow, CharaButtonEditsTheDefaultCharacterInMemory)
{
    cBoxRecorder boxes;
    ASSERT_EQ(LoadPrjOptionFile(), 1);
    const std::string before = FileBytes(kOptionPath);
    HWND hPage = OpenSheet();
    ASSERT_NE(hPage, nullptr);
    Click(hPage, IDC_PO_DEF_CHARA);
    cPropSheet** lpSlot = DataOwnerSlot(kLayerChara, kEditProjectDefault);
    ASSERT_NE(lpSlot, nullptr);
    ASSERT_NE(*lpSlot, nullptr);
    EXPECT_EQ(g_StageDoc.g_EditMode, kEditProjectDefault);
    HWND hData = (*lpSlot)->GetHwnd();
    char caption[64] = "";
    GetWindowTextA(hData, caption, sizeof caption);
    EXPECT_STREQ(caption, "キャラデータ");
    EXPECT_TRUE(Disabled(Sheet()));

    HWND hCharaPage = reinterpret_cast<HWND>(SendMessageA(hData, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(hCharaPage, nullptr);
    (*lpSlot)->SelectPage(0);
    hCharaPage = reinterpret_cast<HWND>(SendMessageA(hData, PSM_GETCURRENTPAGEHWND, 0, 0));
    SetDlgItemTextA(hCharaPage, 1002, "Default One");
    ASSERT_TRUE(PressOkUntilClosed(hData, lpSlot));
    EXPECT_EQ(g_PrjOption.m_DefChara.m_strName, "Default One");
    EXPECT_EQ(FileBytes(kOptionPath), before);
    EXPECT_FALSE(Disabled(Sheet()));

    // "アイテム" opens the item window on the default item; its Cancel changes nothing.
    const std::string itemName = g_PrjOption.m_DefItem.m_strName;
    ASSERT_TRUE(Enabled(hPage, IDC_PO_DEF_ITEM));
    Click(hPage, IDC_PO_DEF_ITEM);
    cPropSheet** lpItemSlot = DataOwnerSlot(kLayerItem, kEditProjectDefault);
    ASSERT_NE(lpItemSlot, nullptr);
    ASSERT_NE(*lpItemSlot, nullptr);
    GetWindowTextA((*lpItemSlot)->GetHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "アイテムデータ");
    EXPECT_EQ(g_StageDoc.g_EditTarget.lpItem, &g_PrjOption.m_DefItem);
    PropSheet_PressButton((*lpItemSlot)->GetHwnd(), PSBTN_CANCEL);
    ASSERT_TRUE(Pump(
        [lpItemSlot] {
            PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
            return *lpItemSlot == nullptr;
        },
        3000));
    EXPECT_EQ(g_PrjOption.m_DefItem.m_strName, itemName);

    Close(PSBTN_CANCEL);
    EXPECT_EQ(g_PrjOption.m_DefChara.m_strName, "Default One");
    EXPECT_EQ(FileBytes(kOptionPath), before);
    ASSERT_NE(OpenSheet(), nullptr);
    Close(PSBTN_OK);
    g_PrjOption = cPrjOption();
    ASSERT_EQ(LoadPrjOptionFile(), 1);
    EXPECT_EQ(g_PrjOption.m_DefChara.m_strName, "Default One");
    EXPECT_EQ(boxes.Count(), 0u);
}

// "ブロック" and "アイテム" open their windows on the default records (mode 3): the inherit source
// offers only "継承しない" and is disabled, and OK changes only that default record in memory.
TEST_F(PrjOptionWindow, BlockAndItemButtonsEditOnlyTheirDefaultRecord)
{
    cBoxRecorder boxes;
    ASSERT_EQ(LoadPrjOptionFile(), 1);
    const std::string before = FileBytes(kOptionPath);
    const std::string charaName = g_PrjOption.m_DefChara.m_strName;
    HWND hPage = OpenSheet();
    ASSERT_NE(hPage, nullptr);
    struct Case
    {
        int nButton;
        int nLayer;
        const char* lpCaption;
        const char* lpName;
    };
    const Case cases[] = {{IDC_PO_DEF_BLOCK, kLayerBlock, "ブロックデータ", "Default Block"},
                          {IDC_PO_DEF_ITEM, kLayerItem, "アイテムデータ", "Default Item"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpCaption);
        const std::string blockName = g_PrjOption.m_DefBlock.m_strName;
        const std::string itemName = g_PrjOption.m_DefItem.m_strName;
        Click(hPage, c.nButton);
        cPropSheet** lpSlot = DataOwnerSlot(c.nLayer, kEditProjectDefault);
        ASSERT_NE(lpSlot, nullptr);
        ASSERT_NE(*lpSlot, nullptr);
        HWND hData = (*lpSlot)->GetHwnd();
        char caption[64] = "";
        GetWindowTextA(hData, caption, sizeof caption);
        EXPECT_STREQ(caption, c.lpCaption);
        (*lpSlot)->SelectPage(0);
        HWND hDataPage = reinterpret_cast<HWND>(SendMessageA(hData, PSM_GETCURRENTPAGEHWND, 0, 0));
        ASSERT_NE(hDataPage, nullptr);
        ASSERT_EQ(SendDlgItemMessageA(hDataPage, 1268, CB_GETCOUNT, 0, 0), 1);
        char source[32] = "";
        SendDlgItemMessageA(hDataPage, 1268, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(source));
        EXPECT_STREQ(source, "継承しない");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDataPage, 1268)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDataPage, 1269)));

        SetDlgItemTextA(hDataPage, 1002, c.lpName);
        ASSERT_TRUE(PressOkUntilClosed(hData, lpSlot));
        EXPECT_EQ(g_PrjOption.m_DefBlock.m_strName, c.nLayer == kLayerBlock ? c.lpName : blockName);
        EXPECT_EQ(g_PrjOption.m_DefItem.m_strName, c.nLayer == kLayerItem ? c.lpName : itemName);
        EXPECT_EQ(g_PrjOption.m_DefChara.m_strName, charaName);
        EXPECT_EQ(FileBytes(kOptionPath), before);
    }
    Close(PSBTN_CANCEL);
    EXPECT_EQ(boxes.Count(), 0u);
}
