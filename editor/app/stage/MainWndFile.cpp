// Stage files of the stage editor main window: opening a stage, saving it over itself or under a
// new name, the stage palette on its own, and the save questions before the stage goes away.
#include "editor/app/stage/MainWnd.h"

#include <string>

#include "common/DataFile.h"
#include "common/FileDialog.h"
#include "common/MsgBox.h"
#include "common/Path.h"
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
        // An unmarked stage, or one whose file already holds every stored value (a change taken
        // back), leaves the file as it is.
        if (!g_StageDoc.g_StageModified)
            return true;
        if (!StageDiffersFromFile()) {
            g_StageDoc.g_StageModified = 0;
            return true;
        }
        ShowMessageWnd(this, m_lpManager, kSavingText, kSavingCaption, &m_hWnd, 1, 1);
        const bool bWritten = OverwriteStageFile(docPath);
        CloseMessageWnd();
        if (!bWritten) {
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
    if (bOverwrite == 1)
        ApplyOldStagePolicy(oldPath, chosen, g_PrjOption.m_nOldStagePolicy);
    g_StageDoc.g_StageModified = 0;
    CloseMessageWnd();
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

int cMainWnd::AskSaveStage()
{
    EndStageEdit();
    if (!g_StageDoc.g_StageOpen || !g_StageDoc.g_StageModified)
        return IDNO;
    // Marked by work that left every stored value as the file holds it: nothing to ask.
    if (!StageDiffersFromFile()) {
        g_StageDoc.g_StageModified = 0;
        UpdateTitle();
        return IDNO;
    }
    const int nAnswer = MsgBox(m_hWnd, kStageChangedText, kConfirmCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDYES) {
        // A save that did not happen (a failed write, a cancelled file dialog) keeps the stage.
        if (!SaveStage(1))
            return IDCANCEL;
        g_StageDoc.g_StageModified = 0;
        UpdateTitle();
    }
    return nAnswer == IDYES || nAnswer == IDNO ? nAnswer : IDCANCEL;
}

bool cMainWnd::ConfirmSave()
{
    // The world map window in front (the editor is closed from its taskbar entry) asks first; its
    // No reads the map back, so nothing of it is left unsaved afterwards.
    if (cWorldMapWnd* lpMap = cWorldMapWnd::Live(); lpMap && lpMap->GetHwnd() && !lpMap->ConfirmSave())
        return false;
    if (AskSaveStage() == IDCANCEL)
        return false;
    if (g_StageDoc.g_CommonPaletteModified && !CommonPaletteDiffersFromFile())
        g_StageDoc.g_CommonPaletteModified = 0;
    if (g_StageDoc.g_CommonPaletteModified) {
        const int nAnswer = MsgBox(m_hWnd, kCommonChangedText, kConfirmCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer != IDYES && nAnswer != IDNO)
            return false;
        if (nAnswer == IDYES) {
            // A failed write keeps the editor open: the changes would be lost otherwise.
            if (!SaveCommonPaletteFileIfChanged()) {
                ReportSaveFailure(g_PathTable[kPathCommonPalette]);
                return false;
            }
            g_StageDoc.g_CommonPaletteModified = 0;
        }
    }
    return true;
}
