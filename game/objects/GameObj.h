#pragma once
// cGameObj: the geometry of every runtime object of a stage (characters, items, shots, swords):
// its hit box and graphic rectangle in stage dots, speeds per update sub-step, flying and block
// behaviour, the clamps to the runtime grid, the stage and the scroll limits, the screen
// rectangle, one sub-step of movement, the block cells under its corners, the auto-vanish test and
// the motion solvers of the move commands.
//
// Coordinates: dots of the runtime grid (the stage with 10 empty cells on every side), x to the
// right and y downward, as doubles; integer values come from them by truncation toward zero. A
// grid cell is (coordinate >> 5); its index is (row << the X axis's shift) + column.
#include <cstdint>
#include <list>

#include "common/AnimePlayer.h"

class cCmdState;
class cCharaObj;
class cScrollAxis;
class cStageSection;

class cGameObj
{
public:
    enum
    {
        kStepWalkNone = 0,
        kStepWalkCharas = 1, // an activated character that is not a block character
        kStepWalkBlocks = 2, // an activated block character
    };

    cGameObj() = default;
    cGameObj(const cGameObj&) = default;
    cGameObj& operator=(const cGameObj&) = default;

    virtual ~cGameObj() = default;
    // Member-wise copy of the geometry, the anime player included.
    virtual void Assign(const cGameObj& other);
    // Scale ("巨大化") change from the old factor to the new one; nothing when they are equal.
    virtual void SetScale(int nNew, int nOld, int nFlag);
    virtual void ScaleHitBoxes(int /*nNew*/) {}
    virtual void KeepFootOnScale(int /*nNew*/, int /*nOld*/, int /*nFlag*/) {}
    // Called after every horizontal (A) and vertical (B) clamp.
    virtual void UpdateHitBoxA() {}
    virtual void UpdateHitBoxB() {}
    // Position setters of the kinds: the graphic centre on screen goes to the given point; the
    // Stop forms also clear the command state's steps.
    virtual void SetPos(double /*x*/, double /*y*/) {}
    virtual void SetPosStop(double /*x*/, double /*y*/, cCmdState& /*state*/) {}
    virtual void SetCentreX(double /*x*/) {}
    virtual void SetCentreXStop(double /*x*/, cCmdState& /*state*/) {}
    virtual void SetCentreY(double /*y*/) {}
    virtual void SetCentreYStop(double /*y*/, cCmdState& /*state*/) {}

    // Stores the values (base and scaled alike), life without limit, speeds and flags cleared, the
    // anime sequences (when given) started at nAnime by force, then SetFlyType. The position is
    // left for the creator.
    void SetUp(int nNo, int nOperation, int nPlayerNo, int nGroup, int nImage, const cVector<AnimeSequence>* lpAnimes,
               int nAnime, int nImgOffX, int nImgOffY, int nW, int nH, int nImgW, int nImgH, int bRight, int nFlyType,
               int nCloneValue);
    // 0 walks and hits blocks, 1 flies through blocks, 2 flies and hits blocks, 3 flies and dies on
    // blocks; other values change nothing.
    void SetFlyType(int nType);
    void ApplyScale(int nNew, int nOld, int nFlag);
    // Moves the box so that its horizontal centre stays while the width changes with the scale.
    void KeepCentreX(int nNew, int nOld);

    // Clamps the box: mode 0 into the scroll limits, 1 into the stage, 2 into the runtime grid.
    // The result tells where the box stands (0 inside the scroll limits, 1 beyond them, 2 beyond
    // the stage, 3 held at the grid edge); ClampY gives 4, 5, 6 for the lower ends.
    int ClampX(int nMode);
    int ClampY(int nMode);
    // m_rcScreen from the position, the image offset and the scroll positions.
    void UpdateScreenRect();
    // The hit box overlaps the 640 x 480 view (the skip flags leave out one pair of tests).
    bool IsOnScreen() const;
    bool IsOnScreenAxes(int bSkipX, int bSkipY) const;
    // Inside the runtime grid (flag set) or inside the stage (flag clear).
    bool IsInsideArea(int bGrid) const;
    // One sub-step: the speed held within the speed limit, added, then clamped in the mode. The
    // clamp's code (1 to 3, or 1 to 6 vertically), else 0.
    int MoveX(int nMode);
    int MoveY(int nMode);
    void ApplyGravity();
    // Slows *lpSpeed toward 0 by m_dDecel without crossing 0; nothing when bOn is 0.
    void Decelerate(double* lpSpeed, int bOn);
    int DirSign() const { return m_bRight ? 1 : -1; }
    // A block hits this object's group in one of the four corner cells of its box.
    bool HitsBlockAtCorners() const;

    // Range test of the distance condition on one axis (see the source for the arguments).
    bool OverlapsOnAxis(int nStart, int nLength, int nTargetStart, int nTargetEnd, int nTargetOffset, int nExtBefore,
                        int nExtAfter, int bWhole, int bVertical, const cGameObj& target) const;
    void JudgeRange(int nStart, int nLength, int nExtBefore, int nExtAfter, int bWhole, int& nLo, int& nHi) const;
    // Outside the stage's auto-vanish area of the record (never while on screen).
    bool IsOutsideVanishArea(const cStageSection& section) const;

    // Steps toward (x1, y1) from (x0, y0) at speed v per sub-step, with the auto-scroll terms of
    // the synchronisation of lpObj. 1 when bArrival is set and the target is within one step.
    static int SolveMotion(double& dStepX, double& dStepY, int& nFace, const cGameObj* lpObj, double x0, double y0,
                           double x1, double y1, double v, int bReverseSync, int bNoRetreat, int bArrival);
    static int SolveMotionX(double& dStepX, double& dStepY, int& nFace, const cGameObj* lpObj, double x0, double x1,
                            double v, int bReverseSync, int bArrival);
    static int SolveMotionY(double& dStepX, double& dStepY, int& nFace, const cGameObj* lpObj, double y0, double y1,
                            double v, int bReverseSync, int bArrival);
    // The move command's origin: graphic centre on screen plus the state's offsets.
    void GetMoveOrigin(double& x, double& y, const cCmdState& state) const;
    // The steps of a move command toward a point from the graphic centre on screen; on arrival
    // with "ブレを防止" the object is put on the point and stops.
    void SolveMoveToward(cCmdState& state, cGameObj* lpObj, double x1, double y1, int bReverseSync, int bArrival);
    void SolveMoveTowardX(cCmdState& state, cGameObj* lpObj, double x1, int bReverseSync, int bArrival);
    void SolveMoveTowardY(cCmdState& state, cGameObj* lpObj, double y1, int bReverseSync, int bArrival);

    // The homing target nearest to the centre of this object's graphic on screen.
    cCharaObj* FindNearestFrom(const std::list<cCharaObj*>& list) const;

    int ScreenCentreX() const { return m_rcScreen[0] + (m_nImgW >> 1); }
    int ScreenCentreY() const { return m_rcScreen[1] + (m_nImgH >> 1); }

    int32_t m_nNo = 0;
    int32_t m_nLifeSteps = 0;    // sub-steps left; 2147483647 = no limit
    int32_t m_bRight = 0;        // facing: non-zero right
    int16_t m_nCloneValue = 0;   // "分身値"
    // The update walk of the stage that steps this character in the current sub-step, set with
    // its activation (cStageScene::ActivateCharas): kStepWalkNone, kStepWalkCharas or
    // kStepWalkBlocks. It sits at the start of the record so that a walk over every character
    // reads one cache line of each one it passes over.
    uint8_t m_cStepWalk = 0;
    int32_t m_nImage = 0;
    int32_t m_nSpareA = 0;       // copied by Assign only
    cAnimePlayer m_anime;
    int32_t m_rcScreen[4] = {};  // left, top, right, bottom of the graphic on screen
    int32_t m_nImgOffX = 0, m_nImgOffY = 0, m_nImgW = 0, m_nImgH = 0;
    int32_t m_nBaseImgOffX = 0, m_nBaseImgOffY = 0, m_nBaseImgW = 0, m_nBaseImgH = 0;
    int32_t m_nSpareB = 0;       // copied by Assign only
    int32_t m_nOperation = 0;    // 0 player, 1 computer
    int32_t m_nPlayerNo = 0;
    int32_t m_nGroup = 0;        // "勢力" 0 to 7
    double m_dX = 0, m_dY = 0, m_dRight = 0, m_dBottom = 0;
    int32_t m_nCellL = 0, m_nCellT = 0, m_nCellR = 0, m_nCellB = 0;
    double m_dVX = 0, m_dVY = 0;           // speed per sub-step
    double m_dMoveVX = 0, m_dMoveVY = 0;   // added to the speed each sub-step
    double m_dDecel = 0;                   // slow-down per sub-step
    int32_t m_bDecelX = 0, m_bDecelY = 0;
    int32_t m_bScrollSync = 0;   // synchronised with the auto-scroll
    int32_t m_nW = 0, m_nH = 0;            // hit box (scaled)
    int32_t m_nBaseW = 0, m_nBaseH = 0;    // hit box, unscaled
    int32_t m_bFlying = 0;
    uint8_t m_cBlockMode = 0;    // 0 passes blocks, 1 hits them, 2 dies on them
    int32_t m_bAppeared = 0;
    int32_t m_bOnScreen = 0;
    uint8_t m_cCollFlag = 0;     // appear latch

private:
    void SetCells();
};

// Speed and acceleration of a wave: amplitude a, frequency f (degrees per sub-step scale), phase
// p in and out (advanced by q, wrapped at 360 x the step scale), offset o.
double WaveSpeed(double a, double f, double& p, double q, double o);
double WaveAccel(double a, double f, double& p, double q, double o);
// The speed that carries an impact of n half blocks along (a, b): each component d solves
// S v^2 / 2 + v / 2 = 16 |d| (S the step scale), signed like d. Nothing at all when n is 0.
void ImpactSpeed(double& dVX, double& dVY, int8_t nImpact, double a, double b);
// The system surface of a shot picture: on the DirectDraw path the stretchable copy 18 places on
// when asked for and present (else the first), or the first when present (else the copy); on the
// Direct3D path always i.
int ShotImageIndex(int i, int bAlternate);
// A change per second of frames as a change per sub-step.
double PerSecondToPerStep(double v);
// 1 / sqrt(2).
extern const double g_dInvSqrt2;

// The truncation of a double to an int32, held inside the int32 range (NaN gives 0). Inline: the
// block scans and moves call it several times per character and sub-step.
inline int32_t TruncToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}
