#include "editor/controls/CtrlList.h"

#include <functional>
#include <vector>

#include "editor/controls/DataPage.h"
#include "resources/EditorResource.h"
#include "tests/editor/controls/ui/EditorControlsTestIds.h"
#include "tests/editor/controls/ui/EditorWindowTest.h"
#include "tests/editor/controls/ui/ListTestSupport.h"

namespace {
using AnimeList = cCtrlList<cDbAnime>;

// Selects rows as a user would, then lets the list read the selection (its owner's
// LBN_SELCHANGE). A multi-select list gets the rows selected and the caret on nCur; a
// single-select list gets nCur.
void Select(AnimeList& list, const std::vector<int>& rows, int nCur)
{
    HWND h = list.GetHwnd();
    if (list.IsMulti()) {
        SendMessageA(h, LB_SETSEL, FALSE, -1);
        for (int r : rows)
            SendMessageA(h, LB_SETSEL, TRUE, r);
        SendMessageA(h, LB_SETCARETINDEX, static_cast<WPARAM>(nCur), 0);
    } else {
        SendMessageA(h, LB_SETCURSEL, static_cast<WPARAM>(nCur), 0);
    }
    list.ReadSelection();
}

// The animation window's binding: offset 1, numbering, end line.
struct Binding
{
    int bMulti;
    int nMin;
    int nMax;
    int nOffset;
    int bEndLine;
};
constexpr Binding kAnime = {1, 1, 999, 1, 1};
constexpr Binding kSingle = {0, 1, 99, 0, 0};

class RecordListTest : public cEditorStepTest<47>
{
protected:
    // The owner's command handler of the animation window, for the list at nId.
    static void OwnerCommand(Dlg& d, AnimeList& list, WPARAM wParam)
    {
        if (LOWORD(wParam) == list.GetId() && HIWORD(wParam) == LBN_SELCHANGE)
            list.ReadSelection();
        else if (!list.OnKeyCommand(wParam))
            list.OnPopupCommand(wParam);
        d.RefreshLists();
    }

    cBeepCounter m_Beeps;
};
} // namespace

// Every table operation on the animation window's binding (and a single-select list): the records
// after it, the current row and edited record, the beeps; the selection keeps one flag per row.
TEST_F(RecordListTest, TableOperations)
{
    struct Row
    {
        const char* label;
        Binding bind;
        int nCount;
        std::vector<int> copyRows; // selected and copied first (none: no copy)
        std::vector<int> rows;     // the selection the operation runs on
        int nCur;
        std::function<int(AnimeList&)> op;
        int nResult;
        const char* names;
        int nCurAfter;
        const char* edited;
        int nBeeps;
    };
    auto paste = [](AnimeList& l) { return l.Paste(); };
    auto del = [](AnimeList& l) { return l.Delete(-1, 0); };
    Binding full5 = kAnime;
    full5.nMax = 5;
    Binding full4 = kAnime;
    full4.nMax = 4;
    Binding min3 = kAnime;
    min3.nMin = 3;
    Binding none = kSingle;
    none.nMin = 0;
    const Row rows[] = {
        {"copied rows 2 and 5 go before row 0 in their order", kAnime, 8, {2, 5}, {0}, 0, paste, 1,
         "A0 A3 A6 A1 A2 A3 A4 A5 A6 A7", 0, "A3", 0},
        {"paste on the end line appends", kAnime, 4, {0}, {3}, 3, paste, 1, "A0 A1 A2 A3 A1", 3, "A1", 0},
        {"paste up to the maximum inserts what fits and beeps", full5, 5, {0, 1, 2}, {0}, 0, paste, 1,
         "A0 A1 A1 A2 A3 A4", 0, "A1", 1},
        {"paste into a full list beeps", full4, 5, {0}, {1}, 1, paste, 0, "A0 A1 A2 A3 A4", 1, "A2", 1},
        {"append adds a blank record and selects it", kAnime, 3, {}, {0}, 0, [](AnimeList& l) { return l.Append(); },
         1, "A0 A1 A2 _", 2, "_", 0},
        {"insert adds a blank record before the current row", kAnime, 4, {}, {1}, 1,
         [](AnimeList& l) { return l.InsertNew(); }, 1, "A0 A1 _ A2 A3", 1, "_", 0},
        {"insert on the end line appends", kAnime, 3, {}, {2}, 2, [](AnimeList& l) { return l.InsertNew(); }, 1,
         "A0 A1 A2 _", 2, "_", 0},
        {"clear resets every selected record", kAnime, 5, {}, {0, 2}, 2, [](AnimeList& l) { return l.Clear(); }, 1,
         "A0 _ A2 _ A4", 2, "_", 0},
        {"delete erases the selected records", kAnime, 6, {}, {1, 3}, 3, del, 1, "A0 A1 A3 A5", 2, "A5", 0},
        {"delete stops at the minimum count", min3, 5, {}, {0, 1, 2, 3}, 0, del, 1, "A0 A2 A3 A4", 0, "A2", 0},
        {"delete at the minimum count beeps", kAnime, 2, {}, {0}, 0, del, 0, "A0 A1", 0, "A1", 1},
        {"delete with only the end line selected beeps", kAnime, 3, {}, {2}, 2, del, 0, "A0 A1 A2", 2, "_", 1},
        {"deleting the last record leaves the end line current", kAnime, 4, {}, {2}, 2, del, 1, "A0 A1 A2", 2, "_",
         0},
        {"cut takes the selected records out", kAnime, 5, {}, {0, 1}, 0, [](AnimeList& l) { return l.Cut(); }, 1,
         "A0 A3 A4", 0, "A3", 0},
        {"set count shrinks from the end", kAnime, 6, {}, {4}, 4, [](AnimeList& l) { return l.SetCount(2); }, 1,
         "A0 A1 A2", 0, "A1", 0},
        {"set count grows with blank records", kAnime, 3, {}, {1}, 1, [](AnimeList& l) { return l.SetCount(4); }, 1,
         "A0 A1 A2 _ _", 1, "A2", 0},
        {"set count below the minimum beeps", kAnime, 3, {}, {1}, 1, [](AnimeList& l) { return l.SetCount(0); }, 0,
         "A0 A1 A2", 1, "A2", 1},
        {"single: deleting the last record selects the one above", kSingle, 3, {}, {}, 2, del, 1, "A0 A1", 1, "A1",
         0},
        {"single: deleting the only record at minimum 1 beeps", kSingle, 1, {}, {}, 0, del, 0, "A0", 0, "A0", 1},
        {"single: copy with no current record beeps", none, 2, {}, {}, -1, [](AnimeList& l) { return l.Copy(); }, 0,
         "A0 A1", -1, "_", 1},
    };
    Run(IDD_LIST_TEST, {[&](Dlg& d) {
            for (const Row& r : rows) {
                SCOPED_TRACE(r.label);
                AnimeList list;
                cVector<cDbAnime> work = Animes(r.nCount);
                cDbAnime edited;
                WORD id = r.bind.bMulti ? IDC_LT_LIST : IDC_LT_SINGLE;
                list.GetBind().Fill(id, nullptr, &work, &edited, r.bind.bMulti, &AnimeLine, r.bind.bMulti, r.bind.nMin,
                                    r.bind.nMax, r.bind.nOffset, r.bind.bEndLine, 0);
                AttachBinding(&d, list);
                if (!r.copyRows.empty()) {
                    Select(list, r.copyRows, r.copyRows.front());
                    ASSERT_EQ(list.Copy(), 1);
                }
                Select(list, r.rows, r.nCur);
                m_Beeps.Reset();
                EXPECT_EQ(r.op(list), r.nResult);
                EXPECT_EQ(Names(work), r.names);
                EXPECT_EQ(list.GetCurSel(), r.nCurAfter);
                EXPECT_EQ(edited.m_Name.empty() ? std::string("_") : edited.m_Name, r.edited);
                EXPECT_EQ(m_Beeps.Beeps(), r.nBeeps);
                EXPECT_EQ(RowCount(list.GetHwnd()), list.RowCount());
                if (list.IsMulti()) {
                    EXPECT_EQ(list.GetFlags().Size(), list.RowCount());
                    EXPECT_GE(list.CountSelected(), 1);
                    EXPECT_GT(SendMessageA(list.GetHwnd(), LB_GETSEL, static_cast<WPARAM>(list.GetCurSel()), 0), 0);
                }
            }
        }});
}

// The working copy: operations change it only; StoreCtrl writes it back, UpdateCtrl discards it and
// keeps the selection on a record (the last one when the end line was current).
TEST_F(RecordListTest, WorkingCopyAndBoundVector)
{
    cVector<cDbAnime> source = Animes(5);
    cVector<cDbAnime> work;
    cDbAnime edited;
    AnimeList list;
    list.GetBind().Fill(IDC_LT_LIST, &source, &work, &edited, 1, &AnimeLine, 1, 1, 999, 1, 1, 0);
    Run(IDD_LIST_TEST, {[&](Dlg& d) {
            d.AttachCtrl(list);
            EXPECT_EQ(Names(work), "A0 A1 A2 A3 A4");
            EXPECT_EQ(edited.m_Name, "A1");
            Select(list, {0}, 0);
            list.Delete(-1, 0);
            list.Append();
            EXPECT_EQ(Names(source), "A0 A1 A2 A3 A4");
            d.UpdateCtrls();
            EXPECT_EQ(Names(source), "A0 A1 A2 A3 A4");
            EXPECT_EQ(Names(work), "A0 A1 A2 A3 A4");
            // The end line current: the last visible record is selected and loaded.
            Select(list, {4}, 4);
            EXPECT_EQ(list.GetCurData(), -1);
            d.UpdateCtrls();
            EXPECT_EQ(list.GetCurSel(), 3);
            EXPECT_EQ(edited.m_Name, "A4");
            list.Delete(-1, 0);
            d.StoreCtrls();
            EXPECT_EQ(Names(source), "A0 A1 A2 A3");
        }});
}

// The animation window with 10 to 99 records: "01" on row 0 for record 1, record 0 never shown;
// Ctrl+V pressed on the end line appends; a full list takes one of three pasted records and beeps.
TEST_F(RecordListTest, AnimationWindowBindingWithKeys)
{
    cVector<cDbAnime> source = Animes(20);
    cVector<cDbAnime> work;
    cDbAnime edited;
    AnimeList list;
    list.GetBind().Fill(IDC_LT_LIST, &source, &work, &edited, 1, &AnimeLine, 1, 1, 999, 1, 1, 0);
    Run(IDD_LIST_TEST,
        {[&](Dlg& d) {
             d.m_OnCommand = [&](Dlg& dd, WPARAM w, LPARAM) { OwnerCommand(dd, list, w); };
             d.AttachCtrl(list);
             EXPECT_EQ(list.SetCommands(IDR_LIST_ACCEL_1_FIXED, IDR_LIST_MENU_1_FIXED, kListModeFixed, 1), 1);
             list.SetSel(0, 1);
             d.UpdateCtrls();
             HWND h = list.GetHwnd();
             EXPECT_EQ(RowText(h, 0), "01 A1");
             EXPECT_EQ(RowText(h, 18), "19 A19");
             EXPECT_EQ(RowText(h, 19), kListEndLine);
             EXPECT_EQ(edited.m_Name, "A1");
             SetFocus(h);
             Select(list, {0}, 0);
             PressKey('C', true);
         },
         [&](Dlg&) {
             Select(list, {19}, 19);
             PressKey('V', true);
         },
         [&](Dlg&) {
             EXPECT_EQ(work.Size(), 21);
             EXPECT_EQ(work.At(20).m_Name, "A1");
             EXPECT_EQ(work.At(0).m_Name, "A0");
             EXPECT_EQ(m_Beeps.Beeps(), 0);
             // 998 visible records of at most 999: three pasted, one taken, one beep.
             work = Animes(999);
             list.Refill();
             list.Refresh();
             Select(list, {0, 1, 2}, 0);
             PressKey('C', true);
         },
         [&](Dlg&) {
             Select(list, {5}, 5);
             PressKey('V', true);
         },
         [&](Dlg&) {
             EXPECT_EQ(work.Size(), 1000);
             EXPECT_EQ(work.At(6).m_Name, "A1");
             EXPECT_EQ(work.At(7).m_Name, "A6");
             EXPECT_EQ(m_Beeps.Beeps(), 1);
             EXPECT_EQ(RowText(list.GetHwnd(), 0), "001 A1");
             EXPECT_EQ(work.At(0).m_Name, "A0");
             EXPECT_EQ(Names(source).substr(0, 8), "A0 A1 A2");
         }});
}

// Rows 2 and 5 copied and pasted on row 0 by keys; the bound vector waits for StoreCtrl; a list
// without the focus runs no command; Delete runs the table's clear; a right click picks the row
// under the pointer whatever the row height, and the popup menu's command reaches the list.
TEST_F(RecordListTest, KeysFocusAndRightClick)
{
    cVector<cDbAnime> source = Animes(30);
    cVector<cDbAnime> work;
    cDbAnime edited;
    AnimeList list;
    list.GetBind().Fill(IDC_LT_LIST, &source, &work, &edited, 1, &AnimeLine, 1, 1, 999, 1, 1, 0);
    cPopupAnswer answer(IDM_LIST1_CLEAR);
    POINT row10 = {};
    Run(IDD_LIST_TEST,
        {[&](Dlg& d) {
             d.m_OnCommand = [&](Dlg& dd, WPARAM w, LPARAM) { OwnerCommand(dd, list, w); };
             d.AttachCtrl(list);
             list.SetCommands(IDR_LIST_ACCEL_1_FIXED, IDR_LIST_MENU_1_FIXED, kListModeFixed, 1);
             SetFocus(list.GetHwnd());
             Select(list, {2, 5}, 5);
             PressKey('C', true);
         },
         [&](Dlg&) {
             Select(list, {0}, 0);
             PressKey('V', true);
         },
         [&](Dlg& d) {
             EXPECT_EQ(Names(work).substr(0, 17), "A0 A3 A6 A1 A2 A3");
             EXPECT_EQ(source.Size(), 30);
             // Focus elsewhere: neither the keys nor the command ids reach the list.
             SetFocus(GetDlgItem(d.GetHwnd(), IDC_LT_EDIT));
             PressKey('V', true);
             EXPECT_EQ(list.OnKeyCommand(MAKEWPARAM(IDM_KEY_PASTE, 0)), 0);
         },
         [&](Dlg& d) {
             EXPECT_EQ(work.Size(), 32);
             d.StoreCtrls();
             EXPECT_EQ(Names(source), Names(work));
             // Delete in a fixed-length table clears the selected record.
             SetFocus(list.GetHwnd());
             Select(list, {1}, 1);
             PressKey(VK_DELETE);
         },
         [&](Dlg&) {
             EXPECT_EQ(work.At(2).m_Name, "");
             EXPECT_EQ(work.Size(), 32);
             HWND h = list.GetHwnd();
             SendMessageA(h, LB_SETTOPINDEX, 4, 0);
             list.ReadSelection();
             RECT rc;
             ASSERT_NE(SendMessageA(h, LB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&rc)), LB_ERR);
             row10 = {rc.left + 5, rc.bottom - 2};
             ClientToScreen(h, &row10);
             EXPECT_EQ(list.SelectAtPoint(row10), 1);
             EXPECT_EQ(list.GetCurSel(), 10);
             EXPECT_EQ(list.CountSelected(), 1);
             EXPECT_EQ(edited.m_Name, work.At(11).m_Name);
             EXPECT_EQ(GetFocus(), h);
             // Below the last row there is none.
             RECT client;
             GetClientRect(h, &client);
             POINT below = {rc.left + 5, client.bottom + 40};
             ClientToScreen(h, &below);
             EXPECT_EQ(list.SelectAtPoint(below), 0);
             ASSERT_NE(list.GetPopupMenu(), nullptr);
             EXPECT_EQ(GetMenuItemCount(list.GetPopupMenu()), 5);
             list.GetDlg()->TrackPopup(list.GetPopupMenu());
         },
         [&](Dlg&) {
             EXPECT_EQ(answer.Shown(), 1);
             EXPECT_EQ(work.At(11).m_Name, "");
             EXPECT_EQ(list.GetLastOp(), kListOpClear);
         }});
}

// The top row a scroll leaves is kept by a refill.
TEST_F(RecordListTest, RefillKeepsTheScrolledTopRow)
{
    cVector<cDbAnime> work = Animes(60);
    cDbAnime edited;
    AnimeList list;
    list.GetBind().Fill(IDC_LT_LIST, nullptr, &work, &edited, 1, &AnimeLine, 1, 1, 999, 1, 1, 0);
    Run(IDD_LIST_TEST, {[&](Dlg& d) {
            d.AttachCtrl(list);
            HWND h = list.GetHwnd();
            SendMessageA(h, WM_VSCROLL, SB_PAGEDOWN, 0);
            int top = static_cast<int>(SendMessageA(h, LB_GETTOPINDEX, 0, 0));
            EXPECT_GT(top, 0);
            EXPECT_EQ(list.GetTopRow(), top);
            list.Refill();
            list.Refresh();
            EXPECT_EQ(SendMessageA(h, LB_GETTOPINDEX, 0, 0), top);
        }});
}

// Every type and mode: its accelerator table carries Ctrl+X, C, V, I and Delete with the list's
// key ids and nothing else (the window's keys are in the window's tables), and its menu is one popup
// "メニュー" whose items carry the popup ids with their texts.
TEST(RecordListResources, TablesAndMenusCarryTheListIds)
{
    HINSTANCE hInst = GetModuleHandleA(nullptr);
    for (int type = 1; type <= kListTypeCount; ++type) {
        for (int mode = kListModeFixed; mode <= kListModeGrow; ++mode) {
            SCOPED_TRACE(testing::Message() << "type " << type << " mode " << mode);
            ListCmdIds keys, items;
            ASSERT_TRUE(ListAccelIds(mode, type, &keys));
            ASSERT_TRUE(ListPopupIds(mode, type, &items));
            HACCEL hAccel = LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(ListAccelTable(mode, type)));
            ASSERT_NE(hAccel, nullptr);
            std::vector<ACCEL> table(static_cast<std::size_t>(CopyAcceleratorTableA(hAccel, nullptr, 0)));
            CopyAcceleratorTableA(hAccel, table.data(), static_cast<int>(table.size()));
            auto command = [&](WORD key, BYTE ctrl) {
                for (const ACCEL& a : table)
                    if (a.key == key && (a.fVirt & FCONTROL) == ctrl)
                        return a.cmd;
                return WORD(0);
            };
            WORD growOrAppend = mode == kListModeGrow ? keys.ids[kListInsert] : keys.ids[kListAppend];
            WORD clearOrDelete = mode == kListModeGrow ? keys.ids[kListDelete] : keys.ids[kListClear];
            EXPECT_EQ(command('X', FCONTROL), keys.ids[kListCut]);
            EXPECT_EQ(command('C', FCONTROL), keys.ids[kListCopy]);
            EXPECT_EQ(command('V', FCONTROL), keys.ids[kListPaste]);
            EXPECT_EQ(command('I', FCONTROL), growOrAppend);
            EXPECT_EQ(command(VK_DELETE, 0), clearOrDelete);
            EXPECT_EQ(table.size(), 5u);

            HMENU hMenu = LoadMenuA(hInst, MAKEINTRESOURCEA(ListPopupMenu(mode, type)));
            ASSERT_NE(hMenu, nullptr);
            char text[64] = "";
            GetMenuStringA(hMenu, 0, text, sizeof(text), MF_BYPOSITION);
            EXPECT_STREQ(text, "メニュー");
            HMENU hPopup = GetSubMenu(hMenu, 0);
            struct Item
            {
                int cmd;
                const char* text;
            };
            std::vector<Item> expected = {{kListCut, "切り取り"}, {kListCopy, "コピー"}, {kListPaste, "貼り付け"}};
            if (mode == kListModeGrow) {
                expected.push_back({kListInsert, "新規挿入"});
                expected.push_back({kListDelete, "削除"});
            } else {
                expected.push_back({kListClear, "データのクリア"});
            }
            for (const Item& item : expected) {
                WORD id = items.ids[item.cmd];
                ASSERT_NE(id, 0);
                text[0] = '\0';
                EXPECT_GT(GetMenuStringA(hPopup, id, text, sizeof(text), MF_BYCOMMAND), 0);
                EXPECT_STREQ(text, item.text);
            }
            EXPECT_EQ(GetMenuItemCount(hPopup), mode == kListModeGrow ? 6 : 5);
            DestroyMenu(hMenu);
        }
    }
}
