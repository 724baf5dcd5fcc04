// The editor's own resources: the menu, accelerators and dialogs that its windows load by number.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/EditorResource.h"

namespace {

// Returning FALSE for every message leaves the work to the dialog manager, so a window made with
// this procedure shows just what its template holds.
INT_PTR CALLBACK QuietDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

// The table must match exactly, in any order: the sizes are equal and each of the 16 distinct
// expected keys is found, which leaves no room for an extra entry. Two keys may share a command,
// as Ctrl+G and F7 do with 40133.
TEST(EditorResources, AcceleratorsOfTheMainWindow)
{
    // A null module name means the running executable, so the resources have to be linked into the
    // test program itself.
    HACCEL hAccel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_ACCEL));
    ASSERT_NE(hAccel, nullptr);
    struct Key
    {
        WORD vk;
        bool bCtrl;
        WORD cmd;
    };
    const Key keys[] = {
        {'C', true, 40001}, {'D', true, 40162}, {'G', true, 40133}, {'I', true, 40002}, {'N', true, 40003},
        {'O', true, 40004}, {'S', true, 40005}, {'T', true, 40006}, {'V', true, 40007}, {VK_DELETE, false, 40008},
        {VK_F5, false, 40165}, {VK_F7, false, 40133}, {VK_SPACE, false, 40163}, {'X', true, 40009},
        {'Y', true, 40010}, {'Z', true, 40011},
    };
    // With a null buffer the call only returns the number of entries, which sizes the vector for
    // the real copy below.
    std::vector<ACCEL> table(CopyAcceleratorTableA(hAccel, nullptr, 0));
    ASSERT_EQ(table.size(), sizeof(keys) / sizeof(keys[0]));
    CopyAcceleratorTableA(hAccel, table.data(), static_cast<int>(table.size()));
    for (const Key& key : keys) {
        SCOPED_TRACE(key.cmd);
        bool bFound = false;
        // The mask drops flags such as FNOINVERT but keeps all the modifiers, so an extra Shift or
        // Alt fails the match. Ctrl+C needs FVIRTKEY | FCONTROL, F5 needs FVIRTKEY alone.
        for (const ACCEL& a : table)
            bFound = bFound || (a.key == key.vk && a.cmd == key.cmd &&
                                (a.fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT)) ==
                                    (FVIRTKEY | (key.bCtrl ? FCONTROL : 0)));
        EXPECT_TRUE(bFound);
    }
    DestroyAcceleratorTable(hAccel);
}

// Only the listed items are checked; another item in the menu would not fail the test.
TEST(EditorResources, MenuItemsCarryTheirCommands)
{
    HMENU hMenu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_MENU));
    ASSERT_NE(hMenu, nullptr);
    struct Item
    {
        UINT id;
        const char* lpText;
    };
    const Item items[] = {
        {40079, "ステージの新規作成(&N)\tCtrl+N"},
        {40074, "ステージを開く(&O)\tCtrl+O"},
        {40130, "ステージを閉じる(&C)"},
        {40077, "コモンパレットの上書き保存＆ステージの上書き保存(&S)\tCtrl+S"},
        {40076, "コモンパレットの上書き保存＆ステージの新規保存(&A)"},
        {40129, "コモンパレットの上書き保存(&B)"},
        {40052, "元に戻す(&U)\tCtrl+Z"},
        {40053, "やり直し(&R)\tCtrl+Y"},
        {40054, "ブロック(&B)"},
        {40055, "キャラ(&C)"},
        {40056, "アイテム(&I)"},
        {40161, "全ての配置データをクリア(&A)"},
        {40057, "全てのブロックをクリア(&B)"},
        {40058, "全てのキャラをクリア(&C)"},
        {40059, "全てのアイテムをクリア(&I)"},
        {40148, "コモンパレット(&C)"},
        {40149, "ステージパレット(&S)"},
        {40150, "グループ情報(&G)"},
        {40013, "ステージの設定(&E)"},
        {40083, "ステージパレットの読み込み(&L)"},
        {40084, "ステージパレットの保存(&A)"},
        {40085, "ステージオプション(&O)"},
        {40063, "データベース(&D)"},
        {40064, "ワールドマップ(&W)"},
        {40122, "システム(&S)"},
        {40062, "プロジェクトオプション(&O)"},
        {40060, "テストプレイ(&T)\tF5 or Ctrl+T"},
        {40131, "ゲーム全体のテストプレイ(&G)\tF7 or Ctrl+G"},
        {40061, "ビットマップ変換ツール(&B)"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.id);
        // Cleared for each item, so a failed lookup compares as empty and not as the text of the
        // item before.
        char szText[256] = "";
        // MF_BYCOMMAND also searches the submenus. The text arrives in the ANSI code page, so the
        // literals above must be compiled in that same encoding to match.
        EXPECT_GT(GetMenuStringA(hMenu, item.id, szText, sizeof szText, MF_BYCOMMAND), 0);
        EXPECT_STREQ(szText, item.lpText);
    }
    // No window owns this menu, so nothing else would free it.
    DestroyMenu(hMenu);
}

TEST(EditorResources, DialogsHoldTheirControls)
{
    struct Dialog
    {
        int id;
        const char* lpCaption;
        // Ids that must be present; further controls in the template are not reported.
        std::vector<int> controls;
    };
    const Dialog dialogs[] = {
        {IDD_VALUE_INPUT, "値の入力", {1075, 1003, 1011, 1000, 1001}},
        {IDD_STRING_INPUT, "文字列の入力", {1075, 1003, 1000, 1001}},
        {IDD_MAIN_WND, "ケストレル", {1006, 1008, 1009}},
        {IDD_MESSAGE_WND, "", {1017}},
        {IDD_EDIT_OPTION, "エディットオプション", {1006, 1000, 1001}},
        {IDD_STAGE_OPTION, "ステージオプション", {1036, 1037, 1288, 1000, 1001}},
        {IDD_NEW_STAGE, "ステージの新規作成", {1247, 1248, 1310, 1311, 1312, 1000, 1001}},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.id);
        // Creation fails if the template is missing or one of its control classes is not
        // registered, and the checks below need the window.
        HWND hDlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog.id), nullptr, &QuietDlgProc, 0);
        ASSERT_NE(hDlg, nullptr);
        char szCaption[128] = "";
        GetWindowTextA(hDlg, szCaption, sizeof szCaption);
        EXPECT_STREQ(szCaption, dialog.lpCaption);
        for (int id : dialog.controls)
            EXPECT_NE(GetDlgItem(hDlg, id), nullptr) << id;
        DestroyWindow(hDlg);
    }
    // The measuring page is a page: a child template.
    EXPECT_NE(FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SHEET_RATE), reinterpret_cast<LPCSTR>(RT_DIALOG)),
              nullptr);
    // The editor is never taken for the game program, which the test play finds by its string 1.
    char szText[16] = "";
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 1, szText, sizeof szText), 0);
}
