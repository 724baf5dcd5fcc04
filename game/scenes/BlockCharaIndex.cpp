#include "game/scenes/BlockCharaIndex.h"

#include "game/app/GameGlobals.h"
#include "game/objects/NpcChara.h"

cBlockCharaIndex g_BlockCharaIndex;

cBlockCharaIndex::cScope::cScope(cBlockCharaIndex& index) : m_Index(index)
{
    if (m_Index.m_nScopes++ == 0)
        m_Index.m_bBuilt = false;
}

cBlockCharaIndex::cScope::~cScope()
{
    if (--m_Index.m_nScopes == 0) {
        m_Index.m_bBuilt = false;
        m_Index.m_lpBlocks.reset();
        m_Index.m_ByNo.clear();
    }
}

bool cBlockCharaIndex::Current() const
{
    return m_nScopes > 0 && m_bBuilt && m_nBuiltVersion == g_nCharaListVersion;
}

void cBlockCharaIndex::Build()
{
    auto lpBlocks = std::make_shared<CharaPtrs>();
    m_ByNo.clear();
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        if (lpChara->m_Def.m_bBlock)
            lpBlocks->push_back(lpChara.get());
        m_ByNo.emplace(lpChara->m_nNo, lpChara.get());
    }
    m_lpBlocks = std::move(lpBlocks);
    m_nBuiltVersion = g_nCharaListVersion;
    m_bBuilt = true;
}

std::shared_ptr<const cBlockCharaIndex::CharaPtrs> cBlockCharaIndex::BlockCharas()
{
    if (Current())
        return m_lpBlocks;
    if (m_nScopes > 0) {
        Build();
        return m_lpBlocks;
    }
    auto lpBlocks = std::make_shared<CharaPtrs>();
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        if (lpChara->m_Def.m_bBlock)
            lpBlocks->push_back(lpChara.get());
    }
    return lpBlocks;
}

cNpcChara* cBlockCharaIndex::FindByNo(int nNo)
{
    if (m_nScopes > 0) {
        if (!Current())
            Build();
        const auto it = m_ByNo.find(nNo);
        return it == m_ByNo.end() ? nullptr : it->second;
    }
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        if (lpChara->m_nNo == nNo)
            return lpChara.get();
    }
    return nullptr;
}
