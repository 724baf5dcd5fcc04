// The database window opened by the main window's command on a sample copy: its pages, the apply
// and cancel, the idle step's pacing, the anime pattern dialog and a save that cannot write a file.
#include "editor/database/DatabaseWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/ModalWatcher.h"

#include <prsht.h>

#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/FrameTimer.h"
#include "editor/app/ChipDraw.h"
#include "editor/app/EditorGlobals.h"
#include "editor/database/AnimePages.h"
#include "project/CommonPalette.h"
#include "project/Database.h"
#include "project/Globals.h"
#include "tests/support/TempDir.h"

namespace {

// The eleven files an apply writes, in the order they are written.
std::vector<std::string> SavedFiles()
{
    std::vector<std::string> files;
    for (int t = 0; t < kDbTableCount; ++t)
        files.push_back(DbDataPath(static_cast<DbTableId>(t)));
    files.push_back(g_PathTable[kPathWorldMap]);
    return files;
}

ULONGLONG WriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

void SetOldWriteTime(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    SYSTEMTIME st = {2001, 1, 0, 1, 0, 0, 0, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    SetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
}

// A 32 x 32 picture of a character graphic's cell over colour 0, as the previews draw it.
bool DrawCharaCell(cBitmap& bmp, int nNo, int nCell)
{
    if (!bmp.Create(32, 32, 32, 0))
        return false;
    bmp.FillRgb(g_SharedPalette[0]);
    cEdChara chara;
    chara.m_byGraphicKind = 1;
    chara.m_sGraphicNo = static_cast<std::int16_t>(nNo);
    chara.m_sGraphicShift = static_cast<std::int16_t>(nCell);
    DrawRecordGraphic(bmp, 0, 0, &chara, 0);
    return true;
}

bool SameBits(const cBitmap& a, const cBitmap& b)
{
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (Pixel(a, x, y) != Pixel(b, x, y))
                return false;
        }
    }
    return true;
}

DWORD s_nNow = 0;
int s_nClockReads = 0;
DWORD InjectedClock()
{
    ++s_nClockReads;
    return ++s_nNow;
}

class DatabaseWindow : public MainWindow
{
protected:
    static cDatabaseWnd* Db() { return static_cast<cDatabaseWnd*>(g_MainWnd->DatabaseSlot()); }
    static HWND Sheet() { return Db() ? Db()->GetHwnd() : nullptr; }
    static HWND PageHwnd(int nPage) { return Db() && Db()->Page(nPage) ? Db()->Page(nPage)->GetHwnd() : nullptr; }

    static void Open()
    {
        Command(IDM_DATABASE);
        ASSERT_NE(Db(), nullptr);
        ASSERT_NE(Sheet(), nullptr);
    }
    static void Select(int nPage)
    {
        SendMessageA(Sheet(), PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
        PumpFor(20);
    }
    // Presses OK or Cancel and waits until the registry has ended the window.
    static bool Close(int nButton)
    {
        PostMessageA(Sheet(), PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
        // The registry ends a closed sheet when the next message passes its filter.
        return Pump(
            [] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return Db() == nullptr;
            },
            5000);
    }
    static void Notify(HWND hPage, int nId, WORD nCode)
    {
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(GetDlgItem(hPage, nId)));
    }
    static void SetText(HWND hPage, int nId, const char* lpText) { SetDlgItemTextA(hPage, nId, lpText); }
    static void ChooseKind(HWND hPage, int nKind)
    {
        SendDlgItemMessageA(hPage, IDC_DB_SAMPLE_KIND, CB_SETCURSEL, static_cast<WPARAM>(nKind), 0);
        Notify(hPage, IDC_DB_SAMPLE_KIND, CBN_SELCHANGE);
    }
    static void ChooseRow(HWND hPage, int nId, int nRow, bool bMulti)
    {
        if (bMulti) {
            SendDlgItemMessageA(hPage, nId, LB_SETSEL, FALSE, -1);
            SendDlgItemMessageA(hPage, nId, LB_SETSEL, TRUE, nRow);
            SendDlgItemMessageA(hPage, nId, LB_SETCARETINDEX, static_cast<WPARAM>(nRow), 0);
        } else {
            SendDlgItemMessageA(hPage, nId, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
        }
        Notify(hPage, nId, LBN_SELCHANGE);
    }
    static std::string Line(HWND hPage, int nId, int nRow)
    {
        char text[256] = "";
        SendDlgItemMessageA(hPage, nId, LB_GETTEXT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(text));
        return text;
    }
};

// Cancel after an edit keeps the tables and files; OK writes the ten tables and the world map in
// order (entry 0 of both effect tables with kind 0) and calls the main window back when it closes.
TEST_F(DatabaseWindow, CancelKeepsAndOkWritesEveryTableInOrder)
{
    const std::vector<std::string> files = SavedFiles();
    for (const std::string& f : files)
        SetOldWriteTime(f);
    const ULONGLONG old = WriteTime(files[0]);
    const std::string oldName = g_Database.m_Animes.At(1).m_Name;

    Open();
    char title[64] = "";
    GetWindowTextA(Sheet(), title, sizeof title);
    EXPECT_STREQ(title, "データベース");
    EXPECT_EQ(Db()->CurPage(), kDbPageAnimeSet);
    EXPECT_FALSE(IsWindowEnabled(g_MainWnd->GetHwnd()));
    // The set's four animations, "%s ×%d".
    HWND hSet = PageHwnd(kDbPageAnimeSet);
    ASSERT_EQ(SendDlgItemMessageA(hSet, IDC_DB_ANIME_LIST, LB_GETCOUNT, 0, 0), 4);
    const cDbAnimeSet& set0 = g_Database.m_AnimeSets.At(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Line(hSet, IDC_DB_ANIME_LIST, i), AnimeLineText(set0.m_Entries.At(i)));
    Select(kDbPageAnime);
    HWND hAnime = PageHwnd(kDbPageAnime);
    ASSERT_NE(hAnime, nullptr);
    SetText(hAnime, IDC_DB_NAME, "変えた");
    EXPECT_EQ(cDlgAnime::s_lpInstance->Work().At(1).m_Name, "変えた");
    ASSERT_TRUE(Close(PSBTN_CANCEL));
    EXPECT_EQ(g_Database.m_Animes.At(1).m_Name, oldName);
    for (const std::string& f : files)
        EXPECT_EQ(WriteTime(f), old) << f;
    EXPECT_TRUE(IsWindowEnabled(g_MainWnd->GetHwnd()));

    g_Database.m_CharaEffects.At(0).m_nType = 3;
    g_Database.m_ScrEffects.At(0).m_nType = 3;
    Open();
    cBoxRecorder boxes;
    ASSERT_TRUE(Close(PSBTN_OK));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(IsWindowEnabled(g_MainWnd->GetHwnd()));
    ULONGLONG prev = old;
    for (const std::string& f : files) {
        const ULONGLONG t = WriteTime(f);
        EXPECT_GT(t, old) << f;
        EXPECT_GE(t, prev) << f;
        prev = t;
    }
    cVector<cDbCharaEffect> chara;
    cVector<cDbScrEffect> scr;
    ASSERT_EQ(cDatabase::LoadTable(chara, DbDataPath(kDbCharaEffect)), 1);
    ASSERT_EQ(cDatabase::LoadTable(scr, DbDataPath(kDbScrEffect)), 1);
    EXPECT_EQ(chara.At(0).m_nType, 0);
    EXPECT_EQ(scr.At(0).m_nType, 0);
}

// With page 0 current the idle step runs the preview once per 1/60 s of the clock; with page 2 it
// waits for a message and steps nothing.
TEST_F(DatabaseWindow, IdleStepPacesOnlyTheAnimatedPages)
{
    Open();
    const MillisecondSource prevClock = SetMillisecondSource(&InjectedClock);
    ResetFrameTimers();
    g_AnimePreview.Set(cVector<AnimeSequence>{AnimeSequence{{5, 600, 0}, {-2, 0, 0}}});
    const DWORD start = s_nNow;
    for (int i = 0; i < 6; ++i)
        OnIdle();
    EXPECT_EQ(g_AnimePreview.TickCount(), 6);
    // The first frame is due at once, each further one 16 ms (1000 / 60) later.
    EXPECT_GE(s_nNow - start, 5u * 16u);
    EXPECT_LT(s_nNow - start, 6u * 16u);

    Select(kDbPageCharaBmp);
    const int nReads = s_nClockReads;
    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
    OnIdle();
    EXPECT_EQ(s_nClockReads, nReads);
    EXPECT_EQ(g_AnimePreview.TickCount(), 6);
    SetMillisecondSource(prevClock);
    ResetFrameTimers();
    ASSERT_TRUE(Close(PSBTN_CANCEL));
}

// The pattern dialog from the set page: "コマンドを実行する" disabled, the set's sample copied into
// "飛行", previewed with the flying shift; from the anime page: the box enabled, Cancel keeps the
// default frame a frameless animation got. The kind rules of the sample fields.
TEST_F(DatabaseWindow, PatternDialogAndKindRules)
{
    g_Database.m_CharaBmps.resize(3);
    g_Database.m_Animes.At(1).m_Frames.clear();
    Open();
    HWND hSet = PageHwnd(kDbPageAnimeSet);
    cDlgAnimeSet* lpSet = cDlgAnimeSet::s_lpInstance;
    ASSERT_NE(lpSet, nullptr);
    // A character graphic and start frame whose cell with the flying shift 4 differs from the cell
    // without it.
    const int nFrame = lpSet->Current().m_Entries.At(2).m_Frames.At(0).m_nFrame;
    int nNo = 0;
    int nStart = 0;
    for (int n = 1; n < 15 && !nNo; ++n) {
        for (int st = 0; st < 16 && !nNo; ++st) {
            cBitmap a;
            cBitmap b;
            ASSERT_TRUE(DrawCharaCell(a, n, st + nFrame + 4) && DrawCharaCell(b, n, st + nFrame));
            if (!SameBits(a, b)) {
                nNo = n;
                nStart = st;
            }
        }
    }
    ASSERT_NE(nNo, 0);
    ChooseKind(hSet, 1);
    SetDlgItemInt(hSet, IDC_DB_SAMPLE_NO, static_cast<UINT>(nNo), FALSE);
    SetDlgItemInt(hSet, IDC_DB_SAMPLE_START, static_cast<UINT>(nStart), FALSE);
    SetText(hSet, IDC_DB_FLIGHT_SHIFT, "4");
    ChooseRow(hSet, IDC_DB_ANIME_LIST, 2, false);
    ASSERT_EQ(lpSet->AnimeRow(), 2);
    const std::vector<cDbAnimeFrame> framesBefore(lpSet->Current().m_Entries.At(2).m_Frames.begin(),
                                                  lpSet->Current().m_Entries.At(2).m_Frames.end());

    bool bChecked = false;
    WhenDialogOpens([&] {
        cDlgAnimePattern* lpDlg = cDlgAnimePattern::s_lpInstance;
        ASSERT_NE(lpDlg, nullptr);
        HWND h = lpDlg->GetHwnd();
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_AP_COMMAND)));
        const cDbAnime& anime = *lpDlg->Anime();
        EXPECT_EQ(anime.m_bySampleKind, 1);
        EXPECT_EQ(anime.m_sSampleNo, nNo);
        EXPECT_EQ(anime.m_sSampleStart, nStart);
        // The preview: the cell start + frame + flying shift.
        cBitmap want;
        ASSERT_TRUE(DrawCharaCell(want, nNo, nStart + anime.m_Frames.At(0).m_nFrame + 4));
        lpDlg->DrawPreview();
        EXPECT_TRUE(SameBits(lpDlg->GetBmpCtrl().GetBitmap(), want));
        bChecked = true;
        PostMessageA(h, WM_COMMAND, IDC_CANCEL, 0);
    });
    Notify(hSet, IDC_DB_EDIT_PATTERN, BN_CLICKED);
    EXPECT_TRUE(bChecked);
    const cDbAnime& flying = lpSet->Current().m_Entries.At(2);
    EXPECT_EQ(flying.m_sSampleNo, nNo);
    ASSERT_EQ(flying.m_Frames.Size(), static_cast<int>(framesBefore.size()));
    for (size_t i = 0; i < framesBefore.size(); ++i)
        EXPECT_EQ(flying.m_Frames.At(static_cast<int>(i)).m_nFrame, framesBefore[i].m_nFrame);

    Select(kDbPageAnime);
    HWND hAnime = PageHwnd(kDbPageAnime);
    cDlgAnime* lpAnime = cDlgAnime::s_lpInstance;
    ASSERT_NE(lpAnime, nullptr);
    EXPECT_TRUE(lpAnime->Current().m_Frames.empty());
    bChecked = false;
    WhenDialogOpens([&] {
        HWND h = cDlgAnimePattern::s_lpInstance->GetHwnd();
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_AP_COMMAND)));
        bChecked = true;
        PostMessageA(h, WM_COMMAND, IDC_CANCEL, 0);
    });
    Notify(hAnime, IDC_DB_ANIME_PATTERN, BN_CLICKED);
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(lpAnime->Current().m_Frames.Size(), 1);
    EXPECT_TRUE(IsWindowEnabled(Sheet()));

    // "専用bmp" with three special bitmaps: number 1 to 2, start 0 to 239, no picker.
    ChooseKind(hAnime, 4);
    EXPECT_EQ(lpAnime->NumberEdit().GetMin(), 1);
    EXPECT_EQ(lpAnime->NumberEdit().GetMax(), 2);
    EXPECT_EQ(lpAnime->StartEdit().GetMax(), 239);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hAnime, IDC_DB_SAMPLE_START)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hAnime, IDC_DB_SAMPLE_PICK)));
    SetText(hAnime, IDC_DB_SAMPLE_NO, "7");
    EXPECT_LE(lpAnime->Work().At(1).m_sSampleNo, 2);
    // "ブロック": no start frame.
    ChooseKind(hAnime, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hAnime, IDC_DB_SAMPLE_START)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hAnime, IDC_DB_SAMPLE_PICK)));
    EXPECT_EQ(lpAnime->NumberEdit().GetMax(), 119);
    ASSERT_TRUE(Close(PSBTN_CANCEL));
}

// Frame 0 of the player's standing animation given another cell in the pattern dialog; OK with
// data\database\Sound.dat read-only: one box names it, the other files are written (the new cell
// is in AnimeSet.dat), the window stays open with its edits and Sound.dat is unchanged.
TEST_F(DatabaseWindow, PatternRoundTripAndAnUnwritableTable)
{
    int nSet = 0;
    for (const cEdChara& chara : g_CommonPalette.m_vChara) {
        if (chara.IsOccupied() && chara.IsPlayer()) {
            nSet = chara.m_sAnimeSet;
            break;
        }
    }
    ASSERT_GE(nSet, 0);
    ASSERT_LT(nSet, g_Database.m_AnimeSets.Size());
    const int nOld = g_Database.m_AnimeSets.At(nSet).m_Entries.At(0).m_Frames.At(0).m_nFrame;
    const int nNew = (nOld + 5) % 300;

    Open();
    HWND hSet = PageHwnd(kDbPageAnimeSet);
    ChooseRow(hSet, IDC_DB_SET_LIST, nSet, true);
    ChooseRow(hSet, IDC_DB_ANIME_LIST, 0, false);
    WhenDialogOpens([&] {
        HWND h = cDlgAnimePattern::s_lpInstance->GetHwnd();
        SetDlgItemInt(h, IDC_AP_FRAME, static_cast<UINT>(nNew), FALSE);
        PostMessageA(h, WM_COMMAND, IDC_OK, 0);
    });
    Notify(hSet, IDC_DB_EDIT_PATTERN, BN_CLICKED);
    EXPECT_EQ(cDlgAnimeSet::s_lpInstance->Work().At(nSet).m_Entries.At(0).m_Frames.At(0).m_nFrame, nNew);

    const std::string sound = DbDataPath(kDbSound);
    const std::string soundBefore = ReadFileBytes(sound);
    ASSERT_TRUE(SetFileAttributesA(sound.c_str(), FILE_ATTRIBUTE_READONLY));
    cBoxRecorder boxes;
    PostMessageA(Sheet(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(Pump([&] { return boxes.Count() > 0; }, 5000));
    PumpFor(50);
    SetFileAttributesA(sound.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_NE(boxes.Last().text.find(sound), std::string::npos) << boxes.Last().text;
    EXPECT_EQ(boxes.Last().text.find(DbDataPath(kDbAnimeSet)), std::string::npos);
    EXPECT_EQ(boxes.Last().text.find(g_PathTable[kPathWorldMap]), std::string::npos);
    ASSERT_NE(Db(), nullptr);
    EXPECT_TRUE(IsWindow(Sheet()));
    EXPECT_EQ(ReadFileBytes(sound), soundBefore);
    cVector<cDbAnimeSet> sets;
    ASSERT_EQ(cDatabase::LoadTable(sets, DbDataPath(kDbAnimeSet)), 1);
    EXPECT_EQ(sets.At(nSet).m_Entries.At(0).m_Frames.At(0).m_nFrame, nNew);
    ASSERT_TRUE(Close(PSBTN_CANCEL));
}

// A table of only entry 0 shows one entry numbered 1 on its page and stays as loaded on Cancel; the
// entry count takes the page's range (sword types up to 128, sounds up to 9999) and keeps entry 0.
TEST_F(DatabaseWindow, EntryCountsAndTheMinimum)
{
    g_Database.m_Pictures.resize(1);
    const int nSounds = g_Database.m_Sounds.Size();
    Open();
    Select(kDbPagePicture);
    HWND hPicture = PageHwnd(kDbPagePicture);
    ASSERT_NE(hPicture, nullptr);
    ASSERT_EQ(SendDlgItemMessageA(hPicture, IDC_DB_PICTURE_LIST, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Line(hPicture, IDC_DB_PICTURE_LIST, 0).substr(0, 2), "1 ");
    EXPECT_EQ(Line(hPicture, IDC_DB_PICTURE_LIST, 1), std::string(64, '-'));

    Select(kDbPageSwordType);
    cDbPageBase* lpSword = Db()->Page(kDbPageSwordType);
    const int nSwords = lpSword->EntryList().RecordCount();
    EXPECT_EQ(lpSword->SetEntryCount(129), 0);
    EXPECT_EQ(lpSword->EntryList().RecordCount(), nSwords);
    EXPECT_EQ(lpSword->SetEntryCount(128), 1);
    EXPECT_EQ(lpSword->EntryList().RecordCount(), 128);
    Select(kDbPageSound);
    cDbPageBase* lpSound = Db()->Page(kDbPageSound);
    EXPECT_EQ(lpSound->SetEntryCount(9999), 1);
    EXPECT_EQ(lpSound->SetEntryCount(10000), 0);
    EXPECT_EQ(lpSound->SetEntryCount(nSounds + 3), 1);
    EXPECT_EQ(lpSound->EntryList().RecordCount(), nSounds + 4);
    EXPECT_EQ(lpSound->ListedCount(), nSounds + 3);
    ASSERT_TRUE(Close(PSBTN_CANCEL));
    EXPECT_EQ(g_Database.m_Pictures.Size(), 1);
    EXPECT_EQ(g_Database.m_Sounds.Size(), nSounds);
}

} // namespace
