/*
 * Reuses the button's binding and attaching, passing only a different kind.
 */
#include "common/controls/CtrlStatic.h"

cCtrlStatic::cCtrlStatic()
    : cCtrlButton(kCtrlStatic)
{
}
