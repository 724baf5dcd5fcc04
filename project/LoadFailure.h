#pragma once
// Reports of project data files that cannot be used.

// Which texts the reports use: the editor adds a hint on how to restore a missing file.
enum class LoadFailureTexts
{
    Editor,
    Game,
};
// The per-program setting (Editor unless the program sets another); each program sets it at start.
void SetLoadFailureTexts(LoadFailureTexts texts);

// Reports that the project data file lpPath failed to load: to the report log and in an error box.
// The text says that the file is of a newer version when g_TooNewFlag is set (the last open refused
// it), otherwise that it could not be read. The loaders call it and then stop loading.
void ReportLoadFailure(const char* lpPath);

// Writes a text to the report log and shows it in an error box. The box is shown even when the
// report log cannot be written, so the user always learns of the failure.
void ReportProjectError(const char* lpText);
