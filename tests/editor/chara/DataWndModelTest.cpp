/*
 * Checks how a data window finds, edits and stores its record, using a page that has no window.
 * The first tests cover the plain rules by kind and mode; the fixture tests then run a page
 * against the global stage, common palette and document. Mode, index and target must be set before
 * the page is built, because it takes its copy from them. Edits stay in the page's copy and its
 * copy of the list until WriteBack stores them and sets the modified flags.
 */
#include "editor/chara/DataWndModel.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/app/palette/PaletteRules.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/DataWndPage.h"
#include "project/CommonPalette.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/Stage.h"

namespace {

TEST(DataWndModelTest, OwnerAndInheritSourceByMode)
{
    struct Row
    {
        int nMode;
        int nOwner;
        int nItems;
        bool bCombos;
        bool bArrows;
    };
    // The item count cuts the source list from its end: a stage palette entry has 2 items and so
    // can inherit from the common palette but not from its own. The arrows appear for the two
    // palette modes alone.
    const Row rows[] = {
        {kEditPlaced, kOwnerStagePalette, 3, true, false},
        {kEditStagePalette, kOwnerStagePalette, 2, true, true},
        {kEditCommonPalette, kOwnerCommonPalette, 1, false, true},
        {kEditProjectDefault, kOwnerOptionsPage, 1, false, false},
        {4, kOwnerNone, 0, false, false},
        {-1, kOwnerNone, 0, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nMode);
        EXPECT_EQ(r.nOwner, DataOwnerOf(r.nMode));
        EXPECT_EQ(r.nItems, InheritSourceItemCount(r.nMode));
        EXPECT_EQ(r.bCombos, InheritCombosEnabled(r.nMode));
        EXPECT_EQ(r.bArrows, PaletteArrowsShown(r.nMode));
    }
    EXPECT_STREQ("継承しない", InheritSourceItemText(0));
    EXPECT_STREQ("コモンパレット", InheritSourceItemText(1));
    EXPECT_STREQ("ステージパレット", InheritSourceItemText(2));
    EXPECT_EQ(nullptr, InheritSourceItemText(3));
}

TEST(DataWndModelTest, WriteBackStepsByKindAndMode)
{
    struct Row
    {
        int nKind;
        int nMode;
        // One undo bit per layer kind, 1, 2 and 4, and just for placed records; palette edits
        // expect 0.
        int nMask;
        bool bList;
        int nReapply;
        bool bStage;
        bool bCommon;
        bool bValid;
    };
    // An unknown mode (4) or kind (3) gives an invalid plan with no step set. A common palette
    // edit flags the common palette alone, even though it reapplies inheritance to stage entries.
    const Row rows[] = {
        {kLayerBlock, kEditPlaced, 1, false, kReapplyNone, true, false, true},
        {kLayerChara, kEditPlaced, 2, false, kReapplyNone, true, false, true},
        {kLayerItem, kEditPlaced, 4, false, kReapplyNone, true, false, true},
        {kLayerChara, kEditStagePalette, 0, true, kReapplyStageSourced, true, false, true},
        {kLayerItem, kEditCommonPalette, 0, true, kReapplyAll, false, true, true},
        {kLayerBlock, kEditProjectDefault, 0, false, kReapplyNone, false, false, true},
        {kLayerBlock, 4, 0, false, kReapplyNone, false, false, false},
        {3, kEditPlaced, 0, false, kReapplyNone, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.nKind) + "/" + std::to_string(r.nMode));
        const DataWriteBackPlan p = DataWriteBackSteps(r.nKind, r.nMode);
        EXPECT_EQ(r.nMask, p.nUndoMask);
        EXPECT_EQ(r.bList, p.bIntoList);
        EXPECT_EQ(r.nReapply, p.nReapply);
        EXPECT_EQ(r.bStage, p.bStageModified);
        EXPECT_EQ(r.bCommon, p.bCommonModified);
        EXPECT_EQ(r.bValid, p.bValid);
    }
}

TEST(DataWndModelTest, PagesEntriesAndGroupEnables)
{
    // A page stored beyond the window's pages (or negative) opens the first page.
    EXPECT_EQ(2, RememberedPage(2, 4));
    // The second argument is the page count, so with 4 pages the last valid page is 3 and a stored
    // 4 falls back to 0.
    EXPECT_EQ(0, RememberedPage(7, 1));
    EXPECT_EQ(0, RememberedPage(4, 4));
    EXPECT_EQ(0, RememberedPage(-1, 4));
    // Entry 0 is never opened.
    EXPECT_FALSE(DataEntryEditable(0, 5));
    EXPECT_FALSE(DataEntryEditable(-1, 5));
    EXPECT_FALSE(DataEntryEditable(5, 5));
    // With 5 entries, 1 to 4 can be opened.
    EXPECT_TRUE(DataEntryEditable(1, 5));
    EXPECT_TRUE(DataEntryEditable(4, 5));

    // The source matters to the box alone and the tick to the controls alone, so each row feeds
    // two separate rules.
    struct Row
    {
        int nKind;
        int nMode;
        int nGroup;
        int nSource;
        bool bTicked;
        bool bBox;
        bool bCtrls;
    };
    // A ticked box disables the group's controls, as the value then comes from the parent. Without
    // a source there is nothing to tick, yet the controls stay usable.
    const Row rows[] = {
        {kLayerChara, kEditStagePalette, 0, kInheritCommon, false, true, true},
        {kLayerChara, kEditStagePalette, 0, kInheritCommon, true, true, false},
        {kLayerChara, kEditStagePalette, 3, kInheritNone, false, false, true},
        // The character's operation group never inherits for a placed or a default record.
        {kLayerChara, kEditPlaced, 1, kInheritStage, false, false, false},
        {kLayerChara, kEditProjectDefault, 1, kInheritStage, false, false, false},
        {kLayerChara, kEditStagePalette, 1, kInheritCommon, false, true, true},
        {kLayerBlock, kEditPlaced, 1, kInheritStage, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.nKind) + "/" + std::to_string(r.nMode) + "/" + std::to_string(r.nGroup));
        EXPECT_EQ(r.bBox, InheritBoxEnabled(r.nKind, r.nMode, r.nGroup, r.nSource));
        EXPECT_EQ(r.bCtrls, GroupCtrlEnabled(r.nKind, r.nMode, r.nGroup, r.bTicked));
    }
}

// A character page without a window: the copy, the list copy and the arrows.
class cBarePage : public cDataWndPage<cEdChara>
{
public:
    cBarePage() : cDataWndPage<cEdChara>(0, nullptr, 0, nullptr) {}
    // Gives a reference into the page's working copy, so assigning to it stands for the user
    // typing a name.
    std::string& Name() { return m_Copy.m_strName; }
};

// Replaces the list with n records named by prefix and index: 6 and "s" give s0 to s5. A name thus
// tells which entry it came from. Pointers into the old list are no longer valid afterwards.
template <class T>
void Fill(cVector<T>& v, int n, const char* lpPrefix)
{
    v.clear();
    for (int i = 0; i < n; ++i) {
        T r;
        r.m_strName = lpPrefix + std::to_string(i);
        v.push_back(r);
    }
}

class DataPageModelTest : public ::testing::Test
{
protected:
    // The tested objects are global, so every test starts from a reset and refilled state. The
    // prefixes "s" and "c" tell stage entries from common ones.
    void SetUp() override
    {
        g_Stage.ResetToDefault();
        g_CommonPalette.SetDefaults();
        g_StageDoc.Reset();
        Fill(g_Stage.m_vPalChara, 6, "s");
        Fill(g_CommonPalette.m_vChara, 6, "c");
    }
    void TearDown() override { g_StageDoc.Reset(); }
    // Puts the globals in the state of an opened stage palette entry. Index and pointer must name
    // the same entry, and i must lie within the list, as nothing here checks it.
    void OpenStageEntry(int i)
    {
        g_StageDoc.g_EditMode = kEditStagePalette;
        g_EditIndex = i;
        g_StageDoc.g_EditTarget.lpChara = &g_Stage.m_vPalChara[i];
    }
};

TEST_F(DataPageModelTest, ArrowsWrapThroughEntriesOneToLast)
{
    OpenStageEntry(5);
    cBarePage page;
    EXPECT_EQ("s5", page.Name());
    // The copy includes entry 0, so an index means the same entry in the copy and in the stage's
    // list.
    ASSERT_EQ(6, page.Entries().Size());
    // The steps continue from one another, starting at entry 5, so the order of the rows matters.
    struct Step
    {
        int nStep;
        int nIndex;
    };
    // From the last entry "→" shows entry 1, from entry 1 "←" the last; entry 0 never shows.
    const Step steps[] = {{1, 1}, {-1, 5}, {-1, 4}, {1, 5}, {1, 1}, {1, 2}};
    for (const Step& s : steps) {
        ASSERT_EQ(1, page.StepEntry(s.nStep));
        EXPECT_EQ(s.nIndex, g_EditIndex);
        EXPECT_EQ("s" + std::to_string(s.nIndex), page.Name());
        // The target is the entry of the list copy, never the stage's own list.
        EXPECT_EQ(&page.Entries()[s.nIndex], g_StageDoc.g_EditTarget.lpChara);
    }
    EXPECT_EQ("No.2", EntryLabel(2));
}

TEST_F(DataPageModelTest, ArrowsOnAListOfEntryZeroOnlyChangeNothing)
{
    // Must come before the entry is opened: refilling the list would leave the target pointing at
    // a destroyed record.
    Fill(g_Stage.m_vPalChara, 1, "s");
    OpenStageEntry(0);
    cBarePage page;
    EXPECT_EQ(0, page.StepEntry(1));
    EXPECT_EQ(0, g_EditIndex);
}

TEST_F(DataPageModelTest, EntriesEditedThroughTheArrowsAreWrittenByOneApply)
{
    OpenStageEntry(3);
    cBarePage page;
    page.Name() = "x3";
    // Stepping has to put the edited copy of entry 3 into the list copy before it loads entry 4,
    // or "x3" would be lost.
    page.StepEntry(1);
    page.Name() = "x4";
    // Nothing reaches the stage before the apply.
    EXPECT_EQ("s3", g_Stage.m_vPalChara[3].m_strName);
    // The page still shows entry 4, so this call must store the page's current copy as well as the
    // entry left earlier.
    ASSERT_EQ(1, page.WriteBack());
    EXPECT_EQ("x3", g_Stage.m_vPalChara[3].m_strName);
    EXPECT_EQ("x4", g_Stage.m_vPalChara[4].m_strName);
    EXPECT_EQ("s5", g_Stage.m_vPalChara[5].m_strName);
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    EXPECT_EQ(0, g_StageDoc.g_CommonPaletteModified);
}

TEST_F(DataPageModelTest, CommonEntryReachesTheStageEntriesThatInheritIt)
{
    // Serves the setup alone. The check after the write-back indexes the list again, so it holds
    // even if the list's storage was replaced.
    cEdChara& child = g_Stage.m_vPalChara[2];
    child.m_byInheritSrc = kInheritCommon;
    child.m_sInheritNo = 1;
    // One flag per group, all cleared first, so that the name is the sole inherited group.
    child.m_bbInherit.assign(kCharaGroupCount, 0);
    child.m_bbInherit[0] = 1; // the name
    child.m_sGraphicNo = 1;   // only occupied entries inherit
    g_StageDoc.g_EditMode = kEditCommonPalette;
    g_EditIndex = 1;
    g_StageDoc.g_EditTarget.lpChara = &g_CommonPalette.m_vChara[1];
    cBarePage page;
    page.Name() = "renamed";
    ASSERT_EQ(1, page.WriteBack());
    EXPECT_EQ("renamed", g_CommonPalette.m_vChara[1].m_strName);
    EXPECT_EQ("renamed", g_Stage.m_vPalChara[2].m_strName);
    EXPECT_EQ(1, g_StageDoc.g_CommonPaletteModified);
    // The stage flag stays clear although entry 2 of its palette was renamed through inheritance.
    EXPECT_EQ(0, g_StageDoc.g_StageModified);
}

TEST_F(DataPageModelTest, PlacedRecordTakesOneUndoSnapshotBeforeItChanges)
{
    SetupStageUndo();
    const int nCell = g_Stage.CellIndex(1, 1);
    // A data window opens on a placed record only.
    g_Stage.m_vCharaGrid.At(nCell).m_sGraphicNo = 1;
    g_StageDoc.g_EditMode = kEditPlaced;
    // No index is set here: a placed record is reached through the target pointer, not through a
    // list.
    g_StageDoc.g_EditTarget.lpChara = &g_Stage.m_vCharaGrid.At(nCell);
    cBarePage page;
    page.Name() = "placed";
    // Taken right before the write-back, so snapshots from the setup cannot affect the comparison.
    const int nBefore = g_StageDoc.m_Undo.GetUndoCount();
    ASSERT_EQ(1, page.WriteBack());
    EXPECT_EQ(nBefore + 1, g_StageDoc.m_Undo.GetUndoCount());
    EXPECT_EQ("placed", g_Stage.m_vCharaGrid.At(nCell).m_strName);
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
}

TEST_F(DataPageModelTest, WriteBackRefusesAnIndexOutsideTheListCopy)
{
    OpenStageEntry(2);
    cBarePage page;
    // The index is moved after the page copied its six entries: 9 lies past the copy, and 0 is the
    // entry that is never edited.
    g_EditIndex = 9;
    EXPECT_EQ(0, page.WriteBack());
    g_EditIndex = 0;
    EXPECT_EQ(0, page.WriteBack());
    EXPECT_EQ(0, g_StageDoc.g_StageModified);
}

} // namespace
