/*
 * Opens, tracks and ends the modeless data windows and writes their edited records back.
 * OpenDataWnd finds the owner slot from g_EditMode, ends the window in it, disables the registered
 * windows and has the kind's factory make a holder, whose Create builds the pages. On apply the
 * first page calls WriteBackData, which copies the record to its target or puts the edited list in
 * place of a palette list. The edit context in g_StageDoc and g_EditIndex is read at opening and
 * again at write-back, so it must describe the open window for as long as that window lives.
 */
#include "editor/chara/DataWnd.h"

#include "common/DlgManager.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/DataWndModel.h"
#include "editor/chara/DataWndPage.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/PrjOption.h"
#include "project/Stage.h"

OpenDataWnds g_OpenDataWnd;
cCondVector g_CondClipboard;
cVector<cEdFlow> g_FlowClipboard;
cVector<cCond> g_FlowCondClipboard;
cVector<cEdFlowKey> g_FlowKeyClipboard;
cVector<cEdCmd> g_CmdClipboard;

// cDataOwnerSlots::m_apDataWnd is declared with a literal 3 and indexed by kind, so a fourth kind
// would pass ValidKind and run past its end.
static_assert(kLayerCount == 3, "one data-window slot per kind");

namespace {

DataWndFactory s_apFactory[kLayerCount] = {};
// Points at the options page's slots without owning them; the cDataOwnerSlots constructor sets it
// and the destructor clears it.
cDataOwnerSlots* s_lpOptionsSlots = nullptr;

bool ValidKind(int nKind)
{
    return nKind >= 0 && nKind < kLayerCount;
}

// Shared body of the three WriteBackData overloads. The reapply steps come in as cStage member
// pointers because their names differ by kind, while the kind itself follows from T.
template <class T, class R>
int WriteBack(const T& copy, cVector<T>& list, T* lpTarget, cVector<T>& stageList, cVector<T>& commonList,
              R reapplyStage, R reapplyAll)
{
    const int nKind = DataKindOf<T>::kKind;
    const DataWriteBackPlan plan = DataWriteBackSteps(nKind, g_StageDoc.g_EditMode);
    if (!plan.bValid)
        return 0;
    // A window left with OK after looking changes nothing: no history step, no mark.
    if (plan.bIntoList) {
        // Entry 0 is refused, in line with the arrows, which step from entry 1. With a list of 4
        // the indexes 1 to 3 pass.
        if (g_EditIndex < 1 || g_EditIndex >= list.Size())
            return 0;
        list.At(g_EditIndex) = copy;
        cVector<T>& palette = g_StageDoc.g_EditMode == kEditCommonPalette ? commonList : stageList;
        // The whole list is compared, not just the entry shown: the arrows may have led through
        // several entries, so a change to entry 2 must count even when entry 5 is on screen at
        // apply.
        if (SameStoredValues(list, palette))
            return 1;
        palette = list;
    } else {
        // Placed and default records are written straight through the target pointer. A default
        // record's plan has mask 0, no reapply and no modified flag, so for it the assignment is
        // the only effect.
        if (!lpTarget)
            return 0;
        if (SameStoredValues(copy, *lpTarget))
            return 1;
        // A placed record is an edit of the stage's grid: one undo step.
        if (plan.nUndoMask)
            BeginStageEdit(plan.nUndoMask);
        *lpTarget = copy;
        // Closes the step begun above. The assignment lies between the two calls so that the
        // snapshot still holds the old record.
        if (plan.nUndoMask)
            EndStageEdit();
    }
    // Runs after the palette list is replaced, because records that inherit must pick up the new
    // values.
    if (plan.nReapply == kReapplyStageSourced)
        (g_Stage.*reapplyStage)();
    else if (plan.nReapply == kReapplyAll)
        (g_Stage.*reapplyAll)();
    if (plan.bStageModified)
        g_StageDoc.g_StageModified = 1;
    if (plan.bCommonModified)
        g_StageDoc.g_CommonPaletteModified = 1;
    return 1;
}

} // namespace

cDataWnd*& OpenDataWnds::At(int nKind)
{
    switch (nKind) {
    case kLayerBlock:
        return lpBlock;
    case kLayerChara:
        return lpChara;
    // Every other number lands on the item pointer, so callers check ValidKind before they use the
    // reference.
    default:
        return lpItem;
    }
}

// The unnamed parameter only selects the overload by type, and templates pass a null pointer for
// it. The result is a reference so that StepEntry can point the target at another entry.
cEdBlock*& DataTarget(cEdBlock*)
{
    return g_StageDoc.g_EditTarget.lpBlock;
}

cEdChara*& DataTarget(cEdChara*)
{
    return g_StageDoc.g_EditTarget.lpChara;
}

cEdItem*& DataTarget(cEdItem*)
{
    return g_StageDoc.g_EditTarget.lpItem;
}

// Any number other than kPaletteCommon selects the stage's list.
cVector<cEdBlock>& PaletteListOf(int nPalette, cEdBlock*)
{
    return nPalette == kPaletteCommon ? g_CommonPalette.m_vBlock : g_Stage.m_vPalBlock;
}

cVector<cEdChara>& PaletteListOf(int nPalette, cEdChara*)
{
    return nPalette == kPaletteCommon ? g_CommonPalette.m_vChara : g_Stage.m_vPalChara;
}

cVector<cEdItem>& PaletteListOf(int nPalette, cEdItem*)
{
    return nPalette == kPaletteCommon ? g_CommonPalette.m_vItem : g_Stage.m_vPalItem;
}

int WriteBackData(const cEdBlock& copy, cVector<cEdBlock>& list)
{
    return WriteBack(copy, list, g_StageDoc.g_EditTarget.lpBlock, g_Stage.m_vPalBlock, g_CommonPalette.m_vBlock,
                     &cStage::ReapplyStageInheritBlocks, &cStage::ReapplyInheritBlocks);
}

int WriteBackData(const cEdChara& copy, cVector<cEdChara>& list)
{
    return WriteBack(copy, list, g_StageDoc.g_EditTarget.lpChara, g_Stage.m_vPalChara, g_CommonPalette.m_vChara,
                     &cStage::ReapplyStageInheritCharas, &cStage::ReapplyInheritCharas);
}

int WriteBackData(const cEdItem& copy, cVector<cEdItem>& list)
{
    return WriteBack(copy, list, g_StageDoc.g_EditTarget.lpItem, g_Stage.m_vPalItem, g_CommonPalette.m_vItem,
                     &cStage::ReapplyStageInheritItems, &cStage::ReapplyInheritItems);
}

std::string EntryLabel(int nIndex)
{
    std::string text;
    StrFormat(text, "No.%d", nIndex);
    return text;
}

INT_PTR CALLBACK DataPageProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    cDlg* lpPage = cDlg::FromHwnd(hWnd);
    // The window may not be linked to its object yet when WM_INITDIALOG comes, so the object is
    // taken from the property page structure that lParam points to. Earlier messages such as
    // WM_SETFONT may find no object; they return 0, which leaves them to the default handling.
    if (!lpPage && uMsg == WM_INITDIALOG && lParam)
        lpPage = reinterpret_cast<cDlg*>(reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
    return lpPage ? lpPage->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

cDataOwnerSlots::cDataOwnerSlots()
{
    s_lpOptionsSlots = this;
}

cDataOwnerSlots::~cDataOwnerSlots()
{
    // A window left open ends with its owner, so the registry never clears a freed slot.
    for (cPropSheet*& lpSheet : m_apDataWnd)
        EndDataWndInSlot(&lpSheet);
    // A newer object may have registered itself meanwhile, and its registration must survive the
    // end of this one.
    if (s_lpOptionsSlots == this)
        s_lpOptionsSlots = nullptr;
}

cPropSheet** cDataOwnerSlots::Slot(int nKind)
{
    return ValidKind(nKind) ? &m_apDataWnd[nKind] : nullptr;
}

cDataOwnerSlots* cDataOwnerSlots::OptionsPage()
{
    return s_lpOptionsSlots;
}

cPropSheet** DataOwnerSlot(int nKind, int nMode)
{
    if (!ValidKind(nKind))
        return nullptr;
    int nPalette = -1;
    // Placed records and stage palette entries share one slot per kind, so opening one ends a
    // window still open on the other.
    switch (DataOwnerOf(nMode)) {
    case kOwnerStagePalette:
        nPalette = kPaletteStage;
        break;
    case kOwnerCommonPalette:
        nPalette = kPaletteCommon;
        break;
    case kOwnerOptionsPage: {
        cDataOwnerSlots* lpSlots = cDataOwnerSlots::OptionsPage();
        return lpSlots ? lpSlots->Slot(nKind) : nullptr;
    }
    default:
        return nullptr;
    }
    cPaletteDlg* lpOwner = cPaletteDlg::Instance(nPalette, nKind);
    return lpOwner ? &lpOwner->DataWndSlot(nKind) : nullptr;
}

cDataWnd::cDataWnd(int nKind, cWnd* lpParent, cDlgManager* lpManager)
    : cPropSheet(1, lpParent, lpManager), m_nKind(nKind), m_lpParent(lpParent), m_lpManager(lpManager)
{
    // The slot is looked up once, here. Later changes of g_EditMode don't move the holder to
    // another slot.
    m_lpSlot = DataOwnerSlot(nKind, g_StageDoc.g_EditMode);
    // Registered also without an owner slot: the registry still ends the sheet when it closes.
    if (lpManager)
        lpManager->AddSheet(this, m_lpSlot);
    if (ValidKind(nKind)) {
        g_OpenDataWnd = OpenDataWnds();
        g_OpenDataWnd.At(nKind) = this;
    }
}

cDataWnd::~cDataWnd()
{
    // Destroying the window makes the first page call OnFirstPageDestroyed on its holder, so this
    // comes before the pointers are cleared. cDataWndOf has already made the same call before
    // deleting its pages, so it must be harmless to repeat.
    DestroySheetWindow();
    // Both pointers are cleared only while they still name this holder, since a newer window may
    // have taken them over.
    if (ValidKind(m_nKind) && g_OpenDataWnd.At(m_nKind) == this)
        g_OpenDataWnd.At(m_nKind) = nullptr;
    if (m_lpSlot && *m_lpSlot == this)
        *m_lpSlot = nullptr;
}

int cDataWnd::Create()
{
    // The pages must be added before the base class builds the sheet. On failure the holder stays
    // alive with the pages made so far, and OpenDataWnd ends it through the slot.
    if (!MakePages()) {
        ReportOutOfMemory();
        return 0;
    }
    if (!cPropSheet::Create())
        return 0;
    SetWindowTextA(GetHwnd(), DataWndTitle(m_nKind));
    const int nPages = GetPages().Size();
    const int nStored = ValidKind(m_nKind) ? EditConfig.m_anDataPage[m_nKind] : 0;
    SelectPage(RememberedPage(nStored, nPages));
    return 1;
}

void cDataWnd::StoreCurrentPage()
{
    // Fills only that page's own copy. The other pages receive the values through RebindPages when
    // the page loses activation.
    const int nCur = CurPage();
    if (nCur >= 0 && nCur < GetPages().Size())
        GetPages().At(nCur)->StoreCtrls();
}

void cDataWnd::RememberPage()
{
    const int nCur = CurPage();
    // A negative index keeps the page stored before. The upper bound is checked on reading
    // instead, by RememberedPage in Create.
    if (ValidKind(m_nKind) && nCur >= 0)
        EditConfig.m_anDataPage[m_nKind] = nCur;
}

void cDataWnd::OnFirstPageDestroyed()
{
    // Without a main window both the close callback and the activation of the options page are
    // skipped.
    if (!g_MainWnd)
        return;
    switch (m_nKind) {
    case kLayerBlock:
        g_MainWnd->OnBlockDataClosed();
        break;
    case kLayerChara:
        g_MainWnd->OnCharaDataClosed();
        break;
    case kLayerItem:
        g_MainWnd->OnItemDataClosed();
        break;
    default:
        break;
    }
    // A default record's window came from the options page, which is active again once the
    // callback has enabled it.
    if (g_StageDoc.g_EditMode == kEditProjectDefault && m_lpParent && m_lpParent->GetHwnd() &&
        IsWindow(m_lpParent->GetHwnd()))
        SetActiveWindow(GetAncestor(m_lpParent->GetHwnd(), GA_ROOT));
}

void SetDataWndFactory(int nKind, DataWndFactory lpFactory)
{
    if (ValidKind(nKind))
        s_apFactory[nKind] = lpFactory;
}

DataWndFactory GetDataWndFactory(int nKind)
{
    return ValidKind(nKind) ? s_apFactory[nKind] : nullptr;
}

int OpenDefaultDataWnd(int nKind, cWnd* lpPage, cDlgManager* lpManager)
{
    // Everything is checked before the edit context changes, so a refusal here leaves g_EditMode
    // and g_EditTarget as they were.
    if (!ValidKind(nKind) || !GetDataWndFactory(nKind) || !DataOwnerSlot(nKind, kEditProjectDefault))
        return 0;
    g_StageDoc.g_EditMode = kEditProjectDefault;
    // The target is the record inside g_PrjOption itself, so apply writes directly to it. It must
    // be set before OpenDataWnd, because the pages copy the target in their constructors.
    switch (nKind) {
    case kLayerBlock:
        g_StageDoc.g_EditTarget.lpBlock = &g_PrjOption.m_DefBlock;
        break;
    case kLayerChara:
        g_StageDoc.g_EditTarget.lpChara = &g_PrjOption.m_DefChara;
        break;
    default:
        g_StageDoc.g_EditTarget.lpItem = &g_PrjOption.m_DefItem;
        break;
    }
    return OpenDataWnd(nKind, lpPage, lpManager);
}

void EndDataWndInSlot(cPropSheet** lpSlot)
{
    if (!lpSlot || !*lpSlot)
        return;
    // The slot is emptied before the teardown starts, so code that runs during it sees no window
    // there and a nested call for the same slot returns at once.
    cPropSheet* lpSheet = *lpSlot;
    *lpSlot = nullptr;
    // The sheet's destructor takes it off the registry.
    lpSheet->DestroySheetWindow();
    delete lpSheet;
}

int OpenDataWnd(int nKind, cWnd* lpParent, cDlgManager* lpManager)
{
    DataWndFactory lpFactory = GetDataWndFactory(nKind);
    cPropSheet** lpSlot = DataOwnerSlot(nKind, g_StageDoc.g_EditMode);
    // Both lookups come before anything is ended or disabled, so a refusal leaves the open windows
    // untouched.
    if (!lpFactory || !lpSlot)
        return 0;
    // The old window goes first: its close callback enables the other windows again.
    EndDataWndInSlot(lpSlot);
    // The registered windows are disabled before the holder is made, because its constructor adds
    // it to the same registry and it would otherwise be disabled with them.
    if (lpManager)
        lpManager->EnableAll(0);
    cDataWnd* lpWnd = lpFactory(lpParent, lpManager);
    if (!lpWnd) {
        ReportOutOfMemory();
        if (lpManager)
            lpManager->EnableAll(1);
        return 0;
    }
    *lpSlot = lpWnd;
    // The slot already holds the new window, so a failed Create can be undone through it.
    // EndDataWndInSlot deletes the holder, after which lpWnd must not be used, and EnableAll(1)
    // reverses the disabling above.
    if (!lpWnd->Create()) {
        EndDataWndInSlot(lpSlot);
        if (lpManager)
            lpManager->EnableAll(1);
        return 0;
    }
    return 1;
}
