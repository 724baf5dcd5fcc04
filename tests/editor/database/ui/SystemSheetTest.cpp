// The System settings sheet of command 40122 through its real pages on a sample copy: enables,
// the font preview, apply and cancel, a file that cannot be written, the stock page's buttons, the
// terms' limits and a damaged System.ini row.
#include "editor/database/SystemSheet.h"

#include "tests/editor/database/ui/SheetWindowFixture.h"

#include <string>

#include "common/BgmPlayer.h"
#include "common/MidiStream.h"
#include "editor/database/SystemPages.h"
#include "project/SystemData.h"
#include "tests/support/DialogRecorder.h"

namespace {

using namespace sheet_steps;

const char kSystemPath[] = "data\\System.dat";

std::string Repeat(const char* lpChar, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += lpChar;
    return s;
}

class SystemSheetWindow : public SheetWindow<cSystemSheet, &cMainWnd::SystemSheetSlot>
{
protected:
    // Opens the sheet with command 40122; page "1"'s window.
    static HWND OpenSheet() { return OpenWith<cDlgSysGeneral>(IDM_SYSTEM); }
    static HWND ShowPage(int nPage)
    {
        PropSheet_SetCurSel(Sheet(), nullptr, nPage);
        PumpFor(30);
        cSysPage* lpPage = SheetObject() ? SheetObject()->Page(nPage) : nullptr;
        return lpPage ? lpPage->GetHwnd() : nullptr;
    }
};

} // namespace

// Pages "1" and "2" on a new record: the font list and preview, the enables, then Cancel after an
// apply gives back the applied record and leaves the file as the apply wrote it.
TEST_F(SystemSheetWindow, GeneralAndStoryPagesFollowTheirBoxesAndCancelRestores)
{
    cBoxRecorder boxes;
    g_SystemData = cSystemData();
    HWND hPage = OpenSheet();
    ASSERT_NE(hPage, nullptr);
    char caption[64] = "";
    GetWindowTextA(Sheet(), caption, sizeof caption);
    EXPECT_STREQ(caption, "システムの設定");
    // The other windows are disabled while the sheet is open.
    EXPECT_TRUE(Disabled(g_MainWnd->GetHwnd()));

    EXPECT_EQ(SendDlgItemMessageA(hPage, IDC_SYS1_FONT, CB_GETCOUNT, 0, 0), 122);
    EXPECT_EQ(SendDlgItemMessageA(hPage, IDC_SYS1_FONT, CB_GETCURSEL, 0, 0), 60);
    EXPECT_EQ(Text(hPage, IDC_SYS1_FONT), "ＭＳ Ｐゴシック");
    struct Rule
    {
        int nBox;
        int nTarget;
    };
    for (const Rule& r : {Rule{IDC_SYS1_SPACE_PAUSE, IDC_SYS1_HIDE_ON_PAUSE}, Rule{IDC_SYS1_CLEAR_1UP, IDC_SYS1_SCORE_1UP},
                          Rule{IDC_SYS1_INVINCIBLE, IDC_SYS1_INVINCIBLE_SPEED}}) {
        SCOPED_TRACE(r.nTarget);
        EXPECT_EQ(Enabled(hPage, r.nTarget), Checked(hPage, r.nBox));
        Click(hPage, r.nBox);
        EXPECT_EQ(Enabled(hPage, r.nTarget), Checked(hPage, r.nBox));
        Click(hPage, r.nBox);
        EXPECT_EQ(Enabled(hPage, r.nTarget), Checked(hPage, r.nBox));
    }
    // The spin of an edit goes with it.
    Click(hPage, IDC_SYS1_INVINCIBLE);
    EXPECT_EQ(Enabled(hPage, IDC_SYS1_INVINCIBLE_SPEED_SPIN), Checked(hPage, IDC_SYS1_INVINCIBLE));

    // The preview makes its font for each paint and deletes it.
    HWND hPreview = GetDlgItem(hPage, IDC_SYS1_PREVIEW);
    RedrawWindow(hPreview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const DWORD nGdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 100; ++i)
        RedrawWindow(hPreview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), nGdiBefore);
    // (Wine counts no GDI objects: the font of the last paint is gone as well.)
    const HFONT hLast = cDlgSysGeneral::s_lpInstance->LastPreviewFont();
    EXPECT_NE(hLast, nullptr);
    EXPECT_EQ(GetObjectType(hLast), 0u);

    // Page "2": clearing the shared lives clears and disables the two map boxes; ticking it again
    // leaves them clear.
    HWND hStory = ShowPage(kSysPageStory);
    ASSERT_NE(hStory, nullptr);
    EXPECT_TRUE(Checked(hStory, IDC_SYS2_MAP_AFTER_DEATH));
    Click(hStory, IDC_SYS2_SHARED_LIVES);
    for (int nId : {IDC_SYS2_MAP_AFTER_DEATH, IDC_SYS2_LIVES_ON_MAP}) {
        EXPECT_FALSE(Checked(hStory, nId));
        EXPECT_FALSE(Enabled(hStory, nId));
    }
    Click(hStory, IDC_SYS2_SHARED_LIVES);
    for (int nId : {IDC_SYS2_MAP_AFTER_DEATH, IDC_SYS2_LIVES_ON_MAP}) {
        EXPECT_FALSE(Checked(hStory, nId));
        EXPECT_TRUE(Enabled(hStory, nId));
    }
    // "∞" disables the lives edit and keeps its value.
    EXPECT_TRUE(Checked(hStory, IDC_SYS2_STORY_INFINITE));
    EXPECT_FALSE(Enabled(hStory, IDC_SYS2_STORY_LIVES));
    Click(hStory, IDC_SYS2_STORY_INFINITE);
    EXPECT_TRUE(Enabled(hStory, IDC_SYS2_STORY_LIVES));
    SetDlgItemTextA(hStory, IDC_SYS2_STORY_LIVES, "7");
    Click(hStory, IDC_SYS2_STORY_INFINITE);
    EXPECT_FALSE(Enabled(hStory, IDC_SYS2_STORY_LIVES));
    EXPECT_EQ(Text(hStory, IDC_SYS2_STORY_LIVES), "7");

    // Apply stores both pages and writes the file.
    SetDlgItemTextA(hPage, IDC_SYS1_TITLE, "First");
    Press(PSBTN_APPLYNOW);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(g_SystemData.m_strTitle, "First");
    EXPECT_EQ(g_SystemData.m_vLives[0], 7);
    EXPECT_EQ(g_SystemData.m_vInfiniteLives[0], 1);
    EXPECT_EQ(g_SystemData.m_bStoryMapAfterDeath, 0);
    const std::string applied = FileBytes(kSystemPath);

    // Edits after the apply, a browsed sound among them (written to the record at once), then
    // Cancel: the record is the applied one and the file stays as the apply wrote it.
    SetDlgItemTextA(hPage, IDC_SYS1_TITLE, "Second");
    Click(hStory, IDC_SYS2_MAP_AFTER_DEATH);
    HWND hStock = ShowPage(kSysPageStock);
    cDialogRecorder dialogs;
    dialogs.Choose(m_Project.Path() + "wave\\Jump.wav");
    Click(hStock, IDC_SYS3_SOUND_BROWSE_3);
    EXPECT_NE(Text(hStock, IDC_SYS3_SOUND_3), "");
    EXPECT_EQ(g_SystemData.m_vSounds[3], Text(hStock, IDC_SYS3_SOUND_3));
    Close(PSBTN_CANCEL);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(g_SystemData.m_strTitle, "First");
    EXPECT_EQ(g_SystemData.m_bStoryMapAfterDeath, 0);
    EXPECT_EQ(g_SystemData.m_vSounds[3], "");
    EXPECT_EQ(FileBytes(kSystemPath), applied);
}

// OK on a read-only data\System.dat: one box naming the file, the sheet stays and the record
// keeps the edit; once writable, OK writes it and a reload reads the new title back.
TEST_F(SystemSheetWindow, AFailedWriteShowsOneBoxAndKeepsTheSheetOpen)
{
    cBoxRecorder boxes;
    ASSERT_EQ(LoadSystemDataFile(), 1);
    const std::string before = FileBytes(kSystemPath);
    ASSERT_FALSE(before.empty());
    ASSERT_NE(SetFileAttributesA(kSystemPath, FILE_ATTRIBUTE_READONLY), 0);
    HWND hPage = OpenSheet();
    ASSERT_NE(hPage, nullptr);
    ShowPage(kSysPageCompat3);
    ShowPage(kSysPageGeneral);
    SetDlgItemTextA(hPage, IDC_SYS1_TITLE, "Kestrel Quest");
    Press(PSBTN_OK);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, std::string(kSystemPath) + " の保存に失敗しました！\nファイルが読み取り専用です。");
    EXPECT_NE(g_MainWnd->SystemSheetSlot(), nullptr);
    EXPECT_NE(SendMessageA(Sheet(), PSM_GETCURRENTPAGEHWND, 0, 0), 0);
    EXPECT_EQ(g_SystemData.m_strTitle, "Kestrel Quest");
    EXPECT_EQ(FileBytes(kSystemPath), before);

    SetFileAttributesA(kSystemPath, FILE_ATTRIBUTE_NORMAL);
    Close(PSBTN_OK);
    EXPECT_EQ(boxes.Count(), 1u);
    g_SystemData = cSystemData();
    ASSERT_EQ(LoadSystemDataFile(), 1);
    EXPECT_EQ(g_SystemData.m_strTitle, "Kestrel Quest");
}

// Pages "3" and "4": the stock and status enables, the bitmap format, the music preview (nothing
// for "なし", stopped when the sheet closes from another page).
TEST_F(SystemSheetWindow, StockAndStatusPagesAndTheMusicPreview)
{
    cBoxRecorder boxes;
    ASSERT_EQ(LoadSystemDataFile(), 1);
    g_SystemData.m_vStock[0] = 1;
    g_SystemData.m_vStockReset[0] = 1;
    g_SystemData.m_nBitmapFormat = 0;
    g_SystemData.m_byTransGreen = 177;
    ASSERT_NE(OpenSheet(), nullptr);
    HWND hStock = ShowPage(kSysPageStock);
    ASSERT_NE(hStock, nullptr);

    EXPECT_TRUE(Enabled(hStock, IDC_SYS3_RESET_0));
    Click(hStock, IDC_SYS3_STOCK_0);
    EXPECT_FALSE(Enabled(hStock, IDC_SYS3_RESET_0));
    EXPECT_TRUE(Checked(hStock, IDC_SYS3_RESET_0));
    for (int nId : {IDC_SYS3_TRANS_R, IDC_SYS3_TRANS_G, IDC_SYS3_TRANS_B})
        EXPECT_FALSE(Enabled(hStock, nId));
    Choose(hStock, IDC_SYS3_BMP_FORMAT, 1);
    for (int nId : {IDC_SYS3_TRANS_R, IDC_SYS3_TRANS_G, IDC_SYS3_TRANS_B, IDC_SYS3_TRANS_G_SPIN})
        EXPECT_TRUE(Enabled(hStock, nId));
    Choose(hStock, IDC_SYS3_BMP_FORMAT, 0);
    EXPECT_FALSE(Enabled(hStock, IDC_SYS3_TRANS_G));

    // "なし" plays nothing; a song of the sample plays until the sheet closes (entries 6 and 7 are
    // MIDI songs of the sample, 1 to 5 the same songs as Ogg).
    Choose(hStock, IDC_SYS3_MUSIC_0, 0);
    Click(hStock, IDC_SYS3_MUSIC_PLAY_0);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(g_BgmPlayer.CurrentSlot(), -1);
    Choose(hStock, IDC_SYS3_MUSIC_1, 6);
    Click(hStock, IDC_SYS3_MUSIC_PLAY_1);
    EXPECT_EQ(boxes.Count(), 0u);
    cMidiStream* lpStream = g_BgmPlayer.StreamPlayer(0);
    ASSERT_NE(lpStream, nullptr);
    EXPECT_EQ(lpStream->GetState(), cMidiStream::kPlaying);
    // Another song, and the same one again, while one plays: the playing song gives way.
    Choose(hStock, IDC_SYS3_MUSIC_2, 7);
    Click(hStock, IDC_SYS3_MUSIC_PLAY_2);
    Click(hStock, IDC_SYS3_MUSIC_PLAY_2);
    EXPECT_EQ(boxes.Count(), 0u);
    lpStream = g_BgmPlayer.StreamPlayer(0);
    ASSERT_NE(lpStream, nullptr);
    EXPECT_EQ(lpStream->GetState(), cMidiStream::kPlaying);

    // Page "4": a status item's text edit needs "表示" and the symbol box clear; the
    // registration kinds follow the option menu's ranking box.
    HWND hStatus = ShowPage(kSysPageStatus);
    ASSERT_NE(hStatus, nullptr);
    CheckDlgButton(hStatus, IDC_SYS4_HUD_SHOWN_1, BST_CHECKED);
    CheckDlgButton(hStatus, IDC_SYS4_HUD_SYMBOL_1, BST_CHECKED);
    Click(hStatus, IDC_SYS4_HUD_SYMBOL_1);
    EXPECT_TRUE(Enabled(hStatus, IDC_SYS4_HUD_TEXT_1));
    EXPECT_TRUE(Enabled(hStatus, IDC_SYS4_HUD_DIGITS_1));
    Click(hStatus, IDC_SYS4_HUD_SYMBOL_1);
    EXPECT_FALSE(Enabled(hStatus, IDC_SYS4_HUD_TEXT_1));
    Click(hStatus, IDC_SYS4_HUD_SHOWN_1);
    EXPECT_FALSE(Enabled(hStatus, IDC_SYS4_HUD_TEXT_1));
    EXPECT_FALSE(Enabled(hStatus, IDC_SYS4_HUD_SYMBOL_1));
    EXPECT_FALSE(Enabled(hStatus, IDC_SYS4_HUD_DIGITS_1));
    CheckDlgButton(hStatus, IDC_SYS4_OPT_SHOWN_3, BST_UNCHECKED);
    Click(hStatus, IDC_SYS4_OPT_SHOWN_3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Enabled(hStatus, IDC_SYS4_RANK_KIND_0 + i));
    Click(hStatus, IDC_SYS4_OPT_SHOWN_3);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Enabled(hStatus, IDC_SYS4_RANK_KIND_0 + i));

    // OK from page "4": the stock flag is stored clear, the reset flag kept, the colour kept while
    // its edits were disabled.
    Close(PSBTN_OK);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_NE(lpStream->GetState(), cMidiStream::kPlaying);
    EXPECT_EQ(g_SystemData.m_vStock[0], 0);
    EXPECT_EQ(g_SystemData.m_vStockReset[0], 1);
    EXPECT_EQ(g_SystemData.m_byTransGreen, 177);
    EXPECT_EQ(g_SystemData.m_vHud[1].m_bShown, 0);
    EXPECT_EQ(g_SystemData.m_vOptionMenu[3].m_bShown, 0);
}

// Page "5" keeps each term within its limit; page "6" on a file whose numeric row 2 claims to be
// a text opens without a box and stores the row as a number.
TEST_F(SystemSheetWindow, TermsKeepTheirLimitsAndADamagedIniRowIsStoredByItsRow)
{
    cBoxRecorder boxes;
    ASSERT_EQ(LoadSystemDataFile(), 1);
    g_SystemData.m_vIniKeys[2].m_nKind = cSysIniKey::kKindText;
    g_SystemData.m_vIniKeys[2].m_nDefault = 16;
    ASSERT_EQ(g_SystemData.SaveToPath(kSystemPath), 1);
    g_SystemData = cSystemData();
    ASSERT_EQ(LoadSystemDataFile(), 1);
    ASSERT_EQ(g_SystemData.m_vIniKeys[2].m_nKind, cSysIniKey::kKindText);

    ASSERT_NE(OpenSheet(), nullptr);
    HWND hTerms = ShowPage(kSysPageTerms);
    ASSERT_NE(hTerms, nullptr);
    SetDlgItemTextA(hTerms, IDC_SYS5_TERM_16, Repeat("あ", 30).c_str());
    SetDlgItemTextA(hTerms, IDC_SYS5_TERM_25, Repeat("い", 20).c_str());
    SetDlgItemTextA(hTerms, IDC_SYS5_TERM_0, Repeat("う", 10).c_str());
    SetDlgItemTextA(hTerms, IDC_SYS5_TERM_1, "");
    HWND hIni = ShowPage(kSysPageIni);
    ASSERT_NE(hIni, nullptr);
    EXPECT_EQ(Text(hIni, IDC_SYS6_VALUE_2), "16");
    EXPECT_EQ(Text(hIni, IDC_SYS6_KEY_2), "Bpp");
    SetDlgItemTextA(hIni, IDC_SYS6_VALUE_3, "150");
    Close(PSBTN_OK);
    EXPECT_EQ(boxes.Count(), 0u);

    EXPECT_EQ(g_SystemData.m_vTerms[16], Repeat("あ", 24));
    EXPECT_EQ(g_SystemData.m_vTerms[25], Repeat("い", 16));
    EXPECT_EQ(g_SystemData.m_vTerms[0], Repeat("う", 8));
    EXPECT_EQ(g_SystemData.m_vTerms[1], "");
    EXPECT_EQ(g_SystemData.m_vIniKeys[3].m_nDefault, 99);
    g_SystemData = cSystemData();
    ASSERT_EQ(LoadSystemDataFile(), 1);
    EXPECT_EQ(g_SystemData.m_vIniKeys[2].m_nKind, cSysIniKey::kKindNumber);
    EXPECT_EQ(g_SystemData.m_vIniKeys[2].m_nDefault, 16);
    EXPECT_EQ(g_SystemData.m_vIniKeys[8].m_nKind, cSysIniKey::kKindText);
    EXPECT_EQ(g_SystemData.m_vTerms[16], Repeat("あ", 24));
}
