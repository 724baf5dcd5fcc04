#pragma once
// Shared routines of the command dialogs and the data pages around their combos: the item palette
// combo, the preview of the sound effect chosen in a sound combo and the binding of the message
// text edit.
#include <windows.h>

#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/Vector.h"
#include "common/controls/CtrlRegistry.h"
#include "editor/controls/CtrlCombo.h"

class cBgmPlayer;
class cDbBgm;
class cDbSound;
class cEdItem;
class cMciSound;

// The combo with the id among the dialog's 32-bit combos takes the lines of items 1 .. count - 1
// of the item list ("%03d %s", number and name), which go into texts (the combo keeps a pointer to
// them). A missing id is reported as every lookup by id reports it.
void FillItemPaletteCombo(cCtrlVector<cCtrlCombo<int>>& combos, WORD nId, std::vector<std::string>& texts,
                          const cVector<cEdItem>& items);

// Plays the sound effect that the combo with the id (a 16-bit or a 32-bit combo) has selected:
// the sound table's entry, played by the player on its first slot with the owner window. 1 when it
// plays; 0 for "なし" (0), a negative value or one not below the table's size, or an entry that
// names no file (nothing plays, nothing is shown), a missing id, or a file the player cannot play
// ("読み込み失敗！" in the error box).
int PreviewLoadDbItem(HWND hOwner, cCtrlVector<cCtrlCombo<short>>& combos, WORD nId,
                      const cVector<cDbSound>& sounds, cMciSound& player);
int PreviewLoadDbItemInt(HWND hOwner, cCtrlVector<cCtrlCombo<int>>& combos, WORD nId,
                         const cVector<cDbSound>& sounds, cMciSound& player);

// "再生" of a music entry of the database: its file on the player's slot 0, played from its start
// in a loop at the entry's volume. 1 when it plays; 0 for an entry that names no file (nothing
// plays, nothing is shown) or a file the player cannot play ("読み込み失敗！" in the error box).
int PreviewMusic(const cDbBgm& bgm, cBgmPlayer& player);

// The binding of a multi-line text edit: the control id, the bound text, the control's default
// total length, the characters per line, the lines and the character-counting flag.
void InitMessageTextBind(EditStrBind& bind, WORD nId, std::string* lpTarget, int bDbcs, int nPerLine, int nLines);
