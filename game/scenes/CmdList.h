#pragma once
// Command lists of the in-stage menus: a vector of entries (enabled flag, label). Rows of the shown
// list number the enabled entries only, in vector order; an entry's index is its identity.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"
#include "common/Vector.h"

struct DDSURFACEDATA;

class cIdTextRec : public cSerialObj
{
public:
    cIdTextRec() { Clear(); }
    cIdTextRec(int bEnabled, const std::string& strText) : m_bEnabled(bEnabled), m_strText(strText) {}
    void RegisterMembers(std::uint32_t nVersion) override;

    std::int32_t m_bEnabled = 0;
    std::string m_strText;
};

typedef cVector<cIdTextRec> CmdList;

class cCmd
{
public:
    // The number of enabled entries.
    static int GetCmdCount(const CmdList& list);
    // The index of the enabled entry shown in row n; 0 (after a debug box) when there is none.
    static int GetCmdNum(int n, const CmdList& list);
};

// The widest enabled label in characters (a double-byte character counts once).
int CmdListTextWidth(const CmdList& list);
// The list window at (x, y) in Font16: (width + 1) x 16 wide, one 16-pixel row per enabled entry,
// each label 16 pixels in (the first column is the cursor's). Nothing when no label has a character.
void DrawCmdList(DDSURFACEDATA* lpSurface, int x, int y, const CmdList& list);
// The left edge that centres the window on cx; cx itself when no label has a character.
int GetCmdListX(int cx, const CmdList& list);
