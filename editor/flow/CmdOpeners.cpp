// The kind dialogs that exist, one line per dialog number. A kind whose dialog is not listed keeps
// its button in the selection dialog disabled.
#include "editor/flow/DlgCmdSelect.h"
#include "editor/flow/DlgCmdDirection.h"
#include "editor/flow/DlgCmdJump.h"
#include "editor/flow/DlgCmdFlowOp.h"
#include "editor/flow/DlgCmdItemGet.h"
#include "editor/flow/DlgCmdMessage.h"
#include "editor/flow/DlgCmdStageClear.h"
#include "editor/flow/DlgCmdWarp.h"
#include "editor/flow/DlgCmdAvoidMove.h"
#include "editor/flow/DlgCmdChargeMove.h"
#include "editor/flow/DlgCmdCircleMove.h"
#include "editor/flow/DlgCmdHomingMove.h"
#include "editor/flow/DlgCmdStraightMove.h"
#include "editor/flow/DlgCmdTurnMove.h"
#include "editor/flow/DlgCmdWait.h"
#include "editor/flow/DlgCmdShot.h"
#include "editor/flow/DlgCmdSummon.h"
#include "editor/flow/DlgCmdSword.h"
#include "editor/flow/DlgCmdArrange.h"
#include "editor/flow/DlgCmdCode.h"
#include "editor/flow/DlgCmdStatus.h"
#include "editor/flow/DlgCmdGraphic.h"
#include "editor/flow/DlgCmdScreen.h"
#include "editor/flow/DlgCmdSound.h"

namespace {

const cCmdDlgOpener kOpeners[] = {
    {263, &MakeCmdDlg<cDlgCmdDirection>},
    {243, &MakeCmdDlg<cDlgCmdJump>},
    // Flow operation, stage clear, game wait, message, warp, target setting, vanish, item get.
    {225, &MakeCmdDlg<cDlgCmdFlowOp>},
    {245, &MakeCmdDlg<cDlgCmdStageClear>},
    {244, &MakeCmdDlg<cDlgCmdGameWait>},
    {239, &MakeCmdDlg<cDlgCmdMessage>},
    {264, &MakeCmdDlg<cDlgCmdWarp>},
    {265, &MakeCmdDlg<cDlgCmdTarget>},
    {281, &MakeCmdDlg<cDlgCmdVanish>},
    {268, &MakeCmdDlg<cDlgCmdItemGet>},
    // The wait and movement commands.
    {207, &MakeCmdDlg<cDlgCmdWait>},
    {208, &MakeCmdDlg<cDlgCmdStraightMove>},
    {259, &MakeCmdDlg<cDlgCmdTurnMove>},
    {260, &MakeCmdDlg<cDlgCmdCircleMove>},
    {261, &MakeCmdDlg<cDlgCmdChargeMove>},
    {214, &MakeCmdDlg<cDlgCmdHomingMove>},
    {262, &MakeCmdDlg<cDlgCmdAvoidMove>},
    {273, &MakeCmdDlg<cDlgCmdAvoidMove>},
    // Shot, sword and the three summons (kinds 11 to 15), on the command's shot record.
    {209, &MakeCmdDlg<cDlgCmdShot>},
    {224, &MakeCmdDlg<cDlgCmdSword>},
    {258, &MakeCmdDlg<cDlgCmdBlockSummon>},
    {256, &MakeCmdDlg<cDlgCmdCharaSummon>},
    {257, &MakeCmdDlg<cDlgCmdItemSummon>},
    // Status operations, code, arrange and loop.
    {215, &MakeCmdDlg<cDlgCmdStatus>},
    {266, &MakeCmdDlg<cDlgCmdStatus2>},
    {252, &MakeCmdDlg<cDlgCmdCode>},
    {279, &MakeCmdDlg<cDlgCmdArrange>},
    {280, &MakeCmdDlg<cDlgCmdLoop>},
    // Graphic, animation, effect, picture, screen colour, background, sound and music (kinds 26 to 36).
    {232, &MakeCmdDlg<cDlgCmdGraphic>},
    {230, &MakeCmdDlg<cDlgCmdAnimeSet>},
    {227, &MakeCmdDlg<cDlgCmdAnime>},
    {234, &MakeCmdDlg<cDlgCmdEffect>},
    {213, &MakeCmdDlg<cDlgCmdCharaEffect>},
    {231, &MakeCmdDlg<cDlgCmdScreenEffect>},
    {233, &MakeCmdDlg<cDlgCmdPicture>},
    {238, &MakeCmdDlg<cDlgCmdScreenColor>},
    {240, &MakeCmdDlg<cDlgCmdBackground>},
    {228, &MakeCmdDlg<cDlgCmdSound>},
    {229, &MakeCmdDlg<cDlgCmdBgm>},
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
