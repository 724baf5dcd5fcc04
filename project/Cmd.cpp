#include "project/Cmd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "project/CheckMemo.h"
#include "project/CmdTables.h"
#include "project/CondList.h"
#include "project/Flow.h"
#include "project/Move.h"
#include "project/RepeatCache.h"
#include "project/RefSizes.h"
#include "project/Shot.h"

// Record layout of a command, in file order:
//   u32 8, i8 set, i8 kind, i16 time, i16 time per clone, u8 parallel, i16 sound,
//   u8 off-screen sound switch, i16 anime; u32 1, the text (u32 length + 1, bytes, NUL);
//   u32 flag + cEdMove when 1; u32 flag + cEdShot when 1;
//   u32 flag + cCondList when 1 (from 764; earlier files have no flag);
//   u32 count + nested flows; u32 count + i32 parameters.
// Every member exists in every version; older parameters are converted in Load (ConvertParams).

namespace {

// Character command kinds the record itself deals with.
enum
{
    kCmdRush = 5,            // 突撃移動
    kCmdTurn = 9,            // 向き変更
    kCmdShot = 11,           // ショット
    kCmdSword = 12,          // ソード
    kCmdSummonBlock = 13,    // ブロック召喚
    kCmdSummonChara = 14,    // キャラ召喚
    kCmdSummonItem = 15,     // アイテム召喚
    kCmdFlowOp = 16,         // フローの操作
    kCmdStageClear = 17,     // ステージクリア
    kCmdMessage = 19,        // メッセージ
    kCmdWarp = 20,           // ワープ
    kCmdTarget = 21,         // ターゲットの設定
    kCmdStatus = 22,         // ステータスの操作
    kCmdStatus2 = 23,        // ステータスの操作2
    kCmdGetItem = 25,        // アイテムの取得
    kCmdGraphic = 26,        // グラフィックの変更
    kCmdAnimeSet = 27,       // 基本アニメセットの変更
    kCmdAnime = 28,          // アニメの実行
    kCmdEffect = 29,         // エフェクトの実行
    kCmdCharaEffect = 30,    // キャラエフェクトの実行
    kCmdScrEffect = 31,      // 画面エフェクトの実行
    kCmdPicture = 32,        // ピクチャーの表示
    kCmdSound = 35,          // 効果音の再生
    kCmdBgm = 36,            // BGMの再生
    kCmdArrange = 38,        // アレンジ
};

// Fewest bytes a stored command takes: its two counts, two presence flags, the flow count and the
// parameter count. Bounds the count of a command vector.
constexpr std::size_t kMinCmdBytes = 24;

// The value a reference outside its table is reset to: nReset when the table holds it, else 0.
int ResetValue(int nReset, int nSize)
{
    return nReset < nSize ? nReset : 0;
}

bool OutOfRange(int nValue, int nSize)
{
    return nValue < 0 || nValue >= nSize;
}

// Out of a table whose size is known (a negative size is not known: nothing is out of it).
bool OutOfKnown(int nValue, int nSize)
{
    return nSize >= 0 && OutOfRange(nValue, nSize);
}

// The parameter vector as the conversions see it: an element that a step reads or writes is
// brought into existence first (new elements 0), so a short vector from an old or damaged file
// never drives a read past its end.
class cParams
{
public:
    explicit cParams(cPackedVector<int32_t>& v) : m_v(v) {}

    int32_t& operator[](std::size_t i)
    {
        if (m_v.size() <= i)
            m_v.resize(i + 1, 0);
        return m_v[i];
    }

    void Resize(std::size_t n) { m_v.resize(n, 0); }

    // Resizes to nLength, moves the elements from i on one place up (the last one drops) and
    // sets element i to nValue.
    void Insert(std::size_t nLength, std::size_t i, int32_t nValue)
    {
        m_v.resize(nLength, 0);
        for (std::size_t j = nLength - 1; j > i; --j)
            m_v[j] = m_v[j - 1];
        m_v[i] = nValue;
    }

private:
    cPackedVector<int32_t>& m_v;
};

// Adds to a stored parameter; a damaged value near the top of the range stays at the top instead
// of overflowing.
void Raise(int32_t& nValue, int32_t nBy)
{
    nValue = nValue > INT32_MAX - nBy ? INT32_MAX : nValue + nBy;
}

// "ステータスの操作": status items at or above nLimit moved up by one (a status was inserted). The
// operation holds two operands: the first when p0 is 0, the second when p6 is 2.
void ShiftStatusItems(cParams& p, int32_t nLimit)
{
    if (p[0] == 0 && p[3] != 2 && p[4] > nLimit)
        Raise(p[4], 1);
    if (p[6] == 2 && p[12] != 2 && p[13] > nLimit)
        Raise(p[13], 1);
}

int LoadIntVector(cPackedVector<int32_t>& v, cDataFile& file)
{
    // A count of 0 reads nothing and keeps the values; a negative count, or one the file cannot
    // hold, is damage.
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, sizeof(int32_t)))
        return 0;
    if (nCount == 0)
        return 1;
    // Straight from the file's buffer into the vector (its storage is reused).
    const std::size_t nBytes = nCount * sizeof(int32_t);
    const unsigned char* p = file.Peek(nBytes);
    if (!p) {
        file.Fail();
        return 0;
    }
    v.resize(nCount);
    std::memcpy(v.data(), p, nBytes);
    file.Skip(nBytes);
    return 1;
}

int SaveIntVector(const cPackedVector<int32_t>& v, cDataFile& file)
{
    if (!file.WriteU32(static_cast<uint32_t>(v.size())))
        return 0;
    return v.empty() || file.Write(v.data(), v.size() * sizeof(int32_t));
}

// Reads a presence flag and, when it is set, a new default record of the member's type, loaded
// in place (a failure discards the whole command). The held record is released either way first.
template <class T>
int LoadOwnedMember(cOwnedPtr<T>& lpRecord, cDataFile& file)
{
    uint32_t nFlag = 0;
    if (!file.ReadU32(nFlag))
        return 0;
    lpRecord.reset();
    if (nFlag == 0)
        return 1;
    return LoadFreshRecord(lpRecord.Emplace(), file);
}

template <class T>
int SaveOwnedMember(const cOwnedPtr<T>& lpRecord, cDataFile& file)
{
    if (!file.WriteU32(lpRecord ? 1 : 0))
        return 0;
    return !lpRecord || lpRecord->Save(file);
}

template <class T>
bool OwnedMemberEqual(const cOwnedPtr<T>& a, const cOwnedPtr<T>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

}

cEdCmd::cEdCmd()
{
    InitOwnedPtr(&m_spMove);
    InitOwnedPtr(&m_spShot);
    InitOwnedPtr(&m_spCondList);
    SetDefaults();
}

// Every member copies itself: the records the command holds as deep copies (cOwnedPtr).
cEdCmd::cEdCmd(const cEdCmd&) = default;

cEdCmd::~cEdCmd() = default;

cEdCmd& cEdCmd::operator=(const cEdCmd& src)
{
    if (this == &src)
        return *this;
    Assign(src);
    m_bySet = src.m_bySet;
    m_byKind = src.m_byKind;
    m_vParams = src.m_vParams;
    m_strText = src.m_strText;
    m_spMove = src.m_spMove;
    m_spShot = src.m_spShot;
    m_sTime = src.m_sTime;
    m_sTimePerClone = src.m_sTimePerClone;
    m_bParallel = src.m_bParallel;
    m_sSound = src.m_sSound;
    m_bSoundOnScreenOnly = src.m_bSoundOnScreenOnly;
    m_sAnime = src.m_sAnime;
    m_spCondList = src.m_spCondList;
    m_vFlow = src.m_vFlow;
    return *this;
}

void cEdCmd::RegisterMembers(uint32_t)
{
    ClearRegistrations();
    AddByte(&m_bySet, 1);
    AddByte(&m_byKind, 1);
    AddShort(&m_sTime, 1);
    AddShort(&m_sTimePerClone, 1);
    AddByte(&m_bParallel, 1);
    AddShort(&m_sSound, 1);
    AddByte(&m_bSoundOnScreenOnly, 1);
    AddShort(&m_sAnime, 1);
    AddString(&m_strText);
}

void cEdCmd::SetDefaults()
{
    Clear();
    InitOwnedPtr(&m_spMove);
    InitOwnedPtr(&m_spShot);
    InitOwnedPtr(&m_spCondList);
    m_bSoundOnScreenOnly = 1;
}

cEdMove* cEdCmd::NewMove()
{
    return &m_spMove.Emplace();
}

cEdShot* cEdCmd::NewShot()
{
    return &m_spShot.Emplace();
}

cCondList* cEdCmd::NewCondList()
{
    return &m_spCondList.Emplace();
}

int cEdCmd::CharaKind() const
{
    if (m_bySet == 0)
        return m_byKind;
    if (m_byKind >= 2 && m_byKind < kItemCmdKindCount)
        return m_byKind + kItemCmdKindOffset;
    return -1;
}

int cEdCmd::ParamCount() const
{
    if (m_bySet == 0)
        return OutOfRange(m_byKind, kCmdKindCount) ? -1 : g_CmdNames[m_byKind].m_nNumber;
    return OutOfRange(m_byKind, kItemCmdKindCount) ? -1 : g_ItemCmdNames[m_byKind].m_nNumber;
}

int cEdCmd::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cEdCmd::LoadInPlace);
}

int cEdCmd::LoadInPlace(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    const uint32_t v = g_FileDataVersion;
    if (!LoadOwnedMember(m_spMove, file) || !LoadOwnedMember(m_spShot, file) ||
        (v >= 764 && !LoadOwnedMember(m_spCondList, file)) || !LoadFlowVector(m_vFlow, file) ||
        !LoadIntVector(m_vParams, file)) {
        file.Fail();
        return 0;
    }
    // A kind that no table of its version names is damage, never an index.
    if ((v < 890 && !ConvertParams(v)) || ParamCount() < 0) {
        file.Fail();
        return 0;
    }
    Validate();
    return 1;
}

int cEdCmd::Save(cDataFile& file)
{
    Validate();
    return cSerialObj::Save(file) && SaveOwnedMember(m_spMove, file) && SaveOwnedMember(m_spShot, file) &&
           SaveOwnedMember(m_spCondList, file) && SaveFlowVector(m_vFlow, file) &&
           SaveIntVector(m_vParams, file);
}

bool cEdCmd::ConvertParams(uint32_t v)
{
    // The conversions are written for character kinds; item kind k from 2 on is character kind
    // k + 15 here and goes back afterwards. Steps for character kinds below 17 thereby never touch
    // an item command, and item kind 1 ("フローの変更") has no step at all.
    const bool bItem = m_bySet != 0;
    // Before 734 every kind from today's 25 on was stored one lower.
    const int nKinds = (bItem ? kItemCmdKindCount : kCmdKindCount) - (v < 734 ? 1 : 0);
    if (OutOfRange(m_byKind, nKinds))
        return false;
    if (bItem && m_byKind < 2)
        return true;
    int k = bItem ? m_byKind + kItemCmdKindOffset : m_byKind;
    cParams p(m_vParams);
    cEdMove* lpMove = m_spMove.get();
    cEdShot* lpShot = m_spShot.get();

    if (v < 145 && k == 17)
        p.Resize(9);
    if (v < 166 && k == 35) {           // today 36 "BGMの再生"
        p.Resize(2);
        p[1] = 1;
    }
    if (v < 168 && k == kCmdStatus)
        ShiftStatusItems(p, 9);
    if (v < 189 && k == kCmdTarget)
        p.Insert(16, 2, 0);
    if (v < 194 && k == 31)             // today 32 "ピクチャーの表示"
        p.Insert(15, 6, 1);
    if (v < 195 && (k == 29 || k == 30))
        p.Insert(3, 1, 0);
    if (v < 203) {
        if (k == kCmdSummonChara || k == kCmdSummonItem)
            p.Resize(0);
        else if (k == kCmdFlowOp)
            p.Resize(4);
        else if (k == kCmdStatus)
            ShiftStatusItems(p, 4);
    }
    if (v < 210 && k == kCmdStatus2 && p[0] != 2 && p[1] > 5)
        Raise(p[1], 1);
    if (v < 219 && k == 25 && p[0] == 3) {   // today 26 "グラフィックの変更"
        Raise(p[1], 1);
        if (p[1] > 119)
            p[1] = 119;
    }
    if (v < 220 && k == kCmdShot && lpShot) {
        lpShot->m_sGraphic += 1;
        if (lpShot->m_sGraphic > 119)
            lpShot->m_sGraphic = 119;
    }
    if (v < 514 && k == kCmdRush && lpMove) {
        lpMove->m_sAngle = 0;
        lpMove->m_sAnglePerClone = 0;
        lpMove->m_bMirrorRotation = 1;
    }
    if (v < 545) {
        if (k == kCmdMessage) {
            p.Resize(18);
            p[10] = 1;
        } else if (k == 31) {
            p.Resize(15);
            p[11] = 0;
        }
    }
    if (v < 546 && k == kCmdMessage)
        p[10] = (p[0] == 0 || p[0] == 7) ? 1 : 0;
    if (v < 547) {
        if (k == kCmdMessage) {
            p.Resize(18);
            p[11] = p[12] = p[13] = 0;
            p[14] = 1;
            p[15] = 0;
        } else if (k == 31) {
            p.Resize(15);
            p[12] = p[13] = 0;
        }
    }
    if (v < 556 && k == kCmdMessage) {
        p.Resize(18);
        p[16] = 1;
    }
    if (v < 722 && k == kCmdStageClear && p[0] > 1)
        Raise(p[0], 1);
    if (v < 723) {
        if (k == kCmdMessage) {
            p.Resize(18);
            p[17] = 0;
        } else if (k == 31) {
            p.Resize(15);
            p[14] = 0;
        }
    }
    if (v < 726 && k == 37) {           // today 38 "アレンジ"
        p.Resize(5);
        p[0] = 11;
    }
    if (v < 727 && k == 37 && p[0] == 11) {
        // Parameters were added to the list of "ショット" at these places.
        for (int32_t nAbove : {1, 2, 3, 13, 14, 15, 16}) {
            if (p[1] > nAbove)
                Raise(p[1], 1);
        }
    }
    if (v < 734) {
        // "消滅" was inserted as kind 24.
        if (k > 23)
            ++k;
        if (k == kCmdArrange && p[0] > 23)
            Raise(p[0], 1);
    }
    if (v < 747 && k == kCmdTarget) {
        p.Resize(16);
        p[10] = 0;
        p[11] = 1;
        p[14] = 0;
    }
    if (v < 760 && k == kCmdFlowOp) {
        p.Resize(4);
        p[3] = 0;
    }
    if (v < 764 && k == kCmdFlowOp) {
        cCondList* lpList = NewCondList();
        lpList->m_byEnabled = 0;
    }
    if (v < 767) {
        // Targets 2 to 4 were added after target 1.
        if (k == kCmdTurn && p[0] > 3)
            Raise(p[0], 6);
        else if (k == kCmdWarp && lpMove && lpMove->m_byPosMode > 1)
            lpMove->m_byPosMode += 3;
        else if (k == kCmdTarget)
            p.Insert(16, 0, 0);
        else if (k == kCmdStatus) {
            if (p[0] == 0 && p[3] > 1)
                Raise(p[3], 3);
            if (p[6] == 2 && p[12] > 1)
                Raise(p[12], 3);
        } else if (k == kCmdStatus2 && p[0] > 1)
            Raise(p[0], 3);
    }
    if (v < 820 && k == kCmdStatus2)
        p.Resize(5);
    if (v < 879 && k == kCmdAnime) {
        p.Resize(2);
        p[1] = 0;
    }
    if (v < 882) {
        if (k == kCmdWarp && lpMove) {
            lpMove->m_bUseTargetX = 1;
            lpMove->m_bUseTargetY = 1;
        } else if (k == kCmdStatus) {
            p.Resize(20);
            p[18] = p[19] = 0;
            if (p[0] == 0 && p[3] != 5 && p[4] > 5)
                Raise(p[4], 2);
            if (p[6] == 2 && p[12] != 5 && p[13] > 5)
                Raise(p[13], 2);
        }
    }

    m_byKind = static_cast<int8_t>(bItem ? k - kItemCmdKindOffset : k);
    return true;
}

void cEdCmd::Validate()
{
    CheckFields(true);
}

bool cEdCmd::NeedsValidate() const
{
    return const_cast<cEdCmd*>(this)->CheckFields(false);
}

// One routine serves Validate and NeedsValidate, so the two cannot drift apart: every correction
// is preceded by its test, and without bFix the first test that finds something to correct
// returns true before anything is written.
bool cEdCmd::CheckFields(bool bFix)
{
    if (OutOfKnown(m_sAnime, GetDbTableSize(DbTable::Anime))) {
        if (!bFix)
            return true;
        m_sAnime = 0;
    }
    if (OutOfKnown(m_sSound, GetDbTableSize(DbTable::Sound))) {
        if (!bFix)
            return true;
        m_sSound = 0;
    }

    // A kind outside the tables keeps its parameters as they are: nothing says how many it has.
    const int nCount = ParamCount();
    if (nCount >= 0 && m_vParams.size() != static_cast<std::size_t>(nCount)) {
        if (!bFix)
            return true;
        m_vParams.resize(nCount, 0);
    }

    const int k = CharaKind();
    // The reference checked, the table it points into and the value it is reset to.
    DbTable table = DbTable::Anime;
    int nParam = -1;
    int nReset = 1;
    switch (k) {
    case kCmdSword:
        // The sword type lives in the shot record's movement type.
        if (cEdShot* lpShot = m_spShot.get()) {
            if (OutOfKnown(lpShot->m_byMoveType, GetDbTableSize(DbTable::SwordType))) {
                if (!bFix)
                    return true;
                lpShot->m_byMoveType = 0;
            }
            const int nTime = GetSwordTypeTime(lpShot->m_byMoveType);
            if (nTime >= 0) {
                const int16_t sTime = static_cast<int16_t>(std::min(nTime, kMaxCmdTime));
                if (m_sTime != sTime) {
                    if (!bFix)
                        return true;
                    m_sTime = sTime;
                }
            }
        }
        break;
    case kCmdGraphic:
        if (!m_vParams.empty() && m_vParams[0] == 4) {
            table = DbTable::CharaBmp;
            nParam = 1;
        }
        break;
    case kCmdAnimeSet:
        table = DbTable::AnimeSet;
        nParam = 0;
        nReset = 0;
        break;
    case kCmdAnime:
        table = DbTable::Anime;
        nParam = 0;
        break;
    case kCmdEffect:
        table = DbTable::Effect;
        nParam = 0;
        break;
    case kCmdCharaEffect:
        table = DbTable::CharaEffect;
        nParam = 0;
        break;
    case kCmdScrEffect:
        table = DbTable::ScrEffect;
        nParam = 0;
        break;
    case kCmdPicture:
        table = DbTable::Picture;
        nParam = 0;
        break;
    case kCmdSound:
        table = DbTable::Sound;
        nParam = 0;
        break;
    case kCmdBgm:
        table = DbTable::Bgm;
        nParam = 0;
        break;
    default:
        break;
    }
    if (nParam >= 0 && static_cast<std::size_t>(nParam) < m_vParams.size()) {
        const int nSize = GetDbTableSize(table);
        if (OutOfKnown(m_vParams[nParam], nSize)) {
            if (!bFix)
                return true;
            m_vParams[nParam] = ResetValue(nReset, nSize);
        }
    }

    if (!bFix)
        return FlowsNeedValidate(m_vFlow);
    ValidateFlows(m_vFlow);
    return false;
}

void cEdCmd::ValidateParams()
{
    CheckParams(true);
}

bool cEdCmd::NeedsParamCheck() const
{
    return const_cast<cEdCmd*>(this)->CheckParams(false);
}

// ValidateParams and NeedsParamCheck, as CheckFields.
bool cEdCmd::CheckParams(bool bFix)
{
    const int k = CharaKind();
    cEdShot* lpShot = m_spShot.get();
    if ((k == kCmdShot || k == kCmdSword) && lpShot) {
        const int nPalette = lpShot->m_byItemSource - 1;
        if (OutOfKnown(lpShot->m_sItemIndex, GetPaletteListSize(nPalette, PaletteList::Item))) {
            if (!bFix)
                return true;
            lpShot->m_byItemSource = 0;
            lpShot->m_sItemIndex = 0;
        }
    } else if (k >= kCmdSummonBlock && k <= kCmdSummonItem && lpShot) {
        const PaletteList list = k == kCmdSummonBlock   ? PaletteList::Block
                                 : k == kCmdSummonChara ? PaletteList::Chara
                                                        : PaletteList::Item;
        const int nSize = GetPaletteListSize(lpShot->m_bySummonPalette, list);
        if (OutOfKnown(lpShot->m_sSummonIndex, nSize)) {
            if (!bFix)
                return true;
            lpShot->m_sSummonIndex = static_cast<int16_t>(ResetValue(1, nSize));
        }
    } else if (k == kCmdGetItem && m_vParams.size() >= 2) {
        const int nSize = GetPaletteListSize(m_vParams[0], PaletteList::Item);
        if (OutOfKnown(m_vParams[1], nSize)) {
            if (!bFix)
                return true;
            m_vParams[1] = ResetValue(1, nSize);
        }
    }

    if (!bFix)
        return FlowsNeedParamCheck(m_vFlow);
    ValidateFlowsCmdParams(m_vFlow);
    return false;
}

bool cEdCmd::operator==(const cEdCmd& other) const
{
    if (!IsEqual(other))
        return false;
    return OwnedMemberEqual(m_spMove, other.m_spMove) && OwnedMemberEqual(m_spShot, other.m_spShot) &&
           OwnedMemberEqual(m_spCondList, other.m_spCondList) && m_vParams == other.m_vParams &&
           m_vFlow == other.m_vFlow;
}

int LoadCmdVector(cCowVector<cEdCmd>& vCmd, cDataFile& file)
{
    // An item's commands (not nested in a flow) may repeat an earlier item's bytes.
    cRepeatCache* lpRepeat = file.NestingDepth() == 0 ? cRepeatCache::Of(file) : nullptr;
    if (lpRepeat && lpRepeat->cmds.Reuse(file, vCmd))
        return 1;
    const std::uint64_t nBefore = file.Remaining();
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, kMinCmdBytes)) {
        file.Fail();
        return 0;
    }
    cVector<cEdCmd> vLoaded(nCount);
    for (cEdCmd& cmd : vLoaded) {
        if (!cmd.LoadInPlace(file))
            return 0;
    }
    vCmd = std::move(vLoaded);
    if (lpRepeat)
        lpRepeat->cmds.Keep(file, nBefore, vCmd);
    return 1;
}

int SaveCmdVector(cCowVector<cEdCmd>& vCmd, cDataFile& file)
{
    return SaveCowVector(vCmd, file, &cRepeatCache::savedCmds);
}

void ValidateFlowCmds(cEdFlow& flow)
{
    ValidateCmdsParams(flow.m_vCmd);
}

bool CmdsNeedValidate(const cCowVector<cEdCmd>& vCmd)
{
    cCheckMemo* lpMemo = cCheckMemo::Current();
    if (lpMemo && lpMemo->cmdsValid.Has(vCmd))
        return false;
    const bool bNeeds = std::any_of(vCmd.begin(), vCmd.end(), [](const cEdCmd& cmd) { return cmd.NeedsValidate(); });
    if (lpMemo && !bNeeds)
        lpMemo->cmdsValid.Add(vCmd);
    return bNeeds;
}

void ValidateCmds(cCowVector<cEdCmd>& vCmd)
{
    if (!CmdsNeedValidate(vCmd))
        return;
    for (cEdCmd& cmd : vCmd.Edit())
        cmd.Validate();
}

bool CmdsNeedParamCheck(const cCowVector<cEdCmd>& vCmd)
{
    cCheckMemo* lpMemo = cCheckMemo::Current();
    if (lpMemo && lpMemo->cmdsParams.Has(vCmd))
        return false;
    const bool bNeeds =
        std::any_of(vCmd.begin(), vCmd.end(), [](const cEdCmd& cmd) { return cmd.NeedsParamCheck(); });
    if (lpMemo && !bNeeds)
        lpMemo->cmdsParams.Add(vCmd);
    return bNeeds;
}

void ValidateCmdsParams(cCowVector<cEdCmd>& vCmd)
{
    if (!CmdsNeedParamCheck(vCmd))
        return;
    for (cEdCmd& cmd : vCmd.Edit())
        cmd.ValidateParams();
}
