#include "editor/controls/DbCombos.h"

#include <cstdio>

#include "common/MciSound.h"
#include "common/MsgBox.h"
#include "editor/controls/ComboLines.h"
#include "project/DbMedia.h"
#include "project/Item.h"

namespace {

int PlaySound(HWND hOwner, long long nIndex, const cVector<cDbSound>& sounds, cMciSound& player)
{
    if (nIndex <= 0 || nIndex >= sounds.Size())
        return 0;
    // The player may change the extension in place.
    char path[MAX_PATH + 8] = "";
    std::snprintf(path, sizeof(path), "%s", sounds.At(static_cast<int>(nIndex)).m_Path.c_str());
    if (!player.PlayFile(hOwner, 0, path, 0)) {
        ShowError("%s", "読み込み失敗！");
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

void InitMessageTextBind(EditStrBind& bind, WORD nId, std::string* lpTarget, int bDbcs, int nPerLine, int nLines)
{
    bind.nId = nId;
    bind.lpTarget = lpTarget;
    bind.nLimit = 0;
    bind.nPerLine = nPerLine;
    bind.nLines = nLines;
    bind.bDbcs = bDbcs;
}
