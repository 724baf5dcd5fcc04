#pragma once
// Reports of project data files that cannot be used.
#include <windows.h>

#include <cstdint>
#include <string>

// Which texts the reports use: the editor adds a hint on how to restore a missing file.
enum class LoadFailureTexts
{
    Editor,
    Game,
};
// The per-program setting (Editor unless the program sets another); each program sets it at start.
void SetLoadFailureTexts(LoadFailureTexts texts);
LoadFailureTexts LoadFailureTextsInUse();

// What was wrong with the file of the last report (ReportLoadFailure, LoadFailureReason).
enum class LoadFailureKind
{
    None,
    Missing,
    TooNew,
    Damaged,
};
LoadFailureKind LastLoadFailure();
// Back to None, before a load whose failures are to be told apart.
void ClearLastLoadFailure();
// Records the kind of a failure that its own loader told (a picture's box), for LastLoadFailure.
void NoteLoadFailure(LoadFailureKind kind);

// Why the file lpPath (relative to the project folder) that just failed to load could not be used,
// as a line that starts with '\n': of a newer version when g_TooNewFlag is set (the last open
// refused it), missing, or damaged. With the editor's texts a missing file of data\ whose
// namesake exists in default\ gets the hint to copy that one; a damaged file gets no advice (a
// copy from default\ would replace the user's data). Sets LastLoadFailure.
std::string LoadFailureReason(const char* lpPath);

// A path as the reports, the boxes and the logs show it, one spelling for one file: relative to the
// project folder (the current folder) when the file lies inside it, whether the path came whole
// from a file dialog or relative, without a leading ".\\"; a file elsewhere keeps its whole path.
std::string ShownPath(const char* lpPath);

// The editor's question about a file it could read only in part or not at all (text: what went
// wrong and what the editor does instead): may the file be written over? "いいえ" keeps it: from
// then on IsFileKept is true for it and the writers of that file leave it alone.
void AskBeforeReplacing(const char* lpPath, const std::string& text);
bool IsFileKept(const char* lpPath);
// Forgets every kept file (a new start).
void ForgetKeptFiles();

// Reports that the project data file lpPath failed to load: to the report log and in an error box,
// "<path> の読み込みに失敗しました！" and the reason (LoadFailureReason). The loaders call it and then
// stop loading; their callers add no box of their own.
void ReportLoadFailure(const char* lpPath);

// The phrase for the system's reason of a failed write (LastWriteError): "ファイルが読み取り専用です"
// for a file marked read-only (ERROR_FILE_READ_ONLY: such a file is never replaced),
// "ディスクの空き容量が足りません" for a full disk (ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL), else
// "ファイルに書き込めません" (bEnglish, for the game's boxes with System.ini's "English": "The file is
// read-only", "The disk is full", "The file cannot be written").
std::string WriteErrorReason(std::uint32_t nError, bool bEnglish = false);
// Why the project file lpPath could not be written, as such a phrase: read-only while it is marked
// so (a writer refuses it before it tries), else the reason its last write in this run failed with.
std::string SaveFailureReason(const char* lpPath, bool bEnglish = false);
// "<path> の保存に失敗しました！", and the reason (SaveFailureReason) and "。" on a line of their own;
// the path is shown as ShownPath shows it.
std::string SaveFailureText(const char* lpPath);
// Reports that the project file lpPath could not be written: to the report log and in an error box
// over hOwner (null: over the active window), with SaveFailureText. A file that the maker kept at the
// question about another program's change (HeldFileKept) was no failure: nothing is reported for it.
void ReportSaveFailure(const char* lpPath, HWND hOwner = nullptr);
// Why the maker's change to lpPath is not in its file: SaveFailureText, or for a file kept at the
// question about another program's change (HeldFileKept), "<path> は、ほかのエディターかプログラムで
// 書き換えられたファイルのまま残しました。".
std::string NotSavedText(const char* lpPath);
// NotSavedText to the report log alone, for a write that no one is waiting for (the editor's own
// settings while it runs, which it writes again at its end; a write after the end was agreed).
void LogSaveFailure(const char* lpPath);
// Before the editor ends, after a write of the maker's changes to lpPath failed: NotSavedText goes
// to the report log and a question over hOwner asks whether to drop the changes and end
// ("変更を破棄して終了しますか？", "保存確認", はい/いいえ, いいえ the default; uBoxFlags are added
// to the box's style, as the other questions before the end add theirs). True for はい; いいえ keeps
// the editor.
bool AskToEndWithoutSaving(const char* lpPath, HWND hOwner, UINT uBoxFlags = 0);

// The editor's question before it writes over a file that another program (or a second editor on
// the same folder) changed on disk since the editor read or wrote it (SetChangedFileQuestion), in a
// box captioned kChangedFileCaption owned by the active window (which waits for the answer), in
// front of every window as the questions before an end are, "いいえ" the default, with the text
// ChangedFileQuestionText gives. True for "はい". Also written to the report log, with the answer.
bool AskWriteOverChangedFile(const char* lpPath);
extern const char kChangedFileCaption[];
// "<path> は、このエディターが読み込んだ後か保存した後に、ほかのエディターかプログラムで書き換えられて
// います。\nこのエディターでの変更で上書きしますか？\n（「いいえ」のときは書き換えられたファイルをその
// まま残します。このエディターでの変更は保存されずに残ります）", the path as ShownPath shows it.
std::string ChangedFileQuestionText(const char* lpPath);

// Writes a text to the report log and shows it in an error box. The box is shown even when the
// report log cannot be written, so the user always learns of the failure.
void ReportProjectError(const char* lpText);
