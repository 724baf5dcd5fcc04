/*
 * Tests sound preview from a combo, the filling of an item combo, and music preview against small
 * tables built in each test. The two combo tests bind their controls first, then run one step
 * inside a modal dialog, since the controls need live windows. Values read there go into locals
 * that are checked after the dialog has closed. A box recorder stands by to count the error boxes
 * and keep their text.
 */
#include "editor/controls/DbCombos.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BgmPlayer.h"
#include "common/MciSound.h"
#include "project/DbMedia.h"
#include "project/Item.h"
#include "tests/common/SmfBytes.h"
#include "tests/editor/controls/ui/EditorControlsTestIds.h"
#include "tests/editor/controls/ui/EditorWindowTest.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {
using DbComboWindow = cEditorStepTest<43>;

// Splits the value into four bytes, lowest first, as RIFF fields need: 11025 is 0x2B11 and gives
// 11 2B 00 00.
std::string Le32(std::uint32_t v)
{
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

// A short PCM wave file of silence: 8 bits, mono, 11,025 Hz.
std::string Wave()
{
    // One byte per sample, so 1102 samples last about a tenth of a second; the even count needs no
    // RIFF pad byte.
    const std::uint32_t n = 1102;
    std::string fmt = Bytes({1, 0, 1, 0}) + Le32(11025) + Le32(11025) + Bytes({1, 0, 8, 0});
    // Unsigned 8-bit samples rest at 0x80, not 0. The body is 4 + 8 + 16 + 8 + 1102 = 1138 bytes,
    // which is the size the RIFF header must carry.
    std::string body = "WAVE" + std::string("fmt ") + Le32(16) + fmt + "data" + Le32(n) + std::string(n, '\x80');
    return "RIFF" + Le32(std::uint32_t(body.size())) + body;
}

// CB_GETLBTEXT takes no buffer size, so a line must fit in 63 characters. A bad index leaves the
// buffer empty and gives "".
std::string ItemText(HWND hCombo, int nPos)
{
    char buf[64] = "";
    SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(buf));
    return buf;
}
} // namespace

TEST_F(DbComboWindow, SoundPreviewPlaysOnlyAPlayableEntryOfTheTable)
{
    cTempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("ok.wav"), Wave()));
    // Entries 0 and 3 keep an empty path; index 4 is the last valid one.
    cVector<cDbSound> sounds(5);
    sounds[1].m_Path = dir.File("ok.wav");
    sounds[2].m_Path = dir.File("missing.wav");
    sounds[4].m_Path = dir.File("ok.wav");
    cMciSound player;
    player.Init();
    // The named string keeps the pointer in the list below valid during Open.
    const std::string first = dir.File("ok.wav");
    const char* names[] = {first.c_str(), nullptr};
    ASSERT_TRUE(player.Open("waveaudio", names));

    const std::vector<std::string> lines = {"なし", "01 a", "02 b", "03 c", "04 d", "05 beyond"};
    short nShort = 0;
    int nInt = 0;
    cCtrlVector<cCtrlCombo<short>> shorts(1);
    cCtrlVector<cCtrlCombo<int>> ints(1);
    shorts.At(0).GetBind().Init(IDC_EC_COMBO1, &nShort, &lines, 0);
    ints.At(0).GetBind().Init(IDC_EC_COMBO2, &nInt, &lines, 0);
    struct Row
    {
        int nSel;
        int nResult;
        size_t nBoxes;
    };
    // "なし", a playable file, a file that cannot be played, an entry that names no file (nothing to
    // play, no failed load), the last entry, beyond the table.
    const Row rows[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {4, 1, 0}, {5, 0, 0}};
    std::vector<int> shortResults, intResults;
    std::vector<size_t> boxes;
    cBoxRecorder recorder;
    Run(IDD_EDITOR_CONTROLS_TEST, {[&](cProbeDlg<43>& d) {
            d.AttachCtrls(shorts);
            d.AttachCtrls(ints);
            for (const Row& r : rows) {
                recorder.Clear();
                // CB_SETCURSEL sends no CBN_SELCHANGE, so the preview has to find the new
                // selection without a notification.
                SendMessageA(shorts.At(0).GetHwnd(), CB_SETCURSEL, static_cast<WPARAM>(r.nSel), 0);
                SendMessageA(ints.At(0).GetHwnd(), CB_SETCURSEL, static_cast<WPARAM>(r.nSel), 0);
                shortResults.push_back(PreviewLoadDbItem(d.GetHwnd(), shorts, IDC_EC_COMBO1, sounds, player));
                intResults.push_back(PreviewLoadDbItemInt(d.GetHwnd(), ints, IDC_EC_COMBO2, sounds, player));
                boxes.push_back(recorder.Count());
                if (recorder.Count()) {
                    EXPECT_EQ("読み込み失敗！", recorder.Last().text);
                    EXPECT_EQ("エラー", recorder.Last().caption);
                }
            }
            player.Stop(0);
        }});
    // Stops here if the step did not cover every row, because the loop below indexes the result
    // vectors by row.
    ASSERT_EQ(shortResults.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].nSel);
        EXPECT_EQ(rows[i].nResult, shortResults[i]);
        EXPECT_EQ(rows[i].nResult, intResults[i]);
        // One box from each of the two combos.
        EXPECT_EQ(rows[i].nBoxes * 2, boxes[i]);
    }
    player.Shutdown();
}

TEST_F(DbComboWindow, ItemPaletteComboListsEntriesFromOne)
{
    cVector<cEdItem> items(3);
    items[1].m_strName = "key";
    items[2].m_strName = "coin";
    int nItem = 1;
    cCtrlVector<cCtrlCombo<int>> ints(1);
    const std::vector<std::string> empty;
    ints.At(0).GetBind().Init(IDC_EC_COMBO3, &nItem, &empty, 1);
    std::vector<std::string> texts;
    int nCount = 0;
    std::string a, b;
    Run(IDD_EDITOR_CONTROLS_TEST, {[&](cProbeDlg<43>& d) {
            d.AttachCtrls(ints);
            FillItemPaletteCombo(ints, IDC_EC_COMBO3, texts, items);
            nCount = ints.At(0).GetCount();
            // Read inside the step, while the combo's window still exists.
            a = ItemText(ints.At(0).GetHwnd(), 0);
            b = ItemText(ints.At(0).GetHwnd(), 1);
        }});
    EXPECT_EQ(2, nCount);
    EXPECT_EQ("001 key", a);
    EXPECT_EQ("002 coin", b);
}

// "再生" of a music entry: an entry that names no file plays nothing and shows nothing; a file that
// cannot be played is told.
TEST_F(DbComboWindow, MusicPreviewOfAnEntryWithoutAFileShowsNothing)
{
    cTempDir dir;
    BgmEntry oggs[1] = {};
    BgmEntry midis[1] = {};
    cBgmPlayer player;
    ASSERT_EQ(player.Init(1, oggs, midis, 1, 0), 1);
    cDbBgm none;
    cDbBgm missing;
    missing.m_Path = dir.File("missing.ogg");
    cBoxRecorder boxes;
    EXPECT_EQ(PreviewMusic(none, player), 0);
    EXPECT_EQ(boxes.Count(), 0u);
    // The recorder is not cleared between the calls, so the single box counted next comes from
    // this one.
    EXPECT_EQ(PreviewMusic(missing, player), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "読み込み失敗！");
    player.Release();
}
