/*
 * Shows a missing control id, logs it, then has the main window closed.
 */
#include "common/controls/CtrlRegistry.h"

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"

void ReportMissingCtrlId(unsigned nId)
{
    ShowDebugBox("コントロールID 【%u】 が見つかりません！", nId);
    AppendReportLog("コントロールID 【%u】 が見つかりません！", nId);
    CloseMainWindowOnFault();
}
