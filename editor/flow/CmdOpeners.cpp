// The kind dialogs that exist, one line per dialog number. A kind whose dialog is not listed keeps
// its button in the selection dialog disabled.
#include "editor/flow/DlgCmdSelect.h"
#include "editor/flow/DlgCmdDirection.h"
#include "editor/flow/DlgCmdJump.h"
#include "editor/flow/DlgCmdShot.h"
#include "editor/flow/DlgCmdSummon.h"
#include "editor/flow/DlgCmdSword.h"

namespace {

const cCmdDlgOpener kOpeners[] = {
    {263, &MakeCmdDlg<cDlgCmdDirection>},
    {243, &MakeCmdDlg<cDlgCmdJump>},
    // Shot, sword and the three summons (kinds 11 to 15), on the command's shot record.
    {209, &MakeCmdDlg<cDlgCmdShot>},
    {224, &MakeCmdDlg<cDlgCmdSword>},
    {258, &MakeCmdDlg<cDlgCmdBlockSummon>},
    {256, &MakeCmdDlg<cDlgCmdCharaSummon>},
    {257, &MakeCmdDlg<cDlgCmdItemSummon>},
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
