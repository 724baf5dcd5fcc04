/*
 * Previews sounds and music for the dialogs, fills the item combo and sets up the binding of a
 * text edit. The two sound previews differ only in the combo's data type and share PreviewCombo,
 * which turns a control id into the selected table index and hands it to PlaySound. A failed load
 * is reported in the error box, while an empty choice returns 0 silently.
 */
#include "editor/controls/DbCombos.h"

#include <cstdio>

#include "common/BgmPlayer.h"
#include "common/MciSound.h"
#include "common/MsgBox.h"
#include "editor/controls/ComboLines.h"
#include "project/DbMedia.h"
#include "project/Item.h"

namespace {

const char kLoadFailedText[] = "読み込み失敗！";

// The index is checked in 64 bits before it is narrowed to int, and before At uses it. Entry 0
// counts as no sound.
int PlaySound(HWND hOwner, long long nIndex, const cVector<cDbSound>& sounds, cMciSound& player)
{
    // An entry that names no file has nothing to play, which is no failed load.
    if (nIndex <= 0 || nIndex >= sounds.Size() || sounds.At(static_cast<int>(nIndex)).m_Path.empty())
        return 0;
    // The player may change the extension in place.
    char path[MAX_PATH + 8] = "";
    std::snprintf(path, sizeof(path), "%s", sounds.At(static_cast<int>(nIndex)).m_Path.c_str());
    if (!player.PlayFile(hOwner, 0, path, 0)) {
        ShowError("%s", kLoadFailedText);
        return 0;
    }
    return 1;
}

template <class T>
int PreviewCombo(HWND hOwner, cCtrlVector<cCtrlCombo<T>>& combos, WORD nId, const cVector<cDbSound>& sounds,
                 cMciSound& player)
{
    cCtrlCombo<T>* lpCombo = FindCtrlById(combos, nId);
    if (!lpCombo)
        return 0;
    return PlaySound(hOwner, lpCombo->GetCurData(), sounds, player);
}

} // namespace

void FillItemPaletteCombo(cCtrlVector<cCtrlCombo<int>>& combos, WORD nId, std::vector<std::string>& texts,
                          const cVector<cEdItem>& items)
{
    SetCtrlTextById(combos, nId, texts, items);
}

int PreviewLoadDbItem(HWND hOwner, cCtrlVector<cCtrlCombo<short>>& combos, WORD nId,
                      const cVector<cDbSound>& sounds, cMciSound& player)
{
    return PreviewCombo(hOwner, combos, nId, sounds, player);
}

int PreviewLoadDbItemInt(HWND hOwner, cCtrlVector<cCtrlCombo<int>>& combos, WORD nId,
                         const cVector<cDbSound>& sounds, cMciSound& player)
{
    return PreviewCombo(hOwner, combos, nId, sounds, player);
}

int PreviewMusic(const cDbBgm& bgm, cBgmPlayer& player)
{
    if (bgm.m_Path.empty())
        return 0;
    // Play starts whatever slot 0 holds, so the file has to be set on that slot first.
    player.SetBgm(0, bgm.m_Path.c_str(), bgm.m_nVolume);
    if (!player.Play(0, 0, 1, 0, 1)) {
        ShowError("%s", kLoadFailedText);
        return 0;
    }
    return 1;
}

void InitMessageTextBind(EditStrBind& bind, WORD nId, std::string* lpTarget, int bDbcs, int nPerLine, int nLines)
{
    bind.nId = nId;
    bind.lpTarget = lpTarget;
    // Fixed at 0 rather than taken from the caller, so a reused record does not keep an old limit.
    bind.nLimit = 0;
    bind.nPerLine = nPerLine;
    bind.nLines = nLines;
    bind.bDbcs = bDbcs;
}
