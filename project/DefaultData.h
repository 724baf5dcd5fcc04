#pragma once
// Creation of the project's data folder from its template folder.
#include <windows.h>

// Makes sure that "data\" exists in the current folder. When it is missing and "default\" exists,
// asks the user (a Yes/No box over hOwner) and copies "default\" to "data\" on Yes. Returns 1 when
// "data\" exists or was created, 0 otherwise: no template, the user said No, the copy failed or
// came out incomplete (checked file by file; the partial copy is removed again), or a file named
// "data" stands in the way (reported; nothing is deleted). *lpTold, when given, is set to whether
// the failure was already told to the user here, so that the caller adds no box of its own. Each
// program calls it during start-up, before it reads any data file.
int CreateDefaultData(HWND hOwner, bool* lpTold = nullptr);
