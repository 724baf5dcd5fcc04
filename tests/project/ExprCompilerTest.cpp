/*
 * Exercises the expression compiler through its two entry points: CompileCode, which answers 1 or
 * 0 for a text, and CompileExpr, which gives its value. Errors come out as message boxes and
 * through g_ExprErrorFlag, so the tests put a cBoxRecorder in place first and then compare the
 * recorded boxes with the return value and the flag. The compatibility switch changes how
 * operators are evaluated, and tests that depend on it pin it for their scope. The last tests
 * cover the length and nesting limits and randomly edited texts.
 */
#include "project/ExprCompiler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "project/Globals.h"
#include "tests/support/BoxRecorder.h"

namespace {

const char kNoClose[] = "\")\"が見つかりません！";
const char kRandArgs[] = "関数 rand の引数が不正です！";
const char kAssign[] = "代入先が不正です！";

std::string Constant(const std::string& token)
{
    return "定数 \"" + token + "\" が認識できません！";
}
std::string Object(const std::string& token)
{
    return "オブジェクト \"" + token + ".\" が認識できません！";
}
std::string Operator(const std::string& op)
{
    return "演算子 \"" + op + "\" の使い方が不正です！";
}

// Sets the code command's compatibility switch for one test and restores it after.
class cCompatSwitch
{
public:
    // The old value is read in the initializer list, before the body overwrites the switch;
    // reading it in the body after the assignment would restore the wrong state.
    explicit cCompatSwitch(bool bOn) : m_nOld(g_SystemData.Compat(15))
    {
        g_SystemData.Compat(15) = bOn;
    }
    ~cCompatSwitch() { g_SystemData.Compat(15) = m_nOld; }

private:
    std::int32_t m_nOld;
};

std::vector<std::string> BoxTexts(const cBoxRecorder& boxes)
{
    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes.Boxes())
        texts.push_back(box.text);
    return texts;
}

// These texts serve twice: as cases that must compile without a box, and as the seeds that the
// fuzz test edits. They include loose forms that pass, such as empty text, operands with no
// operator between them and empty parentheses.
const char* const kValidTexts[] = {
    "my.hp = my.hp + rand(1, 10)",
    "C12 = S3 * 2",
    "",
    "  ",
    "C0 = C1000 + S999 + S0 + C007",
    "-5",
    "+5",
    "my.hp = 5",
    "1 2 3",
    "tg.time = 2",
    "pl.C5 = 3",
    "tg4.getsc = tg2.x_scr % 3 / 2",
    "score = (time - 1) * (scrlx + (scrly))",
    "my.v8 = rand( (1) ,rand(2, 3) ) + rand(-5, +5)",
    "my.v1 = ()",
    "rand(1, )",
    "life = 5 7",
    "my.",
};

} // namespace

TEST(ExprCompiler, AcceptsValidTexts)
{
    cCompatSwitch compat(false);
    for (const char* text : kValidTexts) {
        SCOPED_TRACE(text);
        cBoxRecorder boxes;
        EXPECT_EQ(CompileCode(text), 1);
        EXPECT_EQ(g_ExprErrorFlag, 0);
        EXPECT_EQ(boxes.Count(), 0u);
    }
}

TEST(ExprCompiler, ErrorsShowTheirBoxesInOrder)
{
    cCompatSwitch compat(false);
    struct Row
    {
        const char* text;
        // The messages in the order they appear. One text can give several, because compiling goes
        // on after some errors: "(foo) + bar" reports foo and then bar.
        std::vector<std::string> boxes;
    } rows[] = {
        // The group "(1, 10)" is flat text; the rewritten "rand 0" then fails on "rand".
        {"rand (1, 10)", {Constant("1,"), Constant("rand")}},
        {"rand(1)", {kRandArgs}},
        {"rand()", {kRandArgs}},
        {"rand(1, 2, 3)", {kRandArgs}},
        {"my.hp = (5", {kNoClose}},
        // The closing parenthesis is sought before the name is looked at.
        {"rand(1, 2", {kNoClose}},
        {"foo.hp = 1", {Object("foo")}},
        {".hp = 1", {Object("")}},
        {"my.foo = 1", {Constant("foo")}},
        {"= 5", {Operator("=")}},
        {"5 +", {Operator("+")}},
        {"- 5", {Operator("-")}},
        {"my.hp = 1.5", {Object("1")}},
        // Every token is split off before any is classified.
        {"foo 1.5", {Object("1")}},
        {"5 = my.hp", {kAssign}},
        {"my.hp = my.sp = 1", {kAssign}},
        {"(foo) + bar", {Constant("foo"), Constant("bar")}},
        {"5-3", {Constant("5-3")}},
        // Only the variables the game holds, members of a character and operators between
        // operands pass: the game could run nothing else.
        {"Cxyz = 1", {Constant("Cxyz")}},
        {"C1001 = 1", {Constant("C1001")}},
        {"S1000 = 1", {Constant("S1000")}},
        {"C-1 = 1", {Constant("C-1")}},
        {"sys.hp = 1", {Object("sys")}},
        {"C1 = sys.v1", {Object("sys")}},
        {"C1 = = 1", {Operator("=")}},
        {"my.hp = - 5", {Operator("-")}},
        {"1 + * 2", {Operator("*")}},
        {"5 * * 3", {Operator("*")}},
        {"HP = 1", {Constant("HP")}},
        {"--5", {Constant("--5")}},
        {"my.hp = 5)", {Constant("5)")}},
        {"rand(foo, 1) + rand(1)", {Constant("foo"), kRandArgs}},
        // An unknown word before a '(' makes the parenthesis an ordinary character.
        {"xrand(1,2)", {Constant("xrand(1,2)")}},
        {"r(and(1,2))", {Constant("r(and(1,2))")}},
        // After an unknown word, the name is gathered again after each further '('.
        {"x(rand(2,2))", {Constant("x(2)")}},
        {"x(rand(1))", {kRandArgs}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        cBoxRecorder boxes;
        EXPECT_EQ(CompileCode(r.text), 0);
        EXPECT_EQ(g_ExprErrorFlag, 1);
        EXPECT_EQ(BoxTexts(boxes), r.boxes);
        for (const RecordedBox& box : boxes.Boxes())
            EXPECT_EQ(box.caption, "エラー");
    }
}

TEST(ExprCompiler, ValuesFollowTheOperatorLevels)
{
    // With the switch off, 10 - 2 - 3 runs from the left: 8 - 3 = 5. With it on, the second minus
    // takes the 2 as its left operand and gives 2 - 3 = -1; likewise 2 * 3 + 4 * 5 becomes 3 + 20
    // = 23 instead of 26. Sums wrap at 32 bits, while a literal that is too large stops at the
    // nearest limit.
    struct Row
    {
        bool bCompat;
        const char* text;
        int value;
    } rows[] = {
        {false, "2 * 3 + 4 * 5", 26},
        {false, "10 - 2 - 3", 5},
        {false, "1 + 2 + 3", 6},
        {false, "(2 + 3) * 4", 20},
        {false, "2 * (3 + (4 - 1))", 12},
        {false, "7 / 2 + 1", 1},
        {false, "7 % 2", 0},
        {false, "1 2 3", 3},
        {false, "my.hp = 5 7", 5},
        {false, "C1 = 9", 9},
        {false, "rand(4, 4) * 2", 8},
        {false, "2147483647 + 1", -2147483647 - 1},
        {false, "99999999999", 2147483647},
        {false, "-99999999999", -2147483647 - 1},
        // With the switch the right operand stays for the next operator.
        {true, "1 + 2 + 3", 5},
        {true, "10 - 2 - 3", -1},
        {true, "2 * 3 + 4 * 5", 23},
        {true, "my.hp = my.sp = 1", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        cCompatSwitch compat(r.bCompat);
        cBoxRecorder boxes;
        // Cleared by hand so that the check after the call speaks for this row alone and not for a
        // flag left by an earlier text.
        g_ExprErrorFlag = 0;
        EXPECT_EQ(CompileExpr(r.text), r.value);
        EXPECT_EQ(boxes.Count(), 0u);
        EXPECT_EQ(g_ExprErrorFlag, 0);
    }
}

TEST(ExprCompiler, RandStaysBetweenItsArguments)
{
    cBoxRecorder boxes;
    bool seen[3] = {false, false, false};
    for (int i = 0; i < 200; ++i) {
        // The larger bound comes first on purpose: the arguments may stand in either order and
        // both ends can be drawn.
        int value = CompileExpr("rand(12, 10)");
        // These must be ASSERTs, since the value is used as an index into seen right after; 10 to
        // 12 maps to 0 to 2.
        ASSERT_GE(value, 10);
        ASSERT_LE(value, 12);
        seen[value - 10] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST(ExprCompiler, LengthAndNestingAreBounded)
{
    cBoxRecorder boxes;
    std::string longest;
    // Adds whole "1 " pairs while they fit, so the text ends at the limit or one below it, and one
    // more pair is certain to pass it.
    while (longest.size() + 2 <= kExprTextLimit)
        longest += "1 ";
    EXPECT_EQ(CompileCode(longest), 1);
    EXPECT_EQ(CompileCode(longest + "1 "), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    // The 6 counts bytes: two kanji of two bytes each, a space and a quote. In an encoding with
    // three bytes per kanji the literal would be 8 bytes long and the comparison could not give 0.
    EXPECT_EQ(boxes.Last().text.compare(0, 6, "定数 \""), 0);
    EXPECT_LT(boxes.Last().text.size(), 1024u);

    boxes.Clear();
    // Exactly kExprMaxDepth nested groups are accepted. One more pair is refused with the box for
    // a missing parenthesis, although the text is balanced.
    std::string deepest = std::string(kExprMaxDepth, '(') + "1" + std::string(kExprMaxDepth, ')');
    EXPECT_EQ(CompileCode("my.hp = " + deepest), 1);
    EXPECT_EQ(CompileCode("my.hp = (" + deepest + ")"), 0);
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{kNoClose});

    // Unbalanced or deep text of the greatest length fails at once.
    boxes.Clear();
    EXPECT_EQ(CompileCode(std::string(kExprTextLimit, '(')), 0);
    EXPECT_EQ(CompileCode("x" + std::string(kExprTextLimit - 1, '(')), 0);
    std::string deepCalls;
    // One "rand(1," is 7 characters, so size / 7 below is the number of calls to close. Stopping
    // under half the limit leaves room for the "2" and the closing parentheses, so the text is
    // refused for its depth and not for its length.
    while (deepCalls.size() + 8 < kExprTextLimit / 2)
        deepCalls += "rand(1,";
    EXPECT_EQ(CompileCode(deepCalls + "2" + std::string(deepCalls.size() / 7, ')')), 0);
    EXPECT_EQ(BoxTexts(boxes), (std::vector<std::string>{kNoClose, kNoClose, kNoClose}));
}

TEST(ExprCompiler, FuzzedTextsCompileOrShowABox)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated; changing the
    // number or order of draws changes all later texts.
    std::mt19937 rng(20261214);
    const std::string alphabet = "()(),. .=+-*/%0123456789CSmyhptgrand_xv";
    std::vector<std::string> seeds(std::begin(kValidTexts), std::end(kValidTexts));
    seeds.push_back("my.hp = (my.sp * (rand(1, (2)) + C3)) - S4");
    cBoxRecorder boxes;
    int passed = 0;
    for (int n = 0; n < 4000; ++n) {
        std::string text = seeds[rng() % seeds.size()];
        int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length, which insert accepts as appending. Erasing and
            // overwriting need an existing character, hence their own checks below.
            std::size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
            switch (rng() % 5) {
            case 0:
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                break;
            case 1:
                if (at < text.size())
                    text.erase(at, 1 + rng() % 3);
                break;
            case 2:
                if (at < text.size())
                    text[at] = static_cast<char>(rng() % 256);
                break;
            case 3:
                text.insert(at, seeds[rng() % seeds.size()]);
                break;
            default:
                // Repeat a slice many times: long and deeply nested texts.
                if (!text.empty()) {
                    // The modulo folds the end position back to 0, so the slice holds at least one
                    // character.
                    std::string slice = text.substr(at % text.size(), 1 + rng() % 8);
                    for (int k = static_cast<int>(rng() % 400); k > 0; --k)
                        text.insert(at, slice);
                }
                break;
            }
        }
        SCOPED_TRACE(text);
        boxes.Clear();
        int ok = CompileCode(text);
        // Checks both directions: success shows no box, and a refusal shows at least one.
        ASSERT_EQ(ok == 1, boxes.Count() == 0u);
        passed += ok;
    }
    // Without this, a compiler that refused every text with a box would pass the loop.
    EXPECT_GT(passed, 0);
}
