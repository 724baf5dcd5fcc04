#include "project/LoadFailure.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "common/DataFile.h"
#include "common/HeldFiles.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/StrUtil.h"

namespace {

LoadFailureTexts s_Texts = LoadFailureTexts::Editor;
LoadFailureKind s_LastFailure = LoadFailureKind::None;
std::vector<std::string> s_KeptFiles;

} // namespace

void SetLoadFailureTexts(LoadFailureTexts texts)
{
    s_Texts = texts;
}

LoadFailureTexts LoadFailureTextsInUse()
{
    return s_Texts;
}

LoadFailureKind LastLoadFailure()
{
    return s_LastFailure;
}

void ClearLastLoadFailure()
{
    s_LastFailure = LoadFailureKind::None;
}

void NoteLoadFailure(LoadFailureKind kind)
{
    s_LastFailure = kind;
}

std::string LoadFailureReason(const char* lpPath)
{
    const std::string path = lpPath ? lpPath : "";
    if (g_TooNewFlag) {
        s_LastFailure = LoadFailureKind::TooNew;
        return "\n実行ファイル(.exe)より上位のバージョンのファイルは使用できません。";
    }
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        s_LastFailure = LoadFailureKind::Missing;
        const std::string data = "data\\";
        const bool bTemplate = s_Texts == LoadFailureTexts::Editor && path.compare(0, data.size(), data) == 0 &&
                               GetFileAttributesA(("default\\" + path.substr(data.size())).c_str()) !=
                                   INVALID_FILE_ATTRIBUTES;
        if (bTemplate)
            return "\nファイルが見つかりません。「default」フォルダから「data」フォルダへ同名のファイルを"
                   "コピーして下さい。";
        return "\nファイルが見つかりません。";
    }
    s_LastFailure = LoadFailureKind::Damaged;
    return "\nファイルが壊れています（途中で切れているか、読めない値があります）。";
}

std::string ShownPath(const char* lpPath)
{
    std::string path = lpPath ? lpPath : "";
    // A file chosen in a file dialog comes with its whole path, the same file read again with the
    // path the program keeps: both are shown relative to the project folder. A file outside it keeps
    // its whole path.
    std::string relative = path;
    if (MakeRelativePathInPlace(relative) && relative.compare(0, 3, "..\\") != 0)
        path = relative;
    return path.compare(0, 2, ".\\") == 0 ? path.substr(2) : path;
}

void AskBeforeReplacing(const char* lpPath, const std::string& text)
{
    const std::string question = text + "\nこのファイルを上書きしてよろしいですか？"
                                        "\n（「いいえ」のときは、このファイルに書き込みません）";
    WriteErrorLog(question.c_str());
    if (MsgBox(nullptr, question.c_str(), "エラー", MB_YESNO | MB_ICONWARNING) != IDYES &&
        !IsFileKept(lpPath))
        s_KeptFiles.push_back(ShownPath(lpPath));
}

bool IsFileKept(const char* lpPath)
{
    return std::find(s_KeptFiles.begin(), s_KeptFiles.end(), ShownPath(lpPath)) != s_KeptFiles.end();
}

void ForgetKeptFiles()
{
    s_KeptFiles.clear();
}

void ReportLoadFailure(const char* lpPath)
{
    const std::string reason = LoadFailureReason(lpPath);
    char text[kLineBufferSize];
    FormatBounded(text, sizeof(text), "%s の読み込みに失敗しました！%s", ShownPath(lpPath).c_str(), reason.c_str());
    ReportProjectError(text);
}

std::string WriteErrorReason(std::uint32_t nError, bool bEnglish)
{
    switch (nError) {
    case ERROR_FILE_READ_ONLY:
        return bEnglish ? "The file is read-only" : "ファイルが読み取り専用です";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return bEnglish ? "The disk is full" : "ディスクの空き容量が足りません";
    default:
        return bEnglish ? "The file cannot be written" : "ファイルに書き込めません";
    }
}

std::string SaveFailureReason(const char* lpPath, bool bEnglish)
{
    return WriteErrorReason(MayReplaceFile(lpPath) ? LastWriteError(lpPath) : ERROR_FILE_READ_ONLY, bEnglish);
}

std::string SaveFailureText(const char* lpPath)
{
    return ShownPath(lpPath) + " の保存に失敗しました！\n" + SaveFailureReason(lpPath) + "。";
}

void ReportSaveFailure(const char* lpPath, HWND hOwner)
{
    if (HeldFileKept(lpPath))
        return;
    const std::string text = SaveFailureText(lpPath);
    if (!hOwner) {
        ReportProjectError(text.c_str());
        return;
    }
    AppendReportLog("%s", text.c_str());
    ShowErrorFor(hOwner, "%s", text.c_str());
}

std::string NotSavedText(const char* lpPath)
{
    // A file kept at the question about another program's change was not written by the maker's
    // choice, or because nothing could be asked.
    return HeldFileKept(lpPath) ? ShownPath(lpPath) + " は、ほかのエディターかプログラムで書き換えられたファイルのまま残しました。"
                                : SaveFailureText(lpPath);
}

void LogSaveFailure(const char* lpPath)
{
    AppendReportLog("%s", NotSavedText(lpPath).c_str());
}

bool AskToEndWithoutSaving(const char* lpPath, HWND hOwner, UINT uBoxFlags)
{
    const std::string text = NotSavedText(lpPath);
    AppendReportLog("%s", text.c_str());
    return MsgBox(hOwner, (text + "\n変更を破棄して終了しますか？").c_str(), "保存確認",
                  MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | uBoxFlags) == IDYES;
}

const char kChangedFileCaption[] = "上書きの確認";

std::string ChangedFileQuestionText(const char* lpPath)
{
    return ShownPath(lpPath) +
           " は、このエディターが読み込んだ後か保存した後に、ほかのエディターかプログラムで書き換えられています。"
           "\nこのエディターでの変更で上書きしますか？"
           "\n（「いいえ」のときは書き換えられたファイルをそのまま残します。このエディターでの変更は保存されずに残り"
           "ます）";
}

bool AskWriteOverChangedFile(const char* lpPath)
{
    const std::string question = ChangedFileQuestionText(lpPath);
    // The window whose command or OK asked waits for the answer: a box without an owner left it
    // taking input meanwhile (a sheet cancelled under the question, then はい, wrote the values it
    // had put back). In front, as the questions before an end are, since it may come at one.
    const bool bReplace =
        MsgBox(GetActiveWindow(), question.c_str(), kChangedFileCaption,
               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SYSTEMMODAL | MB_SETFOREGROUND) == IDYES;
    AppendReportLog("%s\n→ %s", question.c_str(), bReplace ? "はい" : "いいえ");
    return bReplace;
}

void ReportProjectError(const char* lpText)
{
    if (!ReportAndShow("%s", lpText))
        ShowErrorText(lpText);
}
