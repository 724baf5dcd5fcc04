// The kind dialogs that exist, one line per dialog number. A kind whose dialog is not listed keeps
// its button in the selection dialog disabled.
#include "editor/flow/DlgCmdSelect.h"
#include "editor/flow/DlgCmdDirection.h"
#include "editor/flow/DlgCmdJump.h"
#include "editor/flow/DlgCmdStraightMove.h"

namespace {

const cCmdDlgOpener kOpeners[] = {
    {263, &MakeCmdDlg<cDlgCmdDirection>},
    {243, &MakeCmdDlg<cDlgCmdJump>},
    // The wait and movement commands.
    {208, &MakeCmdDlg<cDlgCmdStraightMove>},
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
