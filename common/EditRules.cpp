#include "common/EditRules.h"

#include <algorithm>

#include "common/StrUtil.h"

namespace {
int CountLines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Bytes of the longest prefix of text[begin, end) whose length is within the limit, cut between
// characters only.
size_t FitPrefix(const std::string& text, size_t begin, size_t end, int nLimit, bool bDbcs)
{
    int len = 0;
    size_t i = begin;
    while (i < end) {
        bool pair = i + 1 < end && IsDbcsPair(text.c_str() + i);
        int step = pair ? 2 : 1;
        int weight = bDbcs ? (text[i] == '\n' && !pair ? 0 : 1) : step;
        if (len + weight > nLimit)
            break;
        len += weight;
        i += step;
    }
    return i - begin;
}
bool IsControlByte(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

// Removes the control bytes (never part of a double-byte pair: a trail byte is 0x40 or above and
// not 0x7F) and moves the selection with the text after them.
void DropControlBytes(EditState& s)
{
    std::string kept;
    kept.reserve(s.text.size());
    int nStart = s.nSelStart, nEnd = s.nSelEnd;
    for (size_t i = 0; i < s.text.size(); ++i) {
        if (!IsControlByte(s.text[i])) {
            kept += s.text[i];
            continue;
        }
        const int at = static_cast<int>(i);
        if (s.nSelStart > at)
            --nStart;
        if (s.nSelEnd > at)
            --nEnd;
    }
    s.text.swap(kept);
    s.nSelStart = nStart;
    s.nSelEnd = nEnd;
}
} // namespace

int EditTextLength(const std::string& text, bool bDbcs)
{
    return bDbcs ? CountTextChars(text.c_str()) : static_cast<int>(text.size());
}

EditState ApplyEditRules(const EditState& now, const std::string& prev, const EditLimits& limits, bool bBackspace,
                         bool bProgramSet)
{
    EditState s = now;
    if (limits.bOneLine && !bProgramSet)
        DropControlBytes(s);
    if (limits.nLines <= 0 && limits.nPerLine <= 0)
        return s;

    // A deleted line break that would make a line too long is refused.
    if (limits.nPerLine > 0 && bBackspace && s.nSelStart == s.nSelEnd && s.text.size() + 2 == prev.size() &&
        CountLines(s.text) < CountLines(prev)) {
        size_t caret = std::min(static_cast<size_t>(std::max(s.nSelStart, 0)), prev.size());
        size_t lf = prev.rfind('\n', caret == 0 ? 0 : caret - 1);
        size_t from = (lf == std::string::npos || lf >= caret) ? 0 : lf;
        std::string part = prev.substr(from, caret - from);
        if (EditTextLength(part, limits.bDbcs) >= limits.nPerLine) {
            s.text = prev;
            return s;
        }
    }

    // Wrapping: a line beyond the limit breaks, and its overflow joins the front of the next line.
    if (limits.nPerLine > 0) {
        size_t pos = 0;
        for (int line = 0; limits.nLines <= 0 || line < limits.nLines; ++line) {
            size_t end = s.text.find('\r', pos);
            bool last = end == std::string::npos;
            if (last)
                end = s.text.size();
            size_t fit = FitPrefix(s.text, pos, end, limits.nPerLine, limits.bDbcs);
            // A double-byte character wider than a whole line (a one-byte limit) keeps a line of its
            // own rather than being split; otherwise nothing would fit and the walk would never end.
            if (fit == 0 && pos < end)
                fit = pos + 1 < end && IsDbcsPair(s.text.c_str() + pos) ? 2 : 1;
            if (pos + fit < end) {
                size_t cut = pos + fit;
                s.text.insert(cut, "\r\n");
                if (s.nSelStart >= static_cast<int>(cut))
                    s.nSelStart += 2;
                if (s.nSelEnd >= static_cast<int>(cut))
                    s.nSelEnd += 2;
                size_t next = s.text.find("\r\n", cut + 2);
                if (next != std::string::npos) {
                    s.text.erase(next, 2);
                    if (s.nSelStart > static_cast<int>(next))
                        s.nSelStart = std::max(static_cast<int>(next), s.nSelStart - 2);
                    if (s.nSelEnd > static_cast<int>(next))
                        s.nSelEnd = std::max(static_cast<int>(next), s.nSelEnd - 2);
                }
                pos = cut + 2;
                continue;
            }
            if (last)
                break;
            pos = end + 1;
            if (pos < s.text.size() && s.text[pos] == '\n')
                ++pos;
        }
    }

    if (limits.nLines > 0 && CountLines(s.text) > limits.nLines) {
        if (bProgramSet) {
            int limit = limits.nPerLine > 0 ? limits.nPerLine : 0;
            s.text.resize(FitPrefix(s.text, 0, s.text.size(), limit, limits.bDbcs));
        } else {
            s.text = prev;
            s.nSelStart = now.nSelStart;
            s.nSelEnd = now.nSelEnd;
        }
    }

    // Never leave the caret between a carriage return and its line feed.
    int len = static_cast<int>(s.text.size());
    for (int* p : {&s.nSelStart, &s.nSelEnd}) {
        if (*p >= 0 && *p < len && s.text[*p] == '\n')
            ++*p;
        *p = std::max(0, std::min(*p, len));
    }
    return s;
}
