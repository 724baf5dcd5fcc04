/*
 * Checks how a dialog page finds the handler for a control notification and how it steps from one
 * record to the next. DispatchDlgEvents takes a table of cDlgEvent entries and a packed wParam,
 * runs the first entry that fits and returns whether one ran. StepRecord works through the
 * cRecordPage overrides: the edited copy goes back to its entry, the index moves, the new entry is
 * bound and the enables are refreshed. StepPage supplies those overrides and records what was
 * called.
 */
#include "editor/controls/DataPage.h"

#include <string>

#include <gtest/gtest.h>

#include "common/Vector.h"

TEST(DataPage, EventKindsMatchTheirNotification)
{
    struct Row
    {
        const char* label;
        int kind;
        WORD code;
        // The result expected when the ids agree. The slider row uses code 0, which is also the
        // value of BN_CLICKED, so it has to be refused by its kind and not by its code.
        bool matches;
    } rows[] = {
        {"button click", kCtrlButton, BN_CLICKED, true},
        {"check box click", kCtrlCheck, BN_CLICKED, true},
        {"numeric edit change", kCtrlEditNum, EN_CHANGE, true},
        {"numeric edit update", kCtrlEditNum, EN_UPDATE, false},
        {"text edit change", kCtrlEditStr, EN_CHANGE, true},
        {"combo selection", kCtrlCombo, CBN_SELCHANGE, true},
        {"combo drop-down", kCtrlCombo, CBN_DROPDOWN, false},
        {"list selection", kCtrlList, LBN_SELCHANGE, true},
        {"list double click", kCtrlList, LBN_DBLCLK, false},
        {"slider", kCtrlSlider, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The wParam is packed as in WM_COMMAND, control id in the low word and notification code
        // in the high word. The second check changes the id alone, which must be enough to refuse
        // the event.
        EXPECT_EQ(DlgEventMatches(r.kind, 1042, MAKEWPARAM(1042, r.code)), r.matches);
        EXPECT_FALSE(DlgEventMatches(r.kind, 1042, MAKEWPARAM(1043, r.code)));
    }
}

namespace {
struct Page
{
    // Handlers append to this text, so it shows which of them ran and in what order.
    std::string log;
};

// The first matching entry runs, and only it.
TEST(DataPage, DispatchRunsTheFirstMatchingEntry)
{
    cDlgEvent<Page> events[3];
    events[0].Init(kCtrlEditNum, 1003, [](Page* p) { p->log += "edit "; });
    events[1].Init(kCtrlButton, 1042, [](Page* p) { p->log += "first "; });
    events[2].Init(kCtrlButton, 1042, [](Page* p) { p->log += "second "; });
    Page page;
    EXPECT_TRUE(DispatchDlgEvents(events, &page, MAKEWPARAM(1042, BN_CLICKED)));
    // The id belongs to the edit entry but EN_UPDATE is not its notification, so no handler runs
    // and the log stays at "first ".
    EXPECT_FALSE(DispatchDlgEvents(events, &page, MAKEWPARAM(1003, EN_UPDATE)));
    EXPECT_EQ(page.log, "first ");
}

// A page over a palette list of named entries; its controls are not attached.
class StepPage : public cRecordPage<std::string>
{
public:
    explicit StepPage(int nCount)
        : m_Dlg(0, nullptr, kWndPlain, nullptr)
    {
        for (int i = 0; i < nCount; ++i)
            m_Entries.push_back("E" + std::to_string(i));
    }
    cDlg& PageDlg() override { return m_Dlg; }
    std::string& EditedCopy() override { return m_Edited; }
    cVector<std::string>& Entries() override { return m_Entries; }
    void BindRecord(std::string* lpRecord) override
    {
        // Binding overwrites m_Edited, so StepRecord must store the old copy before it calls this,
        // or the edit is lost.
        m_lpBound = lpRecord;
        m_Edited = *lpRecord;
    }
    void UpdateEnables() override { ++m_nEnables; }

    cDlg m_Dlg;
    cVector<std::string> m_Entries;
    std::string m_Edited;
    std::string* m_lpBound = nullptr;
    int m_nEnables = 0;
};
} // namespace

TEST(DataPage, StepRecordWrapsOverEntriesOneToLast)
{
    struct Row
    {
        // Entry 0 is outside the cycle. With 10 entries, 1 - 1 goes to 9 and 9 + 1 goes to 1; with
        // 2 entries, record 1 steps to itself.
        int count, index, step, expected;
    } rows[] = {{10, 1, -1, 9}, {10, 9, 1, 1}, {10, 4, 1, 5}, {2, 1, 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.count << " " << r.index << " " << r.step);
        StepPage page(r.count);
        int index = r.index;
        page.m_Edited = "changed";
        std::string* lpOut = nullptr;
        EXPECT_EQ(StepRecord(&lpOut, &index, r.step, page, nullptr), 1);
        EXPECT_EQ(index, r.expected);
        EXPECT_EQ(lpOut, &page.m_Entries.At(r.expected));
        EXPECT_EQ(page.m_lpBound, lpOut);
        EXPECT_EQ(page.m_nEnables, 1);
        // The edited copy went back to the entry it was taken from.
        EXPECT_EQ(page.m_Entries.At(r.index), "changed");
        EXPECT_EQ(page.m_Entries.At(0), "E0");
    }
}

TEST(DataPage, StepRecordOnOnlyTheDefaultEntryChangesNothing)
{
    StepPage page(1);
    int index = 0;
    page.m_Edited = "changed";
    std::string* lpOut = nullptr;
    // There is no entry 1 to go to, so the step returns 0 before anything is written: "changed"
    // must not reach the default entry.
    EXPECT_EQ(StepRecord(&lpOut, &index, 1, page, nullptr), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(lpOut, nullptr);
    EXPECT_EQ(page.m_Entries.At(0), "E0");
}
