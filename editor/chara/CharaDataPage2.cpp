/*
 * Edits the part of a character record that decides its look, mark, states and sight, and previews
 * the result as the controls change. The constructor ties each control to a field of m_Copy and
 * registers the inherit groups whose flags decide whether a setting is free to edit. Control
 * events go through the table in HandlePageEvent to small handlers, which adjust enables and
 * number ranges and then mostly repaint. The previews are painted from a temporary record overlaid
 * with the values on screen, so they don't wait for anything to be stored.
 */
#include "editor/chara/CharaDataPage2.h"

#include "editor/app/palette/ChipDraw.h"
#include "editor/app/DlgGraphicPick.h"
#include "editor/chara/DataPageRules.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/DataPage.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/PaletteNames.h"
#include "resources/EditorResource.h"

namespace {

constexpr WORD kIdPreviewA = 1060;
constexpr WORD kIdPreviewB = 1070;

// Page 2 (dialog 200).
namespace p2 {
constexpr WORD kGraphicKind = 1254;
constexpr WORD kGraphicNo = 1036;
constexpr WORD kGraphicNoSpin = 1037;
constexpr WORD kShift = 1038;
constexpr WORD kShiftSpin = 1039;
constexpr WORD kGraphicList = 1446;
constexpr WORD kAnimeSet = 1263;
constexpr WORD kMarkDisp = 1260;
constexpr WORD kMarkNo = 11040;
constexpr WORD kMarkList = 1445;
constexpr WORD kFlight = 1265;
constexpr WORD kInvincible = 1261;
constexpr WORD kBlock = 1262;
constexpr WORD kSight = 1267;
constexpr WORD kSightRange = 1268;
constexpr WORD kSightRangeSpin = 1269;
// The ID lists are passed on without a length, so each must end in 0; an ID placed after the 0
// would not belong to the group.
const WORD kGroupGraphic[] = {kGraphicKind, kGraphicNo, kGraphicNoSpin, kGraphicList, kShift, kShiftSpin, 0};
const WORD kGroupAnime[] = {kAnimeSet, 0};
const WORD kGroupZ[] = {1256, 1257, 0};
const WORD kGroupTransparent[] = {1258, 0};
const WORD kGroupStartEffect[] = {1270, 1452, 1186, 0};
const WORD kGroupDeathEffect[] = {1264, 1179, 0};
const WORD kGroupMark[] = {kMarkDisp, kMarkNo, 1047, kMarkList, 0};
const WORD kGroupDirFixed[] = {1059, 0};
const WORD kGroupFlight[] = {kFlight, 0};
const WORD kGroupInvincible[] = {kInvincible, 1271, 0};
const WORD kGroupBlock[] = {kBlock, 0};
const WORD kGroupGiant[] = {1266, 0};
const WORD kGroupScrollSync[] = {1061, 0};
const WORD kGroupSight[] = {kSight, kSightRange, kSightRangeSpin, 0};
struct Group
{
    WORD nBox;
    const WORD* lpIds;
};
// The order is part of the data: the constructor gives row i the flag kFirstFlag + i. The mark
// group in row 6 gets 9 + 6 = 15 and the sight group in row 13 gets 22, matching kFlagMark and
// kFlagSight. A row added or moved in the middle shifts the flags after it, so the kFlag constants
// must follow. The scroll group uses box 11036 because 1036 is already the graphic number edit.
const Group kGroups[] = {
    {1024, kGroupGraphic}, {1025, kGroupAnime},     {1026, kGroupZ},          {1027, kGroupTransparent},
    {1028, kGroupStartEffect}, {1029, kGroupDeathEffect}, {1030, kGroupMark}, {1031, kGroupDirFixed},
    {1032, kGroupFlight},  {1033, kGroupInvincible}, {1034, kGroupBlock},     {1035, kGroupGiant},
    {11036, kGroupScrollSync}, {1041, kGroupSight},
};
constexpr int kFirstFlag = 9;
constexpr int kFlagGraphic = 9;
constexpr int kFlagMark = 15;
constexpr int kFlagBlock = 19;
constexpr int kFlagSight = 22;
} // namespace p2

} // namespace

cCharaDataPage2::cCharaDataPage2(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cCharaPage(IDD_CHARA_DATA2, lpHolder, 1, lpManager)
{
    for (int i = 0; i < static_cast<int>(sizeof p2::kGroups / sizeof p2::kGroups[0]); ++i)
        AddInheritGroup(p2::kGroups[i].nBox, p2::kFirstFlag + i, p2::kGroups[i].lpIds);
    FillDbLines();
    cEdChara& c = m_Copy;
    // Each row names a fixed name table or a vector of lines, with null for the other. The fields
    // are those of m_Copy, the page's own record, so the bindings stay valid when its values are
    // replaced.
    BindCombos<unsigned char>(m_Combos8, {
                                             {p2::kGraphicKind, &c.m_byGraphicKind, g_GraphicKindNames, nullptr, 0},
                                             {1258, &c.m_bTransparent, g_TransparentNames, nullptr, 0},
                                             {1452, &c.m_byStartEffectExec, g_CharaEffectExecNames, nullptr, 0},
                                             {1179, &c.m_byDeathEffectExec, g_CharaEffectExecNames, nullptr, 0},
                                             {p2::kMarkDisp, &c.m_byMarkDisp, g_MarkDispNames, nullptr, 0},
                                             {p2::kFlight, &c.m_byFlight, g_FlightNames, nullptr, 0},
                                             {p2::kInvincible, &c.m_byInvincible, g_InvincibleNames, nullptr, 0},
                                             {1271, &c.m_byInvincibleEffect, g_InvincibleColorNames, nullptr, 0},
                                             {p2::kBlock, &c.m_bBlock, g_TransparentNames, nullptr, 0},
                                             {1266, &c.m_byGiant, g_GiantNames, nullptr, 1},
                                             {p2::kSight, &c.m_byViewShape, g_ViewShapeNames, nullptr, 0},
                                         });
    // Start and death effect share one vector of lines. The combos get its address, so it must
    // live as long as they do, which is why it is a member.
    BindCombos<short>(m_Combos16, {
                                      {p2::kAnimeSet, &c.m_sAnimeSet, nullptr, &m_vAnimeSets, 0},
                                      {1270, &c.m_sStartEffect, nullptr, &m_vCharaEffects, 0},
                                      {1264, &c.m_sDeathEffect, nullptr, &m_vCharaEffects, 0},
                                  });
    // The ranges for the graphic number and the shift are only starting values; OnGraphicKind sets
    // narrower or different ones for the chosen kind.
    BindSpinEdits<short>(m_Edits16, {
                                        {p2::kGraphicNo, p2::kGraphicNoSpin, &c.m_sGraphicNo, 1, 999},
                                        {p2::kShift, p2::kShiftSpin, &c.m_sGraphicShift, -999, 999},
                                        {p2::kMarkNo, 1047, &c.m_sMarkNo, 0, 119},
                                    });
    BindSpinEdits<unsigned char>(m_Edits8, {
                                               {1256, 1257, &c.m_byZ, 0, 7},
                                               {p2::kSightRange, p2::kSightRangeSpin, &c.m_byViewRange, 0, 40},
                                           });
    BindChecks<unsigned char>(m_Checks, {{1186, &c.m_bStartEffectLoop}, {1059, &c.m_bDirFixed}, {1061, &c.m_bScrollSync}});
    AddPreview(kIdPreviewA);
    AddPreview(kIdPreviewB);
    BindRecord(&m_Copy);
}

// The effect list is given "なし" as a line for having no effect; the anime set list is given no
// such text.
void cCharaDataPage2::FillDbLines()
{
    FillAnimeSetCombo(m_vAnimeSets, g_Database.m_AnimeSets, nullptr, 0, 2, 1);
    FillCharaEffectCombo(m_vCharaEffects, g_Database.m_CharaEffects, "なし", 0, 3, 0);
}

// Fits the shift and number controls to the chosen graphic kind. With the group's inherit box
// ticked, or no kind selected, it changes nothing.
void cCharaDataPage2::OnGraphicKind()
{
    cCtrlCombo<unsigned char>* lpKind = Combo8(p2::kGraphicKind);
    if (!lpKind || lpKind->GetCurSel() < 0 || Ticked(p2::kFlagGraphic))
        return;
    // The limits depend on the kind and on how many character bitmaps the database holds at this
    // moment, so they are worked out anew on each call.
    const GraphicKindRange r = CharaGraphicRange(lpKind->GetCurData(), g_Database.m_CharaBmps.Size());
    EnableId(p2::kShift, r.bShiftEnabled);
    EnableId(p2::kShiftSpin, r.bShiftEnabled);
    EnableId(p2::kGraphicList, r.bListEnabled);
    // A disabled shift keeps its old range and text.
    if (cCtrlEditVal<short>* lpShift = Edit16(p2::kShift); lpShift && r.bShiftEnabled) {
        lpShift->SetRange(static_cast<short>(r.nShiftMin), static_cast<short>(r.nShiftMax));
        // The number already in the edit is formatted again under the new limits, so SetRange has
        // to come first.
        lpShift->Format(lpShift->ReadText(), true);
    }
    if (cCtrlEditVal<short>* lpNo = Edit16(p2::kGraphicNo)) {
        lpNo->SetRange(static_cast<short>(r.nNumberMin), static_cast<short>(r.nNumberMax));
        lpNo->Format(lpNo->ReadText(), true);
    }
}

void cCharaDataPage2::OnGraphicPicker()
{
    cCtrlCombo<unsigned char>* lpKind = Combo8(p2::kGraphicKind);
    cCtrlEditVal<short>* lpNo = Edit16(p2::kGraphicNo);
    short nPicked = 0;
    // The picker opens for the kind shown in the combo. The number changes only if the picker
    // reports success; otherwise nPicked is ignored and the edit keeps its value.
    if (lpKind && lpNo && OpenGraphicPickerByKind(&nPicked, lpKind->GetCurData(), this, nullptr))
        lpNo->SetValue(nPicked);
    DrawPreviews();
}

// Enables the mark number, its spin and its picker button by the display mode. EnableFree is given
// the group's flag, so there is no separate test of the inherit box as in OnGraphicKind.
void cCharaDataPage2::OnMark()
{
    cCtrlCombo<unsigned char>* lpDisp = Combo8(p2::kMarkDisp);
    if (!lpDisp || lpDisp->GetCurSel() < 0)
        return;
    const bool bOn = MarkCtrlsEnabled(lpDisp->GetCurData());
    EnableFree(p2::kFlagMark, p2::kMarkNo, bOn);
    EnableFree(p2::kFlagMark, 1047, bOn);
    EnableFree(p2::kFlagMark, p2::kMarkList, bOn);
}

void cCharaDataPage2::OnMarkPicker()
{
    cCtrlEditVal<short>* lpNo = Edit16(p2::kMarkNo);
    short nPicked = 0;
    // Marks have one fixed picker kind, so no combo is consulted here.
    if (lpNo && OpenGraphicPicker(&nPicked, kPickMark, this, nullptr))
        lpNo->SetValue(nPicked);
    DrawPreviews();
}

void cCharaDataPage2::OnSight()
{
    if (Ticked(p2::kFlagSight))
        return;
    cCtrlCombo<unsigned char>* lpShape = Combo8(p2::kSight);
    // Without a selection in the combo the stored shape decides. The operation comes from m_Copy
    // because this page has no control for it.
    const int nShape = lpShape && lpShape->GetCurSel() >= 0 ? lpShape->GetCurData() : m_Copy.m_byViewShape;
    const SightEnables e = CharaSightEnables(m_Copy.m_byOperation, nShape);
    EnableId(p2::kSight, e.bShape);
    EnableId(p2::kSightRange, e.bRange);
    EnableId(p2::kSightRangeSpin, e.bRange);
}

// Brings enables and ranges in line with the record and the controls. The previews come last
// because OnGraphicKind may have reformatted the numbers they read.
void cCharaDataPage2::UpdatePageEnables()
{
    if (!m_bInit)
        return;
    EnableFree(p2::kFlagBlock, p2::kBlock, CharaBlockEnabled(m_Copy.m_byOperation));
    OnSight();
    OnGraphicKind();
    OnMark();
    DrawPreviews();
}

void cCharaDataPage2::HandlePageEvent(WPARAM wParam)
{
    if (!m_bInit)
        return;
    using Event = cDlgEvent<cCharaDataPage2>;
    // The table is static and built once. Its lambdas capture nothing and get the page as an
    // argument, so every instance of the page can share it.
    static const Event kEvents[] = {
        {kCtrlCombo, p2::kGraphicKind,
         [](cCharaDataPage2* p) {
             // The ranges are fitted before painting, so the preview shows the number as it stands
             // after the change of kind.
             p->OnGraphicKind();
             p->DrawPreviews();
         }},
        {kCtrlEditNum, p2::kGraphicNo, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlEditNum, p2::kShift, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlEditNum, p2::kMarkNo, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlCombo, p2::kFlight, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlCombo, p2::kInvincible, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlCombo, p2::kBlock, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlButton, p2::kGraphicList, [](cCharaDataPage2* p) { p->OnGraphicPicker(); }},
        {kCtrlCombo, p2::kMarkDisp,
         [](cCharaDataPage2* p) {
             p->OnMark();
             p->DrawPreviews();
         }},
        {kCtrlButton, p2::kMarkList, [](cCharaDataPage2* p) { p->OnMarkPicker(); }},
        {kCtrlCombo, p2::kSight, [](cCharaDataPage2* p) { p->OnSight(); }},
    };
    DispatchDlgEvents(kEvents, this, wParam);
}

void cCharaDataPage2::DrawPreviews()
{
    // A record with the look the controls show now, stored or not.
    cEdChara shown = m_Copy;
    // A combo with no selection leaves the field at the value copied from m_Copy.
    auto combo8 = [&](WORD nId, uint8_t& field) {
        if (cCtrlCombo<unsigned char>* c = Combo8(nId); c && c->GetCurSel() >= 0)
            field = c->GetCurData();
    };
    auto edit16 = [&](WORD nId, int16_t& field) {
        if (cCtrlEditVal<short>* e = Edit16(nId))
            field = e->ReadText();
    };
    combo8(p2::kGraphicKind, shown.m_byGraphicKind);
    edit16(p2::kGraphicNo, shown.m_sGraphicNo);
    edit16(p2::kShift, shown.m_sGraphicShift);
    // The anime set is a 16-bit combo, so the 8-bit helper above cannot read it.
    if (cCtrlCombo<short>* c = Combo16(p2::kAnimeSet); c && c->GetCurSel() >= 0)
        shown.m_sAnimeSet = c->GetCurData();
    combo8(p2::kFlight, shown.m_byFlight);
    combo8(p2::kInvincible, shown.m_byInvincible);
    combo8(p2::kBlock, shown.m_bBlock);
    combo8(p2::kMarkDisp, shown.m_byMarkDisp);
    edit16(p2::kMarkNo, shown.m_sMarkNo);
    // The indexes follow the two AddPreview calls in the constructor; both previews get the same
    // record.
    for (int i = 0; i < 2; ++i)
        PaintPreview(i, shown);
}
