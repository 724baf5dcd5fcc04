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
#include <cstddef>
#include <cstdint>
#include <memory>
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

    // Marks the part of a play step in which the boxes of block characters change only through
    // the events counted in g_nCharaMoveVersion (the steps of the player and of the other
    // characters, after the block characters moved). Within it, Near takes its candidates from a
    // grid of columns over x, taken at the first question and again after g_Charas or
    // g_nCharaMoveVersion changed; outside it, Near walks every block character.
    class cGridScope
    {
    public:
        explicit cGridScope(cBlockCharaIndex& index);
        ~cGridScope();
        cGridScope(const cGridScope&) = delete;
        cGridScope& operator=(const cGridScope&) = delete;

    private:
        cBlockCharaIndex& m_Index;
    };

    // Gives the grid, its work space and the answers of Near room for nBlockCharas block
    // characters (spanning up to the columns a box may span before it counts as wide), so that
    // building the grid and asking it make no heap block while the stage has no more of them.
    void Reserve(std::size_t nBlockCharas);

    // Sets v to the block characters whose box (as it is now) overlaps the box (l, t, r, b),
    // bounds included, in list order. Within a grid scope the boxes are those the grid took, which
    // are the boxes as they are now as long as only the events the scope follows move them.
    void Near(double l, double t, double r, double b, CharaPtrs& v);

private:
    // True inside a scope while the lists built match g_Charas.
    bool Current() const;
    void Build();

    bool GridCurrent() const;
    void BuildGrid();

    int m_nScopes = 0;
    int m_nGridScopes = 0;
    // The box of a block character as the grid was taken (left, top, right, bottom).
    struct GridBox
    {
        double l, t, r, b;
    };
    // A block character in a column: its box, its index in m_lpGridBlocks and the first column its
    // box spans (a question spanning several columns takes it only there, or at the question's
    // first column). The box is kept with it so that a question reads the column in one sweep.
    struct ColumnMember
    {
        GridBox box;
        int nIndex;
        int nFirstColumn;
    };
    // The grid: column c holds the block characters whose box spans it horizontally, ascending by
    // index: m_vColumnMembers[m_vColumnStart[c] .. m_vColumnStart[c + 1]) for c below m_nColumns;
    // m_vWide the indices of those whose box spans too many columns or is not a number.
    bool m_bGridBuilt = false;
    uint32_t m_nGridListVersion = 0;
    uint32_t m_nGridMoveVersion = 0;
    double m_dGridX0 = 0;
    std::shared_ptr<const CharaPtrs> m_lpGridBlocks;
    int m_nColumns = 0;
    std::vector<int> m_vColumnStart;
    std::vector<ColumnMember> m_vColumnMembers;
    std::vector<int> m_vWide;
    std::size_t m_nReserved = 0; // block characters Near's answers have room for
    std::vector<int> m_vPicked; // Near's picks: as many as the grid's block characters and one more
    std::vector<GridBox> m_vGridBoxes; // of each of m_lpGridBlocks
    bool m_bBuilt = false;
    uint32_t m_nBuiltVersion = 0;
    std::shared_ptr<CharaPtrs> m_lpBlocks;
    // Every character by number (stable: the first in list order first among equal numbers).
    struct NoEntry
    {
        int nNo;
        cNpcChara* lpChara;
    };
    std::vector<NoEntry> m_vByNo;
    // The same as a table from number m_nNoTableFirst on (null: no character), when the numbers
    // are dense enough; empty otherwise.
    std::vector<cNpcChara*> m_vNoTable;
    std::int64_t m_nNoTableFirst = 0;
};

extern cBlockCharaIndex g_BlockCharaIndex;

// On (the default), each riding pass first takes the block characters near its character, and
// its questions about boxes inside that area walk only those (the same answers in the same
// order); off, every question walks every block character. Tests compare the two.
extern bool g_bRideNearBlocks;
