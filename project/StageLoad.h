#pragma once
// Loading stage files: the newest numbered copy of a stage, the end-mark test before a load (the
// editor repairs a damaged file from its safety copy in data\work\, the game refuses it), and the
// load itself on a worker thread while the calling thread keeps taking its messages.
//
// Stage files are named "<name>.stgk_<version>", three digits of the writing data version
// (Default.stgk_890); every file of data version 174 and above must end with kStageEndMark.
#include <string>

class cStage;

// Which program's rules the loader follows: the editor repairs and drops the messages it takes
// while waiting; the game refuses damaged files and stages without a player and dispatches its
// messages.
enum class StageLoadProgram
{
    Editor,
    Game,
};
// The per-program setting (Editor unless the program sets another); each program sets it at start.
void SetStageLoadProgram(StageLoadProgram program);

// A stage named without its version, as the newest-file search takes it: a name without an
// extension gets the stage extension ("data\stgk\A" and "data\stgk\A.stgk" both give
// "data\stgk\A.stgk"); its files are that name followed by "_" and three digits.
std::string StageBaseName(const char* lpPath);
StageLoadProgram GetStageLoadProgram();

// The part of a text that starts at nStart and holds nCount bytes. A negative start moves to 0 and
// shortens the count by as much; a start at or past the end or a count of 0 gives ""; a count of
// -1, or one that passes the end, gives the rest of the text.
std::string StrMid(const std::string& text, int nStart, int nCount);

// 1 when the stage file ends with its end mark or needs none (it is missing, is of a newer version,
// or was written before data version 174); 0 when it is damaged (cut, its end mark changed, or a
// header that is no data file's).
int StageFileIsWhole(const char* lpPath);

// The game's test before a load: 1 when the file may be read (StageFileIsWhole); otherwise the box
// "ステージファイル %s が破損しています！" and 0. The file is not touched; the caller decides whether
// the program can go on without the stage.
int CheckStageFileEnd(const char* lpPath);
// True when the stage places a player character: an occupied cell of the character grid whose
// record's operation byte is 0.
bool HasPlayerStart(const cStage& stage);

// What the editor's test before a load found.
enum class StageRepair
{
    Whole,      // the file ends with its end mark, or needs none
    Repaired,   // the damaged file was replaced by its safety copy
    Unrepaired, // the file is damaged and stays as it is
};
// The safety copy of a stage in data\work\, which the editor's save makes before it writes over the
// stage and CheckAndRecoverFile takes a damaged stage back from: data\work\<file name> for a stage
// in data\stgk\ (the name older editors gave every copy), and for a stage in any other folder that
// name followed by "~" and eight hexadecimal digits of the folder (a hash of it as the project keeps
// it, case aside), so that stages of one name in two folders never share a copy.
std::string StageBackupPath(const std::string& stage);
// The editor's test before a load: a damaged file is replaced, in one step, by a copy of its
// safety copy (StageBackupPath; for a stage outside data\stgk\ also the copy an older editor named
// by the file name alone, unless a stage of that name in data\stgk\ owns that name) when that copy
// is whole ("ファイルの復旧" box); the safety copy stays where it is. A missing file is put back
// from a whole safety copy in the same way (its box says that the file was not found); without one
// it is left to the load to tell. A whole file is never touched. Without a whole copy, or when it
// cannot be put in place (a read-only file is not replaced), nothing is deleted and nothing is
// shown: the caller tells it once, by the load's failure box when the file then does not load, or
// by TellStageUnrepaired when it does.
StageRepair CheckAndRecoverFile(const char* lpPath);
// "破損ファイル %s を復旧できませんでした！".
void TellStageUnrepaired(const char* lpPath);

// Loads g_Stage from a stage file on the stage worker (g_WorkerThread). With bPickNewest the path
// names the stage without its version ("data\stgk\A" or "data\stgk\A.stgk") and the newest
// numbered file is used. The file is tested (editor: repaired) first. A WM_QUIT taken while waiting
// stops the worker, is posted again for the caller's loop and gives 0 without a box.
// Every other failure is told here in one box that names the file and what is wrong with it, and
// gives 0: no numbered file ("の読み込みに失敗しました！" and "ファイルが見つかりません。"), a file
// the game refuses as damaged (CheckStageFileEnd), a record that does not load (LoadFailureReason),
// a stage without a player character (the game). Callers add no box of their own.
// When lpReplaySettings is given, the game copies the loaded stage's settings into it. Nothing here
// closes the program: a caller that cannot go on without the stage asks for the close
// (PostCloseMainWindow).
// 1 when g_Stage holds the loaded stage.
int LoadStageThreaded(const char* lpPath, bool bPickNewest, cStage* lpReplaySettings = nullptr);
