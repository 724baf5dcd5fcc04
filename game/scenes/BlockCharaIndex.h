#pragma once
// The computer characters that are blocks (in the order of g_Charas) and the characters by
// number, for the riding, crushing and carrier passes. Those passes ask, for every moving
// character, which block characters it meets: walking all of g_Charas for each of them made a
// stage's update grow with the square of its characters.
//
// While an update holds a cBlockCharaIndex::cScope, the lists are built once and rebuilt only
// after g_Charas gained or lost a character or a character's definition changed (the stage code
// counts both in g_nCharaListVersion, game/app/GameGlobals.h). Outside a scope every question walks g_Charas afresh, so
// code that changes the list directly (tests, set-up) never meets a stale list.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class cNpcChara;

class cBlockCharaIndex
{
public:
    typedef std::vector<cNpcChara*> CharaPtrs;

    // Keeps the lists between questions for its lifetime (nested scopes allowed).
    class cScope
    {
    public:
        explicit cScope(cBlockCharaIndex& index);
        ~cScope();
        cScope(const cScope&) = delete;
        cScope& operator=(const cScope&) = delete;

    private:
        cBlockCharaIndex& m_Index;
    };

    // The characters whose definition is a block, in list order. The list held stays valid while
    // it is walked, whatever the walk changes.
    std::shared_ptr<const CharaPtrs> BlockCharas();
    // The first character of g_Charas with the number, or null.
    cNpcChara* FindByNo(int nNo);

private:
    // True inside a scope while the lists built match g_Charas.
    bool Current() const;
    void Build();

    int m_nScopes = 0;
    bool m_bBuilt = false;
    uint32_t m_nBuiltVersion = 0;
    std::shared_ptr<const CharaPtrs> m_lpBlocks;
    std::unordered_map<int, cNpcChara*> m_ByNo;
};

extern cBlockCharaIndex g_BlockCharaIndex;
