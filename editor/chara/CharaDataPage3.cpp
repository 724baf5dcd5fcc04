/*
 * Edits the fighting values of a character record: hit points, body damage, defence, group and
 * rewards. The constructor binds the controls to m_Copy and registers thirteen inherit groups in
 * flag order. UpdatePageEnables opens or closes the last four groups by the character's operation,
 * then OnGroupBox refines the group number by its check box. Unlike the previews of page 2, the
 * one here is painted from m_Copy itself.
 */
#include "editor/chara/CharaDataPage3.h"

#include "editor/chara/DataPageRules.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/DataPage.h"
#include "project/Globals.h"
#include "project/PaletteNames.h"
#include "resources/EditorResource.h"

namespace {

constexpr WORD kIdPreviewA = 1060;

// Page 3 (dialog 143).
namespace p3 {
constexpr WORD kActRange = 1257;
constexpr WORD kActJudge = 1078;
constexpr WORD kHasGroup = 1180;
constexpr WORD kGroupNo = 1079;
constexpr WORD kGroupNoSpin = 1080;
constexpr WORD kScore = 1071;
constexpr WORD kScoreSpin = 1072;
constexpr WORD kHoldItem = 1077;
// Each list ends in 0, which is also where the loops in UpdatePageEnables stop.
const WORD kGroupHp[] = {1061, 1062, 0};
const WORD kGroupSp[] = {1063, 1064, 0};
const WORD kGroupBodyRange[] = {1231, 0};
const WORD kGroupBodyPower[] = {1065, 1066, 0};
const WORD kGroupBodyImpact[] = {1067, 1068, 0};
const WORD kGroupBodyEffect[] = {1230, 0};
const WORD kGroupDefence[] = {1081, 1082, 0};
const WORD kGroupImpactResist[] = {1069, 1070, 0};
const WORD kGroupStopEase[] = {1259, 1260, 0};
const WORD kGroupAct[] = {kActRange, kActJudge, 0};
const WORD kGroupGroup[] = {kHasGroup, kGroupNo, kGroupNoSpin, 0};
const WORD kGroupScore[] = {kScore, kScoreSpin, 0};
const WORD kGroupHoldItem[] = {kHoldItem, 0};
// Position decides the flag: row i gets kFirstFlag + i, so the action group in row 9 gets 23 + 9 =
// 32, which is kFlagAct. The four kFlag constants must be kept in step with this order.
const WORD* const kGroups[] = {kGroupHp,      kGroupSp,           kGroupBodyRange, kGroupBodyPower, kGroupBodyImpact,
                               kGroupBodyEffect, kGroupDefence,   kGroupImpactResist, kGroupStopEase, kGroupAct,
                               kGroupGroup,   kGroupScore,        kGroupHoldItem};
constexpr int kFirstFlag = 23;
constexpr int kFlagAct = 32;
constexpr int kFlagGroup = 33;
constexpr int kFlagScore = 34;
constexpr int kFlagHoldItem = 35;
} // namespace p3

} // namespace

cCharaDataPage3::cCharaDataPage3(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cCharaPage(IDD_CHARA_DATA3, lpHolder, 2, lpManager)
{
    // Rows 0 to 11 have boxes 1024 to 1035 in sequence; row 12 breaks the sequence with box 11036
    // and gets flag 35.
    for (int i = 0; i < static_cast<int>(sizeof p3::kGroups / sizeof p3::kGroups[0]); ++i)
        AddInheritGroup(i == 12 ? 11036 : static_cast<WORD>(1024 + i), p3::kFirstFlag + i, p3::kGroups[i]);
    FillEffectCombo(m_vEffects, g_Database.m_Effects, "なし", 0, 2, 0);
    cEdChara& c = m_Copy;
    BindCombos<unsigned char>(m_Combos8, {
                                             {1231, &c.m_byBodyHitRange, g_BodyHitRangeNames, nullptr, 0},
                                             {p3::kActRange, &c.m_byActRange, g_ActRangeNames, nullptr, 0},
                                             {p3::kActJudge, &c.m_byActJudge, g_ActJudgeNames, nullptr, 0},
                                         });
    BindCombos<short>(m_Combos16, {{1230, &c.m_sBodyEffect, nullptr, &m_vEffects, 0}});
    // The template type of each bind call must match the width and sign of its fields. The body
    // impact needs a signed char because it runs from -20 to 20, while the resistance starts at 0
    // and is unsigned.
    BindSpinEdits<int>(m_Edits32, {
                                      {1061, 1062, &c.m_nHp, 1, 999999},
                                      {1063, 1064, &c.m_nSp, 0, 999999},
                                      {1065, 1066, &c.m_nBodyPower, -999999, 999999},
                                      {1081, 1082, &c.m_nDefence, 0, 999999},
                                      {p3::kScore, p3::kScoreSpin, &c.m_nScore, -999999, 999999},
                                  });
    BindSpinEdits<signed char>(m_EditsS8, {{1067, 1068, &c.m_cBodyImpact, -20, 20}});
    BindSpinEdits<unsigned char>(m_Edits8, {{1069, 1070, &c.m_byImpactResist, 0, 20}});
    BindSpinEdits<short>(m_Edits16, {
                                        {1259, 1260, &c.m_sStopEase, 0, 200},
                                        {p3::kGroupNo, p3::kGroupNoSpin, &c.m_sGroupNo, 0, 59},
                                    });
    BindChecks<unsigned char>(m_Checks, {{p3::kHasGroup, &c.m_bHasGroup}, {p3::kHoldItem, &c.m_bHoldItem}});
    AddPreview(kIdPreviewA);
    BindRecord(&m_Copy);
}

// Enables the group number by its check box. The inherited case has returned before the rule is
// asked, hence the false passed to it. The rule reads the live state of the check box, both
// enabled and checked, so that state must be settled before this runs.
void cCharaDataPage3::OnGroupBox()
{
    if (Ticked(p3::kFlagGroup) || !m_hWnd)
        return;
    const bool bOn = CharaGroupNumberEnabled(false, IsWindowEnabled(GetDlgItem(m_hWnd, p3::kHasGroup)) != 0,
                                             IsDlgButtonChecked(m_hWnd, p3::kHasGroup) == BST_CHECKED);
    EnableId(p3::kGroupNo, bOn);
    EnableId(p3::kGroupNoSpin, bOn);
}

void cCharaDataPage3::UpdatePageEnables()
{
    if (!m_bInit)
        return;
    // The operation is not edited on this page, so its value comes from the record.
    const bool bOn = CharaComputerRowsEnabled(m_Copy.m_byOperation);
    for (const WORD* p = p3::kGroupAct; *p; ++p)
        EnableFree(p3::kFlagAct, *p, bOn);
    // This loop also sets the group number and its spin by bOn alone, without regard to the check
    // box.
    for (const WORD* p = p3::kGroupGroup; *p; ++p)
        EnableFree(p3::kFlagGroup, *p, bOn);
    for (const WORD* p = p3::kGroupScore; *p; ++p)
        EnableFree(p3::kFlagScore, *p, bOn);
    EnableFree(p3::kFlagHoldItem, p3::kHoldItem, bOn);
    // Has to follow the loops: it reads whether the check box is enabled and corrects the number
    // controls that the loop for the group has just set.
    OnGroupBox();
    DrawPreviews();
}

void cCharaDataPage3::HandlePageEvent(WPARAM wParam)
{
    if (!m_bInit)
        return;
    using Event = cDlgEvent<cCharaDataPage3>;
    // Ticking the group box updates just the number controls; the operation has not changed, so
    // the full pass of UpdatePageEnables is not needed.
    static const Event kEvents[] = {
        {kCtrlCheck, p3::kHasGroup, [](cCharaDataPage3* p) { p->OnGroupBox(); }},
        {kCtrlCombo, p3::kActRange, [](cCharaDataPage3*) {}},
        {kCtrlCheck, p3::kHoldItem, [](cCharaDataPage3*) {}},
    };
    DispatchDlgEvents(kEvents, this, wParam);
}

// A value still only in a control does not show here until it is stored in m_Copy.
void cCharaDataPage3::DrawPreviews()
{
    PaintPreview(0, m_Copy);
}
