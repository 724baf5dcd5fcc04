/*
 * Checks the conversions between the text of a numeric edit field and its value, without a window.
 * On the way in, single characters and input method results are filtered, then ReadNumText turns
 * the whole text into a value, a kept text and an empty flag. It holds the value to the limits of
 * the type code but not to the field's own range. On the way out, FormatNumText applies that range
 * and decides whether the control's text is to be replaced. The remaining tests cover spin steps,
 * digit counts and padding.
 */
#include "editor/controls/NumText.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

TEST(NumText, TypeCodesAndTheirLimits)
{
    struct Row
    {
        const char* name;
        int code;
        // The limits are 64 bits wide because 4294967295 does not fit an int. Floating codes and
        // the unknown code -1 give -1 for both limits, so -1 is a real limit only if the code is
        // an integer type's.
        long long min;
        long long max;
    } rows[] = {{"char", 0, -128, 127},
                {"unsigned char", 1, 0, 255},
                {"short", 2, -32768, 32767},
                {"unsigned short", 3, 0, 65535},
                {"int", 4, INT_MIN, INT_MAX},
                {"unsigned int", 5, 0, 4294967295LL},
                {"float", 6, -1, -1},
                {"double", 7, -1, -1},
                {"long", -1, -1, -1},
                {"Int", -1, -1, -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Names must match exactly, including case: "Int" is as unknown as "long".
        EXPECT_EQ(BoundTypeFromName(r.name), r.code);
        EXPECT_EQ(TypeMinByCode64(r.code), r.min);
        EXPECT_EQ(TypeMaxByCode64(r.code), r.max);
    }
    EXPECT_EQ(BoundTypeFromName(nullptr), -1);
    // Each instance knows its own type; the records' int8_t counts as "char".
    EXPECT_EQ(BoundTypeOf<short>(), 2);
    EXPECT_EQ(BoundTypeOf<int>(), 4);
    EXPECT_EQ(BoundTypeOf<char>(), 0);
    EXPECT_EQ(BoundTypeOf<std::int8_t>(), 0);
    EXPECT_EQ(BoundTypeOf<unsigned char>(), 1);
    EXPECT_EQ(BoundTypeOf<double>(), 7);
    EXPECT_TRUE(IsFloatingCode(7));
    EXPECT_FALSE(IsFloatingCode(4));
    // Limits delivered in the instance's own type.
    EXPECT_EQ(TypeMaxByCode<signed char>(0), 127);
    EXPECT_EQ(TypeMinByCode<short>(2), -32768);
    EXPECT_EQ(TypeMaxByCode<unsigned char>(1), 255);
}

TEST(NumText, TypedCharacterFilter)
{
    // The filter sees one character without its position, so '-' passes wherever it is typed, and
    // a space or an apostrophe passes too. FilterNumText removes the misplaced ones later from the
    // whole text.
    struct Row
    {
        unsigned ch;
        bool intPasses;
        bool floatPasses;
    } rows[] = {{'-', true, true}, {'.', false, true}, {'0', true, true}, {'9', true, true},
                {'a', false, false}, {'+', false, false}, {'/', false, false}, {':', false, false},
                {8, true, true},     {22, true, true},    {' ', true, true},   {'\'', true, true},
                {'(', false, false}, {0, false, false},   {0x82, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ch);
        EXPECT_EQ(EditValCharPasses(r.ch, false), r.intPasses);
        EXPECT_EQ(EditValCharPasses(r.ch, true), r.floatPasses);
    }
}

TEST(NumText, FilterKeepsDigitsPointsAndOnlyALeadingMinus)
{
    // A minus is leading when nothing has been kept before it: "a-3" keeps it, "1-2" loses it.
    // Points are not counted, so "1.2.3" stays whole. Full-width digits are dropped here, not
    // converted, and a lone byte at the end goes too.
    struct Row
    {
        const char* in;
        const char* out;
    } rows[] = {{"1x2", "12"},     {"-12", "-12"},  {"1-2", "12"},       {"--3", "-3"}, {"a-3", "-3"},
                {"1.5", "1.5"},    {"1.2.3", "1.2.3"}, {" 4 '", "4"},    {"", ""},      {"abc", ""},
                {"１２", ""},      {"3１4", "34"},  {"5\x82", "5"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(FilterNumText(r.in), r.out);
    }
}

TEST(NumText, InputMethodResultsKeepOnlyFullWidthDigitsSignAndPoint)
{
    // Half-width characters are dropped, so only the ２ of "あ1２" is left. The long vowel mark ー
    // looks like a minus but gives nothing; the full-width － gives '-'.
    struct Row
    {
        const char* in;
        const char* out;
    } rows[] = {{"１２", "12"},           {"１a２", "12"},         {"ー", ""},
                {"－３．５", "-3.5"},     {"０９８７６５４３２１", "0987654321"},
                {"あ1２", "2"},           {"\x82", ""},            {"", ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(MapImeResult(r.in), r.out);
    }
    EXPECT_EQ(FullWidthToAscii("９"), '9');
    // A result of 0 means that there is no mapping, which includes digits that are ASCII already.
    EXPECT_EQ(FullWidthToAscii("9"), 0);
    EXPECT_EQ(MapImeResult(nullptr), "");
}

TEST(NumText, IntegerTextsAreReadWithSaturation)
{
    // Saturation happens at 64 bits, so a number past 32 bits comes back exact and the caller has
    // to narrow it.
    EXPECT_EQ(ParseIntSaturated("99999999999"), 99999999999LL);
    EXPECT_EQ(ParseIntSaturated("99999999999999999999999"), LLONG_MAX);
    EXPECT_EQ(ParseIntSaturated("-99999999999999999999999"), LLONG_MIN);
    // This is exactly LLONG_MIN, whose positive counterpart does not fit a long long.
    EXPECT_EQ(ParseIntSaturated("-9223372036854775808"), LLONG_MIN);
    EXPECT_EQ(ParseIntSaturated("1.5"), 1);
    EXPECT_EQ(ParseIntSaturated("-"), 0);
    EXPECT_EQ(ParseIntSaturated(""), 0);
}

TEST(NumText, ReadingIntegerTexts)
{
    struct Row
    {
        const char* label;
        const char* text;
        int code;
        int min;
        int value;
        // Holds text that the value alone could not restore. "-" and "-0" both read as 0, and
        // printing "0" would take away the minus while the user is still typing. "-00" is
        // shortened to "-0".
        const char* kept;
        // An empty field reads as 0 raised to the minimum: 5 for minimum 5, but 0 for minimum -10.
        bool empty;
    } rows[] = {
        {"lone minus", "-", 2, -10, 0, "-", false},
        {"minus zero", "-0", 2, -10, 0, "-0", false},
        {"minus zeros", "-00", 2, -10, 0, "-0", false},
        {"negative", "-5", 2, -10, -5, "", false},
        {"pasted with a letter", "1x2", 2, 0, 12, "", false},
        {"point in an integer field", "1.5", 4, 0, 1, "", false},
        {"char over its type", "300", 0, -100, 127, "", false},
        {"char under its type", "-300", 0, -100, -128, "", false},
        {"int past 32 bits", "99999999999", 4, 0, INT_MAX, "", false},
        {"int past 64 bits", "-99999999999999999999999", 4, 0, INT_MIN, "", false},
        {"unsigned char over", "256", 1, 0, 255, "", false},
        {"unsigned char negative", "-5", 1, 0, 0, "", false},
        {"empty, minimum 5", "", 2, 5, 5, "", true},
        {"empty, minimum -10", "", 2, -10, 0, "", true},
        {"nothing left after filtering", "abc", 2, 5, 5, "", true},
        {"range not applied", "250", 2, 0, 250, "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The arguments after the text are the type code, the number of decimals and the minimum.
        // The minimum only matters for an empty text: "-300" with minimum -100 gives -128, the
        // limit of its type.
        NumRead<int> got = ReadNumText<int>(r.text, r.code, 0, r.min);
        EXPECT_EQ(got.value, r.value);
        EXPECT_EQ(got.kept, r.kept);
        EXPECT_EQ(got.bEmpty, r.empty);
    }
    // In the 8-bit instance the value arrives at the type's limit, not wrapped.
    EXPECT_EQ(ReadNumText<signed char>("300", 0, 0, -100).value, 127);
    EXPECT_EQ(ReadNumText<unsigned char>("999", 1, 0, 0).value, 255);
}

TEST(NumText, ReadingDoubleTextsCutsToTheStepsDecimalsAndKeepsTheText)
{
    // The value is rounded, not truncated: 3.27 at one decimal becomes 3.3, and 2.5 at none
    // becomes 2.0, the tie going to the even digit. The typed text is kept beside it.
    NumRead<double> r = ReadNumText<double>("3.27", 7, 1, 0.0);
    EXPECT_DOUBLE_EQ(r.value, 3.3);
    EXPECT_EQ(r.kept, "3.27");
    EXPECT_FALSE(r.bEmpty);
    EXPECT_DOUBLE_EQ(ReadNumText<double>("-1.239", 7, 2, -5.0).value, -1.24);
    EXPECT_DOUBLE_EQ(ReadNumText<double>(".5", 7, 1, 0.0).value, 0.5);
    EXPECT_DOUBLE_EQ(ReadNumText<double>("2.5x", 7, 0, 0.0).value, 2.0);
    NumRead<double> empty = ReadNumText<double>("", 7, 1, 0.5);
    EXPECT_TRUE(empty.bEmpty);
    EXPECT_DOUBLE_EQ(empty.value, 0.5);
    // A 300-digit text is read and printed back inside bounded buffers.
    std::string huge = "9" + std::string(299, '0') + ".5";
    NumRead<double> big = ReadNumText<double>(huge, 7, 10, 0.0);
    // Compared as a ratio, since neighbouring doubles of this size lie far more than 1 apart.
    EXPECT_NEAR(big.value / 9e299, 1.0, 1e-9);
    EXPECT_EQ(big.kept, huge);
    std::string more = std::string(1000, '9');
    // A thousand nines exceed the largest double, so the read gives infinity.
    EXPECT_TRUE(std::isinf(ReadNumText<double>(more, 7, 10, 0.0).value));
}

TEST(NumText, WhatTheControlShows)
{
    struct Row
    {
        const char* label;
        int v;
        int min;
        int max;
        bool empty;
        const char* kept;
        // A forced update still shows a kept integer text, so "-0" survives it. For doubles it
        // replaces the kept text with the formatted value.
        bool forced;
        bool show;
        const char* text;
    } ints[] = {
        {"value", 42, 0, 100, false, "", false, true, "42"},
        {"clamped while typing", 250, 0, 100, false, "", false, true, "100"},
        {"below the minimum", 1, 5, 100, false, "", false, true, "5"},
        {"kept minus", 0, -10, 10, false, "-", false, true, "-"},
        {"kept minus, forced", 0, -10, 10, false, "-0", true, true, "-0"},
        {"empty", 0, -10, 10, true, "", true, false, ""},
    };
    for (const Row& r : ints) {
        SCOPED_TRACE(r.label);
        std::string text = "untouched";
        // The result tells whether a text was written. When it is false, the string must be left
        // alone, as with an empty field, which stays empty even when forced.
        EXPECT_EQ(FormatNumText<int>(r.v, r.min, r.max, false, 0, r.empty, r.kept, r.forced, &text), r.show);
        EXPECT_EQ(text, r.show ? r.text : "untouched");
    }
    struct DRow
    {
        const char* label;
        double v;
        const char* kept;
        bool forced;
        bool show;
        const char* text;
    } doubles[] = {
        {"typing keeps the text", 3.3, "3.27", false, true, "3.27"},
        {"forced shows the decimals", 3.3, "3.27", true, true, "3.3"},
        {"clamped shows at once", 12.0, "12", false, true, "10.0"},
        {"nothing kept, not forced", 3.0, "", false, false, ""},
        {"not a number shows the minimum", std::nan(""), "", true, true, "0.0"},
    };
    for (const DRow& r : doubles) {
        SCOPED_TRACE(r.label);
        std::string text = "untouched";
        // The range is 0 to 10 with one decimal. While typing, "3.27" stays although the value is
        // 3.3, but 12 is out of range and is replaced by "10.0" at once.
        EXPECT_EQ(FormatNumText<double>(r.v, 0.0, 10.0, true, 1, false, r.kept, r.forced, &text), r.show);
        EXPECT_EQ(text, r.show ? r.text : "untouched");
    }
    // The widest double printed with ten decimals fits.
    std::string text;
    EXPECT_TRUE(FormatNumText<double>(1e308, 0.0, 1e308, true, 10, false, "", true, &text));
    // 1e308 has 309 digits before the point, then come the point and ten decimals, 320 characters
    // in all.
    EXPECT_EQ(text.size(), 309u + 1 + 10);
}

TEST(NumText, SpinStepsAreHeldAtTheTypesLimits)
{
    // The result is value + step * count, held to the type: 120 + 10 gives 130, which becomes 127
    // and does not wrap to a negative number.
    EXPECT_EQ(SpinStepValue<char>(120, 10, 1), 127);
    EXPECT_EQ(SpinStepValue<signed char>(-120, 10, -1), -128);
    EXPECT_EQ(SpinStepValue<unsigned char>(250, 10, 1), 255);
    EXPECT_EQ(SpinStepValue<unsigned char>(5, 10, -1), 0);
    EXPECT_EQ(SpinStepValue<short>(7, 5, 1), 12);
    EXPECT_EQ(SpinStepValue<short>(32760, 100, 1), 32767);
    EXPECT_EQ(SpinStepValue<int>(INT_MAX - 1, INT_MAX, 3), INT_MAX);
    // The product is about -4.6e18, far outside an int but within 64 bits, so it has to be
    // computed wide before it is limited.
    EXPECT_EQ(SpinStepValue<int>(0, INT_MAX, -INT_MAX), INT_MIN);
    EXPECT_DOUBLE_EQ(SpinStepValue<double>(1.0, 0.25, 1), 1.25);
    EXPECT_DOUBLE_EQ(SpinStepValue<double>(1.0, 0.25, -2), 0.5);
}

TEST(NumText, ClampHoldsNotANumberAtTheMinimum)
{
    double v = std::nan("");
    // Comparisons with NaN are false, so testing against the two bounds alone would let it
    // through.
    EXPECT_EQ(ClampToRange(&v, -0.5, 2.5), -0.5);
    double w = 3.0;
    EXPECT_EQ(ClampToRange(&w, -0.5, 2.5), 2.5);
    int n = -7;
    EXPECT_EQ(ClampToRange(&n, -5, 5), -5);
    // The clamped value is written back through the pointer as well as returned.
    EXPECT_EQ(n, -5);
}

TEST(NumText, DigitAndDecimalCounts)
{
    struct DRow
    {
        // The sign is not counted and zero has one digit. INT_MIN is included because negating it
        // overflows an int.
        int n;
        int digits;
    } digits[] = {{0, 1}, {9, 1}, {10, 2}, {-10, 2}, {999, 3}, {INT_MAX, 10}, {INT_MIN, 10}};
    for (const DRow& r : digits) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(DigitCount(r.n), r.digits);
    }
    // Taken as an int this would be -1 and count as one digit.
    EXPECT_EQ(DigitCount(4294967295u), 10);
    struct XRow
    {
        // 1e-11 counts as having no decimals, so the search stops after a limited number of
        // places. The whole part of 3e9 + 0.5 is past the int range, and its one decimal must
        // still be found.
        double x;
        int decimals;
    } decimals[] = {{0.5, 1}, {0.05, 2}, {0.25, 2}, {1.0, 0}, {10.0, 0}, {0.0, 0},
                    {1e-11, 0}, {123.125, 3}, {1e300, 0}, {-0.5, 1}, {3e9 + 0.5, 1}};
    for (const XRow& r : decimals) {
        SCOPED_TRACE(r.x);
        EXPECT_EQ(DecimalCount(r.x), r.decimals);
    }
    EXPECT_EQ(DecimalCount(std::nan("")), 0);
    EXPECT_EQ(DecimalCount(HUGE_VAL), 0);
}

TEST(NumText, PaddedTexts)
{
    struct Row
    {
        int n;
        // The width is a minimum for the digits alone, and the sign comes on top: -7 at width 3
        // gives "-007". Longer numbers are not cut, and a negative width pads nothing. Spaces go
        // between sign and digits, so INT_MIN at width 12 has two after its minus.
        int width;
        int keepZeros;
        int plus;
        const char* text;
    } rows[] = {
        {7, 3, 1, 0, "007"},         {7, 3, 0, 0, "  7"},   {0, 3, 0, 0, "  0"},
        {-7, 3, 1, 0, "-007"},       {7, 3, 1, 1, "+007"},  {0, 0, 1, 1, "+0"},
        {12345, 3, 1, 0, "12345"},   {12, -4, 1, 0, "12"},  {INT_MIN, 0, 1, 0, "-2147483648"},
        {INT_MIN, 12, 0, 0, "-  2147483648"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::string s;
        IntToPaddedText(s, r.n, r.width, r.keepZeros, r.plus);
        EXPECT_EQ(s, r.text);
    }
    std::string s;
    IntToText(s, 42, 3);
    EXPECT_EQ(s, "042");
    // The width is capped at kPaddedTextMaxWidth, so an absurd request still gives a text of
    // bounded length.
    IntToText(s, 1, 1000000);
    EXPECT_EQ(s.size(), static_cast<size_t>(kPaddedTextMaxWidth));
}
