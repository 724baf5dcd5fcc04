#include "project/SystemIni.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "project/SystemData.h"

namespace {

// Lines read before the reader stops as at a proper end.
constexpr int kMaxLines = 10000;
// Bytes kept of a key or a value; the rest of a longer one is skipped.
constexpr std::size_t kMaxPartBytes = 2047;

// Appends a byte unless the part is full.
void AppendBounded(std::string& part, int c)
{
    if (part.size() < kMaxPartBytes)
        part += static_cast<char>(c);
}

// Optional sign, then decimal digits up to the first other character; held at the 32-bit limits.
int32_t ParseIniNumber(const std::string& text)
{
    std::size_t i = 0;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    int64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > static_cast<int64_t>(INT32_MAX) + 1)
            n = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (bNegative)
        n = -n;
    if (n > INT32_MAX)
        n = INT32_MAX;
    return static_cast<int32_t>(n);
}

// Applies one key=value line: the first key entry of that name decides the field.
void ApplyIniValue(cSystemIni& ini, const cVector<cSysIniKey>& vKeys, const std::string& key, std::string value)
{
    for (int i = 0; i < vKeys.Size(); ++i) {
        if (vKeys[i].m_strKey != key)
            continue;
        if (i == cSystemData::kKeyFreeStage) {
            // A Windows text file ends its lines in CR LF; no path ends in a carriage return.
            if (!value.empty() && value.back() == '\r')
                value.pop_back();
            if (value.size() >= 2 && value.size() < static_cast<std::size_t>(cSystemIni::kPathSize)) {
                std::memcpy(ini.m_szFreeStage, value.c_str(), value.size() + 1);
            }
        } else if (int32_t* lpField = ini.IntField(i)) {
            *lpField = ParseIniNumber(value);
        }
        return;
    }
}

// Result of reading one line.
enum class LineEnd
{
    Next,       // go on with the next line
    ProperEnd,  // "Exit" or a NUL where a key starts: the file was read to its end
    BadEnd,     // the file ended inside a line
};

LineEnd ReadIniLine(std::FILE* fp, cSystemIni& ini, const cVector<cSysIniKey>& vKeys)
{
    std::string key;
    for (;;) {
        const int c = std::fgetc(fp);
        if (c == EOF)
            return LineEnd::BadEnd;
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        if (c == '\0')
            return LineEnd::ProperEnd;
        if (c == '\n')
            return key == "Exit" ? LineEnd::ProperEnd : LineEnd::Next;
        if (c == '=')
            break;
        AppendBounded(key, c);
    }
    std::string value;
    for (;;) {
        const int c = std::fgetc(fp);
        if (c == EOF)
            return LineEnd::BadEnd;
        if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0')
            break;
        AppendBounded(value, c);
    }
    ApplyIniValue(ini, vKeys, key, value);
    return LineEnd::Next;
}

} // namespace

int32_t* cSystemIni::IntField(int nKey)
{
    switch (nKey) {
    case cSystemData::kKeyDirect3D: return &m_nDirect3D;
    case cSystemData::kKeyWindowMode: return &m_nWindowMode;
    case cSystemData::kKeyBpp: return &m_nBpp;
    case cSystemData::kKeyVSync: return &m_nVSync;
    case cSystemData::kKeyD3DFontCache: return &m_nD3DFontCache;
    case cSystemData::kKeyDDFontCache: return &m_nDDFontCache;
    case cSystemData::kKeyDDVideoStretch: return &m_nDDVideoStretch;
    case cSystemData::kKeyShowFps: return &m_nShowFps;
    case cSystemData::kKeyEnglish: return &m_nEnglish;
    case cSystemData::kKeyMidiDirectMusic: return &m_nMidiDirectMusic;
    default: return nullptr;
    }
}

void SetSystemIniDefaults(cSystemIni& ini, const cVector<cSysIniKey>& vKeys)
{
    for (int i = 0; i < vKeys.Size(); ++i) {
        if (i == cSystemData::kKeyFreeStage) {
            const std::string& text = vKeys[i].m_strDefault;
            const std::size_t n = std::min(text.size(), static_cast<std::size_t>(cSystemIni::kPathSize - 1));
            std::memcpy(ini.m_szFreeStage, text.data(), n);
            ini.m_szFreeStage[n] = '\0';
        } else if (int32_t* lpField = ini.IntField(i)) {
            *lpField = vKeys[i].m_nDefault;
        }
    }
}

int ReadSystemIni(const char* lpPath, cSystemIni& ini, const cVector<cSysIniKey>& vKeys)
{
    std::FILE* fp = lpPath ? std::fopen(lpPath, "rb") : nullptr;
    if (!fp)
        return 0;
    int nResult = 1;
    for (int nLine = 0; nLine < kMaxLines; ++nLine) {
        const LineEnd end = ReadIniLine(fp, ini, vKeys);
        if (end == LineEnd::Next)
            continue;
        nResult = end == LineEnd::ProperEnd ? 1 : 0;
        break;
    }
    std::fclose(fp);
    return nResult;
}

int LoadSystemIni(const char* lpPath, cSystemIni& ini, const cVector<cSysIniKey>& vKeys)
{
    SetSystemIniDefaults(ini, vKeys);
    const int nResult = ReadSystemIni(lpPath, ini, vKeys);
    if (!nResult)
        SetSystemIniDefaults(ini, vKeys);
    return nResult;
}
