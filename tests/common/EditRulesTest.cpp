/*
 * Feeds ApplyEditRules a table of edits, giving it the text and selection after an edit together
 * with the text before it, and compares the resulting text and both selection ends. A second test
 * pins the byte counts of EditReadLimit. Positions count bytes, so the expected offsets hold only
 * while the Japanese letters of the literals are stored as two bytes each.
 */
#include "common/EditRules.h"

#include <gtest/gtest.h>

#include "common/CtrlEditStr.h"

TEST(EditRules, Table)
{
    struct Text
    {
        const char* text;
        // Byte offsets into text. In the wrap row the caret stands behind the k at 11 and is
        // expected at 13, because the inserted CR LF puts two bytes in front of it.
        int start, end;
    };
    struct Row
    {
        const char* label;
        Text now;
        // What a refused edit goes back to. The caret then lies no further than its end: 18
        // becomes 16 in the nine-letter row.
        const char* prev;
        // Characters per line, number of lines, counting by characters instead of bytes, and a
        // flag that the rows dropping control characters set. A 0 means no limit: {1, 0} still
        // lets a second line appear.
        EditLimits limits;
        bool backspace;
        // Text with too many lines is cut instead of going back to prev. With 5 per line, the
        // first five bytes a, b, CR, LF, c remain, although two lines would have room for the d.
        bool programSet;
        Text expected;
    } rows[] = {
        {"no limits: untouched", {"abcdefghijkl", 3, 3}, "", {0, 0, false, false}, false, false, {"abcdefghijkl", 3, 3}},
        {"within the limits", {"abc\r\ndef", 8, 8}, "abc\r\nde", {10, 32, false, false}, false, false, {"abc\r\ndef", 8, 8}},
        {"one-line double-byte edit refuses a 9th character",
         {"あいうえおかきくけ", 18, 18}, "あいうえおかきく", {8, 1, true, false}, false, false, {"あいうえおかきく", 16, 16}},
        {"11th character wraps to a new line",
         {"abcdefghijk", 11, 11}, "abcdefghij", {10, 32, false, false}, false, false, {"abcdefghij\r\nk", 13, 13}},
        {"overflow joins the front of the next line",
         {"abcdefghijk\r\nxyz", 11, 11}, "abcdefghij\r\nxyz", {10, 32, false, false}, false, false,
         {"abcdefghij\r\nkxyz", 13, 13}},
        {"wrapping never splits a pair (byte mode)",
         {"abcdefghiあ", 11, 11}, "abcdefghi", {10, 32, false, false}, false, false, {"abcdefghi\r\nあ", 13, 13}},
        {"double-byte line counts characters",
         {"あいうえおかきくけこ", 20, 20}, "あいうえおかきくけ", {10, 32, true, false}, false, false,
         {"あいうえおかきくけこ", 20, 20}},
        {"typed text beyond the line limit falls back",
         {"ab\r\ncd\r\nef", 10, 10}, "ab\r\ncd", {10, 2, false, false}, false, false, {"ab\r\ncd", 6, 6}},
        {"program-set text beyond the line limit is cut to the per-line limit",
         {"ab\r\ncd\r\nef", 0, 0}, "ab\r\ncd\r\nef", {5, 2, false, false}, false, true, {"ab\r\nc", 0, 0}},
        {"backspace joining into a full line is refused",
         {"abcdefghijxy", 10, 10}, "abcdefghij\r\nxy", {10, 32, false, false}, true, false, {"abcdefghij\r\nxy", 10, 10}},
        {"backspace joining short lines is taken",
         {"abcxy", 3, 3}, "abc\r\nxy", {10, 32, false, false}, true, false, {"abcxy", 3, 3}},
        {"a pair wider than a one-byte line keeps a line of its own",
         {"あb", 3, 3}, "", {1, 0, false, false}, false, false, {"あ\r\nb", 5, 5}},
        {"a paste into a one-line field loses its control characters, the caret its place behind them",
         {"x\tab\x01\x7F", 6, 6}, "x", {8, 1, false, true}, false, false, {"xab", 3, 3}},
        {"a pair is no control character",
         {"\x81\x40\x1F", 3, 3}, "", {8, 1, true, true}, false, false, {"\x81\x40", 2, 2}},
        {"a text the program puts into a one-line field keeps them",
         {"\ta", 0, 0}, "", {8, 1, false, true}, false, true, {"\ta", 0, 0}},
        {"a field of several lines keeps them",
         {"\ta", 2, 2}, "", {8, 2, false, false}, false, false, {"\ta", 2, 2}},
        {"caret never between CR and LF",
         {"ab\r\ncd", 3, 3}, "ab\r\ncd", {10, 32, false, false}, false, false, {"ab\r\ncd", 4, 4}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EditState now = {r.now.text, r.now.start, r.now.end};
        EditState got = ApplyEditRules(now, r.prev, r.limits, r.backspace, r.programSet);
        EXPECT_EQ(got.text, r.expected.text);
        EXPECT_EQ(got.nSelStart, r.expected.start);
        EXPECT_EQ(got.nSelEnd, r.expected.end);
    }
}

TEST(EditRules, ReadLimitStaysWithinTheTextBuffer)
{
    EXPECT_EQ(EditReadLimit(100, false), 100);
    // Double-byte counting reads twice the limit less one, here 2 * 100 - 1.
    EXPECT_EQ(EditReadLimit(100, true), 199);
    EXPECT_EQ(EditReadLimit(4096, false), 4096);
    // Twice the default limit is more than the 5120-byte buffer holds.
    EXPECT_EQ(EditReadLimit(4096, true), 5120);
}
