// Stage files of the stage editor main window: opening a stage, saving it over itself or under a
// new name, the stage palette on its own, and the save questions before the stage goes away.
#include "editor/app/stage/MainWnd.h"

#include <string>

#include "common/DataFile.h"
#include "common/FileDialog.h"
#include "common/HeldFiles.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/SerialObj.h"
#include "editor/app/EndWrites.h"
#include "editor/app/InputDlg.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/stage/StageFiles.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "project/CommonPalette.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "project/Stage.h"
#include "project/StageLoad.h"

namespace {
const char kWarnCaption[] = "警告";
const char kConfirmCaption[] = "保存確認";
const char kStageChangedText[] = "ステージが変更された可能性があります。\n保存しますか？";
const char kCommonChangedText[] = "コモンパレットが変更された可能性があります。\n保存しますか？";
const char kNoPlayerText[] = "まだプレイヤーが配置されていないので遊ぶことはできません！";
const char kRenamedText[] =
    "現在編集中のステージのファイル名が変更された可能性があります。\nステージファイルを開き直さないとデータの上書き保存やテストプレイに失敗する可能性があります。";
const char kDriveText[] =
    "ケストレル本体が存在するドライブとステージファイルが存在するドライブとが異なります！\nケストレルにおける全てのデータファイルは同一ドライブに保存することを推奨します。";
const char kLoadingText[] = "ステージを読み込んでいます...";
const char kLoadingCaption[] = "ステージの読み込み";
const char kSavingText[] = "ステージを保存しています...";
const char kSavingCaption[] = "ステージの保存";
const char kOpenTitle[] = "読み込むファイルの選択";
const char kSaveTitle[] = "保存先のファイルの選択";


const std::string& PaletteFilter()
{
    static const std::string filter = FileDialogFilter("StagePaletteFile ( *.pltk )", "*.pltk");
    return filter;
}
} // namespace

void cMainWnd::ShowDriveBox()
{
    ShowErrorText(kDriveText);
}

bool cMainWnd::OpenStage()
{
    char path[MAX_PATH] = "";
    const std::string filter = FileDialogFilter("StageFile ( *.stgk_* )", kStageFilePattern);
    if (!OpenFileDialog(m_hWnd, path, MAX_PATH, "data\\stgk", kOpenTitle, filter.c_str(), nullptr, 0, nullptr)) {
        CheckStageFileExists();
        return false;
    }
    ShowMessageWnd(this, m_lpManager, kLoadingText, kLoadingCaption, &m_hWnd, 1, 1);
    std::string chosen = path;
    if (!MakeProjectPathInPlace(chosen))
        ShowDriveBox();
    // The open stage is kept aside: a file that does not load leaves the editor on it.
    cStage kept = g_Stage;
    const std::string keptPath = g_StageDoc.m_strPath;
    const int bKeptOpen = g_StageDoc.g_StageOpen;
    const int bKeptModified = g_StageDoc.g_StageModified;
    if (!LoadStageThreaded(chosen.c_str(), false)) {
        g_Stage = kept;
        g_StageDoc.m_strPath = keptPath;
        g_StageDoc.g_StageOpen = bKeptOpen;
        g_StageDoc.g_StageModified = bKeptModified;
        CloseMessageWnd();
        return false;
    }
    g_StageDoc.g_StageOpen = 1;
    g_StageDoc.m_strPath = chosen;
    NoteStageFileHeld();
    CloseMessageWnd();
    return true;
}

bool cMainWnd::SaveStage(int bOverwrite)
{
    m_bSaveWriteFailed = false;
    EndStageEdit();
    if (!g_Stage.HasPlayer())
        MsgBox(m_hWnd, kNoPlayerText, kWarnCaption, MB_OK | MB_ICONWARNING);
    g_Stage.KeepOnePlayer();
    const std::string saveExt = StageSaveExtension();
    std::string& docPath = g_StageDoc.m_strPath;

    if (bOverwrite == 1 && !docPath.empty() && PathExtension(docPath) == saveExt) {
        // Written only with a change of the editor's own, as every project file is (SaveIfChanged):
        // an unmarked stage, or one that holds every stored value as the editor read or last wrote
        // its file (a change taken back), leaves the file as it is, whatever another program wrote
        // there since. A file that another program changed since is asked about before anything is
        // written; kept on disk, the stage stays marked with its change unsaved.
        if (!g_StageDoc.g_StageModified)
            return true;
        const auto overwrite = [this](cStage&, const char* lpPath) {
            if (!HeldFileMayBeReplaced(lpPath))
                return 0;
            ShowMessageWnd(this, m_lpManager, kSavingText, kSavingCaption, &m_hWnd, 1, 1);
            const bool bWritten = OverwriteStageFile(lpPath);
            CloseMessageWnd();
            return bWritten ? 1 : 0;
        };
        const auto load = [](cStage& stage, const char* lpPath) { return stage.LoadFromPath(lpPath); };
        if (!SaveIfChanged(g_Stage, docPath.c_str(), load, overwrite)) {
            // The file stays as it was and the stage stays marked: its changes are still unsaved.
            ReportSaveFailure(docPath.c_str());
            m_bSaveWriteFailed = true;
            return false;
        }
        g_StageDoc.g_StageModified = 0;
        return true;
    }

    const std::string oldPath = docPath;
    char path[MAX_PATH] = "";
    lstrcpynA(path, ProposedStageName(docPath, bOverwrite).c_str(), MAX_PATH);
    const std::string filter = FileDialogFilter("StageFile ( *." + saveExt + " )", "*." + saveExt);
    if (!SaveFileDialog(m_hWnd, path, "data\\stgk\\", kSaveTitle, filter.c_str(), saveExt.c_str(), 1)) {
        CheckStageFileExists();
        return false;
    }
    ShowMessageWnd(this, m_lpManager, kSavingText, kSavingCaption, &m_hWnd, 1, 1);
    // The file dialog has asked before an existing file is replaced: the file as it is now is the
    // one the maker chose to replace (a held one stays held, also when the write fails), and the
    // stage's file is held from then on.
    AcceptHeldFileOnDisk(path);
    if (!g_Stage.SaveToPath(path)) {
        CloseMessageWnd();
        ReportSaveFailure(path);
        m_bSaveWriteFailed = true;
        return false;
    }
    std::string chosen = path;
    if (!MakeProjectPathInPlace(chosen))
        ShowDriveBox();
    docPath = chosen;
    NoteStageFileHeld();
    const std::string notMoved =
        bOverwrite == 1 ? ApplyOldStagePolicy(oldPath, chosen, g_PrjOption.m_nOldStagePolicy) : std::string();
    g_StageDoc.g_StageModified = 0;
    CloseMessageWnd();
    // The stage is saved; the older file stays where it was.
    if (!notMoved.empty())
        ReportSaveFailure(notMoved.c_str());
    return true;
}

void cMainWnd::CheckStageFileExists()
{
    const std::string& path = g_StageDoc.m_strPath;
    if (path.empty())
        return;
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA(path.c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        FindClose(hFind);
        return;
    }
    MsgBox(m_hWnd, kRenamedText, kWarnCaption, MB_OK | MB_ICONWARNING);
}

bool cMainWnd::LoadStagePalette()
{
    char path[MAX_PATH] = "";
    if (!OpenFileDialog(m_hWnd, path, MAX_PATH, "data\\pltk", kOpenTitle, PaletteFilter().c_str(), "pltk", 0, nullptr))
        return false;
    // A file that does not load is reported (by its path in the project) and leaves the stage
    // palette as it was.
    if (!g_Stage.LoadPalette(path, g_StripCR != 0)) {
        std::string shown = path;
        MakeProjectPathInPlace(shown);
        ReportLoadFailure(shown.c_str());
        return false;
    }
    // The loaded lists are part of the stage and are not in its file yet.
    g_StageDoc.g_StageModified = 1;
    return true;
}

bool cMainWnd::SaveStagePalette()
{
    char path[MAX_PATH] = "";
    if (!SaveFileDialog(m_hWnd, path, "data\\pltk\\", kSaveTitle, PaletteFilter().c_str(), "pltk", 0))
        return false;
    if (!g_Stage.SavePalette(path)) {
        ReportSaveFailure(path);
        return false;
    }
    return true;
}

int cMainWnd::AskStageQuestion(HWND hOwner, UINT uBoxFlags)
{
    EndStageEdit();
    if (!g_StageDoc.g_StageOpen || !g_StageDoc.g_StageModified)
        return IDNO;
    // Marked by work that left every stored value as the editor read or last wrote it: nothing to
    // ask.
    if (!StageChanged()) {
        g_StageDoc.g_StageModified = 0;
        UpdateTitle();
        return IDNO;
    }
    const int nAnswer =
        MsgBox(hOwner, kStageChangedText, kConfirmCaption, MB_YESNOCANCEL | MB_ICONQUESTION | uBoxFlags);
    return nAnswer == IDYES || nAnswer == IDNO ? nAnswer : IDCANCEL;
}

bool cMainWnd::SaveAskedStage()
{
    // A save that did not happen (a failed write, a cancelled file dialog) keeps the stage.
    if (!SaveStage(1))
        return false;
    g_StageDoc.g_StageModified = 0;
    UpdateTitle();
    return true;
}

int cMainWnd::AskSaveStage()
{
    const int nAnswer = AskStageQuestion(m_hWnd, 0);
    if (nAnswer == IDYES && !SaveAskedStage())
        return IDCANCEL;
    return nAnswer;
}

bool cMainWnd::ConfirmSave()
{
    // Every question first, the saves after: a Cancel at any of them leaves everything as it was,
    // no file written and no change dropped. The questions are owned by the window in front (the
    // world map window while it is open, which asks first) and come to the foreground above every
    // window that is not itself topmost (system-modal: topmost), so that no window opened at the
    // same moment, a box of the system's at the session's end, hides them; so does every other box
    // on the way (a failed save, the question before a file changed on disk is written over).
    const UINT uFront = MB_SYSTEMMODAL | MB_SETFOREGROUND;
    cWorldMapWnd* lpMap = cWorldMapWnd::Live() && cWorldMapWnd::Live()->GetHwnd() ? cWorldMapWnd::Live() : nullptr;
    const HWND hFront = lpMap ? lpMap->GetHwnd() : m_hWnd;
    const cBoxesInFront front(hFront);
    const int nMap = lpMap ? lpMap->AskSave(uFront) : IDNO;
    if (nMap == IDCANCEL)
        return false;
    const int nStage = AskStageQuestion(hFront, uFront);
    if (nStage == IDCANCEL)
        return false;
    if (g_StageDoc.g_CommonPaletteModified && !CommonPaletteChanged())
        g_StageDoc.g_CommonPaletteModified = 0;
    int nCommon = IDNO;
    if (g_StageDoc.g_CommonPaletteModified) {
        nCommon = MsgBox(hFront, kCommonChangedText, kConfirmCaption, MB_YESNOCANCEL | MB_ICONQUESTION | uFront);
        if (nCommon != IDYES && nCommon != IDNO)
            return false;
    }
    // The saves asked for, the stage's first (it may still ask for a file name). One that does not
    // happen (a cancelled file dialog, a failed write, told by its box) keeps the editor with what
    // is still unsaved. A No drops nothing here: the changes go with the editor as it ends.
    if (nStage == IDYES && !SaveAskedStage())
        return false;
    if (nMap == IDYES && !lpMap->SaveWorldMap())
        return false;
    if (nCommon == IDYES) {
        if (!SaveCommonPaletteFileIfChanged()) {
            ReportSaveFailure(g_PathTable[kPathCommonPalette]);
            return false;
        }
        g_StageDoc.g_CommonPaletteModified = 0;
    }
    // What else waits in memory for the end is written now, while a failed write can still be asked
    // about.
    return WriteChangesBeforeEnd(hFront, uFront);
}
