#pragma once
// The per-sub-step values of the stage being played, derived from its hit-detection level by
// cStage::RecalcDerived (b = the level, or the level - 10 for levels 11 to 19). cStage::Validate
// keeps the level in 1..19 and the gravity positive, so b is at least 1.
#include "project/Globals.h"

// Update sub-steps per frame (b).
inline int StepsPerFrame() { return g_Stage.m_nLevelB; }
// b as a double: divisor that turns per-frame values into per-sub-step values.
inline double StepScale() { return g_Stage.m_dLevelB; }
// b squared: divisor of per-frame-squared values.
inline double StepScaleSq() { return g_Stage.m_dLevelB2; }
// Largest speed per sub-step in dots: 6 at levels 1 to 10, 60 / b at levels 11 to 19.
inline double SpeedLimit() { return g_Stage.m_dSpeedStep; }
// Gravity added to a vertical speed per sub-step: the stage's gravity / b squared.
inline double Gravity() { return g_Stage.m_dGravityStep; }
// Sub-steps in a tenth of a second: 6 x b.
inline int StepCycle() { return g_Stage.m_nLevelB6; }
// Sub-steps that a character may stand without ground before it falls: 8 x b.
inline int FallDelay() { return g_Stage.m_nLevelB8; }
