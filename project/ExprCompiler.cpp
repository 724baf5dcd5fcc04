#include "project/ExprCompiler.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "common/MsgBox.h"
#include "common/StrUtil.h"
#include "project/Globals.h"

const std::string g_ExprFuncNames[2] = {"rand", ""};
const std::string g_ExprAssignOps[7] = {"=", "+", "-", "*", "/", "%", ""};
const std::string g_ExprObjectNames[9] = {"my", "tg", "tg1", "tg2", "tg3", "tg4", "pl", "sys", ""};
const std::string g_ExprVarKinds[3] = {"C", "S", ""};
const std::string g_ExprMemberNames[29] = {
    "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8",
    "hp", "sp", "mhp", "msp", "cid",
    "x_rel", "x_abs", "x_scr", "y_rel", "y_abs", "y_scr", "z",
    "mark", "sight", "power", "imp", "def", "impd", "stop", "getsc", ""};
const std::string g_ExprSystemNames[6] = {"time", "scrlx", "scrly", "score", "life", ""};

const int kOpPrecedence[6] = {2, 1, 1, 0, 0, 0};

int g_ExprErrorFlag = 0;

namespace {

const char kErrNoCloseParen[] = "\")\"が見つかりません！";
// The texts that name a token, split around the token.
struct ErrorText
{
    const char* lpBefore;
    const char* lpAfter;
};
const ErrorText kErrFuncArgs = {"関数 ", " の引数が不正です！"};
const ErrorText kErrFuncNoClose = {"関数 ", " で\")\"が見つかりません！"};
const ErrorText kErrObject = {"オブジェクト \"", ".\" が認識できません！"};
const ErrorText kErrConstant = {"定数 \"", "\" が認識できません！"};
const ErrorText kErrOperator = {"演算子 \"", "\" の使い方が不正です！"};
const char kErrAssignTarget[] = "代入先が不正です！";

constexpr int kOpAssign = 0;
constexpr int kOpAdd = 1;
constexpr int kOpSub = 2;
constexpr int kOpMul = 3;
constexpr int kLevelCount = 3;

// The System data switch that keeps the code command as it was up to 7.51.
constexpr int kCodeCompatSwitch = 15;

void ReportError(const char* lpText)
{
    g_ExprErrorFlag = 1;
    ShowErrorText(lpText);
}

// The box text is cut to the box limit; the token is shown as it stands, never as a format.
void ReportErrorWith(const ErrorText& error, const std::string& token)
{
    g_ExprErrorFlag = 1;
    std::string text = error.lpBefore + token + error.lpAfter;
    ShowError("%s", text.c_str());
}

// One item of the flat pass.
struct ExprItem
{
    int nOp;       // operator index 0 to 5, or -1 for a value
    bool bTarget;  // a variable, member or system value: may stand left of "="
    int nValue;
};

} // namespace

// Position of the ')' that closes the '(' at nOpen, or npos when the text ends first or the
// parentheses nest deeper than the compiler takes.
std::size_t FindExprCloseParen(const std::string& text, std::size_t nOpen)
{
    int depth = 0;
    for (std::size_t i = nOpen; i < text.size(); ++i) {
        if (text[i] == '(') {
            if (++depth > kExprMaxDepth)
                return std::string::npos;
        } else if (text[i] == ')') {
            if (--depth == 0)
                return i;
        }
    }
    return std::string::npos;
}

int ExprWrapAdd(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int ExprWrapSub(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int ExprWrapMul(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

namespace {
// Evaluates the call of the function named lpName whose '(' stands at nOpen: reads the arguments
// up to the call's ')' and stores its position in nClose. Returns false after an error.
bool EvalCall(const std::string& text, std::size_t nOpen, const std::string& name, int& value,
              std::size_t& nClose, ExprFlatPass lpFlat, void* lpContext)
{
    std::vector<int> args;
    std::string arg;
    int depth = 0;
    std::size_t i = nOpen + 1;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (depth == 0 && (c == ',' || c == ')')) {
            if (!arg.empty())
                args.push_back(ScanExprText(arg, lpFlat, lpContext));
            arg.clear();
            if (c == ')')
                break;
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        arg += c;
    }
    nClose = i;
    if (i >= text.size()) {
        ReportErrorWith(kErrFuncNoClose, name);
        return false;
    }
    // "rand" is the only function.
    if (args.size() != 2) {
        ReportErrorWith(kErrFuncArgs, name);
        return false;
    }
    value = RandRange(args[0], args[1]);
    return true;
}
} // namespace

// The value of a constant token: decimal digits, the first of which may be replaced by a sign.
// Values beyond 32 bits are held at the nearest limit. Returns false when it is no number.
bool ParseExprConstant(const std::string& token, int& value)
{
    std::size_t start = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    if (start == token.size())
        return false;
    long long magnitude = 0;
    for (std::size_t i = start; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        if (magnitude <= INT_MAX)
            magnitude = magnitude * 10 + (token[i] - '0');
    }
    long long signedValue = token[0] == '-' ? -magnitude : magnitude;
    if (signedValue > INT_MAX)
        signedValue = INT_MAX;
    if (signedValue < INT_MIN)
        signedValue = INT_MIN;
    value = static_cast<int>(signedValue);
    return true;
}

bool ExprCompatMode()
{
    return g_SystemData.Compat(kCodeCompatSwitch) != 0;
}

int CompileCode(const std::string& text)
{
    g_ExprErrorFlag = 0;
    CompileExpr(text);
    return g_ExprErrorFlag ? 0 : 1;
}

bool ParseExprVariable(const std::string& word, int& nKind, int& nNumber)
{
    if (word.size() < 2)
        return false;
    const int nFound = FindExprName(g_ExprVarKinds, word.substr(0, 1));
    if (nFound < 0)
        return false;
    int n = 0;
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return false;
        n = n * 10 + (word[i] - '0');
        if (n >= kExprVarCounts[nFound])
            return false;
    }
    nKind = nFound;
    nNumber = n;
    return true;
}

int FindExprName(const std::string* lpList, const std::string& text)
{
    for (int i = 0; !lpList[i].empty(); ++i) {
        if (lpList[i] == text)
            return i;
    }
    return -1;
}

namespace {
int CompileTermPass(const std::string& text, void*)
{
    return CompileTerm(text);
}
} // namespace

int CompileExpr(const std::string& text)
{
    return ScanExprText(text, CompileTermPass, nullptr);
}

int ScanExprText(const std::string& text, ExprFlatPass lpFlat, void* lpContext)
{
    if (text.size() > kExprTextLimit) {
        ReportErrorWith(kErrConstant, text);
        return 0;
    }
    std::string expr = text;
    std::size_t wordStart = 0;
    std::size_t pos = 0;
    while (pos < expr.size()) {
        char c = expr[pos];
        if (c == ' ') {
            wordStart = ++pos;
            continue;
        }
        if (c != '(') {
            ++pos;
            continue;
        }
        std::size_t open = pos;
        std::size_t close = FindExprCloseParen(expr, open);
        if (close == std::string::npos) {
            ReportError(kErrNoCloseParen);
            return 0;
        }
        if (open == wordStart) {
            // A group: replaced by its value; the scan goes on from the value.
            int value = ScanExprText(expr.substr(open + 1, close - open - 1), lpFlat, lpContext);
            expr = expr.substr(0, wordStart) + std::to_string(value) + expr.substr(close + 1);
            pos = wordStart;
            continue;
        }
        // The word before the '(' may name a function. Otherwise each further '(' up to the next
        // ')' is tried with the characters since the previous '(' as the name.
        std::size_t nameStart = wordStart;
        std::size_t callOpen = open;
        bool bCall = FindExprName(g_ExprFuncNames, expr.substr(wordStart, open - wordStart)) >= 0;
        std::size_t segment = open + 1;
        for (std::size_t i = segment; !bCall && i < expr.size() && expr[i] != ')'; ++i) {
            if (expr[i] != '(')
                continue;
            if (FindExprName(g_ExprFuncNames, expr.substr(segment, i - segment)) >= 0) {
                bCall = true;
                nameStart = segment;
                callOpen = i;
            }
            segment = i + 1;
        }
        if (!bCall) {
            ++pos;
            continue;
        }
        int value = 0;
        std::size_t callClose = 0;
        if (!EvalCall(expr, callOpen, expr.substr(nameStart, callOpen - nameStart), value, callClose, lpFlat,
                      lpContext))
            return 0;
        expr = expr.substr(0, nameStart) + std::to_string(value) + expr.substr(callClose + 1);
        pos = wordStart;
    }
    return lpFlat(expr, lpContext);
}

int CompileTerm(const std::string& text)
{
    // Split into tokens; a '.' ends an object prefix, which is checked and kept with the token.
    struct Token
    {
        std::string text;
        int nObject;
    };
    std::vector<Token> tokens;
    std::string token;
    int nObject = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ' ';
        if (c == '.') {
            nObject = FindExprName(g_ExprObjectNames, token);
            if (nObject < 0) {
                ReportErrorWith(kErrObject, token);
                return 0;
            }
            token.clear();
        } else if (c == ' ') {
            if (!token.empty())
                tokens.push_back({token, nObject});
            token.clear();
            nObject = 0;
        } else {
            token += c;
        }
    }

    std::vector<ExprItem> items;
    items.reserve(tokens.size());
    for (const Token& t : tokens) {
        ExprItem item = {-1, false, 0};
        int nKind = 0;
        int nNumber = 0;
        int op = FindExprName(g_ExprAssignOps, t.text);
        if (op >= 0) {
            item.nOp = op;
        } else if (t.nObject == kExprObjectSystem && FindExprName(g_ExprMemberNames, t.text) >= 0) {
            // "sys." names no character whose member could be read.
            ReportErrorWith(kErrObject, g_ExprObjectNames[kExprObjectSystem]);
            return 0;
        } else if (ParseExprVariable(t.text, nKind, nNumber) || FindExprName(g_ExprMemberNames, t.text) >= 0
                   || FindExprName(g_ExprSystemNames, t.text) >= 0) {
            item.bTarget = true;
        } else if (!ParseExprConstant(t.text, item.nValue)) {
            ReportErrorWith(kErrConstant, t.text);
            return 0;
        }
        items.push_back(item);
    }

    if (items.empty())
        return 0;
    int result = items.back().nOp >= 0 ? 0 : items.back().nValue;
    bool bCompat = ExprCompatMode();
    for (int level = 0; level < kLevelCount; ++level) {
        for (;;) {
            std::size_t at = 0;
            while (at < items.size() && (items[at].nOp < 0 || kOpPrecedence[items[at].nOp] != level))
                ++at;
            if (at == items.size())
                break;
            int op = items[at].nOp;
            // An operator needs an operand on each side; another operator is none.
            if (at == 0 || at + 1 == items.size() || items[at - 1].nOp >= 0 || items[at + 1].nOp >= 0) {
                ReportErrorWith(kErrOperator, g_ExprAssignOps[op]);
                return 0;
            }
            const ExprItem& left = items[at - 1];
            const ExprItem& right = items[at + 1];
            int lhs = left.nValue;
            int rhs = right.nValue;
            int value = 0;
            switch (op) {
            case kOpAssign:
                if (!left.bTarget) {
                    ReportError(kErrAssignTarget);
                    return 0;
                }
                value = rhs;
                break;
            case kOpAdd:
                value = ExprWrapAdd(lhs, rhs);
                break;
            case kOpSub:
                value = ExprWrapSub(lhs, rhs);
                break;
            case kOpMul:
                value = ExprWrapMul(lhs, rhs);
                break;
            default:
                // Division and remainder are checked for form only; the game tests the divisor.
                value = 0;
                break;
            }
            ExprItem reduced = {-1, false, value};
            if (bCompat) {
                items.erase(items.begin() + at);
                items[at - 1] = reduced;
            } else {
                items.erase(items.begin() + at, items.begin() + at + 2);
                items[at - 1] = reduced;
            }
            result = value;
        }
    }
    return result;
}
