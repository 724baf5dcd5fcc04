#pragma once
// Checker of the expression language of the command "コードの実行". The editor runs CompileCode when
// the user confirms the code dialog and stores the text only when it passes. Errors are shown in
// error boxes as they are met; a text may show several.
//
// The language: blank-separated tokens; operators "=", "+", "-", "*", "/", "%"; variables "C<n>"
// and "S<n>"; character members ("hp", "v1", ...) with an optional object prefix ("my.", "tg.",
// ...); system values ("time", ...); integer constants; parenthesised groups and "rand(a, b)".
// Variables, members and system values count as 0 here: only the form of the text is checked. The
// game's evaluator (CodeEval) reads words with the same tables and rules, so that every text the
// checker passes runs in the game: variable numbers name variables that exist, a member needs a
// character (not "sys."), and an operator stands between two operands.
#include <cstddef>
#include <string>

// The function names (one entry, "rand"), ended by "".
extern const std::string g_ExprFuncNames[2];
// The operators by operator index 0 to 5: "=", "+", "-", "*", "/", "%"; ended by "".
extern const std::string g_ExprAssignOps[7];
// The object prefixes written before a member with a '.'; ended by "".
extern const std::string g_ExprObjectNames[9];
// The first characters of variable references: "C" common, "S" stage; ended by "".
extern const std::string g_ExprVarKinds[3];
// The number of variables of each kind the game holds: C0 to C1000 and S0 to S999.
constexpr int kExprVarCounts[2] = {1001, 1000};
// Index of "sys" in g_ExprObjectNames: the prefix without a character, for system values only.
constexpr int kExprObjectSystem = 7;
// The character members: variables "v1" to "v8", then the 20 character statuses; ended by "".
extern const std::string g_ExprMemberNames[29];
// The system values; ended by "".
extern const std::string g_ExprSystemNames[6];

// Reduction level of each operator, by operator index; level 0 is reduced first.
extern const int kOpPrecedence[6];

// Longest code text the compiler takes, in bytes (the limit of a record's text member).
constexpr std::size_t kExprTextLimit = 5119;
// Deepest nesting of parentheses the compiler takes.
constexpr int kExprMaxDepth = 64;

// Set by every error that the compiler shows; CompileCode clears it first and reads it after.
extern int g_ExprErrorFlag;

// 1 when the text compiles; 0 when at least one error box was shown.
int CompileCode(const std::string& text);
// The value of a text with groups and function calls. Each group and call is replaced by the
// decimal value it computes, then the flat rest goes to CompileTerm. An error shows its box and
// makes this pass return 0; an enclosing pass goes on with that 0.
int CompileExpr(const std::string& text);
// The value of a text without groups: tokens reduced by operator level. 0 after an error.
int CompileTerm(const std::string& text);

// The pieces the game's evaluator shares with the checker, so that both read a text alike.
// Index of the entry equal to the text in a list ended by "", or -1.
int FindExprName(const std::string* lpList, const std::string& text);
// A variable word: the letter of a variable kind followed by the decimal number of a variable of
// that kind (below kExprVarCounts). Sets the kind (0 common, 1 stage) and the number; false, with
// the outputs untouched, for any other word.
bool ParseExprVariable(const std::string& word, int& nKind, int& nNumber);
// The value of a constant word: decimal digits, the first of which may be replaced by a sign;
// values beyond 32 bits are held at the nearest limit. False when the word is no number.
bool ParseExprConstant(const std::string& token, int& value);
// Position of the ')' closing the '(' at nOpen, or npos when the text ends first or the groups
// nest deeper than kExprMaxDepth.
std::size_t FindExprCloseParen(const std::string& text, std::size_t nOpen);
// 32-bit arithmetic that wraps around.
int ExprWrapAdd(int a, int b);
int ExprWrapSub(int a, int b);
int ExprWrapMul(int a, int b);
// The pass that takes a text without groups (the checker's CompileTerm, the game's evaluator).
typedef int (*ExprFlatPass)(const std::string& text, void* lpContext);
// The scan of groups and calls: every parenthesised group at the start of a word and every call of
// "rand" is replaced by the decimal value it computes (groups and arguments scanned the same way),
// then the rest goes to lpFlat. A text longer than kExprTextLimit, a missing ')' and a call with
// other than two arguments show their error box, set g_ExprErrorFlag and give 0; an enclosing
// scan goes on with that 0.
int ScanExprText(const std::string& text, ExprFlatPass lpFlat, void* lpContext);

// The System data's compatibility switch of the code command (C15, the behaviour of 7.51 and
// earlier): a reduction keeps its right operand as the left operand of the next operator.
bool ExprCompatMode();
