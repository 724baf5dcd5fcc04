#pragma once
// Test helpers for records: saving or loading one record through a real data file in a temporary
// folder, with the header checked and every byte accounted for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

constexpr uint32_t kDataVersionForTests = kDataVersion;

// The bytes a record writes after the file header, saved with the program's current version.
inline std::string SaveRecordBytes(const cTempDir& dir, cSerialObj& record)
{
    const std::string path = dir.File("record.dat");
    EXPECT_TRUE(record.SaveToPath(path.c_str()));
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.substr(0, 4), cFileBytes().U32(g_DataVersion).Str());
    return bytes.size() < 4 ? std::string() : bytes.substr(4);
}

// Loads a record from a file of version nVersion holding the given bytes after its header. True
// when the load succeeded and consumed every byte (or, with bExpectRest, left some unread).
inline bool LoadRecordBytes(const cTempDir& dir, uint32_t nVersion, const std::string& bytes,
                            cSerialObj& record, bool bExpectRest = false)
{
    const std::string path = dir.File("old.dat");
    if (!WriteFileBytes(path, cFileBytes::File(nVersion).Raw(bytes).Str()))
        return false;
    cDataFile* lpFile = OpenDataFileRead(path.c_str());
    if (lpFile == nullptr)
        return false;
    const int nLoaded = record.Load(*lpFile);
    const bool bRest = lpFile->Remaining() != 0;
    CloseDataFile(lpFile);
    return nLoaded != 0 && bRest == bExpectRest;
}
