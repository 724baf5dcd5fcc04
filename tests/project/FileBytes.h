#pragma once
// Little-endian byte strings for expected, old-version and damaged data files in the tests of the
// project records.
#include <cstdint>
#include <string>

class cFileBytes
{
public:
    // Starts a data file with its version header.
    static cFileBytes File(std::uint32_t nVersion) { return cFileBytes().U32(nVersion); }

    cFileBytes& U8(std::uint8_t n)
    {
        m_s += static_cast<char>(n);
        return *this;
    }
    cFileBytes& I16(std::int16_t n)
    {
        const std::uint16_t u = static_cast<std::uint16_t>(n);
        m_s += static_cast<char>(u & 0xFF);
        m_s += static_cast<char>(u >> 8);
        return *this;
    }
    cFileBytes& U32(std::uint32_t n)
    {
        for (int i = 0; i < 4; ++i)
            m_s += static_cast<char>((n >> (8 * i)) & 0xFF);
        return *this;
    }
    cFileBytes& I32(std::int32_t n) { return U32(static_cast<std::uint32_t>(n)); }
    // A stored text: u32 length with the NUL, then the bytes and the NUL; "" is the u32 1 alone.
    cFileBytes& Text(const std::string& text)
    {
        if (text.empty())
            return U32(1);
        U32(static_cast<std::uint32_t>(text.size() + 1));
        m_s += text;
        m_s += '\0';
        return *this;
    }
    cFileBytes& Raw(const std::string& bytes)
    {
        m_s += bytes;
        return *this;
    }
    const std::string& Str() const { return m_s; }

private:
    std::string m_s;
};

// The u32 at a byte offset of a file's bytes (0 when the bytes are too short).
inline std::uint32_t U32At(const std::string& bytes, std::size_t nOffset)
{
    if (bytes.size() < nOffset + 4)
        return 0;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(bytes[nOffset + i]);
    return n;
}
