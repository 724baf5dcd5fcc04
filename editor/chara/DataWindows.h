#pragma once
// Makes the block, character and item data windows the ones the palette windows and the stage editor
// open (their factories for OpenDataWnd), for each kind that has no window set yet.
void RegisterDataWindows();
