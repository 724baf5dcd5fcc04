// Digits of the number drawing and numbered file names.
#include "game/display/DrawHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks, from two tables, how a number is split into decimal digits and how a number is put into
// a file name. SplitDigits fills an array from the highest digit down and returns the count, and
// the test joins the digits back into text to compare them.
TEST(DrawHelpers, DigitsMostSignificantFirst)
{
    struct Case
    {
        int nValue;
        const char* digits;
    } cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {2147483647, "2147483647"}, {-5, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nValue);
        // Ten places hold the longest case, 2147483647. A negative value comes back as the single
        // digit 0.
        int digits[10];
        const int n = SplitDigits(c.nValue, digits);
        std::string text;
        for (int i = 0; i < n; ++i)
            text += static_cast<char>('0' + digits[i]);
        EXPECT_EQ(text, c.digits);
    }
}

// The number goes before the last dot, so "a.b.c" with 5 becomes "a.b (5).c". On result 0 the
// buffer still holds the path, cut to fit: size 5 leaves "long" and its end.
TEST(DrawHelpers, NumberedFileNames)
{
    struct Case
    {
        const char* path;
        int n;
        size_t nSize;
        int nResult;
        const char* out;
    } cases[] = {
        {"a.b.c", 5, 260, 1, "a.b (5).c"},
        {"replay\\stage.rpy", 2, 260, 1, "replay\\stage (2).rpy"},
        {"noext", 3, 260, 0, "noext"},
        {"a.b", 12, 8, 0, "a.b"},          // "a (12).b" needs 9 bytes with its end
        {"a.b", 12, 9, 1, "a (12).b"},
        {"longname.b", 1, 5, 0, "long"},   // the copy is cut at the buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string(" ") + std::to_string(c.nSize));
        char out[260];
        EXPECT_EQ(MakeNumberedFileName(out, c.nSize, c.path, c.n), c.nResult);
        EXPECT_STREQ(out, c.out);
    }
}

} // namespace
