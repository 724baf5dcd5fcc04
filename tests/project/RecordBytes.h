#pragma once
// Shorthands over RecordFile.h for the flow and command tests: one temporary folder for the whole
// test program, saving with an older version's layout, and the bytes of a double.
#include <cstring>
#include <string>

#include "tests/project/RecordFile.h"

inline const cTempDir& RecordDir()
{
    static cTempDir s_Dir;
    return s_Dir;
}

// The bytes a record's Save writes after the file header.
inline std::string SavedBytes(cSerialObj& rec)
{
    return SaveRecordBytes(RecordDir(), rec);
}

// Loads a record from the bytes after a header of nVersion; true when it loaded and consumed every
// byte.
inline bool LoadFromBytes(cSerialObj& rec, const std::string& body, uint32_t nVersion = kDataVersion)
{
    return LoadRecordBytes(RecordDir(), nVersion, body, rec);
}

// Saves with the registrations of an older version, as a program of that version wrote the plain
// members.
inline std::string SavedBytesAs(cSerialObj& rec, uint32_t nVersion)
{
    cScopedDataVersion version(nVersion);
    return SavedBytes(rec);
}

inline std::string F64Bytes(double d)
{
    char b[8];
    std::memcpy(b, &d, sizeof b);
    return std::string(b, sizeof b);
}
