#pragma once
// Test helpers for records: a little-endian byte builder, and saving or loading one record through
// a real data file in a temporary folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "tests/support/TempDir.h"

constexpr uint32_t kDataVersionForTests = kDataVersion;

class cBytes
{
public:
    cBytes& U8(uint8_t n)
    {
        m_Bytes.push_back(static_cast<char>(n));
        return *this;
    }
    cBytes& U16(uint16_t n) { return U8(n & 0xFF).U8(n >> 8); }
    cBytes& U32(uint32_t n) { return U16(n & 0xFFFF).U16(n >> 16); }
    cBytes& I32(int32_t n) { return U32(static_cast<uint32_t>(n)); }
    cBytes& Zeros(int n)
    {
        m_Bytes.append(n, '\0');
        return *this;
    }
    cBytes& Raw(const std::string& bytes)
    {
        m_Bytes += bytes;
        return *this;
    }
    // A stored text: u32 length with its NUL, then the text and its NUL (the empty text is 1 alone).
    cBytes& Text(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size() + 1));
        if (!text.empty())
            m_Bytes.append(text.c_str(), text.size() + 1);
        return *this;
    }
    const std::string& Str() const { return m_Bytes; }

private:
    std::string m_Bytes;
};

// The bytes a record writes after the file header, saved with the program's current version.
inline std::string SaveRecordBytes(const cTempDir& dir, cSerialObj& record)
{
    const std::string path = dir.File("record.dat");
    EXPECT_TRUE(record.SaveToPath(path.c_str()));
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.substr(0, 4), cBytes().U32(g_DataVersion).Str());
    return bytes.size() < 4 ? std::string() : bytes.substr(4);
}

// Loads a record from a file of version nVersion holding the given bytes after its header. True
// when the load succeeded and consumed every byte (or, with bExpectRest, left some unread).
inline bool LoadRecordBytes(const cTempDir& dir, uint32_t nVersion, const std::string& bytes,
                            cSerialObj& record, bool bExpectRest = false)
{
    const std::string path = dir.File("old.dat");
    if (!WriteFileBytes(path, cBytes().U32(nVersion).Raw(bytes).Str()))
        return false;
    cDataFile* lpFile = OpenDataFileRead(path.c_str());
    if (lpFile == nullptr)
        return false;
    const int nLoaded = record.Load(*lpFile);
    const bool bRest = lpFile->Remaining() != 0;
    CloseDataFile(lpFile);
    return nLoaded != 0 && bRest == bExpectRest;
}

// Sets g_DataVersion for the life of the object, so that a record saves the layout of an older
// version.
class cScopedDataVersion
{
public:
    explicit cScopedDataVersion(uint32_t nVersion) : m_nPrevious(g_DataVersion) { g_DataVersion = nVersion; }
    ~cScopedDataVersion() { g_DataVersion = m_nPrevious; }
    cScopedDataVersion(const cScopedDataVersion&) = delete;
    cScopedDataVersion& operator=(const cScopedDataVersion&) = delete;

private:
    uint32_t m_nPrevious;
};
