#pragma once
// Small string operations shared by both programs. Texts are Shift-JIS (code page 932).
#include <cstdarg>
#include <cstddef>
#include <string>

#ifdef __MINGW_PRINTF_FORMAT
#define KESTREL_PRINTF(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#else
#define KESTREL_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#endif

// Limit of every formatted text and every string member of a record, terminating NUL included.
constexpr std::size_t kFormatBufferSize = 5120;
// Limit of the texts of the message boxes and the report helpers, terminating NUL included.
constexpr std::size_t kLineBufferSize = 1024;

// Formats into lpBuf (nSize bytes, nSize > 0). A text that does not fit is cut at the buffer,
// never in the middle of a double-byte character; the buffer is always terminated.
// Returns the length written.
std::size_t FormatBoundedV(char* lpBuf, std::size_t nSize, const char* lpFormat, va_list args);
std::size_t FormatBounded(char* lpBuf, std::size_t nSize, const char* lpFormat, ...) KESTREL_PRINTF(3, 4);

// Formats into a 5120-byte buffer and assigns the result to the target.
void StrFormat(std::string& target, const char* lpFormat, ...) KESTREL_PRINTF(2, 3);

// A standard string with the operations the records use on their texts.
class cString : public std::string
{
public:
    using std::string::string;
    cString() = default;
    cString(const std::string& s) : std::string(s) {}

    // Assigns the text; null assigns "" and returns null, otherwise returns the C text.
    const char* Set(const char* lpText);
    const char* CStr() const { return c_str(); }
    bool IsEmpty() const { return empty(); }
    // Re-assigns the text up to its first NUL (at most kFormatBufferSize - 1 bytes, never ending in
    // the first byte of a double-byte character) and returns the new length.
    int FixLength();
};

// A random integer from the smaller to the larger of a and b, both included.
int RandRange(int a, int b);

// True when lpByte is a Shift-JIS lead byte and the next byte a valid trail byte.
bool IsDbcsPair(const char* lpByte);
bool IsDbcsLeadByte932(unsigned char c);
bool IsDbcsTrailByte932(unsigned char c);

// The length of the first nLength bytes of lpText cut between characters: a lead byte whose trail
// byte would lie at nLength or beyond is left out (what a text cut at a buffer, by the system or by
// a format, keeps).
std::size_t DbcsCutLength(const char* lpText, std::size_t nLength);

// Characters of a Shift-JIS text: a double-byte pair counts once, a line feed not at all.
int CountTextChars(const char* lpText);

// Appends the formatted text (at most kFormatBufferSize - 1 bytes, cut as FormatBounded cuts) to
// the target and returns the target.
std::string& StrPrintf(std::string& target, const char* lpFormat, ...) KESTREL_PRINTF(2, 3);

// Re-assigns the string from its own text cut at the first NUL and returns the new length.
int StrFixLength(std::string& text);

// True when the string holds at least one character.
bool StrNotEmpty(const std::string& text);

// The index of the last occurrence of the first nLength bytes of lpSub that starts at or before
// nPos; -1 when absent or longer than the string.
int StrRFind(const std::string& text, const char* lpSub, std::size_t nPos, std::size_t nLength);

// 1 when both texts are equal by lstrcmpA, else 0.
int StrEqual(const std::string& a, const std::string& b);
