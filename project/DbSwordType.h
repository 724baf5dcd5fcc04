#pragma once
// Sword types ("ソードタイプ"): a pair of bitmap files (facing left, facing right) and the timed
// positions that a sword attack steps through.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"
#include "common/Vector.h"

// Attack directions of a sword position: "前", "後", "上", "下", then the empty end text.
extern const std::string g_SwordDirNames[];

// One position of a sword swing.
class cDbSwordPos : public cSerialObj
{
public:
    cDbSwordPos();

    void RegisterMembers(std::uint32_t nVersion) override;
    void SetDefaults();

    std::int32_t m_nOffsetX;   // dot, from the owner ("位置のズレX(dot)")
    std::int32_t m_nOffsetY;   // dot
    std::int32_t m_bMirrorX;   // 1: X reversed when the owner faces right; from data version 138
    std::int32_t m_bMirrorY;   // the same for Y; from 138
    std::int32_t m_nDirection; // index into g_SwordDirNames
    std::int32_t m_nSrcX;      // dot: the piece of the sword bitmap that is shown
    std::int32_t m_nSrcY;
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
    std::int32_t m_nTime;      // 1/10 s
};

class cDbSwordType : public cSerialObj
{
public:
    cDbSwordType();

    void RegisterMembers(std::uint32_t nVersion) override;
    // After the registered members: u32 position count and the positions. Files below version 153
    // lose their same-as-file flag.
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    int Save(cDataFile& file) override;
    void SetDefaults();

    std::string m_Name;
    std::int32_t m_bSameAsFile; // from data version 151
    std::string m_BmpLeft;      // "ビットマップ（左向き用）"
    std::string m_BmpRight;     // "ビットマップ（右向き用）"
    cVector<cDbSwordPos> m_Positions;
};
