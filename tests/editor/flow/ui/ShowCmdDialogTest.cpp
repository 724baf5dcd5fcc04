// The graphic, animation, effect, picture, screen colour, background, sound and music command
// dialogs, each run modally on a command of its kind in the editor of a sample copy (its pictures
// and players loaded); a chain of timer steps works the controls from inside the dialog's loop.
#include "editor/flow/DlgCmdGraphic.h"
#include "editor/flow/DlgCmdScreen.h"
#include "editor/flow/DlgCmdSound.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <commctrl.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/BgmPlayer.h"
#include "common/MciSound.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/EditorGlobals.h"
#include "project/Chara.h"
#include "project/Globals.h"
#include "tests/editor/app/ui/ModalWatcher.h"

namespace {

using Step = std::function<void(HWND)>;

// The steps of the running dialog, one per timer tick once its window exists; the last step ends
// the dialog.
struct cStepRun
{
    // Steps still to run, front first. Each one is taken off the queue before it is called, so a
    // step that opens a further modal loop leaves only its successors here.
    std::deque<Step> steps;
    // Gives the dialog's window, or null as long as the instance pointer or its window is missing.
    // RunStep asks again on each tick until it gets a handle.
    std::function<HWND()> find;
    // Kept once found and handed to each step, even while another window's loop runs on top. A
    // step that works on that other window has to look it up itself.
    HWND hDlg = nullptr;
    // Id of the pending timer, 0 when none is pending. RunCmdDlg uses it to cancel a tick that has
    // not fired when the dialog ends.
    UINT_PTR nTimer = 0;
};
// The one shared run. A timer callback gets no user pointer, so RunStep reaches its state through
// this static; hence only one RunCmdDlg can be active at a time, and a step must not start
// another.
cStepRun& Run()
{
    static cStepRun run;
    return run;
}
// Timer callback that performs one step per tick. Timers made with a null window belong to the
// thread's message queue, so any modal loop on this thread that dispatches messages delivers them,
// be it the dialog's own or that of a window opened above it.
void CALLBACK RunStep(HWND, UINT, UINT_PTR nId, DWORD)
{
    cStepRun& run = Run();
    // SetTimer timers repeat, so this one is killed at once and a new one is set for each step.
    // Otherwise a step lasting longer than 10 ms that runs its own message loop would be entered
    // again by the same timer.
    KillTimer(nullptr, nId);
    run.nTimer = 0;
    // The window is searched for only until it is found. From then on the cached handle is used,
    // so the steps do not depend on the instance pointer any more.
    if (!run.hDlg && run.find)
        run.hDlg = run.find();
    if (run.steps.empty())
        return;
    // The window does not exist yet: try again in 10 ms without using up a step.
    if (!run.hDlg) {
        run.nTimer = SetTimer(nullptr, 0, 10, &RunStep);
        return;
    }
    // The step is moved out and removed before it runs. The call below may re-enter RunStep
    // through a nested message loop, which then has to see the next step at the front and must not
    // destroy the function being executed.
    Step step = std::move(run.steps.front());
    run.steps.pop_front();
    // The next timer is set before the step is called, not after. A step that opens a modal window
    // may return only when that window closes, and the step meant to close it has to fire in the
    // meantime.
    if (!run.steps.empty())
        run.nTimer = SetTimer(nullptr, 0, 10, &RunStep);
    step(run.hDlg);
}

// Runs the kind's dialog modally on the command (a character command of the kind, new or edited
// again); the dialog's window is found through its instance pointer.
template <class D>
INT_PTR RunCmdDlg(int nRes, cEdCmd& cmd, int nKind, int bNew, std::vector<Step> steps)
{
    // Each run sets the set and kind of the command itself, so a test can pass a blank command or
    // use one again for another kind. The parameters are left as they are, for the dialog to read
    // or replace.
    cmd.m_bySet = 0;
    cmd.m_byKind = static_cast<int8_t>(nKind);
    cCmdRef ref;
    // The reference points at the caller's command, so what the dialog stores on OK is found in
    // cmd after the return.
    ref.lpCmd = &cmd;
    ref.bNew = bNew;
    D dlg(nRes, nullptr, 1, &ref, &g_DlgManager, nullptr, 0);
    cStepRun& run = Run();
    run.steps.assign(steps.begin(), steps.end());
    run.hDlg = nullptr;
    // The lambda captures nothing and is made per dialog class, which lets RunStep find the window
    // without knowing the type D.
    run.find = [] { return D::s_lpInstance ? D::s_lpInstance->GetHwnd() : nullptr; };
    // The timer has to be set before DoModal, which does not return until the dialog ends. One of
    // the steps must end the dialog, or the test hangs here.
    run.nTimer = SetTimer(nullptr, 0, 10, &RunStep);
    const INT_PTR result = dlg.DoModal(0);
    // A timer can still be pending when the dialog ended before its last step or never opened.
    // Left alive, it would fire in the message loop of a later dialog.
    if (run.nTimer)
        KillTimer(nullptr, run.nTimer);
    // Drops the steps left over along with the lambdas, which hold references to the calling
    // test's local variables, and clears the window handle, which is no longer valid.
    run = cStepRun();
    return result;
}

// Copies the parameters into a plain vector, so that a test compares the whole list at once, its
// length included.
std::vector<int32_t> Params(const cEdCmd& cmd)
{
    return std::vector<int32_t>(cmd.m_vParams.begin(), cmd.m_vParams.end());
}

// Reads a control's text, cut at 255 characters. A control that does not exist gives an empty
// string.
std::string Text(HWND hDlg, int nId)
{
    char buf[256] = "";
    GetDlgItemTextA(hDlg, nId, buf, sizeof buf);
    return buf;
}

bool Enabled(HWND hDlg, int nId)
{
    return IsWindowEnabled(GetDlgItem(hDlg, nId)) != 0;
}

// Counts only the fully checked state; an indeterminate box would read as not ticked.
bool Ticked(HWND hDlg, int nId)
{
    return IsDlgButtonChecked(hDlg, nId) == BST_CHECKED;
}

// Gives the zero-based list position, or -1 (CB_ERR) when nothing is selected. Tests start their
// variable at -2 where -1 is a possible answer, so a step that never ran cannot pass for an empty
// selection.
int CurSel(HWND hDlg, int nId)
{
    return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0));
}

// A click on a check box: its tick toggled and its notification sent.
void Toggle(HWND hDlg, int nId)
{
    // CheckDlgButton changes the tick without notifying the dialog, so the click is sent
    // separately, and after the change, so that the handler reads the new state. The tick changes
    // even on a disabled box, so a test has to check Enabled on its own.
    CheckDlgButton(hDlg, nId, Ticked(hDlg, nId) ? BST_UNCHECKED : BST_CHECKED);
    ClickButton(hDlg, nId);
}

// Text typed into an edit: the edit reports the update as typing does.
void Type(HWND hDlg, int nId, const char* lpText)
{
    // Replaces the whole text instead of adding to it.
    SetDlgItemTextA(hDlg, nId, lpText);
}

// The range of an up-down control.
std::pair<int, int> SpinRange(HWND hDlg, int nSpinId)
{
    // The message writes both limits through the pointers passed. If the control is missing they
    // stay 0, which gives the pair 0, 0.
    int lo = 0, hi = 0;
    SendDlgItemMessageA(hDlg, nSpinId, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    return {lo, hi};
}

// Filters the ids down to the enabled controls and keeps the order given, so an expected list has
// to name its controls in the same order as the query.
std::vector<int> EnabledOf(HWND hDlg, std::initializer_list<int> ids)
{
    std::vector<int> on;
    for (int nId : ids) {
        if (Enabled(hDlg, nId))
            on.push_back(nId);
    }
    return on;
}

// Lists the pixels row by row, x running fastest: a 32 x 32 bitmap gives 1024 values, and pixel
// (x, y) is at y * 32 + x. The width and height are not part of the result, so two bitmaps of
// other shapes but equal area could compare equal.
std::vector<COLORREF> Pixels(const cBitmap& bmp)
{
    std::vector<COLORREF> all;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            all.push_back(Pixel(bmp, x, y));
    return all;
}

// An empty list counts as black too, so the result says something only for a bitmap that has
// pixels.
bool AllBlack(const std::vector<COLORREF>& pixels)
{
    for (COLORREF c : pixels) {
        if (c != 0)
            return false;
    }
    return true;
}

// Gives each test the main window of its base class with small tables of known size, so that list
// positions, number ranges and entries beyond the end can be worked out by hand.
class ShowCmdDialog : public MainWindow
{
protected:
    void SetUp() override
    {
        // The base goes first: the table sizes and paths below have to replace whatever it put
        // into the global database.
        MainWindow::SetUp();
        // Three entries in every table the dialogs list; sound 2 is a file the player cannot play.
        g_Database.m_CharaBmps.resize(5);
        // Size 3 means the entries 0, 1 and 2. Entry 9 or 7, used further down, therefore lies
        // outside the table and stands for a deleted one.
        g_Database.m_AnimeSets.resize(3);
        g_Database.m_Animes.resize(3);
        g_Database.m_Effects.resize(3);
        g_Database.m_CharaEffects.resize(3);
        g_Database.m_ScrEffects.resize(3);
        g_Database.m_Pictures.resize(3);
        g_Database.m_Sounds.resize(3);
        g_Database.m_Sounds.At(1).m_Path = "wave\\Coin.wav";
        g_Database.m_Sounds.At(2).m_Path = "wave\\Coin.ogg";
        // Two entries, so music entry 1 is the only one besides entry 0.
        g_Database.m_Bgms.resize(2);
        g_Database.m_Bgms.At(1).m_Path = "bgm\\Stage.ogg";
        g_Database.m_Bgms.At(1).m_nVolume = 100;
    }
    void TearDown() override
    {
        // The players are globals that outlive the test. Stopping them here keeps a test that
        // failed halfway from leaving sound running into the next one, and it happens before the
        // base takes down the rest.
        g_BgmPlayer.Stop();
        g_MciSound.Stop(0);
        MainWindow::TearDown();
    }
    // A voice number of 0 or more means a voice is in use; a negative one means silence.
    static bool MusicPlaying() { return g_BgmPlayer.Ogg().CurrentVoice() >= 0; }
};

TEST_F(ShowCmdDialog, GraphicRangesFollowTheKindAndThePreviewShowsTheTypedGraphic)
{
    // A new command: character graphic 1 with offset 0, the offset usable in -19 .. 19.
    cEdCmd cmd;
    int nKindSel = -1;
    std::string number, shift;
    bool bShiftOn = false, bPickOnForChara = false, bPickOffForSpecial = true, bShiftOffForBlock = false;
    std::pair<int, int> shiftRange, specialRange;
    std::vector<COLORREF> shown;
    // The step reads all starting values first and changes the kind only afterwards, since each
    // choice alters ranges and enabled states. The results go into locals that are checked once
    // the dialog has closed.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdGraphic>(IDD_CMD_GRAPHIC, cmd, 26, 1,
                                              {[&](HWND h) {
                                                   nKindSel = CurSel(h, IDC_CMD_GRAPHIC_KIND);
                                                   number = Text(h, IDC_CMD_GRAPHIC_NO);
                                                   shift = Text(h, IDC_CMD_GRAPHIC_SHIFT);
                                                   bShiftOn = Enabled(h, IDC_CMD_GRAPHIC_SHIFT);
                                                   shiftRange = SpinRange(h, IDC_CMD_GRAPHIC_SHIFT_SPIN);
                                                   bPickOnForChara = Enabled(h, IDC_CMD_GRAPHIC_PICK);
                                                   // Taken while kind 1 with number 1 is still showing,
                                                   // to be compared below with a separately drawn
                                                   // bitmap.
                                                   shown = Pixels(cDlgCmdGraphic::s_lpInstance->Preview().GetBitmap());
                                                   Choose(h, IDC_CMD_GRAPHIC_KIND, 4);
                                                   // With five special bitmaps the table holds entries
                                                   // 0 to 4; number 0 is not offered, which leaves 1 ..
                                                   // 4.
                                                   specialRange = SpinRange(h, IDC_CMD_GRAPHIC_NO_SPIN);
                                                   bPickOffForSpecial = !Enabled(h, IDC_CMD_GRAPHIC_PICK);
                                                   Choose(h, IDC_CMD_GRAPHIC_KIND, 0);
                                                   bShiftOffForBlock = !Enabled(h, IDC_CMD_GRAPHIC_SHIFT);
                                                   // Back to the starting kind, so that OK should store
                                                   // the defaults again: going through kinds 4 and 0
                                                   // must not have changed the number 1 or the offset
                                                   // 0.
                                                   Choose(h, IDC_CMD_GRAPHIC_KIND, 1);
                                                   ClickButton(h, IDC_OK);
                                               }}));
    EXPECT_EQ(1, nKindSel);
    EXPECT_EQ("1", number);
    EXPECT_EQ("0", shift);
    EXPECT_TRUE(bShiftOn);
    EXPECT_EQ(std::make_pair(-19, 19), shiftRange);
    EXPECT_TRUE(bPickOnForChara);
    EXPECT_EQ(std::make_pair(1, 4), specialRange);
    EXPECT_TRUE(bPickOffForSpecial);
    EXPECT_TRUE(bShiftOffForBlock);
    // The parameters are kind, number and offset, in this order.
    EXPECT_EQ((std::vector<int32_t>{1, 1, 0}), Params(cmd));
    EXPECT_EQ(0, cmd.m_sTime);
    EXPECT_EQ(1, cmd.m_bParallel);
    // The preview holds character graphic 1 as the record drawer paints it.
    cBitmap expected;
    ASSERT_TRUE(expected.Create(32, 32, 32, 0));
    // Black ground, like the one the preview is expected to have: the comparison covers every
    // pixel, including those the graphic leaves untouched.
    expected.Fill(0);
    cEdChara chara;
    chara.m_byGraphicKind = 1;
    chara.m_sGraphicNo = 1;
    // No mark may be drawn over the graphic, as the preview is compared with the bare picture.
    chara.m_byMarkDisp = 0;
    DrawRecordGraphic(expected, 0, 0, &chara, 0);
    // Guards the comparison below: if the graphic had not been loaded, two black bitmaps would
    // match and prove nothing.
    ASSERT_FALSE(AllBlack(Pixels(expected)));
    EXPECT_EQ(Pixels(expected), shown);

    // A stored number 10 of "専用bmp" with five special bitmaps shows and stores 4.
    cmd.m_vParams.assign({4, 10, 19});
    std::string clamped;
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdGraphic>(IDD_CMD_GRAPHIC, cmd, 26, 0, {[&](HWND h) {
                                                  clamped = Text(h, IDC_CMD_GRAPHIC_NO);
                                                  ClickButton(h, IDC_OK);
                                              }}));
    EXPECT_EQ("4", clamped);
    EXPECT_EQ((std::vector<int32_t>{4, 4, 19}), Params(cmd));

    // "ブロック" keeps the disabled offset's value. "一覧" opens the picker; closed, it leaves the
    // number. Cancel stores nothing.
    cmd.m_vParams.assign({1, 5, 7});
    bool bPickerShown = false;
    std::string afterPicker;
    // Three steps for two nested loops. The first opens the picker, the second is delivered by the
    // picker's loop and closes it, and the third goes on in the command dialog. This works because
    // RunStep sets the next timer before it calls a step.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdGraphic>(IDD_CMD_GRAPHIC, cmd, 26, 0,
                                              {[&](HWND h) {
                                                   Choose(h, IDC_CMD_GRAPHIC_KIND, 0);
                                                   ClickButton(h, IDC_CMD_GRAPHIC_PICK);
                                               },
                                               [&](HWND) {
                                                   // Inside the picker's own loop.
                                                   const HWND hPicker = FindWindowA("#32770", "グラフィック");
                                                   // Recorded instead of asserted inside the callback;
                                                   // the null check keeps the message from being sent
                                                   // to no window, and the expectation after the run
                                                   // reports the missing picker.
                                                   bPickerShown = hPicker != nullptr;
                                                   if (hPicker)
                                                       SendMessageA(hPicker, WM_SYSCOMMAND, SC_CLOSE, 0);
                                               },
                                               [&](HWND h) {
                                                   afterPicker = Text(h, IDC_CMD_GRAPHIC_NO);
                                                   ClickButton(h, IDC_OK);
                                               }}));
    EXPECT_TRUE(bPickerShown);
    EXPECT_EQ("5", afterPicker);
    EXPECT_EQ((std::vector<int32_t>{0, 5, 7}), Params(cmd));
    // Kind 1 is chosen before Cancel so that the dialog differs from the command. The stored kind
    // 0 afterwards shows that the change was dropped, and the result is 0 instead of IDOK.
    EXPECT_EQ(0, RunCmdDlg<cDlgCmdGraphic>(IDD_CMD_GRAPHIC, cmd, 26, 0, {[&](HWND h) {
                                               Choose(h, IDC_CMD_GRAPHIC_KIND, 1);
                                               ClickButton(h, IDC_CANCEL);
                                           }}));
    EXPECT_EQ((std::vector<int32_t>{0, 5, 7}), Params(cmd));

    // A table of entry 0 alone: "専用bmp" numbers 1 .. 1 and draws nothing for the missing bitmap.
    g_Database.m_CharaBmps.resize(1);
    // Number 3 is beyond the shrunken table. It is pulled to 1, the only number in the range, and
    // stored as 1 although no bitmap of that number exists.
    cmd.m_vParams.assign({4, 3, 0});
    std::pair<int, int> oneRange;
    std::vector<COLORREF> nothing;
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdGraphic>(IDD_CMD_GRAPHIC, cmd, 26, 0, {[&](HWND h) {
                                                  oneRange = SpinRange(h, IDC_CMD_GRAPHIC_NO_SPIN);
                                                  nothing = Pixels(cDlgCmdGraphic::s_lpInstance->Preview().GetBitmap());
                                                  ClickButton(h, IDC_OK);
                                              }}));
    EXPECT_EQ(std::make_pair(1, 1), oneRange);
    EXPECT_TRUE(AllBlack(nothing));
    EXPECT_EQ((std::vector<int32_t>{4, 1, 0}), Params(cmd));
}

TEST_F(ShowCmdDialog, AnimeStoresTheEntryAndAnimeSetThePositionAlsoInAFreshProject)
{
    cEdCmd anime;
    int nSel = -2;
    // The animation list leaves out entry 0, so position 0 is entry 1. Choosing position 1 stores
    // entry 2, and the ticked end box becomes the second value, 1.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdAnime>(IDD_CMD_ANIME, anime, 28, 1, {[&](HWND h) {
                                                nSel = CurSel(h, IDC_CMD_ANIME);
                                                Choose(h, IDC_CMD_ANIME, 1);
                                                Toggle(h, IDC_CMD_ANIME_END);
                                                ClickButton(h, IDC_OK);
                                            }}));
    EXPECT_EQ(0, nSel);
    EXPECT_EQ((std::vector<int32_t>{2, 1}), Params(anime));

    cEdCmd set;
    // Here the list position itself is stored: position 2 gives 2, where the animation dialog
    // above would have added one.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdAnimeSet>(IDD_CMD_ANIME_SET, set, 27, 1, {[&](HWND h) {
                                                   nSel = CurSel(h, IDC_CMD_ANIME_SET_ENTRY);
                                                   Choose(h, IDC_CMD_ANIME_SET_ENTRY, 2);
                                                   ClickButton(h, IDC_OK);
                                               }}));
    EXPECT_EQ(0, nSel);
    EXPECT_EQ((std::vector<int32_t>{2}), Params(set));

    // Tables of entry 0 alone: new commands name 0, which is what they store.
    g_Database.m_Animes.resize(1);
    g_Database.m_Effects.resize(1);
    g_Database.m_Bgms.resize(1);
    g_Database.m_Sounds.resize(1);
    // One command serves four kinds in turn. Each run is marked as new, so the values of the kind
    // before must not survive: the sound ends up with a single parameter although the effect
    // before it stored a longer list.
    cEdCmd fresh;
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdAnime>(IDD_CMD_ANIME, fresh, 28, 1, {[&](HWND h) { ClickButton(h, IDC_OK); }}));
    EXPECT_EQ((std::vector<int32_t>{0, 0}), Params(fresh));
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdEffect>(IDD_CMD_EFFECT, fresh, 29, 1, {[&](HWND h) {
                                                 nSel = CurSel(h, IDC_CMD_EFFECT_ENTRY);
                                                 ClickButton(h, IDC_OK);
                                             }}));
    EXPECT_EQ(0, nSel);
    // Only the entry matters here; the effect's other parameters are checked in the test of the
    // effects.
    EXPECT_EQ(0, fresh.m_vParams[0]);
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdSound>(IDD_CMD_SOUND, fresh, 35, 1, {[&](HWND h) { ClickButton(h, IDC_OK); }}));
    EXPECT_EQ((std::vector<int32_t>{0}), Params(fresh));
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdBgm>(IDD_CMD_BGM, fresh, 36, 1, {[&](HWND h) { ClickButton(h, IDC_OK); }}));
    EXPECT_EQ((std::vector<int32_t>{0, 0}), Params(fresh));
}

TEST_F(ShowCmdDialog, EffectsFollowTheirEntryAndPositionAndThePauseSetsTheParallelFlag)
{
    // The controls below the entry list, in the order in which the expected lists name them.
    const std::initializer_list<int> others = {IDC_CMD_VIEW_POS,     IDC_CMD_VIEW_X,      IDC_CMD_VIEW_Y,
                                               IDC_CMD_VIEW_SHIFT_X, IDC_CMD_VIEW_SHIFT_Y, IDC_CMD_VIEW_SCALE,
                                               IDC_CMD_VIEW_PAUSE};
    cEdCmd effect;
    int nSel = -2;
    std::vector<int> onAtStart, onAtStage, onForRemove;
    std::pair<int, int> xRange;
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdEffect>(IDD_CMD_EFFECT, effect, 29, 1, {[&](HWND h) {
                                                 nSel = CurSel(h, IDC_CMD_EFFECT_ENTRY);
                                                 onAtStart = EnabledOf(h, others);
                                                 // Position kind 4 is the one that frees the X and Y
                                                 // edits, which were disabled at the start; the lists
                                                 // taken before and after differ by just these two.
                                                 Choose(h, IDC_CMD_VIEW_POS, 4);
                                                 onAtStage = EnabledOf(h, others);
                                                 xRange = SpinRange(h, IDC_CMD_VIEW_X_SPIN);
                                                 // Position 0 removes effects, which needs none of
                                                 // the view controls, so the list of enabled ones has
                                                 // to be empty.
                                                 Choose(h, IDC_CMD_EFFECT_ENTRY, 0);
                                                 onForRemove = EnabledOf(h, others);
                                                 // This list starts with the removing item, so
                                                 // position and entry number agree: 2 stores 2.
                                                 // Choosing a real effect again also frees the pause
                                                 // box for the toggle that follows.
                                                 Choose(h, IDC_CMD_EFFECT_ENTRY, 2);
                                                 Toggle(h, IDC_CMD_VIEW_PAUSE);
                                                 ClickButton(h, IDC_OK);
                                             }}));
    EXPECT_EQ(1, nSel);
    EXPECT_EQ((std::vector<int>{IDC_CMD_VIEW_POS, IDC_CMD_VIEW_SHIFT_X, IDC_CMD_VIEW_SHIFT_Y, IDC_CMD_VIEW_SCALE,
                                IDC_CMD_VIEW_PAUSE}),
              onAtStart);
    EXPECT_EQ(std::vector<int>(others), onAtStage);
    EXPECT_EQ(std::make_pair(0, 511), xRange);
    EXPECT_TRUE(onForRemove.empty());
    // The entry comes first, then the position kind 4, and the pause flag last. The ticked pause
    // also shows in the command's own parallel flag, which is its opposite: pause 1 gives parallel
    // 0.
    EXPECT_EQ((std::vector<int32_t>{2, 4, 0, 0, 0, 0, 100, 1}), Params(effect));
    EXPECT_EQ(0, effect.m_bParallel);

    // "エフェクトの消去" with the pause box left ticked (disabled) still pauses; unticked it runs in
    // parallel.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdEffect>(IDD_CMD_EFFECT, effect, 29, 0, {[&](HWND h) {
                                                 Toggle(h, IDC_CMD_VIEW_PAUSE);
                                                 Choose(h, IDC_CMD_EFFECT_ENTRY, 0);
                                                 ClickButton(h, IDC_OK);
                                             }}));
    EXPECT_EQ((std::vector<int32_t>{0, 4, 0, 0, 0, 0, 100, 0}), Params(effect));
    EXPECT_EQ(1, effect.m_bParallel);

    // An entry the list lacks (a deleted effect) shows no selection and is kept on OK.
    effect.m_vParams[0] = 9;
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdEffect>(IDD_CMD_EFFECT, effect, 29, 0, {[&](HWND h) {
                                                 nSel = CurSel(h, IDC_CMD_EFFECT_ENTRY);
                                                 ClickButton(h, IDC_OK);
                                             }}));
    EXPECT_EQ(-1, nSel);
    EXPECT_EQ(9, effect.m_vParams[0]);

    // Character and screen effects: entry 1 when new, "なし" stores 0; both stay in parallel.
    cEdCmd chara, screen;
    // The three values stored are the entry, the run type and the loop box: 0, 2 and 1.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdCharaEffect>(IDD_CMD_CHARA_EFFECT, chara, 30, 1, {[&](HWND h) {
                                                      nSel = CurSel(h, IDC_CMD_CHARA_EFFECT_ENTRY);
                                                      Choose(h, IDC_CMD_CHARA_EFFECT_ENTRY, 0);
                                                      Choose(h, IDC_CMD_EFFECT_RUN_TYPE, 2);
                                                      Toggle(h, IDC_CMD_EFFECT_LOOP);
                                                      ClickButton(h, IDC_OK);
                                                  }}));
    EXPECT_EQ(1, nSel);
    EXPECT_EQ((std::vector<int32_t>{0, 2, 1}), Params(chara));
    EXPECT_EQ(1, chara.m_bParallel);
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdScreenEffect>(IDD_CMD_SCREEN_EFFECT, screen, 31, 1, {[&](HWND h) {
                                                       nSel = CurSel(h, IDC_CMD_SCREEN_EFFECT_ENTRY);
                                                       ClickButton(h, IDC_OK);
                                                   }}));
    EXPECT_EQ(1, nSel);
    EXPECT_EQ((std::vector<int32_t>{1, 0, 0}), Params(screen));
    EXPECT_EQ(1, screen.m_bParallel);
}

TEST_F(ShowCmdDialog, PictureTimeKindsTickThePauseAndRemovingLeavesOnlyTheIdRow)
{
    cEdCmd picture;
    int nSel = -2;
    bool bPauseLocked = false, bTimeLocked = false;
    std::string time;
    // The order of the step matters: the locked pause is read under the first time kind, then kind
    // 2 frees the box. It is still ticked at that point, so the toggle unticks it and the command
    // runs in parallel.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdPicture>(IDD_CMD_PICTURE, picture, 32, 1, {[&](HWND h) {
                                                  nSel = CurSel(h, IDC_CMD_PICTURE_ENTRY);
                                                  // Until the advance key: ticked and locked.
                                                  bPauseLocked = Ticked(h, IDC_CMD_VIEW_PAUSE) &&
                                                                 !Enabled(h, IDC_CMD_VIEW_PAUSE);
                                                  Choose(h, IDC_CMD_PICTURE_TIME_KIND, 2);
                                                  Toggle(h, IDC_CMD_PICTURE_FLASH);
                                                  // Read after the flash box was ticked, which sets
                                                  // the time to 1 and locks its edit.
                                                  time = Text(h, IDC_CMD_TIME);
                                                  bTimeLocked = !Enabled(h, IDC_CMD_TIME);
                                                  Toggle(h, IDC_CMD_VIEW_PAUSE);
                                                  ClickButton(h, IDC_OK);
                                              }}));
    EXPECT_EQ(1, nSel);
    EXPECT_TRUE(bPauseLocked);
    EXPECT_EQ("1", time);
    EXPECT_TRUE(bTimeLocked);
    // Fifteen values. Those the test relies on again are the entry at index 0, the time kind at 8,
    // the pause at 10, and the ID box with its number at 12 and 13.
    EXPECT_EQ((std::vector<int32_t>{1, 0, 0, 0, 0, 0, 1, 100, 2, 1, 0, 0, 0, 0, 1}), Params(picture));
    EXPECT_EQ(1, picture.m_bParallel);

    // Removing pictures by ID 5: only the picture combo, the ID box and the ID edit stay usable.
    std::vector<int> on;
    // The same command edited again. Its ID box was stored as 0, so one toggle ticks it; the
    // number typed next has to arrive as parameter 13.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdPicture>(IDD_CMD_PICTURE, picture, 32, 0, {[&](HWND h) {
                                                  Choose(h, IDC_CMD_PICTURE_ENTRY, 0);
                                                  Toggle(h, IDC_CMD_PICTURE_HAS_ID);
                                                  Type(h, IDC_CMD_PICTURE_ID, "5");
                                                  on = EnabledOf(h, {IDC_CMD_PICTURE_ENTRY, IDC_CMD_VIEW_POS, IDC_CMD_VIEW_X,
                                                                     IDC_CMD_VIEW_Y, IDC_CMD_VIEW_SHIFT_X,
                                                                     IDC_CMD_VIEW_SHIFT_Y, IDC_CMD_PICTURE_FRONT,
                                                                     IDC_CMD_VIEW_SCALE, IDC_CMD_PICTURE_TIME_KIND,
                                                                     IDC_CMD_TIME, IDC_CMD_PICTURE_FLASH,
                                                                     IDC_CMD_VIEW_PAUSE, IDC_CMD_PICTURE_FOLLOW,
                                                                     IDC_CMD_PICTURE_HAS_ID, IDC_CMD_PICTURE_ID});
                                                  ClickButton(h, IDC_OK);
                                              }}));
    EXPECT_EQ((std::vector<int>{IDC_CMD_PICTURE_ENTRY, IDC_CMD_PICTURE_HAS_ID, IDC_CMD_PICTURE_ID}), on);
    EXPECT_EQ(0, picture.m_vParams[0]);
    EXPECT_EQ(1, picture.m_vParams[12]);
    EXPECT_EQ(5, picture.m_vParams[13]);

    // Until the stage ends: unticked and locked, in parallel. A deleted picture is kept.
    picture.m_vParams[0] = 7;
    // Sets the pause by hand, so that the 0 expected at the end can only come from the time kind
    // having unticked the box.
    picture.m_vParams[10] = 1;
    bool bUnticked = false;
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdPicture>(IDD_CMD_PICTURE, picture, 32, 0, {[&](HWND h) {
                                                  nSel = CurSel(h, IDC_CMD_PICTURE_ENTRY);
                                                  Choose(h, IDC_CMD_PICTURE_TIME_KIND, 1);
                                                  bUnticked = !Ticked(h, IDC_CMD_VIEW_PAUSE) &&
                                                              !Enabled(h, IDC_CMD_VIEW_PAUSE);
                                                  ClickButton(h, IDC_OK);
                                              }}));
    EXPECT_EQ(-1, nSel);
    EXPECT_TRUE(bUnticked);
    EXPECT_EQ(7, picture.m_vParams[0]);
    EXPECT_EQ(0, picture.m_vParams[10]);
    EXPECT_EQ(1, picture.m_bParallel);
}

TEST_F(ShowCmdDialog, ScreenColourSwatchRestoreAndBackground)
{
    // Red at 255: the value edit and the swatch follow the slider.
    cEdCmd color;
    std::string red;
    std::vector<COLORREF> swatch;
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdScreenColor>(IDD_CMD_SCREEN_COLOR, color, 33, 1, {[&](HWND h) {
                                                      const HWND hRed = GetDlgItem(h, IDC_CMD_COLOR_RED);
                                                      // TBM_SETPOS moves the thumb without telling the
                                                      // dialog, so the scroll message that a drag would
                                                      // cause is sent by hand, with the slider's handle in
                                                      // lParam to say which one moved.
                                                      SendMessageA(hRed, TBM_SETPOS, TRUE, 255);
                                                      SendMessageA(h, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 255),
                                                                   reinterpret_cast<LPARAM>(hRed));
                                                      red = Text(h, IDC_CMD_COLOR_RED_VALUE);
                                                      swatch = Pixels(cDlgCmdScreenColor::s_lpInstance->Swatch().GetBitmap());
                                                      ClickButton(h, IDC_OK);
                                                  }}));
    EXPECT_EQ("255", red);
    // Checked first, because the next line builds its expected list from this size: an empty
    // swatch would otherwise equal an empty list and pass.
    ASSERT_EQ(32u * 32u, swatch.size());
    EXPECT_EQ(std::vector<COLORREF>(swatch.size(), RGB(255, 0, 0)), swatch);
    // Strength 50 and the flash count's minimum 1.
    EXPECT_EQ((std::vector<int32_t>{255, 0, 0, 50, 0, 0, 0, 1}), Params(color));

    // "元の色に戻す" locks the sliders and the flash, and clears the flash.
    std::vector<int> on;
    bool bFlashCleared = false;
    // The flash is ticked before the restore box so that there is something to clear; it was
    // stored as 0 by the run before.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdScreenColor>(IDD_CMD_SCREEN_COLOR, color, 33, 0, {[&](HWND h) {
                                                      Toggle(h, IDC_CMD_COLOR_FLASH);
                                                      Toggle(h, IDC_CMD_COLOR_RESTORE);
                                                      bFlashCleared = !Ticked(h, IDC_CMD_COLOR_FLASH);
                                                      on = EnabledOf(h, {IDC_CMD_COLOR_RED, IDC_CMD_COLOR_GREEN,
                                                                         IDC_CMD_COLOR_BLUE, IDC_CMD_COLOR_STRENGTH,
                                                                         IDC_CMD_COLOR_RED_VALUE, IDC_CMD_COLOR_FLASH,
                                                                         IDC_CMD_COLOR_FLASH_COUNT, IDC_CMD_TIME});
                                                      ClickButton(h, IDC_OK);
                                                  }}));
    EXPECT_TRUE(bFlashCleared);
    EXPECT_EQ((std::vector<int>{IDC_CMD_TIME}), on);
    // Index 4 holds the restore box and index 6 the flash. The flash is stored as cleared, not
    // merely shown that way.
    EXPECT_EQ(1, color.m_vParams[4]);
    EXPECT_EQ(0, color.m_vParams[6]);

    // A new background shows layer 1; the layer is held within 1 .. 8.
    cEdCmd back;
    std::string layer;
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdBackground>(IDD_CMD_BACKGROUND, back, 34, 1, {[&](HWND h) {
                                                     layer = Text(h, IDC_CMD_BACK_LAYER);
                                                     ClickButton(h, IDC_OK);
                                                 }}));
    EXPECT_EQ("1", layer);
    EXPECT_EQ((std::vector<int32_t>{1, 0}), Params(back));
    // 12 lies above the range and is stored as 8, its upper end; the chosen mode 2 is the second
    // value.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdBackground>(IDD_CMD_BACKGROUND, back, 34, 0, {[&](HWND h) {
                                                     Type(h, IDC_CMD_BACK_LAYER, "12");
                                                     Choose(h, IDC_CMD_BACK_MODE, 2);
                                                     ClickButton(h, IDC_OK);
                                                 }}));
    EXPECT_EQ((std::vector<int32_t>{8, 2}), Params(back));
}

TEST_F(ShowCmdDialog, SoundPreviewsAndMusicStopsWithEveryWayOut)
{
    // A new sound: entry 1 with the off-screen box ticked; a file neither WAV nor MIDI is refused
    // with a box, a WAV plays.
    cBoxRecorder boxes;
    cEdCmd sound;
    int nSel = -2;
    bool bOffScreen = false;
    std::size_t nBoxesAfterOgg = 0;
    int nSlotAfterWav = -2;
    // Choosing an entry is enough to play it. The list leaves out entry 0, so position 1 is entry
    // 2, the .ogg file, and position 0 is entry 1, the .wav file.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdSound>(IDD_CMD_SOUND, sound, 35, 1, {[&](HWND h) {
                                                nSel = CurSel(h, IDC_CMD_SOUND);
                                                bOffScreen = Ticked(h, IDC_CMD_SOUND_ONSCREEN);
                                                Choose(h, IDC_CMD_SOUND, 1);
                                                nBoxesAfterOgg = boxes.Count();
                                                // Stopped before the WAV is chosen, so that the slot
                                                // read afterwards comes from that choice and not
                                                // from something played earlier.
                                                g_MciSound.Stop(0);
                                                Choose(h, IDC_CMD_SOUND, 0);
                                                nSlotAfterWav = g_MciSound.CurrentSlot();
                                                ClickButton(h, IDC_OK);
                                            }}));
    EXPECT_EQ(0, nSel);
    EXPECT_TRUE(bOffScreen);
    // An assertion that ends the test, since the next lines read the first box and must not do so
    // when none was recorded.
    ASSERT_EQ(1u, nBoxesAfterOgg);
    EXPECT_EQ("読み込み失敗！", boxes.Boxes()[0].text);
    EXPECT_EQ("エラー", boxes.Boxes()[0].caption);
    EXPECT_EQ(0, nSlotAfterWav);
    EXPECT_EQ((std::vector<int32_t>{1}), Params(sound));
    // The tick is kept in a flag of the command itself, which is why the parameter list above
    // holds nothing but the entry.
    EXPECT_EQ(1, sound.m_bSoundOnScreenOnly);

    // "再生" on entry 1 plays channel 0 in a loop; OK silences it.
    cEdCmd bgm;
    int nState = -1;
    bool bPlaying = false;
    // The player is looked at inside the step, while the dialog is open. After the return only the
    // silence can be seen, as OK has stopped the music by then.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdBgm>(IDD_CMD_BGM, bgm, 36, 1, {[&](HWND h) {
                                              nSel = CurSel(h, IDC_CMD_BGM_ENTRY);
                                              ClickButton(h, IDC_CMD_BGM_PLAY);
                                              nState = g_BgmPlayer.GetChannelState(0);
                                              bPlaying = MusicPlaying();
                                              ClickButton(h, IDC_OK);
                                          }}));
    EXPECT_EQ(1, nSel);
    EXPECT_EQ(cBgmPlayer::kOggPlaying, nState);
    EXPECT_TRUE(bPlaying);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ((std::vector<int32_t>{1, 0}), Params(bgm));

    // Cancel and the close box silence it too and leave the command.
    EXPECT_EQ(0, RunCmdDlg<cDlgCmdBgm>(IDD_CMD_BGM, bgm, 36, 0, {[&](HWND h) {
                                           ClickButton(h, IDC_CMD_BGM_PLAY);
                                           bPlaying = MusicPlaying();
                                           ClickButton(h, IDC_CANCEL);
                                       }}));
    EXPECT_TRUE(bPlaying);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(0, RunCmdDlg<cDlgCmdBgm>(IDD_CMD_BGM, bgm, 36, 0, {[&](HWND h) {
                                           // The loop box is changed so that the dialog differs
                                           // from the command; the parameters still being 1 and 0
                                           // afterwards shows that closing stored nothing.
                                           Toggle(h, IDC_CMD_BGM_LOOP);
                                           ClickButton(h, IDC_CMD_BGM_PLAY);
                                           bPlaying = MusicPlaying();
                                           SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
                                       }}));
    EXPECT_TRUE(bPlaying);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ((std::vector<int32_t>{1, 0}), Params(bgm));

    // "BGMの停止" plays nothing and shows no box; it stores 0. A deleted entry is kept.
    boxes.Clear();
    // Position 0 is the item that stops the music. The play button is pressed on it all the same,
    // to show that it neither starts a voice nor reports an error.
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdBgm>(IDD_CMD_BGM, bgm, 36, 0, {[&](HWND h) {
                                              Choose(h, IDC_CMD_BGM_ENTRY, 0);
                                              ClickButton(h, IDC_CMD_BGM_PLAY);
                                              bPlaying = MusicPlaying();
                                              ClickButton(h, IDC_OK);
                                          }}));
    EXPECT_FALSE(bPlaying);
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ(0, bgm.m_vParams[0]);
    // The music table ends at entry 1, so 9 has no list item. Playing must bring up no box, and OK
    // must leave the 9 in place.
    bgm.m_vParams[0] = 9;
    EXPECT_EQ(IDOK, RunCmdDlg<cDlgCmdBgm>(IDD_CMD_BGM, bgm, 36, 0, {[&](HWND h) {
                                              ClickButton(h, IDC_CMD_BGM_PLAY);
                                              ClickButton(h, IDC_OK);
                                          }}));
    EXPECT_EQ(9, bgm.m_vParams[0]);
    EXPECT_EQ(0u, boxes.Count());
}

} // namespace
