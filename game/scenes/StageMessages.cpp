// The stage's messages in the frame's drawing: each live message positions, draws and ages itself
// once per drawn frame, in list order.
#include "game/scenes/StageScene.h"

#include <algorithm>

// Keeps the live messages in one list and parks ended ones in a spare list, so a list node is
// reused instead of allocated again. Drawing erases a message once its Update returns non-zero;
// adding takes a spare node first, then enforces the kMaxMessages cap.
void cStageScene::DrawMessages(DDSURFACEDATA* lpSurface, int bHold)
{
    for (auto it = m_lMessages.begin(); it != m_lMessages.end();) {
        if (it->Update(lpSurface, bHold))
            it = EraseMessage(it);
        else
            ++it;
    }
}

cMessageObj& cStageScene::AddMessage(std::list<cMessageObj>::iterator at, const cMessageParams& params)
{
    std::list<cMessageObj>::iterator added;
    if (m_lSpareMessages.empty()) {
        added = m_lMessages.emplace(at, params);
    } else {
        m_lMessages.splice(at, m_lSpareMessages, m_lSpareMessages.begin());
        // The splice leaves "at" valid, so the moved node is the one just before it.
        added = std::prev(at);
        *added = cMessageObj();
        added->SetUp(params, 0);
    }
    if (m_lMessages.size() > kMaxMessages) {
        auto drop = std::find_if(m_lMessages.begin(), m_lMessages.end(),
                                 [&added](const cMessageObj& msg) { return !msg.m_bUseId && &msg != &*added; });
        if (drop == m_lMessages.end())
            drop = m_lMessages.begin() == added ? std::next(added) : m_lMessages.begin();
        // The erased node lives on in the spare list, so no destructor runs here to release its
        // surface.
        drop->ReleaseSurface();
        EraseMessage(drop);
    }
    return *added;
}

std::list<cMessageObj>::iterator cStageScene::EraseMessage(std::list<cMessageObj>::iterator it)
{
    const auto next = std::next(it);
    m_lSpareMessages.splice(m_lSpareMessages.begin(), m_lMessages, it);
    return next;
}
