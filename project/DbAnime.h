#pragma once
// Animation records of the database: frames, animations (the Anime table) and animation sets
// (the AnimeSet table).
#include <cstdint>
#include <string>

#include "common/SerialObj.h"
#include "common/Vector.h"

// One frame: a cell of the playing object's graphic and how long it stays.
class cDbAnimeFrame : public cSerialObj
{
public:
    cDbAnimeFrame();

    void RegisterMembers(std::uint32_t nVersion) override;
    void SetDefaults();

    std::int32_t m_nFrame;    // cell number ("コマ")
    std::int32_t m_nTime;     // 1/10 s ("表示時間(1/10s)")
    std::int32_t m_bCommand;  // 1: "コマンドを実行する"
};

// A named list of frames. The three sample members choose the picture on which the editor
// previews the animation.
class cDbAnime : public cSerialObj
{
public:
    cDbAnime();

    void RegisterMembers(std::uint32_t nVersion) override;
    // After the registered members: u32 frame count and the frames (every data version).
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    int Save(cDataFile& file) override;
    void SetDefaults();

    std::string m_Name;
    std::int16_t m_sSampleNo;     // from data version 55
    std::uint8_t m_bySampleKind;  // from 55: 0 block, 1 chara, 2 item, 3 shot, 4 special bitmap
    std::int16_t m_sSampleStart;  // from 55: first cell of the preview
    cVector<cDbAnimeFrame> m_Frames;
};

// An animation set ("基本アニメセット"): the animations of a character's basic states, entry 0
// standing, 1 walking, 2 flying, 3 flying-move, with three cell offsets.
class cDbAnimeSet : public cSerialObj
{
public:
    // Entries of a set since data version 128.
    static constexpr int kEntryCount = 4;

    cDbAnimeSet();

    void RegisterMembers(std::uint32_t nVersion) override;
    // After the registered members: u32 entry count and the animations. Files below version 128
    // are brought to the four entries of the current sets.
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    int Save(cDataFile& file) override;
    void SetDefaults();

    std::string m_Name;
    std::int32_t m_nInvincibleOffset; // "無敵時のコマのズレ"
    std::int32_t m_nBlockOffset;      // "ブロック時のコマのズレ"
    std::int32_t m_nFlightOffset;     // "飛行時のコマのズレ", from data version 119
    cVector<cDbAnime> m_Entries;
};
