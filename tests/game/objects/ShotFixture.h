#pragma once
// Shot and summon commands on the objects' stage context: a command with its shot record, its
// state, a user, and the angle and position readings of the shots made.
#include <cmath>
#include <iterator>
#include <vector>

#include "game/objects/CmdHandlers.h"
#include "game/objects/Formations.h"
#include "game/objects/ShotObj.h"
#include "tests/game/objects/StageContext.h"

class ShotFixture : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        m_SavedPalette = g_CommonPalette;
    }
    void TearDown() override
    {
        m_Scene.m_lShots.clear();
        g_CommonPalette = m_SavedPalette;
        StageContext::TearDown();
    }

    // A command of the kind with a shot record: one object made by "爆発" toward "左" at 1 dot per
    // frame, scale 1, no range, lifetime, offset or rotation mirror.
    static cEdCmd ShotCmd(int nKind = 11)
    {
        cEdCmd cmd = Cmd(nKind);
        cmd.m_spShot = boost::make_shared<cEdShot>();
        cEdShot& r = *cmd.m_spShot;
        r.m_byCount = 1;
        r.m_byFormation = 4;
        r.m_byDirection = 2;
        r.m_sSpeed = 10;
        r.m_bMirrorRotation = 0;
        r.m_bMirrorOffsetX = 0;
        r.m_bFactionAsUser = 0;
        r.m_byFaction = 3;
        return cmd;
    }

    // Runs the command's handler once on a fresh run.
    void Fire(cCharaObj& user, cEdCmd& cmd)
    {
        cCmdState state;
        state.m_lpCmd = &cmd;
        CmdHandlerTable[cmd.m_byKind](user, state);
    }

    // A flying user whose 32 x 32 box and graphic stand at stage dot (x, y).
    TestChara& User(double x = 200, double y = 160) { return Walker(x, y, {}, 1); }

    // The shots in the order they were made.
    std::vector<cShotObj*> Shots()
    {
        std::vector<cShotObj*> v;
        for (cShotObj& s : m_Scene.m_lShots)
            v.push_back(&s);
        return v;
    }

    // The angle a shot flies at (0 left, 90 up, 180 right, 270 down), in 0 to 359.
    static int AngleOf(const cShotObj& shot)
    {
        const double a = std::atan2(-shot.m_dBaseVY, -shot.m_dBaseVX) * 57.29577951308232;
        const int n = static_cast<int>(std::lround(a));
        return ((n % 360) + 360) % 360;
    }

    cCommonPalette m_SavedPalette;
};
