// The menus' term list drawn with Font16 on a real device (placement recorded).
#include <cstring>

#include "game/app/RecordOps.h"
#include "game/display/Font.h"
#include "project/Globals.h"
#include "tests/game/display/ui/DisplayDeviceTest.h"

namespace {

// Draws two terms through the global Font16 on a test device and compares the recorded cells with
// expected positions. The test creates the font, swaps the first two terms of the shared list,
// records what DrawTextList draws, and puts the old terms back before it checks the records.
// TearDown detaches the recorder and releases the font before the base class tears down.
class TextList : public DisplayDeviceTest
{
protected:
    void TearDown() override
    {
        SetFontDrawRecorder(nullptr);
        Font16.Release();
        DisplayDeviceTest::TearDown();
    }
};

TEST_F(TextList, TermsOnePerLineAfterTheCursorRoomAndPercentAsItStands)
{
    ASSERT_TRUE(Start(1));
    FontSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    std::strcpy(spec.szFace, "ＭＳ ゴシック");
    spec.nHeight = spec.nCellWidth = spec.nCellHeight = 16;
    spec.nTextColor = 241;
    spec.nWindowBmp = spec.nSymbolBmp = -1;
    spec.nCache = 1;
    ASSERT_EQ(Font16.Create(&spec), 1);
    ASSERT_GE(g_SystemData.m_vTerms.Size(), 2);
    const std::string old0 = g_SystemData.m_vTerms[0];
    const std::string old1 = g_SystemData.m_vTerms[1];
    g_SystemData.m_vTerms[0] = "はい";
    g_SystemData.m_vTerms[1] = "9%";
    cVector<FontDrawRecord> records;
    SetFontDrawRecorder(&records);
    // The text starts at 100 + 16 = 116, one cell in from the given x. The second call passes 0
    // where this one passes 2 and must add no records, so four stay expected.
    DrawTextList(nullptr, 100, 50, 0, 2, 1);
    DrawTextList(nullptr, 100, 50, 0, 0, 1);
    // The terms go back before the next ASSERT, which would leave the body early and keep the
    // changed list for later tests.
    g_SystemData.m_vTerms[0] = old0;
    g_SystemData.m_vTerms[1] = old1;
    const struct
    {
        int nWhat;
        const char* lpChar;
        int x, y;
    } expected[] = {{FontDrawRecord::kFullCell, "は", 116, 50},
                    {FontDrawRecord::kFullCell, "い", 132, 50},
                    {FontDrawRecord::kHalfCell, "9", 116, 66},
                    {FontDrawRecord::kHalfCell, "%", 132, 66}};
    ASSERT_EQ(records.Size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].nWhat, expected[i].nWhat);
        EXPECT_STREQ(records[i].szChar, expected[i].lpChar);
        EXPECT_EQ(records[i].x, expected[i].x);
        EXPECT_EQ(records[i].y, expected[i].y);
    }
}

} // namespace
