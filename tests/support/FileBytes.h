#pragma once
// Little-endian byte strings for expected, old-version and damaged data files in the tests of the
// records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/DataFile.h"
#include "tests/support/TempDir.h"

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

// Loads one record from the bytes of a data file (header included) through a temporary file.
// Returns the record's Load result, 0 when the file is refused.
template <class T>
int LoadRecordFromBytes(T& record, const std::string& bytes)
{
    cTempDir dir;
    const std::string path = dir.File("record.dat");
    if (!WriteFileBytes(path, bytes))
        return 0;
    cDataFile* lpFile = OpenDataFileRead(path.c_str());
    if (!lpFile)
        return 0;
    const int nResult = record.Load(*lpFile);
    CloseDataFile(lpFile);
    return nResult;
}

// The bytes of a data file holding one record, written at g_DataVersion ("" on failure).
template <class T>
std::string SaveRecordToBytes(T& record)
{
    cTempDir dir;
    const std::string path = dir.File("record.dat");
    cDataFile* lpFile = OpenDataFileWrite(path.c_str());
    if (!lpFile)
        return std::string();
    const int nResult = record.Save(*lpFile);
    if (!CloseDataFile(lpFile) || !nResult)
        return std::string();
    return ReadFileBytes(path);
}

// The check after a refused load: the load of a whole file (header included) fails, and a save
// that follows succeeds and writes what the record saved before the load (lpBefore; taken here
// when null).
template <class T>
::testing::AssertionResult RefusedAndKept(T& record, const std::string& file, const std::string* lpBefore = nullptr)
{
    const std::string before = lpBefore ? *lpBefore : SaveRecordToBytes(record);
    if (before.empty())
        return ::testing::AssertionFailure() << "the record could not be saved before the load";
    if (LoadRecordFromBytes(record, file))
        return ::testing::AssertionFailure() << "the load was not refused";
    const std::string after = SaveRecordToBytes(record);
    if (after.empty())
        return ::testing::AssertionFailure() << "the save after the refused load failed";
    if (after != before)
        return ::testing::AssertionFailure() << "the refused load changed the record";
    return ::testing::AssertionSuccess();
}

// Writes files of another data version by switching the program's version for a scope.
class cScopedDataVersion
{
public:
    explicit cScopedDataVersion(std::uint32_t nVersion) : m_nPrevious(g_DataVersion)
    {
        g_DataVersion = nVersion;
    }
    ~cScopedDataVersion() { g_DataVersion = m_nPrevious; }
    cScopedDataVersion(const cScopedDataVersion&) = delete;
    cScopedDataVersion& operator=(const cScopedDataVersion&) = delete;

private:
    std::uint32_t m_nPrevious;
};
