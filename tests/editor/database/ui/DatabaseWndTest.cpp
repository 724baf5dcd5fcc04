// The database window opened by the main window's command on a sample copy: its pages, the apply
// and cancel, the idle step's pacing, the anime pattern dialog and a save that cannot write a file.
#include "editor/database/DatabaseWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/ModalWatcher.h"

#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/FrameTimer.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/InputDlg.h"
#include "common/BgmPlayer.h"
#include "editor/app/ProjectLoad.h"
#include "editor/database/AnimePages.h"
#include "editor/database/DatabaseRules.h"
#include "editor/database/SchemePages.h"
#include "project/CommonPalette.h"
#include "project/Database.h"
#include "project/Globals.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/sample/IndexImage.h"
#include "tools/sample/SamplePalette.h"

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

// The ten tables' files alone.
std::vector<std::string> SavedTables()
{
    std::vector<std::string> files = SavedFiles();
    files.pop_back();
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

// A 32 x 32 picture of a character graphic's cell over black, as the previews draw it.
bool DrawCharaCell(cBitmap& bmp, int nNo, int nCell)
{
    if (!bmp.Create(32, 32, 32, 0))
        return false;
    bmp.Fill(RGB(0, 0, 0));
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

// Cancel after an edit keeps the tables and files; OK writes the tables whose values changed, and
// only those (a table of an older data version that was only looked at keeps its file), with entry
// 0 of both effect tables of kind 0, and calls the main window back when it closes.
TEST_F(DatabaseWindow, CancelKeepsAndOkWritesTheTablesThatChanged)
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

    // The sounds' file stamped with the version before: it reads as it is.
    const std::string soundPath = DbDataPath(kDbSound);
    std::string sound = ReadFileBytes(soundPath);
    ASSERT_GE(sound.size(), 4u);
    sound[0] = static_cast<char>(889 & 0xFF);
    sound[1] = static_cast<char>(889 >> 8);
    ASSERT_TRUE(WriteFileBytes(soundPath, sound));
    SetOldWriteTime(soundPath);
    g_Database.m_CharaEffects.At(0).m_nType = 3;
    g_Database.m_ScrEffects.At(0).m_nType = 3;
    Open();
    Select(kDbPageAnime);
    hAnime = PageHwnd(kDbPageAnime);
    ASSERT_NE(hAnime, nullptr);
    SetText(hAnime, IDC_DB_NAME, "変えた");
    cBoxRecorder boxes;
    ASSERT_TRUE(Close(PSBTN_OK));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(IsWindowEnabled(g_MainWnd->GetHwnd()));
    const std::string animePath = DbDataPath(kDbAnime);
    for (const std::string& f : SavedTables()) {
        if (f == animePath)
            EXPECT_GT(WriteTime(f), old) << f;
        else
            EXPECT_EQ(WriteTime(f), old) << f;
    }
    EXPECT_EQ(ReadFileBytes(soundPath), sound);
    cVector<cDbAnime> animes;
    ASSERT_EQ(cDatabase::LoadTable(animes, animePath.c_str()), 1);
    EXPECT_EQ(animes.At(1).m_Name, "変えた");
    // Entry 0 of the effect tables is of kind 0 again, as its files hold it.
    EXPECT_EQ(g_Database.m_CharaEffects.At(0).m_nType, 0);
    EXPECT_EQ(g_Database.m_ScrEffects.At(0).m_nType, 0);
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

// The previews of the set page (its first set) and the animation page show the character's cell in
// its own colours over black: no pixel is the transparent key, the chip's pixels are there.
TEST_F(DatabaseWindow, AnimePreviewsShowTheChipOverBlack)
{
    Open();
    const RGBQUAD& key = g_SharedPalette[0];
    const COLORREF nKey = RGB(key.rgbRed, key.rgbGreen, key.rgbBlue);
    ASSERT_NE(nKey, RGB(0, 0, 0));
    struct Case
    {
        const char* lpLabel;
        int nPage;
    };
    const Case cases[] = {
        {"基本アニメセット", kDbPageAnimeSet},
        {"アニメ", kDbPageAnime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        Select(c.nPage);
        HWND hPage = PageHwnd(c.nPage);
        ASSERT_NE(hPage, nullptr);
        cDbPageBase* lpPage = Db()->Page(c.nPage);
        ChooseKind(hPage, 1);
        SetDlgItemInt(hPage, IDC_DB_SAMPLE_NO, 1, FALSE);
        SetDlgItemInt(hPage, IDC_DB_SAMPLE_START, 0, FALSE);
        g_AnimePreview.Set(cVector<AnimeSequence>{AnimeSequence{{0, 600, 0}, {-2, 0, 0}}});
        lpPage->DrawPreview(0);
        cBitmap want;
        ASSERT_TRUE(DrawCharaCell(want, 1, PreviewCell(0, g_AnimePreview.Current(), 0, 0)));
        const cBitmap& shown = lpPage->GetBmpCtrl().GetBitmap();
        int nChip = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const COLORREF n = Pixel(shown, x, y);
                ASSERT_NE(n, nKey) << x << ", " << y;
                ASSERT_EQ(n, Pixel(want, x, y)) << x << ", " << y;
                nChip += n != RGB(0, 0, 0);
            }
        }
        EXPECT_GT(nChip, 0);
    }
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

// Frame 0 of the player's standing animation given another cell in the pattern dialog and a sound's
// name changed; OK with data\database\Sound.dat read-only: one box names it, the other files are
// written (the new cell is in AnimeSet.dat), the window stays open with its edits and Sound.dat is
// unchanged.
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
    ASSERT_GE(g_Database.m_Sounds.Size(), 2);
    g_Database.m_Sounds.At(1).m_Name += "2";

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


// ---- the pages with fields of their own ----

std::string ItemText(HWND hDlg, int nId)
{
    char text[512] = "";
    GetDlgItemTextA(hDlg, nId, text, sizeof text);
    return text;
}

void SetEffect(cDbTypedEffect& e, int nKind, const std::vector<int>& params)
{
    e.m_nType = nKind;
    for (int i = 0; i < kEffectParamCount; ++i)
        e.m_anParams[i] = params[static_cast<size_t>(i)];
}

// The kind rules of the character and screen effect pages: a stored -640 kept by "移動" from the
// first showing on; a kind change sets the new kind's defaults and ranges; another entry loaded
// and its combo notified without a change keeps its parameters; the colour sample of kind 13; a
// damaged kind shows nothing and disables every parameter.
TEST_F(DatabaseWindow, EffectPagesFollowTheirKinds)
{
    g_Database.m_CharaEffects.resize(5);
    SetEffect(g_Database.m_CharaEffects.At(1), 1, {7, 1, 2, 0, 0});
    SetEffect(g_Database.m_CharaEffects.At(2), 12, {10, 100, 5, -16, 16});
    SetEffect(g_Database.m_CharaEffects.At(3), 13, {10, 1, 1, 20, 0});
    SetEffect(g_Database.m_CharaEffects.At(4), 40, {1, 2, 3, 4, 5});
    g_Database.m_ScrEffects.resize(2);
    SetEffect(g_Database.m_ScrEffects.At(1), 1, {10, -640, 0, 640, 0});
    Open();

    Select(kDbPageScrEffect);
    HWND hScr = PageHwnd(kDbPageScrEffect);
    cDlgScrEffect* lpScr = cDlgScrEffect::s_lpInstance;
    ASSERT_NE(lpScr, nullptr);
    EXPECT_EQ(ItemText(hScr, IDC_DB_FX_PARAM2), "-640");
    EXPECT_EQ(lpScr->Params().At(1).GetMin(), -640);
    SetText(hScr, IDC_DB_NAME, "移動A");
    EXPECT_EQ(lpScr->Work().At(1).m_anParams[1], -640);
    EXPECT_EQ(lpScr->Work().At(1).m_Name, "移動A");

    Select(kDbPageCharaEffect);
    HWND h = PageHwnd(kDbPageCharaEffect);
    cDlgCharaEffect* lpFx = cDlgCharaEffect::s_lpInstance;
    ASSERT_NE(lpFx, nullptr);
    auto chooseKind = [&](int nPos) {
        SendDlgItemMessageA(h, IDC_DB_FX_KIND, CB_SETCURSEL, static_cast<WPARAM>(nPos), 0);
        Notify(h, IDC_DB_FX_KIND, CBN_SELCHANGE);
    };
    auto params = [&](int nEntry) {
        const cDbCharaEffect& e = lpFx->Work().At(nEntry);
        return std::vector<int>(e.m_anParams, e.m_anParams + kEffectParamCount);
    };
    const int ids[5] = {IDC_DB_FX_PARAM1, IDC_DB_FX_PARAM2, IDC_DB_FX_PARAM3, IDC_DB_FX_PARAM4, IDC_DB_FX_PARAM5};
    const int labels[5] = {IDC_DB_FX_LABEL1, IDC_DB_FX_LABEL2, IDC_DB_FX_LABEL3, IDC_DB_FX_LABEL4,
                           IDC_DB_FX_LABEL5};

    // "破裂" to "波（横）": the defaults, every edit enabled with the table's ranges.
    chooseKind(3);
    EXPECT_EQ(lpFx->Work().At(1).m_nType, 4);
    EXPECT_EQ(params(1), (std::vector<int>{5, 0, 32, 2, 2}));
    const EffectKindView wave = EffectKindViewFor(true, 4);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, ids[i]))) << i;
        EXPECT_EQ(lpFx->Params().At(i).GetMin(), wave.nMin[i]) << i;
        EXPECT_EQ(lpFx->Params().At(i).GetMax(), wave.nMax[i]) << i;
    }
    // "点滅": parameters 1 and 2 only.
    chooseKind(5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(h, ids[i])) != 0, i < 2) << i;
        EXPECT_EQ(ItemText(h, labels[i]).empty(), i >= 2) << i;
    }
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, IDC_DB_FX_COLOUR)));

    // Entry 2 ("レンズ") loaded, its combo notified without a change: its parameters stay, and
    // parameters 4 and 5 take -16 to 16.
    ChooseRow(h, IDC_DB_CHARA_EFFECT_LIST, 1, true);
    Notify(h, IDC_DB_FX_KIND, CBN_SELCHANGE);
    EXPECT_EQ(params(2), (std::vector<int>{10, 100, 5, -16, 16}));
    EXPECT_EQ(lpFx->Params().At(3).GetMin(), -16);
    EXPECT_EQ(lpFx->Params().At(4).GetMax(), 16);
    SetText(h, IDC_DB_FX_PARAM5, "-12");
    EXPECT_EQ(lpFx->Work().At(2).m_anParams[4], -12);

    // Kind 13: the sample shows the palette colour of parameter 4.
    ChooseRow(h, IDC_DB_CHARA_EFFECT_LIST, 2, true);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(h, IDC_DB_FX_COLOUR)));
    EXPECT_EQ(lpFx->ShownColour(), 20);
    lpFx->Draw();
    const RGBQUAD& c = g_SharedPalette[20];
    EXPECT_EQ(Pixel(lpFx->GetBmpCtrl().GetBitmap(), 5, 5), RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
    EXPECT_EQ(lpFx->Params().At(3).GetMin(), 16);
    EXPECT_EQ(lpFx->Params().At(3).GetMax(), 207);

    // A damaged kind: no note, no labels, nothing to enter.
    ChooseRow(h, IDC_DB_CHARA_EFFECT_LIST, 3, true);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, IDC_DB_FX_COLOUR)));
    EXPECT_EQ(ItemText(h, IDC_DB_FX_NOTE), "");
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, ids[i]))) << i;
        EXPECT_EQ(ItemText(h, labels[i]), "") << i;
    }
    EXPECT_EQ(lpFx->Work().At(4).m_nType, 40);
    ASSERT_TRUE(Close(PSBTN_CANCEL));
}

// The position list of a new sword type and the frame list of an effect with their dialogs:
// insert with OK, insert cancelled, edit on the append line.
TEST_F(DatabaseWindow, SwordPositionsAndEffectFrames)
{
    Open();
    Select(kDbPageSwordType);
    HWND h = PageHwnd(kDbPageSwordType);
    cDlgSwordType* lpSword = cDlgSwordType::s_lpInstance;
    ASSERT_NE(lpSword, nullptr);
    const int nTypes = lpSword->Work().Size();
    Notify(h, IDC_DB_NEW, BN_CLICKED);
    ASSERT_EQ(lpSword->Work().Size(), nTypes + 1);
    const int nNew = nTypes;
    ASSERT_EQ(lpSword->Current().m_Positions.Size(), 1);
    EXPECT_EQ(Line(h, IDC_DB_SWORD_POS_LIST, 0), "前(0,0) 横0 縦0 時間1");

    ChooseRow(h, IDC_DB_SWORD_POS_LIST, 0, true);
    WhenDialogOpens([] {
        ASSERT_NE(cDlgSwordPos::s_lpInstance, nullptr);
        HWND d = cDlgSwordPos::s_lpInstance->GetHwnd();
        SetDlgItemTextA(d, IDC_DBSP_X, "12");
        SendMessageA(d, WM_COMMAND, IDC_OK, 0);
    });
    Notify(h, IDC_DB_SWORD_POS_INSERT, BN_CLICKED);
    ASSERT_EQ(lpSword->Work().At(nNew).m_Positions.Size(), 2);
    EXPECT_EQ(Line(h, IDC_DB_SWORD_POS_LIST, 0), "前(12,0) 横0 縦0 時間0");
    EXPECT_EQ(Line(h, IDC_DB_SWORD_POS_LIST, 1), "前(0,0) 横0 縦0 時間1");

    WhenDialogOpens([] { SendMessageA(cDlgSwordPos::s_lpInstance->GetHwnd(), WM_COMMAND, IDC_CANCEL, 0); });
    Notify(h, IDC_DB_SWORD_POS_INSERT, BN_CLICKED);
    EXPECT_EQ(lpSword->Work().At(nNew).m_Positions.Size(), 2);
    EXPECT_EQ(SendDlgItemMessageA(h, IDC_DB_SWORD_POS_LIST, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(Line(h, IDC_DB_SWORD_POS_LIST, 1), "前(0,0) 横0 縦0 時間1");

    // "編集" on the append line opens nothing.
    ChooseRow(h, IDC_DB_SWORD_POS_LIST, 2, true);
    bool bOpened = false;
    WhenDialogOpens([&] {
        if (cDlgSwordPos::s_lpInstance) {
            bOpened = true;
            SendMessageA(cDlgSwordPos::s_lpInstance->GetHwnd(), WM_COMMAND, IDC_CANCEL, 0);
        }
    });
    Notify(h, IDC_DB_SWORD_POS_EDIT, BN_CLICKED);
    PumpFor(150);
    EXPECT_FALSE(bOpened);

    Select(kDbPageEffect);
    HWND hFx = PageHwnd(kDbPageEffect);
    cDlgEffect* lpFx = cDlgEffect::s_lpInstance;
    ASSERT_NE(lpFx, nullptr);
    const int nFrames = lpFx->Current().m_Frames.Size();
    const int nEntry = lpFx->List().GetCurData();
    ASSERT_GE(nEntry, 1);
    ChooseRow(hFx, IDC_DB_EFFECT_FRAMES, 0, true);
    WhenDialogOpens([] {
        HWND d = cDlgEffectPattern::s_lpInstance->GetHwnd();
        SetDlgItemTextA(d, IDC_DBEP_FRAME, "3");
        SetDlgItemTextA(d, IDC_DBEP_TIME, "4");
        SendMessageA(d, WM_COMMAND, IDC_OK, 0);
    });
    Notify(hFx, IDC_DB_EFFECT_FRAME_INSERT, BN_CLICKED);
    EXPECT_EQ(Line(hFx, IDC_DB_EFFECT_FRAMES, 0), "3-4");
    EXPECT_EQ(lpFx->Work().At(nEntry).m_Frames.Size(), nFrames + 1);
    WhenDialogOpens([] { SendMessageA(cDlgEffectPattern::s_lpInstance->GetHwnd(), WM_COMMAND, IDC_CANCEL, 0); });
    Notify(hFx, IDC_DB_EFFECT_FRAME_INSERT, BN_CLICKED);
    EXPECT_EQ(lpFx->Work().At(nEntry).m_Frames.Size(), nFrames + 1);
    ASSERT_TRUE(Close(PSBTN_CANCEL));
}

// The special character bitmap page: "ファイル名と同じ", the giant size "×100", the browse through
// the seam; OK rebuilds the special bitmaps (a giant of size 10 mirrored in 320-pixel cells) and,
// with an entry that cannot be loaded, shows both texts and writes the tables all the same.
TEST_F(DatabaseWindow, CharaBitmapPageAndTheRebuildOnSave)
{
    CreateDirectoryA("bmp\\chara_sp", nullptr);
    // Column x has colour 16 + x / 4: mirrored in 320-pixel cells, column 0 takes column 319's.
    cIndexImage picture(640, 32, 0);
    for (int x = 0; x < 640; ++x)
        picture.FillRect(x, 0, 1, 32, static_cast<std::uint8_t>(16 + x / 4));
    const SamplePalette palette = BuildSamplePalette();
    ASSERT_TRUE(picture.SaveBmp("bmp\\chara_sp\\boss.bmp", palette.data()));
    g_Database.m_CharaBmps.resize(3);
    g_Database.m_CharaBmps.At(1) = cDbCharaBmp();
    g_Database.m_CharaBmps.At(2) = cDbCharaBmp();

    Open();
    Select(kDbPageCharaBmp);
    HWND h = PageHwnd(kDbPageCharaBmp);
    SetText(h, IDC_DB_PATH, "bmp\\chara_sp\\boss.bmp");
    CheckDlgButton(h, IDC_DB_SAME_AS_FILE, BST_CHECKED);
    Notify(h, IDC_DB_SAME_AS_FILE, BN_CLICKED);
    EXPECT_EQ(ItemText(h, IDC_DB_NAME), "boss");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_DB_NAME)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_DB_GIANT_SIZE)));
    CheckDlgButton(h, IDC_DB_GIANT, BST_CHECKED);
    Notify(h, IDC_DB_GIANT, BN_CLICKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_DB_GIANT_SIZE)));
    SendDlgItemMessageA(h, IDC_DB_GIANT_SIZE, CB_SETCURSEL, 8, 0);
    Notify(h, IDC_DB_GIANT_SIZE, CBN_SELCHANGE);

    // Entry 2 browsed to a file that is not there.
    ChooseRow(h, IDC_DB_CHARA_BMP_LIST, 1, true);
    {
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + "bmp\\chara_sp\\missing.bmp");
        Notify(h, IDC_DB_BROWSE, BN_CLICKED);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        EXPECT_EQ(dialogs.Last().title, "専用bmpの選択");
        EXPECT_EQ(dialogs.Last().initialDir, "bmp\\chara_sp\\");
        EXPECT_EQ(dialogs.Last().defExt, "bmp");
    }
    EXPECT_EQ(ItemText(h, IDC_DB_PATH), ".\\bmp\\chara_sp\\missing.bmp");

    cBoxRecorder boxes;
    ASSERT_TRUE(Close(PSBTN_OK));
    // The rebuild stops at the file that cannot be read: one box, with what is wrong with it.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, ".\\bmp\\chara_sp\\missing.bmp が読み込めません！\nファイルが見つかりません。");
    cVector<cDbCharaBmp> saved;
    ASSERT_EQ(cDatabase::LoadTable(saved, DbDataPath(kDbCharaBmp)), 1);
    ASSERT_EQ(saved.Size(), 3);
    EXPECT_EQ(saved.At(1).m_Name, "boss");
    EXPECT_EQ(saved.At(1).m_bSameAsFile, 1);
    EXPECT_EQ(saved.At(1).m_bGiant, 1);
    EXPECT_EQ(saved.At(1).m_nGiantSize, 10);
    EXPECT_EQ(saved.At(2).m_Path, ".\\bmp\\chara_sp\\missing.bmp");

    ASSERT_EQ(g_CharaBmpImages.Size(), 6);
    const cBitmap& plain = g_CharaBmpImages.At(2);
    const cBitmap& mirrored = g_CharaBmpImages.At(3);
    ASSERT_EQ(mirrored.Width(), 640);
    EXPECT_EQ(mirrored.Bits()[0], plain.Bits()[319]);
    EXPECT_EQ(mirrored.Bits()[320], plain.Bits()[639]);
    EXPECT_EQ(g_CharaBmpImages.At(4).Width(), 0);
}

// The sound page plays a .wav on slot 0 and refuses another extension; the music page plays an
// .ogg at the slider's volume, again when pressed twice, and stops when the window closes. The
// world chip page previews graphic 74 and holds the number at 74.
TEST_F(DatabaseWindow, SoundMusicAndWorldChipPages)
{
    g_Database.m_Sounds.resize(3);
    g_Database.m_Sounds.At(1).m_Path = "wave\\Coin.wav";
    g_Database.m_Sounds.At(2).m_Path = "wave\\Coin.mp3";
    g_Database.m_Bgms.resize(2);
    g_Database.m_Bgms.At(1).m_Path = "bgm\\Stage.ogg";
    g_Database.m_Bgms.At(1).m_nVolume = 50;
    cBoxRecorder boxes;
    Open();

    Select(kDbPageSound);
    HWND hSound = PageHwnd(kDbPageSound);
    Notify(hSound, IDC_DB_PLAY, BN_CLICKED);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_NE(g_MciSound.Device(0), 0u);
    ChooseRow(hSound, IDC_DB_SOUND_LIST, 1, true);
    Notify(hSound, IDC_DB_PLAY, BN_CLICKED);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "読み込み失敗！");

    Select(kDbPageBgm);
    HWND hBgm = PageHwnd(kDbPageBgm);
    EXPECT_EQ(ItemText(hBgm, IDC_DB_VOLUME_EDIT), "50");
    Notify(hBgm, IDC_DB_PLAY, BN_CLICKED);
    ASSERT_GE(g_BgmPlayer.Ogg().CurrentVoice(), 0);
    Notify(hBgm, IDC_DB_PLAY, BN_CLICKED);
    EXPECT_EQ(boxes.Count(), 1u);
    const int nVoice = g_BgmPlayer.Ogg().CurrentVoice();
    ASSERT_GE(nVoice, 0);
    EXPECT_NEAR(g_BgmPlayer.Ogg().Voice(nVoice)->GetVolume(), 0.5f, 0.01f);

    Select(kDbPageWorldChip);
    HWND hChip = PageHwnd(kDbPageWorldChip);
    cDlgWorldChip* lpChip = static_cast<cDlgWorldChip*>(Db()->Page(kDbPageWorldChip));
    SetText(hChip, IDC_DB_CHIP_GRAPHIC, "74");
    lpChip->Draw();
    cBitmap want;
    ASSERT_TRUE(want.Create(32, 32, 32, 0));
    want.FillRgb(g_SharedPalette[0]);
    want.Blt(0, 0, 32, 32, g_EditorBitmaps[kEdBmpWorldChip], 128, 448, 1);
    EXPECT_TRUE(SameBits(lpChip->GetBmpCtrl().GetBitmap(), want));
    SetText(hChip, IDC_DB_CHIP_GRAPHIC, "75");
    EXPECT_EQ(lpChip->Work().At(lpChip->List().GetCurData()).m_nGraphic, 74);

    ASSERT_TRUE(Close(PSBTN_CANCEL));
    EXPECT_LT(g_BgmPlayer.Ogg().CurrentVoice(), 0);
}

} // namespace

// One OK saves and closes the window, whatever dialog one of its pages opened before and however
// that dialog ended: the window goes with the click itself, not with a later message (none may
// come: the editor waits for input while it is not the active program). While the window is open
// the stage editor behind it stays hidden and disabled, also after a dialog of a page has ended.
TEST_F(DatabaseWindow, OneOkClosesTheWindowWhateverDialogWasOpenedBefore)
{
    const auto endPattern = [](int nId) {
        return [nId] { PostMessageA(cDlgAnimePattern::s_lpInstance->GetHwnd(), WM_COMMAND, nId, 0); };
    };
    const struct
    {
        const char* lpLabel;
        int nPage;
        int nList;      // the entry list row 0 of which is chosen first (0: none)
        int nButton;    // the button that opens the dialog
        std::function<void()> answer;
    } cases[] = {
        {"animations, the pattern dialog's OK", kDbPageAnime, IDC_DB_ANIME_LIST, IDC_DB_ANIME_PATTERN,
         endPattern(IDC_OK)},
        {"animations, the pattern dialog's Cancel", kDbPageAnime, IDC_DB_ANIME_LIST, IDC_DB_ANIME_PATTERN,
         endPattern(IDC_CANCEL)},
        {"animation sets, the pattern dialog's Cancel", kDbPageAnimeSet, 0, IDC_DB_EDIT_PATTERN,
         endPattern(IDC_CANCEL)},
        {"sword types, the position dialog's Cancel", kDbPageSwordType, IDC_DB_SWORD_POS_LIST,
         IDC_DB_SWORD_POS_EDIT,
         [] { PostMessageA(cDlgSwordPos::s_lpInstance->GetHwnd(), WM_COMMAND, IDC_CANCEL, 0); }},
        {"sounds, the entry count's Cancel", kDbPageSound, 0, IDC_DB_COUNT,
         [] { PostMessageA(cValueInputDlg::s_lpInstance->GetHwnd(), WM_COMMAND, IDC_CANCEL, 0); }},
        {"no dialog", kDbPageAnime, 0, 0, nullptr},
    };
    const std::string table = DbDataPath(kDbAnime);
    const HWND hMain = g_MainWnd->GetHwnd();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        SetOldWriteTime(table);
        const ULONGLONG nOld = WriteTime(table);
        Open();
        Select(c.nPage);
        HWND hPage = PageHwnd(c.nPage);
        ASSERT_NE(hPage, nullptr);
        if (c.nList)
            ChooseRow(hPage, c.nList, 0, true);
        if (c.nButton) {
            bool bAnswered = false;
            WhenDialogOpens([&] {
                bAnswered = true;
                c.answer();
            });
            Notify(hPage, c.nButton, BN_CLICKED);
            EXPECT_TRUE(bAnswered);
        }
        EXPECT_FALSE(IsWindowVisible(hMain));
        EXPECT_TRUE(GetWindowLongPtrA(hMain, GWL_STYLE) & WS_DISABLED);
        EXPECT_TRUE(IsWindowVisible(Sheet()));
        EXPECT_FALSE(GetWindowLongPtrA(Sheet(), GWL_STYLE) & WS_DISABLED);

        // OK, and the messages it brings: nothing else comes.
        PostMessageA(Sheet(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        PumpFor(100);
        EXPECT_EQ(Db(), nullptr);
        EXPECT_EQ(WriteTime(table), nOld) << "nothing changed";
        EXPECT_TRUE(IsWindowVisible(hMain));
        EXPECT_FALSE(GetWindowLongPtrA(hMain, GWL_STYLE) & WS_DISABLED);
        if (Db()) {
            ASSERT_TRUE(Close(PSBTN_CANCEL));
        }
    }
}
