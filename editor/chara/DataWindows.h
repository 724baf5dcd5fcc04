#pragma once
// Makes the block, character and item data windows the ones the palette windows and the stage editor
// open (their factories for OpenDataWnd), for each kind that has no window set yet.
void RegisterDataWindows();

// Hands the data windows and the character group window over to the stage editor and its palette
// windows (editor/app/DataWndHooks.h). The program calls it once at its start, before the editor's
// windows exist; so does every test program that opens them through the stage editor.
void InstallDataWindows();
