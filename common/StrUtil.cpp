/*
 * Formats, measures, cuts and compares Shift-JIS texts without splitting a double-byte character
 * at a buffer's end. The formatting functions all go through FormatBoundedV, which leaves the
 * cutting to DbcsCutLength. The lead and trail byte tests underlie the counting and cutting; the
 * search and the comparison do not use them.
 */
#include "common/StrUtil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

bool IsDbcsLeadByte932(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool IsDbcsTrailByte932(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

bool IsDbcsPair(const char* lpByte)
{
    if (!lpByte)
        return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(lpByte);
    // The trail byte is read just when the first byte is a lead byte. NUL is neither, so a
    // terminated text is not read past its end.
    return IsDbcsLeadByte932(p[0]) && IsDbcsTrailByte932(p[1]);
}

int CountTextChars(const char* lpText)
{
    if (!lpText)
        return 0;
    int count = 0;
    for (const char* p = lpText; *p;) {
        if (IsDbcsPair(p)) {
            ++count;
            p += 2;
        } else {
            // A lead byte without a valid trail byte lands here and counts as one character.
            if (*p != '\n')
                ++count;
            ++p;
        }
    }
    return count;
}

std::size_t FormatBoundedV(char* lpBuf, std::size_t nSize, const char* lpFormat, va_list args)
{
    if (!lpBuf || nSize == 0)
        return 0;
    int n = std::vsnprintf(lpBuf, nSize, lpFormat ? lpFormat : "", args);
    if (n < 0) {
        lpBuf[0] = '\0';
        return 0;
    }
    std::size_t len = static_cast<std::size_t>(n);
    // vsnprintf returns the length the whole text needs, so n >= nSize means it was cut. With
    // nSize 4, the text "ab" plus 82 A0 leaves "ab" and a lone 82, which the cut below removes.
    if (len < nSize)
        return len;
    // Cut: drop a lead byte whose trail byte fell outside the buffer.
    len = DbcsCutLength(lpBuf, nSize - 1);
    lpBuf[len] = '\0';
    return len;
}

std::size_t DbcsCutLength(const char* lpText, std::size_t nLength)
{
    std::size_t i = 0;
    while (i < nLength) {
        if (IsDbcsLeadByte932(static_cast<unsigned char>(lpText[i]))) {
            if (i + 1 >= nLength)
                break;
            i += 2;
        } else {
            ++i;
        }
    }
    return i > nLength ? nLength : i;
}

std::size_t FormatBounded(char* lpBuf, std::size_t nSize, const char* lpFormat, ...)
{
    va_list args;
    va_start(args, lpFormat);
    std::size_t len = FormatBoundedV(lpBuf, nSize, lpFormat, args);
    va_end(args);
    return len;
}

void StrFormat(std::string& target, const char* lpFormat, ...)
{
    char buf[kFormatBufferSize];
    va_list args;
    va_start(args, lpFormat);
    std::size_t len = FormatBoundedV(buf, sizeof(buf), lpFormat, args);
    va_end(args);
    // Assigned after formatting is complete, so the arguments may point into target itself.
    target.assign(buf, len);
}

const char* cString::Set(const char* lpText)
{
    if (!lpText) {
        clear();
        return nullptr;
    }
    assign(lpText);
    return c_str();
}

int RandRange(int a, int b)
{
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    // Computed in 64 bits because the span of the full int range does not fit an int. RandRange(5,
    // 2) has lo 2 and span 4, giving 2 to 5.
    long long span = static_cast<long long>(hi) - lo + 1;
    return static_cast<int>(lo + std::rand() % span);
}

int cString::FixLength()
{
    std::size_t n = std::strlen(c_str());
    const std::size_t limit = kFormatBufferSize - 1;
    if (n > limit) {
        std::size_t i = 0;
        while (i < limit) {
            // Unlike DbcsCutLength this also checks the trail byte, so a stray lead byte advances
            // by one.
            std::size_t step = IsDbcsPair(c_str() + i) ? 2 : 1;
            if (i + step > limit)
                break;
            i += step;
        }
        n = i;
    }
    resize(n);
    return static_cast<int>(n);
}

std::string& StrPrintf(std::string& target, const char* lpFormat, ...)
{
    char buf[kFormatBufferSize];
    va_list args;
    va_start(args, lpFormat);
    std::size_t len = FormatBoundedV(buf, sizeof(buf), lpFormat, args);
    va_end(args);
    target.append(buf, len);
    return target;
}

int StrFixLength(std::string& text)
{
    text.resize(std::strlen(text.c_str()));
    return static_cast<int>(text.size());
}

bool StrNotEmpty(const std::string& text)
{
    return !text.empty();
}

int StrRFind(const std::string& text, const char* lpSub, std::size_t nPos, std::size_t nLength)
{
    if (!lpSub || nLength > text.size())
        return -1;
    // The search takes nLength bytes of lpSub without stopping at a NUL, so lpSub must hold that
    // many.
    std::size_t found = text.rfind(lpSub, nPos, nLength);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int StrEqual(const std::string& a, const std::string& b)
{
    // lstrcmpA compares by the user's locale and stops at the first NUL, so the result can differ
    // from operator==.
    return lstrcmpA(a.c_str(), b.c_str()) == 0 ? 1 : 0;
}
