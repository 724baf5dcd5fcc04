/*
 * Runs two pages of the stage settings sheet whose controls are bound straight to fields of
 * g_Stage. Each constructor pairs control ids with the addresses of stage fields. OnInitDialog
 * then attaches the controls to the window and fills them, and edits stay in the controls until
 * Apply stores them. The shared base class routes messages: commands and page activation end in
 * the page's own UpdateEnables, which reads the state on the screen and not the stage. A static
 * instance pointer per page lets the plain dialog procedures reach the object, so a page must
 * exist before its dialog receives messages.
 */
#include "editor/app/settings/StageAdvancedPage.h"

#include <prsht.h>

#include <vector>

#include "common/Ctrl.h"
#include "common/StrUtil.h"
#include "editor/app/settings/StageSettingRules.h"
#include "editor/app/settings/StageSettingSheet.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

cStageAdvancedPage* cStageAdvancedPage::s_lpInstance = nullptr;
cStageAdvancedPage2* cStageAdvancedPage2::s_lpInstance = nullptr;

// The row order is a contract with the fields array in the cStageAdvancedPage2 constructor, which
// is paired with this table by index: a row moved here must move there too. A row without a
// position combo has 0 as its position id and -1 as its default position; in the others the
// default is an index into kPosNames, so 1 means "下". The number before the three defaults is the
// upper end for both width and height.
const HitRangeRow kHitRangeTable[kHitRangeRows] = {
    {IDC_SA2_HERO_WALK_BLOCK_LABEL, IDC_SA2_HERO_WALK_BLOCK_W, IDC_SA2_HERO_WALK_BLOCK_W_SPIN, IDC_SA2_HERO_WALK_BLOCK_H, IDC_SA2_HERO_WALK_BLOCK_H_SPIN, IDC_SA2_HERO_WALK_BLOCK_POS, 32, 16, 24, 1},
    {IDC_SA2_HERO_FLY_BLOCK_LABEL, IDC_SA2_HERO_FLY_BLOCK_W, IDC_SA2_HERO_FLY_BLOCK_W_SPIN, IDC_SA2_HERO_FLY_BLOCK_H, IDC_SA2_HERO_FLY_BLOCK_H_SPIN, IDC_SA2_HERO_FLY_BLOCK_POS, 32, 16, 16, 0},
    {IDC_SA2_HERO_WALK_CHARA_LABEL, IDC_SA2_HERO_WALK_CHARA_W, IDC_SA2_HERO_WALK_CHARA_W_SPIN, IDC_SA2_HERO_WALK_CHARA_H, IDC_SA2_HERO_WALK_CHARA_H_SPIN, IDC_SA2_HERO_WALK_CHARA_POS, 32, 16, 24, 1},
    {IDC_SA2_HERO_FLY_CHARA_LABEL, IDC_SA2_HERO_FLY_CHARA_W, IDC_SA2_HERO_FLY_CHARA_W_SPIN, IDC_SA2_HERO_FLY_CHARA_H, IDC_SA2_HERO_FLY_CHARA_H_SPIN, IDC_SA2_HERO_FLY_CHARA_POS, 32, 16, 16, 0},
    {IDC_SA2_HERO_ITEM_LABEL, IDC_SA2_HERO_ITEM_W, IDC_SA2_HERO_ITEM_W_SPIN, IDC_SA2_HERO_ITEM_H, IDC_SA2_HERO_ITEM_H_SPIN, 0, 32, 16, 16, -1},
    {IDC_SA2_HERO_SHOT_LABEL, IDC_SA2_HERO_SHOT_W, IDC_SA2_HERO_SHOT_W_SPIN, IDC_SA2_HERO_SHOT_H, IDC_SA2_HERO_SHOT_H_SPIN, 0, 32, 12, 8, -1},
    {IDC_SA2_ENEMY_WALK_BLOCK_LABEL, IDC_SA2_ENEMY_WALK_BLOCK_W, IDC_SA2_ENEMY_WALK_BLOCK_W_SPIN, IDC_SA2_ENEMY_WALK_BLOCK_H, IDC_SA2_ENEMY_WALK_BLOCK_H_SPIN, IDC_SA2_ENEMY_WALK_BLOCK_POS, 32, 16, 24, 1},
    {IDC_SA2_ENEMY_FLY_BLOCK_LABEL, IDC_SA2_ENEMY_FLY_BLOCK_W, IDC_SA2_ENEMY_FLY_BLOCK_W_SPIN, IDC_SA2_ENEMY_FLY_BLOCK_H, IDC_SA2_ENEMY_FLY_BLOCK_H_SPIN, IDC_SA2_ENEMY_FLY_BLOCK_POS, 32, 16, 16, 0},
    {IDC_SA2_ENEMY_WALK_CHARA_LABEL, IDC_SA2_ENEMY_WALK_CHARA_W, IDC_SA2_ENEMY_WALK_CHARA_W_SPIN, IDC_SA2_ENEMY_WALK_CHARA_H, IDC_SA2_ENEMY_WALK_CHARA_H_SPIN, IDC_SA2_ENEMY_WALK_CHARA_POS, 32, 12, 24, 1},
    {IDC_SA2_ENEMY_FLY_CHARA_LABEL, IDC_SA2_ENEMY_FLY_CHARA_W, IDC_SA2_ENEMY_FLY_CHARA_W_SPIN, IDC_SA2_ENEMY_FLY_CHARA_H, IDC_SA2_ENEMY_FLY_CHARA_H_SPIN, IDC_SA2_ENEMY_FLY_CHARA_POS, 32, 12, 16, 0},
    {IDC_SA2_ENEMY_SHOT_LABEL, IDC_SA2_ENEMY_SHOT_W, IDC_SA2_ENEMY_SHOT_W_SPIN, IDC_SA2_ENEMY_SHOT_H, IDC_SA2_ENEMY_SHOT_H_SPIN, 0, 32, 30, 30, -1},
    {IDC_SA2_ITEM_CHARA_LABEL, IDC_SA2_ITEM_CHARA_W, IDC_SA2_ITEM_CHARA_W_SPIN, IDC_SA2_ITEM_CHARA_H, IDC_SA2_ITEM_CHARA_H_SPIN, 0, 32, 28, 28, -1},
    {IDC_SA2_HSHOT_CHARA_LABEL, IDC_SA2_HSHOT_CHARA_W, IDC_SA2_HSHOT_CHARA_W_SPIN, IDC_SA2_HSHOT_CHARA_H, IDC_SA2_HSHOT_CHARA_H_SPIN, 0, 16, 16, 16, -1},
    {IDC_SA2_HSHOT_SHOT_LABEL, IDC_SA2_HSHOT_SHOT_W, IDC_SA2_HSHOT_SHOT_W_SPIN, IDC_SA2_HSHOT_SHOT_H, IDC_SA2_HSHOT_SHOT_H_SPIN, 0, 16, 16, 16, -1},
    {IDC_SA2_ESHOT_CHARA_LABEL, IDC_SA2_ESHOT_CHARA_W, IDC_SA2_ESHOT_CHARA_W_SPIN, IDC_SA2_ESHOT_CHARA_H, IDC_SA2_ESHOT_CHARA_H_SPIN, 0, 16, 16, 16, -1},
    {IDC_SA2_ESHOT_SHOT_LABEL, IDC_SA2_ESHOT_SHOT_W, IDC_SA2_ESHOT_SHOT_W_SPIN, IDC_SA2_ESHOT_SHOT_H, IDC_SA2_ESHOT_SHOT_H_SPIN, 0, 16, 16, 16, -1},
};

namespace {
constexpr int kVanishSides = 4;
// One switch and one distance for each side of each kind, numbered kind by kind: number = kind x 4
// + side.
constexpr int kVanishSwitches = cStage::kVanishCount * kVanishSides;
// m_Checks of page 241: the two switches before the vanishing ones.
constexpr int kFirstVanishCheck = 2;
// m_Edits of page 241: the frame rate before the distances.
constexpr int kFirstVanishEdit = 1;
// The player's range displays, in the order of the page (blocks, charas, items, shots), and
// the index of each in the stage's display and colour members (blocks, charas, shots, items).
constexpr WORD kShowIds[4] = {IDC_SA2_SHOW_BLOCK, IDC_SA2_SHOW_CHARA, IDC_SA2_SHOW_ITEM, IDC_SA2_SHOW_SHOT};
constexpr WORD kColorIds[4] = {IDC_SA2_COLOR_BLOCK, IDC_SA2_COLOR_CHARA, IDC_SA2_COLOR_ITEM, IDC_SA2_COLOR_SHOT};
constexpr int kShowMember[4] = {0, 1, 3, 2};

const std::string kPosNames[] = {"中央", "下", ""};
const std::string kShowNames[] = {"表示しない", "表示する", "枠のみ表示", ""};
const std::string kColorNames[] = {"赤", "緑", "青", "黄", "赤紫", "青紫", "黒", "虹", ""};
const std::string kPrecisionNames[] = {"最大 (当たり判定レベルと同じ)", "1 (対応速度=60)", "2 (対応速度=最大120)",
                                       "3 (対応速度=最大180)", "4 (対応速度=最大240)", "5 (対応速度=最大300)", ""};

// "レベル1 (速度制限=60)" to "レベル10 (速度制限=600)", then "レベル1 (速度制限=600)" to
// "レベル9 (速度制限=600)": level value = position + 1.
const std::vector<std::string>& HitLevelNames()
{
    // Built on the first call and kept for the life of the program, so the address that the page
    // hands to BindCombo stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 19; ++n) {
            // The limit grows by 60 per level up to n = 10 (level 10, limit 600). From n = 11 the
            // levels start again at 1 with the limit held at 600, so n = 19 gives level 9, limit
            // 600.
            const int nLevel = n <= 10 ? n : n - 10;
            const int nLimit = n <= 10 ? 60 * n : 600;
            std::string line;
            StrFormat(line, "レベル%d (速度制限=%d)", nLevel, nLimit);
            v.push_back(line);
        }
        return v;
    }();
    return names;
}

bool IsActivation(UINT uMsg, LPARAM lParam)
{
    // lParam is a notification header only for WM_NOTIFY, so the message is tested before the
    // pointer is read.
    return uMsg == WM_NOTIFY && lParam &&
           reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(PSN_SETACTIVE);
}
} // namespace

cStageAdvancedPageBase::cStageAdvancedPageBase(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPage, lpManager)
{
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
}

// ---- "高度な設定" ----

cStageAdvancedPage::cStageAdvancedPage(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cStageAdvancedPageBase(nResId, lpParent, lpManager)
{
    // The dialog procedure is static and gets no object, so it finds the page through this
    // pointer. A second page made while this one lives would take over its messages.
    s_lpInstance = this;
    SetDlgProc(&cStageAdvancedPage::DlgProc);
    cStage& st = g_Stage;
    std::vector<cSpinEditRow<int>> edits = {{IDC_SA_FRAME_RATE, IDC_SA_FRAME_RATE_SPIN, &st.m_nFrameRate, 30, 120}};
    std::vector<cCheckRow<int>> checks = {{IDC_SA_Z_ON, &st.m_bZOn}, {IDC_SA_NO_DAMAGE_OFF, &st.m_bNoDamageOffScreen}};
    // The control ids of each group must be consecutive in the resources, kind by kind. For
    // example i = 6 is kind 1, side 2, and uses IDC_SA_VANISH + 6, its spin + 6 and its switch +
    // 6.
    for (int i = 0; i < kVanishSwitches; ++i) {
        cStageSection& section = st.m_Vanish[i / kVanishSides];
        edits.push_back({static_cast<WORD>(IDC_SA_VANISH + i), static_cast<WORD>(IDC_SA_VANISH_SPIN + i),
                         &section.m_nDist[i % kVanishSides], 0, 99});
        checks.push_back({static_cast<WORD>(IDC_SA_VANISH_ON + i), &section.m_bOn[i % kVanishSides]});
    }
    // The order of the rows becomes the order in m_Edits: the frame rate at 0 and the distance of
    // switch i at kFirstVanishEdit + i, which UpdateEnables relies on.
    BindSpinEdits(m_Edits, edits);
    BindChecks(m_Checks, checks);
    // The last argument is the value of the first line: the levels count from 1, the precisions
    // below from 0.
    BindCombo(m_HitLevel, IDC_SA_HIT_LEVEL, &st.m_nHitLevel, &HitLevelNames(), 1);
    BindCombo(m_Precision, IDC_SA_PRECISION, &st.m_nShotPrecision, kPrecisionNames, 0);
}

cStageAdvancedPage::~cStageAdvancedPage()
{
    // Cleared only while it still names this page, so that destroying an old page does not cut off
    // a newer one.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageAdvancedPage::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Without a live page the message is reported as not handled.
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cStageAdvancedPage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    // The controls are attached before UpdateCtrls fills them, and UpdateEnables comes after the
    // filling because it reads the check boxes. m_bReady is set last, so the commands raised by
    // the filling do not run UpdateEnables on half-filled controls.
    AttachCtrls(m_Edits);
    AttachCtrls(m_Checks);
    AttachCtrl(m_HitLevel);
    AttachCtrl(m_Precision);
    UpdateCtrls();
    UpdateEnables();
    m_bReady = 1;
}

void cStageAdvancedPage::UpdateEnables()
{
    if (!m_hWnd)
        return;
    // The check box on the screen decides, not the stage, because the stage keeps the old switch
    // until the page is applied.
    for (int i = 0; i < kVanishSwitches; ++i)
        m_Edits.At(kFirstVanishEdit + i).Enable(IsDlgButtonChecked(m_hWnd, IDC_SA_VANISH_ON + i) == BST_CHECKED);
}

void cStageAdvancedPageBase::Apply()
{
    StoreCtrls();
}

void cStageAdvancedPageBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    // CtrlFromCommand filters out the commands for which it yields 0; those cannot have changed a
    // switch or a combo here.
    if (m_bReady && CtrlFromCommand(wParam) != 0)
        UpdateEnables();
    NotifySheetChanged(m_hWnd);
}

INT_PTR cStageAdvancedPageBase::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    // Activation is tested first, so it never reaches AnswerSheetNotify. It refreshes the enabled
    // states each time the user turns back to the page.
    if (IsActivation(uMsg, lParam))
        UpdateEnables();
    else if (uMsg == WM_NOTIFY && AnswerSheetNotify(hWnd, lParam))
        result = TRUE;
    else if (uMsg == WM_CLOSE)
        EndDlg(0);
    // The value from DefaultMessage stands unless AnswerSheetNotify answered the notification;
    // then TRUE tells the dialog manager that it was handled.
    return result;
}

// ---- "高度な設定2" ----

cStageAdvancedPage2::cStageAdvancedPage2(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cStageAdvancedPageBase(nResId, lpParent, lpManager)
{
    s_lpInstance = this;
    SetDlgProc(&cStageAdvancedPage2::DlgProc);
    cStage& st = g_Stage;
    struct Fields
    {
        int32_t* lpWidth;
        int32_t* lpHeight;
        int32_t* lpPos;
    };
    // One entry per row of kHitRangeTable, in the same order. The block boxes keep both pairs in
    // one array (0 and 1 walking, 2 and 3 flying), while the chara boxes have an array for each. A
    // null position belongs to a row whose nPos is 0, where it is never bound.
    const Fields fields[kHitRangeRows] = {
        {&st.m_nHeroBlockBox[0], &st.m_nHeroBlockBox[1], &st.m_nHeroBlockPos[0]},
        {&st.m_nHeroBlockBox[2], &st.m_nHeroBlockBox[3], &st.m_nHeroBlockPos[1]},
        {&st.m_nHeroCharaWalk[0], &st.m_nHeroCharaWalk[1], &st.m_nHeroCharaPos[0]},
        {&st.m_nHeroCharaFly[0], &st.m_nHeroCharaFly[1], &st.m_nHeroCharaPos[1]},
        {&st.m_nHeroItemBox[0], &st.m_nHeroItemBox[1], nullptr},
        {&st.m_nHeroShotBox[0], &st.m_nHeroShotBox[1], nullptr},
        {&st.m_nEnemyBlockBox[0], &st.m_nEnemyBlockBox[1], &st.m_nEnemyBlockPos[0]},
        {&st.m_nEnemyBlockBox[2], &st.m_nEnemyBlockBox[3], &st.m_nEnemyBlockPos[1]},
        {&st.m_nEnemyCharaWalk[0], &st.m_nEnemyCharaWalk[1], &st.m_nEnemyCharaPos[0]},
        {&st.m_nEnemyCharaFly[0], &st.m_nEnemyCharaFly[1], &st.m_nEnemyCharaPos[1]},
        {&st.m_nEnemyShotBox[0], &st.m_nEnemyShotBox[1], nullptr},
        {&st.m_nItemCharaBox[0], &st.m_nItemCharaBox[1], nullptr},
        {&st.m_nHeroShotCharaBox[0], &st.m_nHeroShotCharaBox[1], nullptr},
        {&st.m_nHeroShotShotBox[0], &st.m_nHeroShotShotBox[1], nullptr},
        {&st.m_nEnemyShotCharaBox[0], &st.m_nEnemyShotCharaBox[1], nullptr},
        {&st.m_nEnemyShotShotBox[0], &st.m_nEnemyShotShotBox[1], nullptr},
    };
    std::vector<cSpinEditRow<int>> edits;
    int nPosCombos = 0;
    for (int i = 0; i < kHitRangeRows; ++i) {
        const HitRangeRow& row = kHitRangeTable[i];
        // Row i takes the edits 2i (width) and 2i + 1 (height). Both start at 1, so a range cannot
        // be set to zero here.
        edits.push_back({row.nWidth, row.nWidthSpin, fields[i].lpWidth, 1, row.nMax});
        edits.push_back({row.nHeight, row.nHeightSpin, fields[i].lpHeight, 1, row.nMax});
        if (row.nPos)
            ++nPosCombos;
    }
    BindSpinEdits(m_Edits, edits);
    // The size is settled before the first BindCombo, which works on the elements in place. Eight
    // rows of the table have a position combo, so with the four display and four colour combos
    // there are 16.
    m_Combos.Resize(nPosCombos + 8);
    int n = 0;
    // Uses the same test as the count above, so the position combos fill exactly the first
    // nPosCombos places and n carries on from there.
    for (int i = 0; i < kHitRangeRows; ++i) {
        if (kHitRangeTable[i].nPos)
            BindCombo(m_Combos.At(n++), kHitRangeTable[i].nPos, fields[i].lpPos, kPosNames, 0);
    }
    // The page order is mapped to the member order: i = 2 is the item pair on the page, and
    // kShowMember[2] = 3 is its index in both stage arrays.
    for (int i = 0; i < 4; ++i) {
        BindCombo(m_Combos.At(n++), kShowIds[i], &st.m_nHeroBoxShow[kShowMember[i]], kShowNames, 0);
        BindCombo(m_Combos.At(n++), kColorIds[i], &st.m_nHeroBoxColor[kShowMember[i]], kColorNames, 0);
    }
}

cStageAdvancedPage2::~cStageAdvancedPage2()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageAdvancedPage2::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cStageAdvancedPage2::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    // Same order as on the first page: attach, fill, then enable from what the combos show. The
    // labels are completed only here, because AppendDefaults adds to the text it finds and a
    // second run would add the defaults twice.
    AttachCtrls(m_Edits);
    AttachCtrls(m_Combos);
    UpdateCtrls();
    UpdateEnables();
    AppendDefaults();
    m_bReady = 1;
}

void cStageAdvancedPage2::UpdateEnables()
{
    if (!m_hWnd)
        return;
    for (int i = 0; i < 4; ++i) {
        // No selection (a stored display the list cannot show) counts as shown.
        const LRESULT nShow = SendDlgItemMessageA(m_hWnd, kShowIds[i], CB_GETCURSEL, 0, 0);
        if (HWND hColor = GetDlgItem(m_hWnd, kColorIds[i]))
            EnableWindow(hColor, nShow != 0 ? TRUE : FALSE);
    }
}

void cStageAdvancedPage2::AppendDefaults()
{
    if (!m_hWnd)
        return;
    // The label text comes from the dialog resource and is written back with the defaults behind
    // it; for the first row these are width 16, height 24 and position 1. A label longer than 255
    // bytes would be cut by the buffer.
    for (const HitRangeRow& row : kHitRangeTable) {
        char text[256] = "";
        GetDlgItemTextA(m_hWnd, row.nLabel, text, sizeof text);
        SetDlgItemString(m_hWnd, row.nLabel, text + HitRangeDefaultText(row.nDefWidth, row.nDefHeight, row.nDefPos));
    }
}

