#include "game/scenes/StageScene.h"

cStageScene* g_pStageScene = nullptr;
