/*
 * Puts the current and requested sizes into one bounded line for ReportFault.
 */
#include "common/controls/CtrlVector.h"

#include "common/MainWnd.h"
#include "common/StrUtil.h"

void ReportAttachedResize(int nSize, int nRequested)
{
    char text[kLineBufferSize];
    FormatBounded(text, sizeof(text), "err attached control vector resized ( %d -> %d )", nSize, nRequested);
    ReportFault(text);
}
