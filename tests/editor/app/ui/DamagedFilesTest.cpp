// The real editor's start and menus on a sample copy with one damaged file each: every file says
// what is wrong with it by its path in the project, and a file that could not be read whole is
// left as it was unless the user agreed to replace it.
#include "editor/app/EditorApp.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <random>
#include <string>
#include <vector>

#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/stage/StageDoc.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/LoadFailure.h"
#include "project/SheetSize.h"
#include "project/VarName.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogRecorder.h"

namespace {

const char kDamaged[] = "\nファイルが壊れています（途中で切れているか、読めない値があります）。";
const char kTooNew[] = "\n実行ファイル(.exe)より上位のバージョンのファイルは使用できません。";
const char kMissing[] = "\nファイルが見つかりません。";
const char kCopyHint[] = "「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。";
const char kProjectFailed[] = "プロジェクトのロードに失敗しました！";
const char kProjectMoved[] =
    "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！";
const char kQuestion[] = "\nこのファイルを上書きしてよろしいですか？\n（「いいえ」のときは、このファイルに書き込みません）";
const std::string kConfigQuestion = std::string("\nエディターの設定（ウインドウの位置など）を初期状態に戻します。") + kQuestion;

std::string Failed(const std::string& path, const std::string& reason)
{
    return path + " の読み込みに失敗しました！" + reason;
}

// The one box of a start-up that cannot go on: what failed, then the start-up's verdict.
std::string Stopped(const std::string& failure, const char* lpVerdict)
{
    return failure + "\n" + lpVerdict;
}

enum class Damage
{
    Cut,           // the first half of the file (20 bytes of a picture) is left
    TooNew,        // the version in the header is the next one
    Missing,       // the file is deleted
    MissingCopied, // the file is deleted, a copy of it left as its safety copy
    NegativeCount, // the count after the header (of names, of entries) is -1
    Random,        // 556 random bytes
    Huge,          // a picture whose header claims 60000 x 60000 pixels
};

// Where the editor meets the file.
enum class Reach
{
    Start,        // the start-up
    LastStage,    // the start-up reopens it as the stage of the last session
    OpenStage,    // "開く" of the stage menu
    StagePalette, // loading a stage palette into the open stage
};

struct Row
{
    const char* lpLabel;
    const char* lpFile;
    Damage damage;
    Reach reach;
    int nAnswer; // the answer to the boxes (0: the safe button)
    bool bStarts;
    std::vector<std::string> boxes;
};

const Row kRows[] = {
    {"a database table cut short", "data\\database\\AnimeSet.dat", Damage::Cut, Reach::Start, 0, false,
     {Stopped(Failed("data\\database\\AnimeSet.dat", kDamaged), kProjectFailed)}},
    {"a database table missing", "data\\database\\Bgm.dat", Damage::Missing, Reach::Start, 0, false,
     {Stopped(Failed("data\\database\\Bgm.dat", std::string(kMissing) + kCopyHint), kProjectMoved)}},
    {"System data of a newer version", "data\\System.dat", Damage::TooNew, Reach::Start, 0, false,
     {Stopped(Failed("data\\System.dat", kTooNew), kProjectFailed)}},
    {"the common palette cut short", "data\\CommonPalette.cpltk", Damage::Cut, Reach::Start, 0, false,
     {Stopped(Failed("data\\CommonPalette.cpltk", kDamaged), kProjectFailed)}},
    {"the world map cut short", "data\\WorldMap.dat", Damage::Cut, Reach::Start, 0, false,
     {Stopped(Failed("data\\WorldMap.dat", kDamaged), kProjectFailed)}},
    {"the project options cut short", "data\\PrjOption.dat", Damage::Cut, Reach::Start, 0, false,
     {Stopped(Failed("data\\PrjOption.dat", kDamaged), kProjectFailed)}},
    {"the variable names missing", "data\\GValInfo.dat", Damage::Missing, Reach::Start, 0, false,
     {Stopped(Failed("data\\GValInfo.dat", std::string(kMissing) + kCopyHint), kProjectMoved)}},
    {"the variable names cut short", "data\\GValInfo.dat", Damage::Cut, Reach::Start, 0, false,
     {Stopped(Failed("data\\GValInfo.dat", kDamaged), kProjectFailed)}},
    {"the variable names with a negative count", "data\\GValInfo.dat", Damage::NegativeCount, Reach::Start, 0, false,
     {Stopped(Failed("data\\GValInfo.dat", kDamaged), kProjectFailed)}},
    {"a database table with a negative count", "data\\database\\Sound.dat", Damage::NegativeCount, Reach::Start, 0,
     false, {Stopped(Failed("data\\database\\Sound.dat", kDamaged), kProjectFailed)}},
    {"the project options of random bytes", "data\\PrjOption.dat", Damage::Random, Reach::Start, 0, false,
     {Stopped(Failed("data\\PrjOption.dat", kDamaged), kProjectFailed)}},
    {"the colour palette cut short", "bmp\\plt\\Palette.bmp", Damage::Cut, Reach::Start, 0, false,
     {Stopped("パレットの生成に失敗！\n" + Failed("bmp\\plt\\Palette.bmp", kDamaged), kProjectFailed)}},
    // A picture that is there but cannot be read is called damaged, without the advice about moved
    // files; a missing one gets that advice.
    {"the item picture claiming 60000 x 60000", "bmp\\Item.bmp", Damage::Huge, Reach::Start, 0, false,
     {Stopped(Failed("bmp\\Item.bmp", kDamaged), kProjectFailed)}},
    {"the item picture missing", "bmp\\Item.bmp", Damage::Missing, Reach::Start, 0, false,
     {Stopped(std::string("bmp\\Item.bmp が読み込めません！") + kMissing, kProjectMoved)}},
    {"a character picture cut short", "bmp\\Character2.bmp", Damage::Cut, Reach::Start, 0, false,
     {Stopped(Failed("bmp\\Character2.bmp", kDamaged), kProjectFailed)}},
    {"the editor's configuration cut short, kept", "e_data\\EditConfig.dat", Damage::Cut, Reach::Start, IDNO, true,
     {Failed("e_data\\EditConfig.dat", kDamaged) + kConfigQuestion}},
    {"the editor's configuration of a newer version, replaced", "e_data\\EditConfig.dat", Damage::TooNew,
     Reach::Start, IDYES, true, {Failed("e_data\\EditConfig.dat", kTooNew) + kConfigQuestion}},
    {"the dialog measurements cut short", "e_data\\SheetSize.dat", Damage::Cut, Reach::Start, 0, true,
     {Failed("e_data\\SheetSize.dat", kDamaged) + "\n画面の大きさを測り直して、このファイルを作り直します。"}},
    {"the last session's stage of a newer version", "data\\stgk\\02-1.stgk_890", Damage::TooNew, Reach::LastStage,
     0, true, {"ステージファイル " + Failed("data\\stgk\\02-1.stgk_890", kTooNew)}},
    // Gone since the last session (moved, renamed, or lost to a save that was killed): told, and the
    // editor starts without it.
    {"the last session's stage missing", "data\\stgk\\02-1.stgk_890", Damage::Missing, Reach::LastStage, 0, true,
     {"ステージファイル " + Failed("data\\stgk\\02-1.stgk_890", std::string(kMissing) + kCopyHint)}},
    // Gone while its safety copy is left (a save of an older editor killed after it had moved the
    // file aside): put back from the copy, told, and opened.
    {"the last session's stage missing beside its safety copy", "data\\stgk\\02-1.stgk_890", Damage::MissingCopied,
     Reach::LastStage, 0, true,
     {"ステージファイル data\\stgk\\02-1.stgk_890 が見つからないため、安全コピーから復旧しました！\n"
      "※ただし、前回の更新内容が保存されていない可能性があります…"}},
    // Damaged, without a safety copy: told once, by the load.
    {"the last session's stage cut short", "data\\stgk\\02-1.stgk_890", Damage::Cut, Reach::LastStage, 0, true,
     {"ステージファイル " + Failed("data\\stgk\\02-1.stgk_890", kDamaged)}},
    {"an opened stage cut short", "data\\stgk\\03-1.stgk_890", Damage::Cut, Reach::OpenStage, 0, true,
     {"ステージファイル " + Failed("data\\stgk\\03-1.stgk_890", kDamaged)}},
    {"an opened stage of a newer version", "data\\stgk\\03-1.stgk_890", Damage::TooNew, Reach::OpenStage, 0, true,
     {"ステージファイル " + Failed("data\\stgk\\03-1.stgk_890", kTooNew)}},
    {"a stage palette cut short", "data\\pltk\\Cut.pltk", Damage::Cut, Reach::StagePalette, 0, true,
     {Failed("data\\pltk\\Cut.pltk", kDamaged)}},
    {"an opened stage of random bytes", "data\\stgk\\03-1.stgk_890", Damage::Random, Reach::OpenStage, 0, true,
     {"ステージファイル " + Failed("data\\stgk\\03-1.stgk_890", kDamaged)}},
};

bool Damaged(const Row& row)
{
    std::string bytes = ReadFileBytes(row.lpFile);
    switch (row.damage) {
    case Damage::Cut:
        if (bytes.size() < 40)
            return false;
        bytes.resize(std::string(row.lpFile).find(".bmp") != std::string::npos ? 20 : bytes.size() / 2);
        return WriteFileBytes(row.lpFile, bytes);
    case Damage::TooNew:
        if (bytes.size() < 8)
            return false;
        bytes.replace(0, 4, "\x7B\x03\0\0", 4); // 891
        return WriteFileBytes(row.lpFile, bytes);
    case Damage::NegativeCount:
        if (bytes.size() < 8)
            return false;
        bytes.replace(4, 4, "\xFF\xFF\xFF\xFF", 4);
        return WriteFileBytes(row.lpFile, bytes);
    case Damage::MissingCopied:
        if (!WriteFileBytes(g_PathTable[kPathWork] + std::string(row.lpFile).substr(sizeof("data\\stgk\\") - 1), bytes))
            return false;
        return DeleteFileA(row.lpFile) != FALSE;
    case Damage::Missing:
        return DeleteFileA(row.lpFile) != FALSE;
    case Damage::Random: {
        std::mt19937 random(556);
        bytes.assign(556, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        return WriteFileBytes(row.lpFile, bytes);
    }
    case Damage::Huge:
        if (bytes.size() < 26)
            return false;
        for (size_t nOffset : {18, 22})
            for (int i = 0; i < 4; ++i)
                bytes[nOffset + i] = static_cast<char>((60000u >> (8 * i)) & 0xFF);
        return WriteFileBytes(row.lpFile, bytes);
    }
    return false;
}

class DamagedFiles : public MainWindow, public testing::WithParamInterface<Row>
{
protected:
    // The fixture's start-up is the test's own.
    void SetUp() override { ASSERT_TRUE(m_Project.Ready()); }
    void TearDown() override
    {
        if (!m_bRegistered)
            return;
        MainWindow::TearDown();
    }
    // The start of MainWindow::SetUp with the result of AppInit.
    bool Start()
    {
        SetScrollBarIds(IDC_SCROLL_H, IDC_SCROLL_V);
        g_hInstance = GetModuleHandleA(nullptr);
        m_bRegistered = RegisterFrameClass(g_hInstance) != 0;
        const std::string log = m_Project.Path() + "Report_Editor.txt";
        CreateReportLog(log.c_str());
        if (!AppInit())
            return false;
        Pump([] { return g_MainWnd && g_MainWnd->SheetRateSlot() == nullptr; }, 3000);
        return g_MainWnd != nullptr;
    }
    bool m_bRegistered = false;
};

TEST_P(DamagedFiles, AreReportedByWhatIsWrongAndKept)
{
    const Row& row = GetParam();
    SCOPED_TRACE(row.lpLabel);
    CreateDirectoryA("e_data", nullptr);
    CreateDirectoryA("data\\pltk", nullptr);
    CreateDirectoryA("data\\work", nullptr);
    const std::string file = row.lpFile;
    // The files the rows damage that the sample does not hold: the editor's own, a stage palette.
    if (file == g_PathEditConfig) {
        ASSERT_EQ(cEditConfig().SaveToPath(g_PathEditConfig), 1);
    }
    if (file == g_PathSheetSize) {
        cSheetSize measured;
        measured.m_strFontFace = "ＭＳ Ｐゴシック";
        ASSERT_EQ(measured.SaveToPath(g_PathSheetSize), 1);
    }
    if (row.reach == Reach::StagePalette) {
        ASSERT_TRUE(WriteFileBytes(row.lpFile, ReadFileBytes(g_PathTable[kPathCommonPalette])));
    }
    if (row.reach == Reach::LastStage) {
        cEditConfig config;
        config.m_strLastStage = row.lpFile;
        ASSERT_EQ(config.SaveToPath(g_PathEditConfig), 1);
    }
    const std::string original = ReadFileBytes(row.lpFile);
    ASSERT_TRUE(Damaged(row));
    const std::string damaged = ReadFileBytes(row.lpFile);

    cBoxRecorder boxes(row.nAnswer);
    const bool bStarted = Start();
    EXPECT_EQ(bStarted, row.bStarts);
    if (bStarted && row.reach == Reach::OpenStage) {
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + row.lpFile);
        Command(IDM_STAGE_OPEN);
        EXPECT_EQ(g_StageDoc.g_StageOpen, 0);
    }
    if (bStarted && row.reach == Reach::StagePalette) {
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + "data\\stgk\\01-1.stgk_890");
        dialogs.Choose(m_Project.Path() + row.lpFile);
        Command(IDM_STAGE_OPEN);
        ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
        const int nBlocks = g_Stage.m_vPalBlock.Size();
        Command(IDM_LOAD_STAGE_PALETTE);
        EXPECT_EQ(g_Stage.m_vPalBlock.Size(), nBlocks);
        EXPECT_EQ(g_StageDoc.g_StageModified, 0);
    }
    if (row.reach == Reach::LastStage) {
        const bool bPutBack = row.damage == Damage::MissingCopied;
        EXPECT_EQ(g_StageDoc.g_StageOpen, bPutBack ? 1 : 0);
        EXPECT_EQ(g_StageDoc.m_strPath, bPutBack ? file : "");
    }
    std::vector<std::string> shown;
    for (const RecordedBox& box : boxes.Boxes())
        shown.push_back(box.text);
    EXPECT_EQ(shown, row.boxes);

    // What the session writes as it goes and as it ends: a damaged file stays as it was, unless
    // the user agreed to replace it or the editor rebuilds all it held.
    if (bStarted) {
        SaveEditConfig();
        SaveGValInfo(g_GValInfo, g_PathTable[kPathGValInfo]);
        DestroyWindow(g_hMainWnd);
        g_FrameWnd.DeleteMainWnd();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    const bool bReplaced = row.nAnswer == IDYES || file == g_PathSheetSize;
    if (row.damage == Damage::MissingCopied) {
        EXPECT_EQ(ReadFileBytes(row.lpFile), original);
    } else if (row.damage == Damage::Missing) {
        EXPECT_EQ(GetFileAttributesA(row.lpFile), INVALID_FILE_ATTRIBUTES);
    } else if (bReplaced) {
        EXPECT_NE(ReadFileBytes(row.lpFile), damaged);
    } else {
        EXPECT_EQ(ReadFileBytes(row.lpFile), damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFiles, testing::ValuesIn(kRows));

} // namespace
