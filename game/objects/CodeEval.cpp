/*
 * Evaluates a code text for one acting character and carries out its assignments. ExecuteCode
 * clears the error flag and starts the scan, which passes flat pieces to EvalFlatExpr through
 * FlatPass. There each word becomes a token holding its value and, where it can be assigned, its
 * store and bounds; the operators are then reduced level by level through Operate and Assign.
 * Errors travel through the shared g_ExprErrorFlag, because a returned 0 is also a valid value.
 */
#include "game/objects/CodeEval.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "common/MsgBox.h"
#include "game/app/GameGlobals.h"
#include "game/objects/CharaObj.h"
#include "game/objects/StatusOps.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "project/ExprCompiler.h"

namespace
{
const char kErrAssignTarget[] = "代入先が不正です！";
const char kErrObjectBefore[] = "オブジェクト \"";
const char kErrObjectAfter[] = ".\" が認識できません！";

constexpr int kLevelCount = 3;
// The editor's check accepts exactly the variables these lists hold.
static_assert(kExprVarCounts[0] == cStorySave::kCommonVarCount, "common variables");
static_assert(kExprVarCounts[1] == cStageScene::kStageVarCount, "stage variables");
// These match the positions in g_ExprAssignOps, since the index found there is passed on to
// Operate. An index past kOpDiv is worked out as the remainder.
constexpr int kOpAssign = 0;
constexpr int kOpAdd = 1;
constexpr int kOpSub = 2;
constexpr int kOpMul = 3;
constexpr int kOpDiv = 4;

// Object prefixes (g_ExprObjectNames).
enum
{
    kObjMy = 0,
    kObjTg = 1,
    kObjTg1 = 2,
    kObjTg4 = 5,
    kObjPl = 6,
    kObjSys = kExprObjectSystem,
};

// Members (g_ExprMemberNames).
enum
{
    kMemV8 = 7,
    kMemHp = 8,
    kMemSp = 9,
    kMemMhp = 10,
    kMemMsp = 11,
    kMemCid = 12,
    kMemXRel = 13,
    kMemXScr = 15,
    kMemYRel = 16,
    kMemYScr = 18,
    kMemZ = 19,
    kMemMark = 20,
    kMemSight = 21,
    kMemPower = 22,
    kMemImp = 23,
    kMemDef = 24,
    kMemImpd = 25,
    kMemStop = 26,
    kMemGetsc = 27,
};

// Silent end of a text without a meaning.
int32_t Fail()
{
    // The caller has to return at once; the flag alone does not stop the evaluation.
    g_ExprErrorFlag = 1;
    return 0;
}

// The character behind an object prefix; null for "sys." and for an empty slot.
cCharaObj* ObjectChara(int nObject, cCharaObj& actor, bool& bEmpty)
{
    // bEmpty separates the two null results: "sys." has no character but may still lead to a
    // system value, while an empty slot ends the text.
    bEmpty = false;
    cCharaObj* lpChara = nullptr;
    if (nObject == kObjMy)
        return &actor;
    if (nObject == kObjSys)
        return nullptr;
    if (nObject == kObjPl)
        lpChara = ThePlayer();
    else if (nObject >= kObjTg && nObject <= kObjTg4) {
        // "tg." and "tg1." both mean slot 0, and "tg4." means slot 3.
        const int nSlot = nObject == kObjTg ? 0 : nObject - kObjTg1;
        lpChara = nSlot < actor.m_vTargets.Size() ? actor.m_vTargets.At(nSlot) : nullptr;
    }
    bEmpty = lpChara == nullptr;
    return lpChara;
}

// A variable word (ParseExprVariable): "C" or "S" and the number of a variable of its list.
bool ReadVariable(const std::string& word, cEvalToken& t)
{
    int nKind = 0;
    int n = 0;
    if (!ParseExprVariable(word, nKind, n))
        return false;
    cVector<int32_t>* lpVars = VariableList(nKind);
    if (!lpVars || n >= lpVars->Size())
        return false;
    t.nKind = cEvalToken::kVariable;
    // Points into the list itself, so the list must not be resized while the token is in use.
    t.lpStore = &lpVars->At(n);
    t.nValue = lpVars->At(n);
    return true;
}

void SetStore(cEvalToken& t, void* lpStore, int nWidth, int32_t nValue, int32_t nMin, int32_t nMax)
{
    t.lpStore = lpStore;
    t.nWidth = nWidth;
    t.nValue = nValue;
    t.nMin = nMin;
    t.nMax = nMax;
}

// A member word of the character; false when the member cannot be read.
bool ReadMember(int nMember, cCharaObj& chara, cCharaObj& actor, cEvalToken& t)
{
    cEdChara& d = chara.m_Def;
    t.nKind = cEvalToken::kMember;
    t.nIndex = nMember;
    t.lpChara = &chara;
    if (nMember <= kMemV8) {
        // Members 0 to 7 map to entries 1 to 8 of the character's variables; entry 0 cannot be
        // reached from here.
        const int n = nMember + 1;
        if (n >= chara.m_vVars.Size())
            return false;
        SetStore(t, &chara.m_vVars.At(n), 4, chara.m_vVars.At(n), -kValueLimit, kValueLimit);
        return true;
    }
    if (nMember >= kMemXRel && nMember <= kMemYScr) {
        const bool bY = nMember >= kMemYRel;
        // The three X members and the three Y members each become a coordinate kind from 0 to 2.
        const int nKind = nMember - (bY ? kMemYRel : kMemXRel);
        int32_t v = 0;
        if (!(bY ? GetCoordY(v, &chara, nKind, &actor) : GetCoordX(v, &chara, nKind, &actor)))
            return false;
        // A coordinate has no store because writing it means moving the character; Assign
        // recognizes it by its member index.
        SetStore(t, nullptr, 4, v, -kCoordLimit, kCoordLimit);
        return true;
    }
    switch (nMember) {
    // The upper bound is the character's maximum, so with a maximum of 100 an assignment of 150
    // stores 100. The inner max keeps the upper bound from falling below 0.
    case kMemHp: SetStore(t, &chara.m_nHp, 4, chara.m_nHp, 0, std::max(d.m_nHp, 0)); return true;
    case kMemSp: SetStore(t, &chara.m_nSp, 4, chara.m_nSp, 0, std::max(d.m_nSp, 0)); return true;
    case kMemMhp: SetStore(t, &d.m_nHp, 4, d.m_nHp, 1, kValueLimit); return true;
    case kMemMsp: SetStore(t, &d.m_nSp, 4, d.m_nSp, 1, kValueLimit); return true;
    case kMemCid: SetStore(t, &d.m_byCharaId, 1, d.m_byCharaId, 0, 99); return true;
    case kMemZ: SetStore(t, &d.m_byZ, 1, d.m_byZ, 0, 7); return true;
    case kMemMark: SetStore(t, &d.m_sMarkNo, 2, d.m_sMarkNo, 0, 119); return true;
    case kMemSight: SetStore(t, &d.m_byViewRange, 1, d.m_byViewRange, 0, 40); return true;
    case kMemPower: SetStore(t, &d.m_nBodyPower, 4, d.m_nBodyPower, -kValueLimit, kValueLimit); return true;
    case kMemImp: SetStore(t, &d.m_cBodyImpact, 1, d.m_cBodyImpact, -20, 20); return true;
    case kMemDef: SetStore(t, &d.m_nDefence, 4, d.m_nDefence, 0, kValueLimit); return true;
    case kMemImpd: SetStore(t, &d.m_byImpactResist, 1, d.m_byImpactResist, 0, 20); return true;
    case kMemStop: SetStore(t, &d.m_sStopEase, 2, d.m_sStopEase, 0, 200); return true;
    case kMemGetsc: SetStore(t, &d.m_nScore, 4, d.m_nScore, -kValueLimit, kValueLimit); return true;
    default: return false;
    }
}

void ReadSystem(int nIndex, cEvalToken& t)
{
    t.nKind = cEvalToken::kSystem;
    t.nIndex = nIndex;
    const cStatusInfo& info = g_SystemValueTable[nIndex];
    int32_t* lpStore = SystemValueStore(nIndex);
    int32_t nMin = info.nMin;
    int32_t nMax = info.nMax;
    // Infinite lives stay infinite.
    if (nIndex == kSysLives && lpStore && *lpStore == kInfiniteLivesValue)
        nMin = nMax = kInfiniteLivesValue;
    SetStore(t, lpStore, 4, ReadSystemValue(nIndex, 0), nMin, nMax);
}

// The value of a number word: its leading sign and digits (held at the 32-bit limits), 0 when it
// has none.
int32_t ReadNumber(const std::string& word)
{
    // Reading stops at the first character that is not a digit, so "12ab" gives 12. The word must
    // not be empty, which EvalFlatExpr ensures.
    std::size_t n = (word[0] == '-' || word[0] == '+') ? 1 : 0;
    while (n < word.size() && word[n] >= '0' && word[n] <= '9')
        ++n;
    int value = 0;
    return ParseExprConstant(word.substr(0, n), value) ? value : 0;
}

void Store(const cEvalToken& t, int32_t v)
{
    // The width must match the field's real size, or neighbouring bytes would be overwritten. The
    // bounds set in ReadMember keep the value within the narrow fields; a negative one keeps its
    // bit pattern, as -5 is written as 251.
    switch (t.nWidth) {
    case 1: *static_cast<uint8_t*>(t.lpStore) = static_cast<uint8_t>(v); break;
    case 2: *static_cast<int16_t*>(t.lpStore) = static_cast<int16_t>(v); break;
    default: *static_cast<int32_t*>(t.lpStore) = v; break;
    }
}

// "=": the right value held in the left token's bounds, stored, followed up. The stored value, or
// the error flag for a left side that cannot be assigned.
int32_t Assign(const cEvalToken& left, int32_t nRight, cCharaObj& actor, bool& bOk)
{
    bOk = false;
    // Coordinates are accepted without a store. Numbers and results of earlier operations are
    // refused, so "C1 = C2 = 3" first gives C1 the value of C2 and then fails at the second "=".
    const bool bCoord = left.nKind == cEvalToken::kMember && left.nIndex >= kMemXRel && left.nIndex <= kMemYScr;
    if ((left.nKind != cEvalToken::kVariable && left.nKind != cEvalToken::kMember
         && left.nKind != cEvalToken::kSystem)
        || (!left.lpStore && !bCoord)) {
        g_ExprErrorFlag = 1;
        ShowErrorText(kErrAssignTarget);
        return 0;
    }
    bOk = true;
    const int32_t v = std::max(left.nMin, std::min(nRight, left.nMax));
    if (bCoord) {
        const bool bY = left.nIndex >= kMemYRel;
        if (bY)
            SetCharaCoordByWarpY(v, *left.lpChara, left.nIndex - kMemYRel);
        else
            SetCharaCoordByWarp(v, *left.lpChara, left.nIndex - kMemXRel);
        return v;
    }
    Store(left, v);
    if (left.nKind == cEvalToken::kSystem) {
        // Runs after the store, for whichever system value was assigned.
        RearmScrollAxis(left.nIndex);
        return v;
    }
    if (left.nKind != cEvalToken::kMember)
        return v;
    cCharaObj& chara = *left.lpChara;
    switch (left.nIndex) {
    case kMemHp:
        // Only another character's defeat is flagged here; StepFlows looks at the running
        // character's own HP after a flow's step.
        if (&chara != &actor && chara.m_nHp < 1 && g_pStageScene)
            g_pStageScene->m_bPendingDefeat = 1;
        break;
    case kMemMhp:
        // Current HP follows a lowered maximum: 80 HP becomes 50 when the maximum is set to 50.
        // The floor of 1 also lifts 0 HP to 1.
        chara.m_nHp = std::max(1, std::min(chara.m_nHp, chara.m_Def.m_nHp));
        break;
    case kMemMsp:
        chara.m_nSp = std::max(1, std::min(chara.m_nSp, chara.m_Def.m_nSp));
        break;
    case kMemSight:
        if (chara.IsPlayerControlled())
            AfterStatusWrite(chara, kStatusSight);
        break;
    case kMemStop:
        AfterStatusWrite(chara, kStatusStopEase);
        break;
    default:
        break;
    }
    return v;
}

int32_t Operate(const cEvalToken& left, int nOp, const cEvalToken& right, const std::string& text,
                cCharaObj& actor, bool& bOk)
{
    // The operands are the values captured when the words were read, so an assignment made during
    // the reduction does not change tokens already read.
    bOk = true;
    const int32_t a = left.nValue;
    const int32_t b = right.nValue;
    switch (nOp) {
    case kOpAssign: return Assign(left, b, actor, bOk);
    case kOpAdd: return ExprWrapAdd(a, b);
    case kOpSub: return ExprWrapSub(a, b);
    case kOpMul: return ExprWrapMul(a, b);
    default:
        break;
    }
    if (b == 0) {
        bOk = false;
        g_ExprErrorFlag = 1;
        ShowError("0除算が行われました！(%s)", text.c_str());
        return 0;
    }
    // The lowest 32-bit value divided by -1 does not fit, and both "/" and "%" would then be
    // undefined in C++. The quotient is therefore a wrapping negation and the remainder 0.
    if (b == -1)
        return nOp == kOpDiv ? ExprWrapSub(0, a) : 0;
    // Division truncates toward zero: -7 / 2 is -3 and -7 % 2 is -1.
    return nOp == kOpDiv ? a / b : a % b;
}

// The context must be the acting character, as EvalExprText passes it.
int FlatPass(const std::string& text, void* lpContext)
{
    return EvalFlatExpr(text, *static_cast<cCharaObj*>(lpContext));
}
} // namespace

int32_t EvalFlatExpr(const std::string& text, cCharaObj& actor)
{
    // Words are split at spaces only, so an operator has to stand as a word of its own.
    std::vector<cEvalToken> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        std::size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(pos, end - pos);
        pos = end;
        int nObject = kObjMy;
        std::size_t dot = 0;
        // With several prefixes the last one counts; they do not lead from one character to the
        // next.
        while ((dot = word.find('.')) != std::string::npos) {
            const std::string name = word.substr(0, dot);
            nObject = FindExprName(g_ExprObjectNames, name);
            if (nObject < 0) {
                g_ExprErrorFlag = 1;
                const std::string msg = kErrObjectBefore + name + kErrObjectAfter;
                ShowError("%s", msg.c_str());
                return 0;
            }
            word.erase(0, dot + 1);
        }
        // A prefix with nothing after it is dropped without an error.
        if (word.empty())
            continue;
        cEvalToken t;
        const int nOp = FindExprName(g_ExprAssignOps, word);
        if (nOp >= 0) {
            t.nKind = cEvalToken::kOperator;
            t.nIndex = nOp;
            tokens.push_back(t);
            continue;
        }
        bool bEmpty = false;
        cCharaObj* lpChara = ObjectChara(nObject, actor, bEmpty);
        // Tested before the kind of word is known, so an empty target slot fails the text even
        // when a variable or number follows the prefix.
        if (bEmpty)
            return Fail();
        int nIndex = -1;
        // A word starting with "C" or "S" is taken as a variable and is not looked up in the other
        // lists if that fails.
        if (word[0] == 'C' || word[0] == 'S') {
            if (!ReadVariable(word, t))
                return Fail();
        } else if ((nIndex = FindExprName(g_ExprMemberNames, word)) >= 0) {
            // The character is null here for "sys.", which has no members.
            if (!lpChara || !ReadMember(nIndex, *lpChara, actor, t))
                return Fail();
        } else if ((nIndex = FindExprName(g_ExprSystemNames, word)) >= 0) {
            ReadSystem(nIndex, t);
        } else {
            // Whatever matched no list ends up as a number.
            t.nValue = ReadNumber(word);
        }
        tokens.push_back(t);
    }

    if (tokens.empty())
        return 0;
    // Without an operator the last word gives the value, so "5 7" is 7.
    int32_t result = tokens.back().nValue;
    const bool bCompat = ExprCompatMode();
    for (int level = 0; level < kLevelCount; ++level) {
        // Searching again from the left after each reduction makes equal levels group leftwards:
        // "10 - 4 - 3" is 3 outside compatibility mode.
        for (;;) {
            std::size_t at = 0;
            while (at < tokens.size()
                   && (tokens[at].nKind != cEvalToken::kOperator || kOpPrecedence[tokens[at].nIndex] != level))
                ++at;
            if (at == tokens.size())
                break;
            // An operator at an end or beside another has no meaning.
            if (at == 0 || at + 1 == tokens.size() || tokens[at - 1].nKind == cEvalToken::kOperator
                || tokens[at + 1].nKind == cEvalToken::kOperator)
                return Fail();
            bool bOk = true;
            const int32_t value = Operate(tokens[at - 1], tokens[at].nIndex, tokens[at + 1], text, actor, bOk);
            // Operate has already set the error flag and shown its box.
            if (!bOk)
                return 0;
            // The result is a plain number without a store, so it cannot be assigned to.
            cEvalToken reduced;
            reduced.nValue = value;
            // Compatibility mode removes just the operator and leaves the right operand in the
            // list. "1 + 2 + 3" becomes 3, 2, +, 3 and ends as 5, while the other branch also
            // removes the operand and gives 6.
            if (bCompat) {
                tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(at),
                             tokens.begin() + static_cast<std::ptrdiff_t>(at) + 2);
            }
            tokens[at - 1] = reduced;
            result = value;
        }
    }
    return result;
}

int32_t EvalExprText(const std::string& text, cCharaObj& actor)
{
    return ScanExprText(text, FlatPass, &actor);
}

int ExecuteCode(const std::string& text, cCharaObj& actor)
{
    // Cleared here and not in the evaluators, so an error inside a group is still seen at the end.
    g_ExprErrorFlag = 0;
    // Kept so that the gauge shows the net change of the whole text: from 100 to 70 HP it gets
    // -30.
    const int32_t nHp = actor.m_nHp;
    const int32_t nSp = actor.m_nSp;
    EvalExprText(text, actor);
    if (g_ExprErrorFlag)
        return 0;
    // This also catches HP cut by a lowered maximum. The difference is taken in 64 bits so the
    // subtraction cannot overflow.
    if (actor.m_nHp != nHp)
        actor.ShowGaugeChange(0, static_cast<int>(static_cast<int64_t>(actor.m_nHp) - nHp));
    if (actor.m_nSp != nSp)
        actor.ShowGaugeChange(1, static_cast<int>(static_cast<int64_t>(actor.m_nSp) - nSp));
    return 1;
}
