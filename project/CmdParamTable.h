#pragma once
// The adjustable parameters of each character command kind, for the command "アレンジ": a label
// and a value range per parameter, and per kind a getter and a setter that read and write
// parameter i of a command of that kind. Every table is indexed by the character command kind; an
// item command uses the entries of its character counterpart (cEdCmd::CharaKind).
#include <cstdint>
#include <string>

#include "common/Vector.h"

class cEdCmd;

struct cCmdParamDesc
{
    std::string strLabel;
    std::int32_t nMin;
    std::int32_t nMax;
};

// Position in the list = parameter index.
typedef cVector<cCmdParamDesc> cCmdParamList;

// Number of character command kinds, 0 to 39.
constexpr int kCmdParamKindCount = 40;

// One list per character command kind; built by InitCmdParamTable.
extern cVector<cCmdParamList> g_CmdParamTable;

// Stores parameter nIndex of the command in *lpOut, widened with its sign; an index outside the
// kind's list stores nothing.
typedef void (*CmdParamGetter)(std::int32_t* lpOut, int nIndex, const cEdCmd& cmd);
// Stores the value into parameter nIndex, cut to the field's width; an index outside the kind's list
// changes nothing.
typedef void (*CmdParamSetter)(std::int32_t nValue, int nIndex, cEdCmd& cmd);

// Null for the kinds without parameters; callers test an entry before calling it. An access to a
// field of a movement or shot record that the command does not hold, or to a parameter beyond its
// parameter vector, does nothing.
extern const CmdParamGetter g_CmdParamGetters[kCmdParamKindCount];
extern const CmdParamSetter g_CmdParamSetters[kCmdParamKindCount];

// Builds g_CmdParamTable: 40 lists, filled for the kinds with adjustable parameters. Each program
// calls it once at start-up, before anything reads the table.
void InitCmdParamTable();

