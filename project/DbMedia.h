#pragma once
// Media records of the database: pictures (the Picture table), sound effects (Sound) and music
// (Bgm). Each names a file; music also carries a volume.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"

// A name, a path and the same-as-file flag: the members of every media record.
class cDbFileEntry : public cSerialObj
{
public:
    void RegisterMembers(std::uint32_t nVersion) override;
    // Files below version 153 lose their same-as-file flag.
    int Load(cDataFile& file) override;
    void SetDefaults();

    std::string m_Name;
    std::int32_t m_bSameAsFile; // "ファイル名と同じ", from data version 151
    std::string m_Path;

protected:
    cDbFileEntry() = default;
};

class cDbPicture : public cDbFileEntry
{
public:
    cDbPicture();
};

class cDbSound : public cDbFileEntry
{
public:
    cDbSound();
};

class cDbBgm : public cDbFileEntry
{
public:
    cDbBgm();

    void RegisterMembers(std::uint32_t nVersion) override;
    void SetDefaults();

    std::int32_t m_nVolume; // percent ("ボリューム(%)"), from data version 814
};
