// The kind dialogs that exist, one line per dialog number. A kind whose dialog is not listed keeps
// its button in the selection dialog disabled.
#include "editor/flow/DlgCmdSelect.h"
#include "editor/flow/DlgCmdDirection.h"
#include "editor/flow/DlgCmdJump.h"
#include "editor/flow/DlgCmdArrange.h"
#include "editor/flow/DlgCmdCode.h"
#include "editor/flow/DlgCmdStatus.h"

namespace {

const cCmdDlgOpener kOpeners[] = {
    {263, &MakeCmdDlg<cDlgCmdDirection>},
    {243, &MakeCmdDlg<cDlgCmdJump>},
    // Status operations, code, arrange and loop.
    {215, &MakeCmdDlg<cDlgCmdStatus>},
    {266, &MakeCmdDlg<cDlgCmdStatus2>},
    {252, &MakeCmdDlg<cDlgCmdCode>},
    {279, &MakeCmdDlg<cDlgCmdArrange>},
    {280, &MakeCmdDlg<cDlgCmdLoop>},
};

} // namespace

CmdDlgFactory FindCmdDlgFactory(int nDlgNumber)
{
    for (const cCmdDlgOpener& o : kOpeners) {
        if (o.nDlgNumber == nDlgNumber)
            return o.lpMake;
    }
    return nullptr;
}
