// The walk over the stage editor: with a sample stage open, every item of the main menu and every
// toolbar button is chosen once. Each window a command opens is closed by its close box (Cancel
// for a dialog or sheet); each box is answered by the recorder with its safe button, and each file
// dialog and program start is answered by the test. One editor start serves the whole walk.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "editor/app/worldmap/EventPaletteDlg.h"
#include "editor/app/worldmap/MapChipPaletteDlg.h"
#include "editor/app/stage/TestPlay.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "tests/editor/app/ui/WindowWalk.h"

namespace {

class EditorWalk : public WindowWalk
{
};

// The texts the editor's boxes may show while the walk runs: the questions of the four clear items
// (answered No) and the save question of a stage changed by undo or redo (answered Cancel).
const char* const kWalkBoxTexts[] = {
    "全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？",
    "全てのブロックをクリアしますか？",
    "全てのキャラをクリアしますか？",
    "全てのアイテムをクリアしますか？",
    "ステージが変更された可能性があります。\n保存しますか？",
};

TEST_F(EditorWalk, EveryMenuItemAndToolbarButtonRunsAndItsWindowsCloseByTheirCloseBox)
{
    // The test plays find a program with the game's mark; the hook records the start.
    ASSERT_TRUE(CopyFileA(BuildFolder("tests\\editor\\app\\game_mark_fixture.exe").c_str(), "Kestrel_Game.exe", FALSE));
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    s_Starts.clear();
    const ShellExecuteHook previousStart = SetShellExecuteHook(&RecordStart);
    ASSERT_NO_FATAL_FAILURE(OpenSample(dialogs));

    // Two clears that change the stage (its blocks, then its characters) answered Yes and one
    // undo: both undo and redo have a step.
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    Command(IDM_CLEAR_BLOCKS);
    Command(IDM_CLEAR_CHARAS);
    Command(IDM_UNDO);

    // With a stage open nothing in the menu is grayed.
    std::vector<UINT> ids;
    std::vector<std::string> grayed;
    MenuCommands(g_MainWnd->GetMenuHandle(), ids, grayed);
    EXPECT_TRUE(grayed.empty()) << "grayed: " << grayed.front();
    ASSERT_FALSE(ids.empty());

    // The toolbar's buttons, all enabled.
    const std::vector<UINT> buttons = ToolbarCommands(FindWindowExA(g_MainWnd->GetHwnd(), nullptr, TOOLBARCLASSNAMEA, nullptr));
    ASSERT_FALSE(buttons.empty());

    // The commands whose windows the walk names by caption.
    const struct
    {
        UINT nId;
        const char* lpCaption;
    } kWindows[] = {
        {IDM_STAGE_SETTINGS, "ステージの設定"},   {IDM_BMP_CONVERT, "ビットマップ変換ツール"},
        {IDM_PRJ_OPTION, "プロジェクトオプション"}, {IDM_DATABASE, "データベース"},
        {IDM_WORLD_MAP, "ワールドマップ"},         {IDM_STAGE_OPTIONS, "ステージオプション"},
        {IDM_SYSTEM, "システムの設定"},
    };

    // Closing the stage ends the walk; the program starts only record what they would start.
    std::vector<UINT> order = WalkOrder(ids, buttons, IDM_STAGE_CLOSE);
    // Undo and redo left the stage changed: saved before it is closed.
    order.push_back(IDM_SAVE_ALL);
    order.push_back(IDM_STAGE_CLOSE);
    for (UINT nId : order) {
        SCOPED_TRACE(nId);
        // A test play needs the last one to be over.
        g_TestPlayRunning = 0;
        if (nId == IDM_TOGGLE_COMMON_PALETTE || nId == IDM_TOGGLE_STAGE_PALETTE || nId == IDM_TOGGLE_GROUP_INFO) {
            // The view toggles show or hide the editor's own tool windows: chosen twice, the view
            // is as before.
            const UINT nState = MenuState(nId) & MF_CHECKED;
            Command(nId);
            EXPECT_NE(MenuState(nId) & MF_CHECKED, nState);
            Command(nId);
            EXPECT_EQ(MenuState(nId) & MF_CHECKED, nState);
            continue;
        }
        // The database window's pages have a walk of their own.
        const std::vector<std::string> captions = Walk(nId, nId == IDM_DATABASE ? 0 : 1);
        for (const auto& w : kWindows) {
            if (w.nId == nId) {
                ASSERT_FALSE(captions.empty()) << "no window for " << nId;
                EXPECT_NE(std::find(captions.begin(), captions.end(), w.lpCaption), captions.end()) << captions.front();
            }
        }
        ASSERT_NE(g_MainWnd, nullptr);
    }
    EXPECT_EQ(g_StageDoc.g_StageOpen, 0);
    // The two test plays of the menu and the two of the toolbar started the game.
    EXPECT_EQ(s_Starts.size(), 4u);
    // Every box was seen (the clear questions at least).
    EXPECT_GE(boxes.Count(), 4u);

    for (const RecordedBox& box : boxes.Boxes()) {
        bool bKnown = false;
        for (const char* lpText : kWalkBoxTexts)
            bKnown = bKnown || box.text == lpText;
        EXPECT_TRUE(bKnown) << "box: " << box.text;
    }
    SetShellExecuteHook(previousStart);
}

// The second level: in the database window, on each of its pages, and in the block, character and
// item data windows of the common palettes' entry 1, on each of their pages, every button that is
// not OK or Cancel is pressed; whatever it opens (an input, a picker, a chooser, a command dialog,
// a file dialog) is closed by its close box or cancelled, and no box is shown.
TEST_F(EditorWalk, EveryButtonOfTheDatabaseAndDataWindowsOpensItsWindowAndItCloses)
{
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    ASSERT_NO_FATAL_FAILURE(OpenSample(dialogs));
    const size_t nOpenDialogs = dialogs.Dialogs().size();

    const std::vector<std::string> database = Walk(IDM_DATABASE, 1);
    ASSERT_FALSE(database.empty());
    EXPECT_EQ(database.front(), "データベース");
    const char* const kDataWindows[] = {"ブロックデータ", "キャラデータ", "アイテムデータ"};
    for (int nKind = 0; nKind < 3; ++nKind) {
        cPaletteDlg* lpPalette = cPaletteDlg::Instance(0, nKind);
        ASSERT_NE(lpPalette, nullptr);
        const std::vector<std::string> captions = Walk([lpPalette] { lpPalette->EditEntry(1); }, 1, "a data window");
        ASSERT_FALSE(captions.empty()) << "no data window of kind " << nKind;
        EXPECT_EQ(captions.front(), kDataWindows[nKind]);
    }
    EXPECT_GT(m_nPresses, 0);

    // What some of the buttons open, by the window, the button and the caption of what opened.
    ExpectOpened({
        {"データベース / データ数", "データ数"},
        {"データベース / 一覧", "グラフィック"},
        {"データベース / 編集", "アニメパターン"},
        {"データベース / 編集", "ソードの位置"},
        {"データベース / 編集", "アニメ"},
        {"キャラデータ / 一覧", "グラフィック"},
        {"キャラデータ / 挿入", "条件"},
        {"キャラデータ / 編集", "キー条件"},
        {"キャラデータ / 挿入", "コマンド"},
        {"アイテムデータ / 挿入", "コマンド"},
        {"ブロックデータ / 挿入", "条件"},
    });
    // The file dialogs of the pages' browse buttons went through the seam, each with its title.
    EXPECT_GT(dialogs.Dialogs().size(), nOpenDialogs);
    for (const RecordedDialog& dialog : dialogs.Dialogs())
        EXPECT_FALSE(dialog.title.empty());
    for (const RecordedBox& box : boxes.Boxes())
        ADD_FAILURE() << "box: " << box.text;
}

// The world map window's own walk: with the window open on the sample's map, every item of its
// menu and every toolbar button is chosen once, the quit last; every window a command opens (the
// settings dialog, the palette of the mode chosen) has its buttons pressed, and so has each window
// those open (the event dialog of a template, the data count); each is closed by its close box,
// the palettes stay with their mode. Boxes go through the recorder, file dialogs are cancelled.
TEST_F(EditorWalk, EveryWorldMapMenuItemAndToolbarButtonRunsAndWhatItOpensIsWalked)
{
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    ASSERT_NO_FATAL_FAILURE(OpenSample(dialogs));
    const size_t nOpenDialogs = dialogs.Dialogs().size();
    Command(IDM_WORLD_MAP);
    cWorldMapWnd* lpMap = cWorldMapWnd::Live();
    ASSERT_NE(lpMap, nullptr);
    const HWND hMap = lpMap->GetHwnd();
    ASSERT_TRUE(IsWindowVisible(hMap));
    const auto palette = [](HWND h) {
        const cWorldMapWnd* lpWnd = cWorldMapWnd::Live();
        return lpWnd && ((lpWnd->GetChipPalette() && lpWnd->GetChipPalette()->GetHwnd() == h) ||
                         (lpWnd->GetEventPalette() && lpWnd->GetEventPalette()->GetHwnd() == h));
    };

    // Both clears answered Yes and one undo: both undo and redo have a step.
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    SendMessageA(hMap, WM_COMMAND, IDM_WORLD_CLEAR_CHIPS, 0);
    SendMessageA(hMap, WM_COMMAND, IDM_WORLD_CLEAR_EVENTS, 0);
    SendMessageA(hMap, WM_COMMAND, IDM_WORLD_UNDO, 0);

    // Nothing in the menu is grayed; every toolbar button is enabled.
    std::vector<UINT> ids;
    std::vector<std::string> grayed;
    MenuCommands(lpMap->GetMenuHandle(), ids, grayed);
    EXPECT_TRUE(grayed.empty()) << "grayed: " << grayed.front();
    ASSERT_FALSE(ids.empty());
    const std::vector<UINT> buttons = ToolbarCommands(lpMap->GetToolbar());
    ASSERT_FALSE(buttons.empty());

    // The windows the commands open first, by command.
    const struct
    {
        UINT nId;
        const char* lpCaption;
    } kWindows[] = {
        {IDM_WORLD_SETTINGS, "ワールドマップの設定"},
        {IDM_WORLD_EVENT_MODE, "イベントパレット"},
        {IDM_WORLD_EVENT_BUTTON, "イベントパレット"},
        {IDM_WORLD_CHIP_BUTTON, "マップチップパレット"},
    };
    std::vector<UINT> order = WalkOrder(ids, buttons, IDM_WORLD_QUIT);
    order.push_back(IDM_WORLD_QUIT);
    for (UINT nId : order) {
        SCOPED_TRACE(nId);
        ASSERT_EQ(cWorldMapWnd::Live(), lpMap);
        // The quit asks about a map changed since its last save (the events cleared, Yes): No
        // drops the changes. Looking alone (the dialogs' OK, the palettes) changes nothing.
        if (nId == IDM_WORLD_QUIT) {
            ASSERT_FALSE(g_WorldMap.m_vEvents.empty());
            boxes.Answer(IDYES);
            SendMessageA(hMap, WM_COMMAND, IDM_WORLD_CLEAR_EVENTS, 0);
            boxes.Answer(IDNO);
        }
        const std::vector<std::string> captions =
            Walk([hMap, nId] { SendMessageA(hMap, WM_COMMAND, nId, 0); }, 2, "a world map command", hMap, palette);
        for (const auto& w : kWindows) {
            if (w.nId == nId) {
                ASSERT_FALSE(captions.empty()) << "no window for " << nId;
                EXPECT_EQ(captions.front(), w.lpCaption);
            }
        }
        // A mode's palette replaces the other one.
        if (nId == IDM_WORLD_EVENT_MODE || nId == IDM_WORLD_EVENT_BUTTON) {
            EXPECT_NE(lpMap->GetEventPalette(), nullptr);
            EXPECT_EQ(lpMap->GetChipPalette(), nullptr);
        } else if (nId == IDM_WORLD_CHIP_MODE || nId == IDM_WORLD_CHIP_BUTTON) {
            EXPECT_NE(lpMap->GetChipPalette(), nullptr);
            EXPECT_EQ(lpMap->GetEventPalette(), nullptr);
        }
    }
    EXPECT_FALSE(IsWindow(hMap));
    ASSERT_NE(g_MainWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(g_MainWnd->GetHwnd()));
    EXPECT_TRUE(IsWindowEnabled(g_MainWnd->GetHwnd()));
    EXPECT_GT(m_nPresses, 0);

    // What the palette's buttons opened.
    ExpectOpened({
        {"イベントパレット / 挿入", "イベント"},
        {"イベントパレット / 編集", "イベント"},
        {"イベントパレット / ﾃﾞｰﾀ数", "データ数"},
    });

    // The browse buttons of the settings and of the event dialog asked through the seam.
    std::set<std::string> titles;
    for (size_t i = nOpenDialogs; i < dialogs.Dialogs().size(); ++i)
        titles.insert(dialogs.Dialogs()[i].title);
    EXPECT_EQ(titles, (std::set<std::string>{"背景画像の選択", "ステージファイルの選択"}));

    // The boxes: the two clear questions (Yes, then No in the walk) and the save question of the
    // quit, each with its caption.
    const struct
    {
        const char* lpText;
        const char* lpCaption;
    } kBoxes[] = {
        {"全てのマップチップをクリアしますか？", "データクリアの確認"},
        {"全てのイベントをクリアしますか？", "データクリアの確認"},
        {"ワールドマップが変更された可能性があります。\n保存しますか？", "保存確認"},
    };
    for (const auto& known : kBoxes) {
        EXPECT_TRUE(std::any_of(boxes.Boxes().begin(), boxes.Boxes().end(),
                                [&](const RecordedBox& box) { return box.text == known.lpText; }))
            << "no box: " << known.lpText;
    }
    for (const RecordedBox& box : boxes.Boxes()) {
        const bool bKnown = std::any_of(std::begin(kBoxes), std::end(kBoxes), [&](const auto& known) {
            return box.text == known.lpText && box.caption == known.lpCaption;
        });
        EXPECT_TRUE(bKnown) << "box: " << box.text << " / " << box.caption;
    }
}

} // namespace
