#pragma once
// Makes the block and character data windows the ones the palette windows and the stage editor
// open (their factories for OpenDataWnd), for each kind that has no window set yet.
void RegisterDataWindows();
