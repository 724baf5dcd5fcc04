#pragma once
// The one-line text of a flow command in the command lists: how long it runs (the head), whether
// it runs in parallel ("P-" in front), its kind's name and its main settings, each part behind
// " ◆". One formatter per character command kind; the command lists look them up in a table of
// 40 slots indexed by the command's kind byte (the flow page's table and the item window's, whose
// item kind k from 2 to 24 uses the formatter of character kind k + 15).
//
// Every stored index is checked: a name outside its table (name tables, the database, the
// palettes, the variable names) is empty, a parameter past the parameter vector reads 0, and a
// command without the movement, shot or condition record its kind uses keeps only its head, name
// and separators.
#include <cstdint>
#include <string>

#include "common/StrUtil.h"

class cEdCmd;

// Appends the line of the command to the text.
using CmdLineFn = void (*)(std::string& text, const cEdCmd& cmd);

constexpr int kCmdLineSlots = 40;

// Slot k holds the formatter of character kind k (1 to 39); slot 0 is null.
extern const CmdLineFn g_FlowCmdLineTable[kCmdLineSlots];
// Slot 1 holds the formatter of item kind 1 "フローの変更", slots 2 to 24 those of character
// kinds 17 to 39; the others are null.
extern const CmdLineFn g_ItemCmdLineTable[kCmdLineSlots];

// Appends the command's line through the table of its set (character or item); nothing for a kind
// whose slot is empty (kind 0 and kinds outside the set).
void FormatCmdLine(std::string& text, const cEdCmd& cmd);

// The building blocks of the lines.
// "%d", or "P-%d" for a parallel command.
void FormatCmdHead(std::string& text, const cEdCmd& cmd, int nValue);
// The formatted text, with "P-" in front for a parallel command (at most 255 bytes).
void FormatCmdHeadText(std::string& text, const cEdCmd& cmd, const char* lpFormat, ...)
    KESTREL_PRINTF(3, 4);
// "%d(%d)", or "P-%d(%d)" for a parallel command.
void FormatCmdHead2(std::string& text, const cEdCmd& cmd, int nValue, int nDuration);
// " ◆" and " %s" with the kind's name from the table of the command's set.
void FormatCmdName(std::string& text, const cEdCmd& cmd);

// The estimated running time of a movement, in tenths of a second: the distance in dots (hbl x 16
// unless nUnit is 1, dots) over (speed / 10), over 6; 0 for speed 0.
double EstimateMoveTime(int nSpeed, int nDistance, int nUnit);
// The estimated running time of a circle move: (end - start) / speed x 10 / 6; 0 for speed 0.
double EstimateTurnTime(int nSpeed, int nStartAngle, int nEndAngle);

// An integer with at least three digits, zero-padded, "-" in front of a negative value (7 reads
// "007", -7 reads "-007").
std::string ThreeDigits(std::int64_t nValue);
