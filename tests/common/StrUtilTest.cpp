/*
 * Checks the text helpers: printf-style formatting into a string or a fixed buffer, cutting at a
 * length limit, double-byte character rules, reverse search and length repair. The tests share no
 * state. The Japanese literals must compile to two bytes a character, as in code page 932, or the
 * expected lengths no longer hold.
 */
#include "common/StrUtil.h"

#include <gtest/gtest.h>

TEST(StrFormat, FormatsAndAssigns)
{
    // The old text must be gone afterwards: StrFormat replaces its target, while StrPrintf
    // appends.
    std::string s = "old";
    StrFormat(s, "%s-%d", "a", 7);
    EXPECT_EQ(s, "a-7");
    StrFormat(s, "%s", "");
    EXPECT_EQ(s.size(), 0u);
    cString c;
    c.assign(s);
    EXPECT_STREQ(c.CStr(), "");
    EXPECT_TRUE(c.IsEmpty());
}

TEST(StrFormat, LongTextIsCutAtTheBuffer)
{
    std::string big(9000, 'x');
    std::string s;
    StrFormat(s, "%s", big.c_str());
    EXPECT_EQ(s.size(), kFormatBufferSize - 1);
}

TEST(StrFormat, CutNeverSplitsADoubleByteCharacter)
{
    // "あ" is two bytes: a text that ends one byte short of a pair must drop the lead byte.
    char buf[6];
    // Six bytes leave five for text beside the terminator: "a" and two pairs fill them exactly.
    std::size_t n = FormatBounded(buf, sizeof(buf), "%s", "aあいう");
    EXPECT_EQ(n, 5u);
    // Here "ab" and one pair make 4 bytes; the fifth could only hold half of the next pair, so it
    // stays unused.
    n = FormatBounded(buf, sizeof(buf), "%s", "abあいう");
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(buf), "abあ");
}

TEST(cString, Set)
{
    cString s("x");
    EXPECT_EQ(s.Set(nullptr), nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(s.Set("abc"), "abc");
    EXPECT_EQ(s, "abc");
}

TEST(RandRange, StaysInsideEitherOrder)
{
    // The values are random, so many draws are needed to show a stray one; both ends belong to the
    // range.
    for (int i = 0; i < 500; ++i) {
        int a = RandRange(5, 2);
        int b = RandRange(2, 5);
        EXPECT_GE(a, 2);
        EXPECT_LE(a, 5);
        EXPECT_GE(b, 2);
        EXPECT_LE(b, 5);
        EXPECT_EQ(RandRange(4, 4), 4);
    }
}

TEST(Dbcs, PairsAndCounts)
{
    // The line feed is not counted, so the first row gives 3. A lead byte without a valid trail
    // counts as one character, and the byte after it is counted on its own.
    struct Row
    {
        const char* label;
        const char* text;
        int chars;
    } rows[] = {
        {"two double-byte, line feed, letter", "あい\nA", 3},
        {"ascii", "abc", 3},
        {"empty", "", 0},
        {"lead byte before the end", "a\x82", 2},
        {"lead byte with a bad trail", "\x82\x20", 2},
        {"half-width katakana counts once", "\xB1\xB2", 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(CountTextChars(r.text), r.chars);
    }
    EXPECT_TRUE(IsDbcsPair("あ"));
    EXPECT_FALSE(IsDbcsPair("a"));
    EXPECT_FALSE(IsDbcsPair("\x82"));
    EXPECT_TRUE(IsDbcsPair("\x81\x40"));
    EXPECT_TRUE(IsDbcsPair("\xFC\xFC"));
    EXPECT_FALSE(IsDbcsPair("\xA0\x40"));
}

TEST(StrPrintf, AppendsToTheTarget)
{
    std::string s;
    EXPECT_EQ(&StrPrintf(s, "%d", 1), &s);
    StrPrintf(s, ", %s", "二");
    EXPECT_EQ(s, "1, 二");
}

TEST(StrRFind, FindsTheLastOccurrenceAtOrBeforeThePosition)
{
    // "ab" starts at 0 and 4, the line ends at 2 and 6. From position 5 the match at 6 starts too
    // late, which leaves 2.
    const std::string text = "ab\r\nab\r\n";
    struct Row
    {
        const char* sub;
        std::size_t pos;
        std::size_t len;
        int expected;
    } rows[] = {
        {"\r\n", std::string::npos, 2, 6}, {"\r\n", 5, 2, 2}, {"\r\n", 1, 2, -1},
        {"ab", 0, 2, 0},                   {"zz", 8, 2, -1},  {"ab\r\nab\r\nab", 20, 10, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pos);
        EXPECT_EQ(StrRFind(text, r.sub, r.pos, r.len), r.expected);
    }
}

TEST(StrUtil, EqualityAndLengths)
{
    EXPECT_EQ(StrEqual("abc", "abc"), 1);
    EXPECT_EQ(StrEqual("abc", "abd"), 0);
    EXPECT_TRUE(StrNotEmpty("x"));
    EXPECT_FALSE(StrNotEmpty(""));

    std::string s("memo\0rest", 9);
    EXPECT_EQ(StrFixLength(s), 4);
    EXPECT_EQ(s, "memo");

    cString c;
    c.assign(std::string("ab\0cd", 5));
    EXPECT_EQ(c.FixLength(), 2);
    EXPECT_EQ(c, "ab");
    // This makes 5120 bytes without a NUL. The closing pair goes as a whole, giving 5118; 5119
    // would end on a lone lead byte.
    c.assign(std::string(5118, 'a') + "あ");
    EXPECT_EQ(c.FixLength(), 5118);
}
