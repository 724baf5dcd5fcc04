/*
 * Turns the text of a numeric edit into a value and a value back into text. ReadNumText filters
 * and parses the text, holds integers at their type's limits and keeps half-typed input beside the
 * value. FormatNumText takes the value, kept text and empty flag, applies the bound range and
 * decides whether the control gets a new text. Integers are handled in 64 bits, with their limits
 * looked up by type code. No state is carried from one call to the next.
 */
#include "editor/controls/NumText.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "common/StrUtil.h"

namespace {
// Room for any double printed with up to 10 decimals: 309 integer digits, sign, point, decimals.
constexpr int kNumberBuffer = 400;
constexpr int kMaxDecimals = 10;

// v with nDecimals places ("%.Nlf"), cut at the buffer.
std::string PrintDecimals(double v, int nDecimals)
{
    // printf treats a negative precision as none given and prints six places, so it is raised to
    // 0. The upper hold keeps the text within the buffer.
    if (nDecimals < 0)
        nDecimals = 0;
    if (nDecimals > kMaxDecimals)
        nDecimals = kMaxDecimals;
    char buf[kNumberBuffer];
    std::snprintf(buf, sizeof(buf), "%.*f", nDecimals, v);
    return buf;
}

template <class T>
T DefaultValue(T nMin)
{
    return nMin > 0 ? nMin : T(0);
}
} // namespace

int BoundTypeFromName(const char* lpName)
{
    static const struct
    {
        const char* name;
        int code;
    } kNames[] = {{"int", kTypeInt},     {"unsigned int", kTypeUInt},     {"char", kTypeChar},
                  {"unsigned char", kTypeUChar}, {"short", kTypeShort}, {"unsigned short", kTypeUShort},
                  {"double", kTypeDouble}, {"float", kTypeFloat}};
    if (!lpName)
        return kTypeOther;
    for (const auto& n : kNames) {
        if (std::strcmp(lpName, n.name) == 0)
            return n.code;
    }
    return kTypeOther;
}

template <>
const char* BoundTypeName<char>()
{
    return "char";
}
template <>
const char* BoundTypeName<signed char>()
{
    return "char";
}
template <>
const char* BoundTypeName<unsigned char>()
{
    return "unsigned char";
}
template <>
const char* BoundTypeName<short>()
{
    return "short";
}
template <>
const char* BoundTypeName<unsigned short>()
{
    return "unsigned short";
}
template <>
const char* BoundTypeName<int>()
{
    return "int";
}
template <>
const char* BoundTypeName<unsigned>()
{
    return "unsigned int";
}
template <>
const char* BoundTypeName<float>()
{
    return "float";
}
template <>
const char* BoundTypeName<double>()
{
    return "double";
}

bool IsFloatingCode(int nCode)
{
    return nCode == kTypeFloat || nCode == kTypeDouble;
}

long long TypeMaxByCode64(int nCode)
{
    // The limits are returned in 64 bits because UINT_MAX, 4294967295, does not fit an int. No
    // limit here or in TypeMinByCode64 is -1, so that result can only mean a code without integer
    // limits.
    switch (nCode) {
    case kTypeChar: return 127;
    case kTypeUChar: return 255;
    case kTypeShort: return 32767;
    case kTypeUShort: return 65535;
    case kTypeInt: return INT_MAX;
    case kTypeUInt: return UINT_MAX;
    default: return -1;
    }
}

long long TypeMinByCode64(int nCode)
{
    switch (nCode) {
    case kTypeChar: return -128;
    case kTypeShort: return -32768;
    case kTypeInt: return INT_MIN;
    case kTypeUChar:
    case kTypeUShort:
    case kTypeUInt: return 0;
    default: return -1;
    }
}

int DigitCount(int n)
{
    int count = 0;
    // The body runs before the test, so 0 counts as one digit. Division truncates toward zero, so
    // a negative n needs no sign change: -205 goes to -20, -2 and 0, three digits.
    do {
        n /= 10;
        ++count;
    } while (n != 0 && count < 10);
    return count;
}

int DigitCount(unsigned n)
{
    int count = 0;
    do {
        n /= 10;
        ++count;
    } while (n != 0 && count < 10);
    return count;
}

int DecimalCount(double x)
{
    // The printed text is measured because 0.05 has no exact binary form. It prints as
    // "0.0500000000": 12 characters, 8 trailing zeros and the point at index 1 leave 12 - 8 - 1 -
    // 1 = 2 places.
    std::string s = PrintDecimals(x, kMaxDecimals);
    int len = static_cast<int>(s.size());
    int zeros = 0;
    while (zeros < kMaxDecimals && zeros < len && s[len - 1 - zeros] == '0')
        ++zeros;
    std::size_t point = s.find('.');
    // No point at all: "inf" or "nan".
    if (point == std::string::npos || static_cast<int>(point) == len - 1 - zeros)
        return 0;
    int places = len - zeros - static_cast<int>(point) - 1;
    return places > 0 ? places : 0;
}

void IntToPaddedText(std::string& text, int n, int nWidth, int bKeepZeros, int bPlus)
{
    long long mag = n < 0 ? -static_cast<long long>(n) : n;
    std::string digits = std::to_string(mag);
    int width = nWidth;
    int count = static_cast<int>(digits.size());
    // The width counts digits only and the sign comes on top: at width 3, -7 with zeros kept gives
    // "-007", four characters.
    if (width <= 0 || width < count)
        width = count;
    if (width > kPaddedTextMaxWidth)
        width = kPaddedTextMaxWidth;
    if (width > count)
        digits.insert(0, static_cast<std::size_t>(width - count), '0');
    if (!bKeepZeros) {
        for (std::size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i)
            digits[i] = ' ';
    }
    if (n < 0)
        text = "-" + digits;
    else if (bPlus)
        text = "+" + digits;
    else
        text = digits;
}

void IntToText(std::string& text, int n, int nWidth)
{
    IntToPaddedText(text, n, nWidth, 1, 0);
}

bool EditValCharPasses(unsigned nChar, bool bFloating)
{
    if (nChar == '-')
        return true;
    if (nChar == '.')
        return bFloating;
    if (nChar >= '0' && nChar <= '9')
        return true;
    return nChar >= 1 && nChar <= 39;
}

std::string FilterNumText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDbcsPair(text.c_str() + i)) {
            ++i;
            continue;
        }
        char c = text[i];
        // The minus test looks at what was kept so far, not at the position: "a-5" gives "-5", but
        // "5-3" gives "53". Every point is kept, and parsing stops where the number ends: "1.2.3"
        // reads as 1.2, or as 1 in an integer field.
        if ((c == '-' && out.empty()) || c == '.' || (c >= '0' && c <= '9'))
            out += c;
    }
    return out;
}

char FullWidthToAscii(const char* lpPair)
{
    // Searched in this order: the digits one to nine, zero, minus, full stop.
    static const struct
    {
        const char* wide;
        char ascii;
    } kTable[] = {{"１", '1'}, {"２", '2'}, {"３", '3'}, {"４", '4'}, {"５", '5'}, {"６", '6'},
                  {"７", '7'}, {"８", '8'}, {"９", '9'}, {"０", '0'}, {"－", '-'}, {"．", '.'}};
    if (!lpPair || !IsDbcsPair(lpPair))
        return 0;
    for (const auto& e : kTable) {
        // Compares raw bytes, so the table's literals have to be compiled in the same double-byte
        // encoding as the text.
        if (lpPair[0] == e.wide[0] && lpPair[1] == e.wide[1])
            return e.ascii;
    }
    return 0;
}

std::string MapImeResult(const char* lpText)
{
    std::string out;
    if (!lpText)
        return out;
    for (const char* p = lpText; *p; ++p) {
        if (IsDbcsPair(p)) {
            if (char c = FullWidthToAscii(p))
                out += c;
            ++p;
        }
    }
    return out;
}

long long ParseIntSaturated(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // The magnitude, held at 2^63 (the negative limit's magnitude).
    const unsigned long long kCap = static_cast<unsigned long long>(LLONG_MAX) + 1;
    unsigned long long mag = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        unsigned d = static_cast<unsigned>(text[i] - '0');
        // The test comes before the multiplication, so mag * 10 + d cannot pass kCap and the
        // unsigned arithmetic cannot wrap. Once at kCap, mag stays there through the remaining
        // digits.
        mag = mag > (kCap - d) / 10 ? kCap : mag * 10 + d;
    }
    if (negative)
        return mag >= kCap ? LLONG_MIN : -static_cast<long long>(mag);
    return mag >= kCap ? LLONG_MAX : static_cast<long long>(mag);
}

template <class T>
NumRead<T> ReadNumText(const std::string& text, int nCode, int nDecimals, T nMin)
{
    NumRead<T> r = {T(0), std::string(), false};
    std::string f = FilterNumText(text);
    if (f.empty()) {
        r.value = DefaultValue(nMin);
        r.bEmpty = true;
        return r;
    }
    if constexpr (std::is_floating_point_v<T>) {
        (void)nCode;
        T v = static_cast<T>(std::strtod(f.c_str(), nullptr));
        // Printing and parsing again rounds the value to the places shown: with two decimals
        // "1.256" gives the value 1.26, while kept still holds "1.256" as typed.
        r.value = static_cast<T>(std::strtod(PrintDecimals(v, nDecimals).c_str(), nullptr));
        r.kept = f;
    } else {
        (void)nDecimals;
        long long n = ParseIntSaturated(f);
        // "-" and "-0" both parse to 0, and showing "0" would wipe out the minus just typed. The
        // second case is found by parsing the digits without the sign and getting the same number,
        // so "-00" is kept as "-0".
        if (f == "-")
            r.kept = "-";
        else if (f[0] == '-' && ParseIntSaturated(f.substr(1)) == n)
            r.kept = "-" + std::to_string(n);
        long long hi = TypeMaxByCode64(nCode);
        long long lo = TypeMinByCode64(nCode);
        // In an unsigned char field 300 becomes 255 and "-5" becomes 0. Clearing the kept text
        // makes the control show the limit instead.
        if (n > hi) {
            n = hi;
            r.kept.clear();
        } else if (n < lo) {
            n = lo;
            r.kept.clear();
        }
        r.value = static_cast<T>(n);
    }
    return r;
}

template <class T>
bool FormatNumText(T v, T nMin, T nMax, bool bFloating, int nDecimals, bool bEmpty, const std::string& kept,
                   bool bForced, std::string* lpText)
{
    T shown = v;
    ClampToRange(&shown, nMin, nMax);
    // A value that is not a number differs from every value, itself included, so it counts as
    // clamped and is replaced by the low end.
    bool clamped = !(shown == v);
    if (bEmpty)
        return false;
    if (!bFloating) {
        // Kept text wins even over a clamped value, so a lone minus stays visible in a field whose
        // range starts at 1.
        if (!kept.empty())
            *lpText = kept;
        else
            *lpText = std::to_string(static_cast<long long>(shown));
        return true;
    }
    if (bForced || clamped) {
        *lpText = PrintDecimals(static_cast<double>(shown), nDecimals);
        return true;
    }
    if (kept.empty())
        return false;
    *lpText = kept;
    return true;
}

template <class T>
T SpinStepValue(T v, T nStep, int nDelta)
{
    if constexpr (std::is_floating_point_v<T>) {
        return v + nStep * static_cast<T>(nDelta);
    } else {
        // Summed in 64 bits so that it cannot wrap before it is held: an unsigned char of 250
        // stepped by 10 gives 260 and ends at 255.
        long long sum = static_cast<long long>(v) + static_cast<long long>(nStep) * nDelta;
        long long hi = static_cast<long long>(std::numeric_limits<T>::max());
        long long lo = static_cast<long long>(std::numeric_limits<T>::min());
        return static_cast<T>(sum > hi ? hi : sum < lo ? lo : sum);
    }
}

// The template bodies are in this source file, so other sources can link only to the types
// instantiated here; a field of another type needs its own line below. char and signed char are
// distinct types in C++ and each need one.
#define KESTREL_NUMTEXT_INSTANCE(T)                                                                           \
    template NumRead<T> ReadNumText<T>(const std::string&, int, int, T);                                    \
    template bool FormatNumText<T>(T, T, T, bool, int, bool, const std::string&, bool, std::string*);        \
    template T SpinStepValue<T>(T, T, int);

KESTREL_NUMTEXT_INSTANCE(short)
KESTREL_NUMTEXT_INSTANCE(int)
KESTREL_NUMTEXT_INSTANCE(char)
KESTREL_NUMTEXT_INSTANCE(signed char)
KESTREL_NUMTEXT_INSTANCE(unsigned char)
KESTREL_NUMTEXT_INSTANCE(double)
