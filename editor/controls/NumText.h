#pragma once
// The text rules of the numeric edit (cCtrlEditVal) as plain functions: type codes and their
// limits, the typed-character filter, the full-width mapping of input-method results, reading a
// control's text into a value and deciding what the control shows. Texts are Shift-JIS.
#include <string>

// Type codes of a bound value, by the name of its type.
enum BoundTypeCode : int
{
    kTypeOther = -1,
    kTypeChar = 0,
    kTypeUChar = 1,
    kTypeShort = 2,
    kTypeUShort = 3,
    kTypeInt = 4,
    kTypeUInt = 5,
    kTypeFloat = 6,
    kTypeDouble = 7,
};

// The code of a type name: "int" 4, "unsigned int" 5, "char" 0, "unsigned char" 1, "short" 2,
// "unsigned short" 3, "double" 7, "float" 6; -1 for any other name (or null).
int BoundTypeFromName(const char* lpName);

// The name BoundTypeFromName knows a bound type by. The 8-bit signed fields of the records are
// signed char (int8_t); they count as "char".
template <class T>
const char* BoundTypeName();
template <>
const char* BoundTypeName<char>();
template <>
const char* BoundTypeName<signed char>();
template <>
const char* BoundTypeName<unsigned char>();
template <>
const char* BoundTypeName<short>();
template <>
const char* BoundTypeName<unsigned short>();
template <>
const char* BoundTypeName<int>();
template <>
const char* BoundTypeName<unsigned>();
template <>
const char* BoundTypeName<float>();
template <>
const char* BoundTypeName<double>();

// The code of T.
template <class T>
int BoundTypeOf()
{
    return BoundTypeFromName(BoundTypeName<T>());
}

// True for the floating codes (6 and 7).
bool IsFloatingCode(int nCode);

// Limits of the integer type with the code; -1 for the other codes.
long long TypeMaxByCode64(int nCode);
long long TypeMinByCode64(int nCode);

// The same limits delivered in T.
template <class T>
T TypeMaxByCode(int nCode)
{
    return static_cast<T>(TypeMaxByCode64(nCode));
}
template <class T>
T TypeMinByCode(int nCode)
{
    return static_cast<T>(TypeMinByCode64(nCode));
}

// Holds *lpValue within [nLow, nHigh]: below the low end it becomes nLow, else above the high end
// nHigh. A value that compares false with everything (not a number) becomes nLow. Returns it.
template <class T>
T ClampToRange(T* lpValue, T nLow, T nHigh)
{
    if (!(*lpValue >= nLow))
        *lpValue = nLow;
    else if (*lpValue > nHigh)
        *lpValue = nHigh;
    return *lpValue;
}

// Decimal digits of n (0 has one); at most 10. The unsigned twin counts without sign.
int DigitCount(int n);
int DigitCount(unsigned n);

// Decimal places of x as "%.10lf" prints it once its trailing zeros are dropped: 0.5 gives 1,
// 0.05 gives 2, 1.0 gives 0; at most 10. Any double is printed within a bounded buffer.
int DecimalCount(double x);

// The widest text IntToPaddedText makes.
constexpr int kPaddedTextMaxWidth = 64;

// n as decimal text of at least nWidth digits (nWidth 0 or below the digit count: the digit
// count; at most kPaddedTextMaxWidth): zero-padded with bKeepZeros, else the leading zeros except
// the last digit become spaces; "-" before a negative n, and "+" before any other with bPlus. The
// magnitude is taken in 64 bits, so -2147483648 prints as it is.
void IntToPaddedText(std::string& text, int n, int nWidth, int bKeepZeros, int bPlus);
// Zero-padded to the width, no plus sign: how numbered lines are written.
void IntToText(std::string& text, int n, int nWidth);

// Whether a WM_CHAR code reaches the edit: "-", "." in a floating field, "0" to "9", and codes 1
// to 39 (control characters such as backspace and Ctrl+V, and the printable ones from the space
// to the apostrophe, which reading drops again).
bool EditValCharPasses(unsigned nChar, bool bFloating);

// The text as the value is read from it: double-byte characters removed, "-" kept only as the
// first character kept, "." and the digits kept, everything else removed.
std::string FilterNumText(const std::string& text);

// The ASCII counterpart of the full-width character at lpPair (a Shift-JIS pair): "１" to "９",
// "０", "－" and "．" give "1" to "9", "0", "-" and "."; 0 for any other character.
char FullWidthToAscii(const char* lpPair);

// The characters an input-method result becomes: each full-width character of the table above
// as its ASCII counterpart; every other character, single- or double-byte, dropped.
std::string MapImeResult(const char* lpText);

// The value of a filtered integer text as atoi reads it (an optional "-", then the digits up to
// the first other character), held within the 64-bit range instead of overflowing.
long long ParseIntSaturated(const std::string& text);

// The value of a text read back from a numeric edit.
template <class T>
struct NumRead
{
    T value;
    std::string kept; // half-typed input to show instead of the value ("-", "-0", a decimal text)
    bool bEmpty;      // no character of the text counts: the value is the default
};

// Reads a numeric edit's text for a field of the type code (floating codes use nDecimals): an
// empty text (or one with nothing left after filtering) gives the default, nMin when it is above
// 0, else 0. Floating texts are cut to nDecimals places as printed and kept as typed; integer
// texts keep a lone "-" or a "-0" and are held within the type's limits. The bound range is not
// applied here.
template <class T>
NumRead<T> ReadNumText(const std::string& text, int nCode, int nDecimals, T nMin);

// What a numeric edit shows for the value v (clamped to [nMin, nMax] first). False when the
// control is to be left as it is: while the text is empty, and for floating fields that are
// neither forced nor clamped and keep no text. Integers show the kept text, else the value;
// floating fields show the value with nDecimals places when forced or clamped, else the kept text.
template <class T>
bool FormatNumText(T v, T nMin, T nMax, bool bFloating, int nDecimals, bool bEmpty, const std::string& kept,
                   bool bForced, std::string* lpText);

// One spin step: v + step x delta, summed in a wider type and held at T's own limits (the range
// clamp comes later, when the value is shown or stored).
template <class T>
T SpinStepValue(T v, T nStep, int nDelta);
