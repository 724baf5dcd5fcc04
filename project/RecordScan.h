#pragma once
// cRecordScan: finds where the stored placed cells of a stage grid end, without reading them into
// records. A stage reads its large grids on several threads at once: the scan splits the bytes
// into whole cells, and each thread reads its share of them through a reader over memory
// (cDataFile::OpenMemory).
//
// The scan follows the layouts the readers follow (Block.cpp, Chara.cpp, Item.cpp, Flow.cpp,
// Cmd.cpp, Cond.cpp, CondList.cpp, FlowKey.cpp, for the data version of the file): a placed cell is
// u32 cell index and a record. It checks what decides where a record ends (the counts of the
// registered part, text lengths, the nesting of flows) and nothing else: a cell it passes may still
// be refused by its reader, which then fails the load as a reading in order would. A cell it
// refuses is left to the reader in order, which finds the damage itself.
#include <cstddef>
#include <cstdint>

struct SerialLayout;

class cRecordScan
{
public:
    enum class Kind
    {
        Block,
        Chara,
        Item,
    };
    // What a scan of one placed cell found.
    enum class Result
    {
        Whole, // a whole cell: lpEnd is after it, nCell its stored index
        Cut,   // the bytes end inside the cell
        Bad,   // the bytes cannot be a cell of this kind
    };

    // The layouts of the records of files of data version nVersion.
    explicit cRecordScan(std::uint32_t nVersion);

    // Scans the placed cell of the kind that starts at p, within the bytes up to lpLimit.
    Result Placed(Kind kind, const unsigned char* p, const unsigned char* lpLimit, const unsigned char*& lpEnd,
                  std::uint32_t& nCell) const;

private:
    // What the scan needs of a record class's layout: its plain and string entries and the bytes
    // of the plain entries before each count.
    struct Shape
    {
        std::size_t nPlain = 0;
        std::size_t nStr = 0;
        const std::uint64_t* lpPlainBytesBefore = nullptr;
    };
    static Shape ShapeOf(const SerialLayout& layout);
    class cCursor;

    bool Registered(cCursor& c, const Shape& shape) const;
    bool Flags(cCursor& c) const;
    bool Conds(cCursor& c) const;
    bool Flows(cCursor& c, int nDepth) const;
    bool Flow(cCursor& c, int nDepth) const;
    bool Cmds(cCursor& c, int nDepth) const;
    bool Cmd(cCursor& c, int nDepth) const;

    std::uint32_t m_nVersion;
    Shape m_Block;
    Shape m_Chara;
    Shape m_Item;
    Shape m_Cond;
    Shape m_CondList;
    Shape m_Flow;
    Shape m_FlowKey;
    Shape m_Cmd;
    Shape m_Move;
    Shape m_Shot;
};
