#pragma once
// The game's evaluator of the code command "コードの実行": the text as it was stored (the editor's
// checker passed it) is evaluated each time the command runs. Groups and calls of "rand" are
// evaluated first and replaced by their decimal values (the checker's own scan), then the flat
// rest is read word by word into tokens and reduced by operator level: "*", "/", "%" first, then
// "+", "-", then "=". Words are variables C0..C1000 and S0..S999, members of a character with an
// optional object prefix ("my.", "tg.", "tg1." .. "tg4.", "pl."), system values ("time", "scrlx",
// "scrly", "score", "life", any prefix) and numbers.
//
// Errors set g_ExprErrorFlag (ExprCompiler.h); those the user can mend show their box. An error in a
// group or a "rand" argument gives that part 0 and the enclosing text goes on; assignments already
// made stay.
#include <cstdint>
#include <string>

class cCharaObj;

// One word of a flat text.
struct cEvalToken
{
    enum
    {
        kNumber = 0,
        kVariable = 1,
        kMember = 2,
        kSystem = 3,
        kOperator = 4,
    };
    int32_t nKind = kNumber;
    int32_t nValue = 0;         // captured when the word is read
    void* lpStore = nullptr;    // the variable, status or system value; null for numbers, results,
                                // operators and coordinates
    int32_t nWidth = 4;         // bytes of the store: 1, 2 or 4
    int32_t nMin = -999999;     // bounds of an assignment
    int32_t nMax = 999999;
    int32_t nIndex = 0;         // operator index, member index or system value index
    cCharaObj* lpChara = nullptr; // the character of a member
};

// Evaluates the text for the acting character: 1 without error, else 0. When the actor's HP or SP
// changed, its gauge shows the change (only without error).
int ExecuteCode(const std::string& text, cCharaObj& actor);
// The value of a text with groups and calls.
int32_t EvalExprText(const std::string& text, cCharaObj& actor);
// The value of a text without groups.
int32_t EvalFlatExpr(const std::string& text, cCharaObj& actor);
