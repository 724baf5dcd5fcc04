// The stage's messages in the frame's drawing: each live message positions, draws and ages itself
// once per drawn frame, in list order.
#include "game/scenes/StageScene.h"

void cStageScene::DrawMessages(DDSURFACEDATA* lpSurface, int bHold)
{
    for (auto it = m_lMessages.begin(); it != m_lMessages.end();) {
        if (it->Update(lpSurface, bHold))
            it = m_lMessages.erase(it);
        else
            ++it;
    }
}
