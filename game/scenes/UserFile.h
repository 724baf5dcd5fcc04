#pragma once
// The files the game keeps for the player under user_data\: story saves, the challenge records,
// rankings, options and the launcher's choice (replays are written through their own dialog).
// Each record's reader refuses values the game would never write; every write goes through
// SaveUserFile, so that a write that fails is told and the game goes on.
class cSerialObj;

// Writes the record to the path (aside, then in place of the old file). A failure is told in the
// error box "<path> の保存に失敗しました！", shown over the game window by the window thread whichever
// thread writes (full screen included), and the caller goes on. 1 when written.
int SaveUserFile(cSerialObj& record, const char* lpPath);
// The same box for a file that could not even be opened for writing by its caller.
void TellUserFileNotSaved(const char* lpPath);
