/*
 * Decides whether a command belongs to a page event: the control id has to match first, then the
 * one notification code that the control's kind answers to.
 */
#include "editor/controls/DataPage.h"

bool DlgEventMatches(int nKind, WORD nId, WPARAM wParam)
{
    if (LOWORD(wParam) != nId)
        return false;
    WORD code = HIWORD(wParam);
    switch (nKind) {
    case kCtrlButton:
    case kCtrlCheck:
        return code == BN_CLICKED;
    case kCtrlEditNum:
    case kCtrlEditStr:
        return code == EN_CHANGE;
    case kCtrlCombo:
        return code == CBN_SELCHANGE;
    case kCtrlList:
        return code == LBN_SELCHANGE;
    default:
        return false;
    }
}
