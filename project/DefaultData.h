#pragma once
// Creation of the project's data folder from its template folder.
#include <windows.h>

// Makes sure that "data\" exists in the current folder. When it is missing and "default\" exists,
// asks the user (a Yes/No box over hOwner) and copies "default\" to "data\" on Yes. Returns 1 when
// "data\" exists or was created, 0 otherwise: the user said No, or the folder cannot be used, which
// is told here (report log and error box, naming the folder's full path): neither "data\" nor
// "default\" is there, a file named "data" stands in the way (nothing is deleted), or the copy
// failed or came out incomplete (checked file by file; the partial copy is removed again).
// *lpTold, when given, is set to whether the failure was told here, so that the caller adds no box
// of its own: false only after the user's No. Each program calls it during start-up, before it
// reads any data file.
int CreateDefaultData(HWND hOwner, bool* lpTold = nullptr);

// "「data」フォルダの作成に失敗…" and its hint about the template folder: a failed copy (with the
// folder's path), and the game's own box after the user's No.
extern const char kCopyFailedText[];
