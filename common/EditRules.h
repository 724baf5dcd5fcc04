#pragma once
// The change rules of the string edit control: line wrapping at a per-line limit, a limit on the
// number of lines, the refusal of a Backspace that would join two lines into one too long, and no
// control characters in a one-line control.
// Texts are Shift-JIS with "\r\n" line breaks; a double-byte pair is never split.
#include <string>

struct EditLimits
{
    int nPerLine; // characters (double-byte mode) or bytes per line; 0 or less: none
    int nLines;   // lines; 0 or less: none
    bool bDbcs;   // lengths in characters (a pair counts once, a line feed not at all)
    // The control shows one line (no ES_MULTILINE). Typing puts no control character into it, but a
    // paste does: the user's changes lose them (bytes below 0x20 and 0x7F), so that the field holds
    // only what could be typed, as the readers of names (the rankings) require.
    bool bOneLine;
};

struct EditState
{
    std::string text;
    int nSelStart;
    int nSelEnd;
};

// Applies the rules to a text just read from the control. prev is the text after the last
// accepted change; bBackspace tells that Backspace is held; bProgramSet that the program itself put
// the text in (too many lines are then cut instead of refused).
EditState ApplyEditRules(const EditState& now, const std::string& prev, const EditLimits& limits, bool bBackspace,
                         bool bProgramSet);

// The length of a text as the limits count it.
int EditTextLength(const std::string& text, bool bDbcs);
