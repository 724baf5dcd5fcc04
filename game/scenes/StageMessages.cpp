// The stage's messages in the frame's drawing: each live message positions, draws and ages itself
// once per drawn frame, in list order.
#include "game/scenes/StageScene.h"

#include <algorithm>

void cStageScene::DrawMessages(DDSURFACEDATA* lpSurface, int bHold)
{
    for (auto it = m_lMessages.begin(); it != m_lMessages.end();) {
        if (it->Update(lpSurface, bHold))
            it = m_lMessages.erase(it);
        else
            ++it;
    }
}

cMessageObj& cStageScene::AddMessage(std::list<cMessageObj>::iterator at, const cMessageParams& params)
{
    const auto added = m_lMessages.emplace(at, params);
    if (m_lMessages.size() > kMaxMessages) {
        auto drop = std::find_if(m_lMessages.begin(), m_lMessages.end(),
                                 [&added](const cMessageObj& msg) { return !msg.m_bUseId && &msg != &*added; });
        if (drop == m_lMessages.end())
            drop = m_lMessages.begin() == added ? std::next(added) : m_lMessages.begin();
        drop->ReleaseSurface();
        m_lMessages.erase(drop);
    }
    return *added;
}
