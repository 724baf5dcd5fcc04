#include "project/RecordScan.h"

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "project/Block.h"
#include "project/Chara.h"
#include "project/Cmd.h"
#include "project/Cond.h"
#include "project/CondList.h"
#include "project/Flow.h"
#include "project/FlowKey.h"
#include "project/Item.h"
#include "project/Move.h"
#include "project/Shot.h"

// The bytes being scanned: each step takes bytes from the front, and the first step that finds
// them cut or damaged ends the scan.
class cRecordScan::cCursor
{
public:
    cCursor(const unsigned char* p, const unsigned char* lpLimit) : m_p(p), m_lpLimit(lpLimit) {}

    bool U32(std::uint32_t& n)
    {
        if (m_lpLimit - m_p < 4)
            return Cut();
        n = GetLE32(m_p);
        m_p += 4;
        return true;
    }
    bool Take(std::uint64_t nBytes)
    {
        if (static_cast<std::uint64_t>(m_lpLimit - m_p) < nBytes)
            return Cut();
        m_p += nBytes;
        return true;
    }
    bool Cut()
    {
        m_bCut = true;
        return false;
    }
    static bool Bad() { return false; }
    // A count: a negative one (as a signed number) is no count of any list.
    bool Count(std::uint32_t& n) { return U32(n) && (static_cast<std::int32_t>(n) >= 0 || Bad()); }
    // A counted list: u32 count, then that many elements, each taken by readOne().
    template <class F> bool Each(F readOne)
    {
        std::uint32_t nCount = 0;
        if (!Count(nCount))
            return false;
        for (std::uint32_t i = 0; i < nCount; ++i) {
            if (!readOne())
                return false;
        }
        return true;
    }

    const unsigned char* Here() const { return m_p; }
    bool WasCut() const { return m_bCut; }

private:
    const unsigned char* m_p;
    const unsigned char* m_lpLimit;
    bool m_bCut = false;
};

cRecordScan::Shape cRecordScan::ShapeOf(const SerialLayout& layout)
{
    Shape shape;
    shape.nPlain = layout.vPlain.size();
    shape.nStr = layout.vStr.size();
    shape.lpPlainBytesBefore = layout.vPlainBytesBefore.data();
    return shape;
}

cRecordScan::cRecordScan(std::uint32_t nVersion) : m_nVersion(nVersion)
{
    // The layouts are shared by every record of a class and kept for the life of the program.
    m_Block = ShapeOf(cEdBlock().Layout(nVersion));
    m_Chara = ShapeOf(cEdChara().Layout(nVersion));
    m_Item = ShapeOf(cEdItem().Layout(nVersion));
    m_Cond = ShapeOf(cCond().Layout(nVersion));
    m_CondList = ShapeOf(cCondList().Layout(nVersion));
    m_Flow = ShapeOf(cEdFlow().Layout(nVersion));
    m_FlowKey = ShapeOf(cEdFlowKey().Layout(nVersion));
    m_Cmd = ShapeOf(cEdCmd().Layout(nVersion));
    m_Move = ShapeOf(cEdMove().Layout(nVersion));
    m_Shot = ShapeOf(cEdShot().Layout(nVersion));
}

// The registered part (SerialObj.h): u32 P, the plain bytes of P entries, u32 S, S texts.
bool cRecordScan::Registered(cCursor& c, const Shape& shape) const
{
    std::uint32_t nPlain = 0;
    if (!c.U32(nPlain))
        return false;
    if (nPlain > shape.nPlain)
        return cCursor::Bad();
    std::uint32_t nStr = 0;
    if (!c.Take(shape.lpPlainBytesBefore[nPlain]) || !c.U32(nStr))
        return false;
    if (nStr > shape.nStr)
        return cCursor::Bad();
    for (std::uint32_t i = 0; i < nStr; ++i) {
        std::uint32_t nLength = 0;
        if (!c.U32(nLength))
            return false;
        if (nLength == 0 || nLength > kMaxStoredTextSize)
            return cCursor::Bad();
        if (nLength != 1 && !c.Take(nLength))
            return false;
    }
    return true;
}

// Inherit flags: u32 count, then that many bytes.
bool cRecordScan::Flags(cCursor& c) const
{
    std::uint32_t nCount = 0;
    return c.Count(nCount) && c.Take(nCount);
}

bool cRecordScan::Conds(cCursor& c) const
{
    return c.Each([&] { return Registered(c, m_Cond); });
}

// A flow vector at nesting depth nDepth (0 for a character's own flows).
bool cRecordScan::Flows(cCursor& c, int nDepth) const
{
    return c.Each([&] { return nDepth < kMaxFlowNesting ? Flow(c, nDepth + 1) : cCursor::Bad(); });
}

// A flow: its registered part, conditions, key conditions (each its registered part and u32
// count + key bytes) and commands.
bool cRecordScan::Flow(cCursor& c, int nDepth) const
{
    std::uint32_t nKeys = 0;
    if (!Registered(c, m_Flow) || !Conds(c) || !c.Count(nKeys))
        return false;
    for (std::uint32_t i = 0; i < nKeys; ++i) {
        std::uint32_t nBytes = 0;
        if (!Registered(c, m_FlowKey) || !c.Count(nBytes) || !c.Take(nBytes))
            return false;
    }
    return Cmds(c, nDepth);
}

bool cRecordScan::Cmds(cCursor& c, int nDepth) const
{
    return c.Each([&] { return Cmd(c, nDepth); });
}

// A command: its registered part, the movement and shot records each behind a presence flag, the
// condition list behind its flag (from 764; its conditions from 766), the nested flows and the
// parameters (u32 count + i32 each).
bool cRecordScan::Cmd(cCursor& c, int nDepth) const
{
    std::uint32_t nFlag = 0;
    if (!Registered(c, m_Cmd) || !c.U32(nFlag) || (nFlag && !Registered(c, m_Move)) || !c.U32(nFlag) ||
        (nFlag && !Registered(c, m_Shot)))
        return false;
    if (m_nVersion >= 764) {
        if (!c.U32(nFlag))
            return false;
        if (nFlag && (!Registered(c, m_CondList) || (m_nVersion >= 766 && !Conds(c))))
            return false;
    }
    std::uint32_t nParams = 0;
    return Flows(c, nDepth) && c.Count(nParams) && c.Take(static_cast<std::uint64_t>(nParams) * 4);
}

cRecordScan::Result cRecordScan::Placed(Kind kind, const unsigned char* p, const unsigned char* lpLimit,
                                        const unsigned char*& lpEnd, std::uint32_t& nCell) const
{
    cCursor c(p, lpLimit);
    std::uint32_t nIndex = 0;
    bool bOk = c.U32(nIndex);
    switch (kind) {
    case Kind::Block:
        // Registered part, i16 cell X and Y, inherit flags, conditions.
        bOk = bOk && Registered(c, m_Block) && c.Take(4) && Flags(c) && Conds(c);
        break;
    case Kind::Chara:
        // Registered part, i16 cell X and Y, i32 item ordinal, inherit flags, conditions, flows.
        bOk = bOk && Registered(c, m_Chara) && c.Take(8) && Flags(c) && Conds(c) && Flows(c, 0);
        break;
    case Kind::Item:
        // Registered part, i16 cell X and Y, inherit flags, conditions, commands.
        bOk = bOk && Registered(c, m_Item) && c.Take(4) && Flags(c) && Conds(c) && Cmds(c, 0);
        break;
    }
    if (!bOk)
        return c.WasCut() ? Result::Cut : Result::Bad;
    lpEnd = c.Here();
    nCell = nIndex;
    return Result::Whole;
}
