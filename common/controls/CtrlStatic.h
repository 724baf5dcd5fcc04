#pragma once
// cCtrlStatic: a static text (kind 0) whose text the dialog sets with the wrapper's text
// operations (SetText, SetTextF). It is bound and attached as a button is.
#include "common/controls/CtrlButton.h"

class cCtrlStatic : public cCtrlButton
{
public:
    cCtrlStatic();
};
