#pragma once
// Names of the common variables and their file data\GValInfo.dat.
//
// File layout (little-endian):
//   offset 0  u32  data version
//   offset 4  u32  N, the number of names
//   offset 8  N cVarName records: u32 0 (no plain members), u32 1 (one string), the name as a u32
//             length that counts the NUL, then the bytes with the NUL (the empty name is the u32 1)
// Entry n names common variable n (VarNameEntry): entry 0 names no variable. The stage's variable
// names (cStage::m_vVarName) are laid out alike.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"
#include "common/Vector.h"

class cVarName : public cSerialObj
{
public:
    cVarName();
    explicit cVarName(const std::string& name);

    void RegisterMembers(std::uint32_t nVersion) override;

    std::string m_Name;
};

// A loaded project always has exactly this many common variable names.
constexpr int kGValCount = 1000;

// Reads the names of lpPath into names and makes the list exactly kGValCount long (a longer list
// is cut, a shorter one filled with empty names). A count of zero yields no stored names.
// Returns 0, leaving names unchanged, when the file cannot be opened (missing, or of a newer data
// version: g_TooNewFlag tells) or is damaged (a negative count, one the file cannot hold, a damaged
// name); the caller reports it with ReportLoadFailure.
int LoadGValInfo(cVector<cVarName>& names, const char* lpPath);
// Writes every name to lpPath; 0 when the file cannot be written (the previous file then stays).
int SaveGValInfo(cVector<cVarName>& names, const char* lpPath);
// SaveGValInfo, only when the names hold a change of the editor's own (SaveIfChanged: against the
// names the editor last read or wrote there, or, for a file it does not hold, against the file as
// LoadGValInfo reads it, a file of an older data version included): unchanged names neither
// rewrite the file nor raise its version. 1 when nothing needed writing or the file was written.
int SaveGValInfoIfChanged(cVector<cVarName>& names, const char* lpPath);
// Cuts or pads the list to exactly kGValCount names.
void FitGValInfo(cVector<cVarName>& names);

// Which entry of a name list (g_GValInfo, or a stage's m_vVarName) names variable n: entry n, for
// the variables 1 to size - 1 (1 to 999 in a loaded list), as the game keeps variable n in its slot
// n and every list, line of text and rename of the editor numbers them. Entry 0 names no variable:
// it is never shown or renamed, and a file keeps what it holds there. Null for a number that names
// no entry (0, negative, past the list).
cVarName* VarNameEntry(cVector<cVarName>& names, int nVariable);
const cVarName* VarNameEntry(const cVector<cVarName>& names, int nVariable);
// The name of variable n in the list; empty where VarNameEntry finds no entry.
const std::string& VariableName(const cVector<cVarName>& names, int nVariable);
