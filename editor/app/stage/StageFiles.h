#pragma once
// The file steps of saving g_Stage: the extension the editor writes, the safety copy in
// data\work\ around an overwrite, and what happens to a stage file of an older data version once
// the stage was saved under the current one. Plain functions: the main window adds the dialogs.
#include <string>

// The extension of the stage files this editor writes: "stgk_" and the data version ("stgk_890").
std::string StageSaveExtension();
// The text after the last dot of the path ("" without one).
std::string PathExtension(const std::string& path);
// The name the save-as dialog proposes: with bOverwrite and a path, the path with the current
// extension; else "".
std::string ProposedStageName(const std::string& path, int bOverwrite);
// Overwrites the stage file at the path with g_Stage: the file is first copied to its safety copy
// (StageBackupPath, replacing an older copy), then the new file replaces it in one step
// (SaveToPath), so the name holds the old or the new whole file at every moment; the copy is
// deleted afterwards (a failed deletion goes to the error log only). false when the file was not
// written: it is read-only (nothing is then copied either) or the write failed, and the previous
// file stays as it was.
bool OverwriteStageFile(const std::string& path);
// After g_Stage was saved as newPath: when oldPath names the same stage (equal without their
// extensions, compared as full paths) in another file, policy 0 moves oldPath into
// data\stgk\old_ver\ (MoveFileReplacing: a file of that name there is replaced unless it is
// read-only), 2 deletes it unless it is read-only, any other keeps it. An old path equal to the new
// file, or naming another stage, is never touched. The file that could not be written (the moved
// file's new place), or empty: a file that stays where it was loses nothing, but the maker is told.
std::string ApplyOldStagePolicy(const std::string& oldPath, const std::string& newPath, int nPolicy);
