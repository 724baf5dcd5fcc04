/*
 * Saves, loads, compares, copies and clears records by walking a list of their members, which is
 * built once per class and data version. BuildLayout runs the record's RegisterMembers while a
 * thread-local builder is set, so that the Add calls append offsets to a layout; SharedLayoutOf
 * then keeps it, with its merged runs, in a table that all threads read. Load, Save and Clear work
 * on runs where they can, while CopyFrom and IsEqual pair the slots by position. A stored record
 * is a 32-bit count of plain members, their packed bytes, a 32-bit count of strings, then a 32-bit
 * length and the text for each string.
 */
#include "common/SerialObj.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/StrUtil.h"
#include "common/Thread.h"

namespace {

// Equal width and count also mean equal nBytes, so a pair that passes can be copied or compared
// with either side's size.
bool SameShape(const SerialPlainSlot& a, const SerialPlainSlot& b)
{
    return a.nWidth == b.nWidth && a.nCount == b.nCount;
}

// Goes through memcpy, so the address needs no alignment for T.
template <class T>
T LoadAt(const void* lpBase, std::size_t nIndex)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(lpBase) + nIndex * sizeof(T), sizeof(T));
    return value;
}

// Elements of one width compare as integers, so for widths 1, 2 and 4 equal bytes are equal values.
bool ElementsEqual(const void* a, const void* b, std::int32_t nCount, std::int8_t nWidth, std::size_t nBytes)
{
    // Width 8 is left to the loop below, because doubles compare by value: 0.0 and -0.0 differ in
    // their bytes and still count as equal. The switch is on the total size, so two 4-byte
    // integers take one 64-bit comparison.
    if (nWidth != 8) {
        switch (nBytes) {
        case 1:
            return LoadAt<std::uint8_t>(a, 0) == LoadAt<std::uint8_t>(b, 0);
        case 2:
            return LoadAt<std::uint16_t>(a, 0) == LoadAt<std::uint16_t>(b, 0);
        case 4:
            return LoadAt<std::uint32_t>(a, 0) == LoadAt<std::uint32_t>(b, 0);
        case 8:
            return LoadAt<std::uint64_t>(a, 0) == LoadAt<std::uint64_t>(b, 0);
        default:
            return std::memcmp(a, b, nBytes) == 0;
        }
    }
    for (std::int32_t i = 0; i < nCount; ++i) {
        std::size_t k = static_cast<std::size_t>(i);
        {
            double x = LoadAt<double>(a, k);
            double y = LoadAt<double>(b, k);
            // A NaN on either side passes as equal, even against a number; without that, a record
            // holding a NaN would differ from its own copy.
            if (!(x == y || std::isnan(x) || std::isnan(y)))
                return false;
        }
    }
    return true;
}

// Copies and clears of one member: most members are 1, 2, 4 or 8 bytes, which take one move each
// here instead of a call into the run time.
inline void CopyMember(void* lpDst, const void* lpSrc, std::size_t nBytes)
{
    switch (nBytes) {
    case 1:
        std::memcpy(lpDst, lpSrc, 1);
        break;
    case 2:
        std::memcpy(lpDst, lpSrc, 2);
        break;
    case 4:
        std::memcpy(lpDst, lpSrc, 4);
        break;
    case 8:
        std::memcpy(lpDst, lpSrc, 8);
        break;
    default:
        if (nBytes > 64) {
            std::memcpy(lpDst, lpSrc, nBytes);
            break;
        }
        // Runs of a few members: fixed-size moves, without a call into the run time.
        {
            auto* d = static_cast<unsigned char*>(lpDst);
            auto* q = static_cast<const unsigned char*>(lpSrc);
            // Takes the largest moves first; 15 bytes go as 8 + 4 + 2 + 1.
            for (; nBytes >= 8; nBytes -= 8, d += 8, q += 8)
                std::memcpy(d, q, 8);
            if (nBytes >= 4) {
                std::memcpy(d, q, 4);
                nBytes -= 4;
                d += 4;
                q += 4;
            }
            if (nBytes >= 2) {
                std::memcpy(d, q, 2);
                nBytes -= 2;
                d += 2;
                q += 2;
            }
            if (nBytes)
                *d = *q;
        }
    }
}

// Zero bytes are 0 for the integer widths and 0.0 for doubles, so one routine clears every kind of
// plain member.
inline void ZeroMember(void* lpDst, std::size_t nBytes)
{
    switch (nBytes) {
    case 1:
        std::memset(lpDst, 0, 1);
        break;
    case 2:
        std::memset(lpDst, 0, 2);
        break;
    case 4:
        std::memset(lpDst, 0, 4);
        break;
    case 8:
        std::memset(lpDst, 0, 8);
        break;
    default:
        std::memset(lpDst, 0, nBytes);
    }
}

// Distances beyond this from the record are not members: such an entry points at shared scratch
// storage and stays absolute.
constexpr std::ptrdiff_t kMaxMemberDistance = 1 << 16;

// The layout being built on this thread: RegisterMembers of lpOwner appends to lpLayout.
struct LayoutBuilder
{
    // AddMember and AddString ignore calls from any object but this one.
    const cSerialObj* lpOwner;
    SerialLayout* lpLayout;
};
// Null outside BuildLayout; the Add calls then do nothing.
thread_local LayoutBuilder* t_lpBuilder = nullptr;

// Shared layouts: an open-addressing table of entries that live as long as the program. Readers
// take no lock; an entry is published with release order after it is complete.
// A run: plain slots that follow each other both in the file and in the record, copied as one.
struct PlainRun
{
    // Counted from the record's cSerialObj address; used only while lpAbsolute is null.
    std::ptrdiff_t nOffset;
    void* lpAbsolute;
    std::size_t nBytes;
};

// Not changed after it is published, which is what lets readers use it without a lock.
struct SharedLayout
{
    const std::type_info* lpType;
    std::uint32_t nVersion;
    SerialLayout layout;
    // Every plain slot of the layout, in order, merged into runs.
    std::vector<PlainRun> vRuns;
};

// The file packs the slots without gaps, so slots can be joined wherever the record has no gap
// either. Slots of 4, 4 and 8 bytes at offsets 8, 12 and 16 become one run of 16 bytes at 8; with
// the last one at 24 instead, it starts a run of its own.
std::vector<PlainRun> MergeRuns(const SerialLayout& layout)
{
    std::vector<PlainRun> vRuns;
    for (const SerialPlainSlot& slot : layout.vPlain) {
        // Absolute slots are kept out of the test because their nOffset is a mere 0 and says
        // nothing about where they lie.
        if (!vRuns.empty() && !slot.lpAbsolute && !vRuns.back().lpAbsolute &&
            vRuns.back().nOffset + static_cast<std::ptrdiff_t>(vRuns.back().nBytes) == slot.nOffset)
            vRuns.back().nBytes += slot.nBytes;
        else
            vRuns.push_back({slot.nOffset, slot.lpAbsolute, slot.nBytes});
    }
    return vRuns;
}

inline void* RunAt(const PlainRun& run, const cSerialObj* lpRecord)
{
    return run.lpAbsolute ? run.lpAbsolute
                          : const_cast<char*>(reinterpret_cast<const char*>(lpRecord)) + run.nOffset;
}
// Must stay a power of two: the hash and the probing wrap with kLayoutSlots - 1 as a mask.
constexpr std::size_t kLayoutSlots = 1 << 14;
std::atomic<const SharedLayout*> s_Layouts[kLayoutSlots];
// Taken by any thread that reads or writes a record, also one that may be ended by force.
cExitSafeLock s_LayoutLock;

std::size_t LayoutHash(const std::type_info* lpType, std::uint32_t nVersion)
{
    // The lowest address bits vary little because of alignment, so they are dropped.
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(lpType) >> 4;
    h = (h ^ (static_cast<std::uint64_t>(nVersion) * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    // The index comes from the upper half of the product, where the multiplication has mixed in
    // the lower bits.
    return static_cast<std::size_t>(h >> 40) & (kLayoutSlots - 1);
}

// The slot holding the layout of (type, version), or the empty slot where it belongs; null when
// the table is full.
std::atomic<const SharedLayout*>* FindSlot(const std::type_info* lpType, std::uint32_t nVersion,
                                           const SharedLayout*& lpFound)
{
    std::size_t i = LayoutHash(lpType, nVersion);
    // Linear probing, wrapping at the end of the table. Entries are never removed, so the first
    // empty slot proves that the key is not stored.
    for (std::size_t n = 0; n < kLayoutSlots; ++n, i = (i + 1) & (kLayoutSlots - 1)) {
        // Pairs with the release store in SharedLayoutOf: whoever sees the pointer also sees the
        // finished entry behind it.
        const SharedLayout* lpEntry = s_Layouts[i].load(std::memory_order_acquire);
        if (!lpEntry || (lpEntry->nVersion == nVersion && lpEntry->lpType == lpType)) {
            lpFound = lpEntry;
            return &s_Layouts[i];
        }
    }
    lpFound = nullptr;
    return nullptr;
}

// The shared layout of a record's class for a data version, built on first use.
const SharedLayout& SharedLayoutOf(const cSerialObj& record, std::uint32_t nVersion)
{
    // One layout serves every object of the class, whichever record was first. RegisterMembers
    // must therefore list the same members in the same order for each object of a class and
    // version, and not depend on the record's contents.
    const std::type_info* lpType = &typeid(record);
    const SharedLayout* lpFound = nullptr;
    if (FindSlot(lpType, nVersion, lpFound) && lpFound)
        return *lpFound;
    // Built before the lock is taken, so RegisterMembers never runs under it. Two threads may
    // build the same layout at once; the search is repeated under the lock, and the later thread
    // deletes its own and uses the published one.
    SharedLayout* lpNew = new SharedLayout{lpType, nVersion, record.BuildLayout(nVersion), {}};
    lpNew->vRuns = MergeRuns(lpNew->layout);
    std::lock_guard<cExitSafeLock> lock(s_LayoutLock);
    std::atomic<const SharedLayout*>* lpSlot = FindSlot(lpType, nVersion, lpFound);
    if (lpSlot && lpFound) {
        delete lpNew;
        return *lpFound;
    }
    if (!lpSlot) {
        // The table is full (thousands of classes and versions): the layouts beyond it are kept
        // per thread, as long as the thread.
        thread_local std::map<std::pair<const std::type_info*, std::uint32_t>, std::unique_ptr<SharedLayout>> t_Overflow;
        std::unique_ptr<SharedLayout>& lpKept = t_Overflow[{lpType, nVersion}];
        if (lpKept)
            delete lpNew;
        else
            lpKept.reset(lpNew);
        return *lpKept;
    }
    // Has to come after vRuns is filled, as other threads may use the entry from this moment on.
    lpSlot->store(lpNew, std::memory_order_release);
    return *lpNew;
}

// Reads the registered part of a record with a layout (and its runs, when the file stores every
// plain slot); members change only when all of it was read.
int ReadRegisteredPart(cSerialObj& record, cDataFile& file, const SerialLayout& layout, const std::vector<PlainRun>* lpRuns)
{
    char* const lpBase = reinterpret_cast<char*>(&record);
    // The whole registered part is checked in the file's buffer first, then copied: no member
    // changes unless all of it is there.
    const unsigned char* p = file.Peek(4);
    if (!p) {
        file.Fail();
        return 0;
    }
    const std::uint32_t plainCount = GetLE32(p);
    // A smaller count is accepted: the stored values fill the first members and the rest keep what
    // they hold. A larger one cannot be placed, since the sizes of the extra members are unknown.
    if (plainCount > layout.vPlain.size()) {
        WriteErrorLogF("record: %u plain members stored, %u known for version %u", plainCount,
                       static_cast<unsigned>(layout.vPlain.size()), g_FileDataVersion);
        file.Fail();
        return 0;
    }
    // The entry at index n is the size of the first n slots, so the full count is a valid index
    // too.
    const std::uint64_t plainBytes = layout.vPlainBytesBefore[plainCount];
    // The 8 bytes are the two counts. The sum is compared in 64 bits, before it is narrowed to
    // size_t below.
    if (plainBytes + 8 > file.Remaining()) {
        file.Fail();
        return 0;
    }
    std::size_t nNeed = static_cast<std::size_t>(plainBytes) + 8;
    p = file.Peek(nNeed);
    if (!p)
        return 0;
    // The string count is the last 4 bytes of the part seen so far: with 20 plain bytes nNeed is
    // 28 and the count lies at offset 24.
    const std::uint32_t strCount = GetLE32(p + nNeed - 4);
    if (strCount > layout.vStr.size()) {
        WriteErrorLogF("record: %u strings stored, %u known for version %u", strCount,
                       static_cast<unsigned>(layout.vStr.size()), g_FileDataVersion);
        file.Fail();
        return 0;
    }
    // Text lengths: each u32 L is 1 (empty) or 2 to kMaxStoredTextSize bytes that follow.
    const std::size_t nStrStart = nNeed;
    // Each length tells where the next one lies, so nNeed grows text by text: an empty text adds
    // 4, "ab" adds 4 + 3. Every Peek starts at the record's beginning again, and p is used only as
    // the latest call returned it.
    for (std::uint32_t i = 0; i < strCount; ++i) {
        p = file.Peek(nNeed + 4);
        if (!p) {
            file.Fail();
            return 0;
        }
        const std::uint32_t len = GetLE32(p + nNeed);
        if (len == 0 || len > kMaxStoredTextSize) {
            WriteErrorLogF("data file: bad text length %u", len);
            file.Fail();
            return 0;
        }
        nNeed += 4 + (len == 1 ? 0 : len);
    }
    p = file.Peek(nNeed);
    if (!p) {
        file.Fail();
        return 0;
    }

    // Everything is there: now the members take their values.
    const unsigned char* q = p + 4;
    // Runs fit only a complete list; with fewer stored members a run could reach past the last one
    // and take string data for values.
    if (lpRuns && plainCount == layout.vPlain.size()) {
        for (const PlainRun& run : *lpRuns) {
            CopyMember(run.lpAbsolute ? run.lpAbsolute : lpBase + run.nOffset, q, run.nBytes);
            q += run.nBytes;
        }
    } else {
        for (std::uint32_t i = 0; i < plainCount; ++i) {
            const SerialPlainSlot& slot = layout.vPlain[i];
            CopyMember(slot.lpAbsolute ? slot.lpAbsolute : lpBase + slot.nOffset, q, slot.nBytes);
            q += slot.nBytes;
        }
    }
    q = p + nStrStart;
    for (std::uint32_t i = 0; i < strCount; ++i) {
        const std::uint32_t len = GetLE32(q);
        q += 4;
        const SerialStrSlot& slot = layout.vStr[i];
        std::string& text = slot.lpAbsolute ? *slot.lpAbsolute : *reinterpret_cast<std::string*>(lpBase + slot.nOffset);
        if (len == 1) {
            text.clear();
            continue;
        }
        // The text ends at its first zero byte; when there is none, all len bytes are text.
        const void* nul = std::memchr(q, '\0', len);
        const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - q) : len;
        // True when the zero is missing or is not the last byte. The text is still accepted, and
        // the file only takes note of it.
        if (n + 1 != len)
            file.NoteLooseText();
        text.assign(reinterpret_cast<const char*>(q), n);
        // Advances by the stored length, not by n, or bytes after an early zero would be read as
        // the next length.
        q += len;
    }
    // The read position moves only here, after everything has been taken over.
    file.Skip(nNeed);
    return 1;
}

} // namespace

cSerialObj::cSerialObj() = default;

// Takes nothing from the source; the members belong to the derived class, whose copy constructor
// has to see to them.
cSerialObj::cSerialObj(const cSerialObj&)
{
}

cSerialObj& cSerialObj::operator=(const cSerialObj& src)
{
    if (this != &src)
        Assign(src);
    return *this;
}

cSerialObj::~cSerialObj() = default;

// Does nothing by default. IsEqual calls it on both records, and Assign on the source, with
// g_DataVersion.
void cSerialObj::VersionHook(std::uint32_t)
{
}

// By default a record has no members and is stored as two zero counts, 8 bytes. An override lists
// its members through the Add calls, and their order is the order in the file.
void cSerialObj::RegisterMembers(std::uint32_t)
{
}

// Drops what has been listed so far in the layout being built for this object, so that a class can
// start its list afresh; at any other time it has no effect.
void cSerialObj::ClearRegistrations()
{
    if (t_lpBuilder && t_lpBuilder->lpOwner == this) {
        t_lpBuilder->lpLayout->vPlain.clear();
        t_lpBuilder->lpLayout->vStr.clear();
    }
}

// In all four Add calls for plain members nCount is a number of elements, not bytes: AddShort with
// 3 covers 6 bytes.
void cSerialObj::AddByte(void* lpData, std::int32_t nCount)
{
    AddMember({this, lpData, nCount, 1});
}

void cSerialObj::AddShort(void* lpData, std::int32_t nCount)
{
    AddMember({this, lpData, nCount, 2});
}

void cSerialObj::AddInt(void* lpData, std::int32_t nCount)
{
    AddMember({this, lpData, nCount, 4});
}

void cSerialObj::AddDouble(double* lpData, std::int32_t nCount)
{
    AddMember({this, lpData, nCount, 8});
}

void cSerialObj::AddMember(const SerialPlainEntry& entry)
{
    if (!t_lpBuilder || t_lpBuilder->lpOwner != this)
        return;
    SerialLayout& layout = *t_lpBuilder->lpLayout;
    bool widthOk = entry.nWidth == 1 || entry.nWidth == 2 || entry.nWidth == 4 || entry.nWidth == 8;
    if (!entry.lpData || entry.nCount < 0 || !widthOk) {
        char text[kLineBufferSize];
        FormatBounded(text, sizeof(text), "err S[%d] ( %d , %d )", static_cast<int>(layout.vPlain.size()),
                      static_cast<int>(entry.nCount), static_cast<int>(entry.nWidth));
        // A bad entry is reported and left out of the layout, so the entries after it move up one
        // place.
        ReportFault(text);
        return;
    }
    const std::ptrdiff_t nOffset = static_cast<const char*>(entry.lpData) - reinterpret_cast<const char*>(this);
    // A distance of 65535 bytes is still a member, 65536 is not. Registered members must start
    // within that reach of the record, since an absolute slot means the same address for every
    // object of the class.
    const bool bMember = nOffset > -kMaxMemberDistance && nOffset < kMaxMemberDistance;
    const std::size_t nBytes = static_cast<std::size_t>(entry.nWidth) * static_cast<std::size_t>(entry.nCount);
    layout.vPlain.push_back({bMember ? nOffset : 0, bMember ? nullptr : entry.lpData, entry.nCount, entry.nWidth, nBytes});
}

void cSerialObj::AddString(std::string* lpStr)
{
    if (!t_lpBuilder || t_lpBuilder->lpOwner != this)
        return;
    if (!lpStr) {
        ReportFault("err S[str] ( null )");
        return;
    }
    const std::ptrdiff_t nOffset = reinterpret_cast<const char*>(lpStr) - reinterpret_cast<const char*>(this);
    // g_ObsoleteStr stays absolute even when it happens to lie near the record: its distance would
    // be wrong for the next object that uses the layout.
    const bool bMember = lpStr != &g_ObsoleteStr && nOffset > -kMaxMemberDistance && nOffset < kMaxMemberDistance;
    t_lpBuilder->lpLayout->vStr.push_back({bMember ? nOffset : 0, bMember ? nullptr : lpStr});
}

SerialLayout cSerialObj::BuildLayout(std::uint32_t nVersion) const
{
    SerialLayout layout;
    LayoutBuilder builder = {this, &layout};
    // The outer builder is put back afterwards, so a layout may be built while another one is
    // being built on the same thread.
    LayoutBuilder* lpOuter = t_lpBuilder;
    t_lpBuilder = &builder;
    // Registration only lists addresses; it changes no member.
    const_cast<cSerialObj*>(this)->RegisterMembers(nVersion);
    t_lpBuilder = lpOuter;
    // Running totals with one entry more than there are slots: sizes 4, 2 and 8 give 0, 4, 6, 14.
    // The last entry is the size of all plain data, which Save relies on even for an empty list.
    layout.vPlainBytesBefore.reserve(layout.vPlain.size() + 1);
    std::uint64_t nTotal = 0;
    layout.vPlainBytesBefore.push_back(0);
    for (const SerialPlainSlot& slot : layout.vPlain) {
        nTotal += slot.nBytes;
        layout.vPlainBytesBefore.push_back(nTotal);
    }
    return layout;
}

// The reference stays valid as long as the program, or as long as the calling thread when the
// table was full.
const SerialLayout& cSerialObj::Layout(std::uint32_t nVersion) const
{
    return SharedLayoutOf(*this, nVersion).layout;
}


// Takes a layout from the caller, for which no runs are at hand, so the plain members are copied
// slot by slot. Unlike Load, it leaves carriage returns in the texts.
int cSerialObj::ReadRegistered(cDataFile& file, const SerialLayout& layout)
{
    return ReadRegisteredPart(*this, file, layout, nullptr);
}

// Uses the layout for g_FileDataVersion, the version of the data being read, where the other
// operations use g_DataVersion. A file not open for reading counts as a failed read.
int cSerialObj::Load(cDataFile& file)
{
    const SharedLayout& shared = SharedLayoutOf(*this, g_FileDataVersion);
    const SerialLayout& layout = shared.layout;
    int ok = file.IsReading() ? ReadRegisteredPart(*this, file, layout, &shared.vRuns) : 0;
    if (!ok) {
        file.Fail();
        return 0;
    }
    if (g_StripCR) {
        // Goes through every string of the layout, also those the file did not store.
        for (const SerialStrSlot& slot : layout.vStr) {
            std::string& s = *StrAt(slot);
            s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
        }
    }
    return 1;
}

// Writes the whole record into one reserved block, so its exact size is worked out first. Returns
// 0 when the block cannot be reserved.
int cSerialObj::Save(cDataFile& file)
{
    const SharedLayout& shared = SharedLayoutOf(*this, g_DataVersion);
    const SerialLayout& layout = shared.layout;
    const std::uint64_t plainBytes = layout.vPlainBytesBefore.back();
    std::size_t nBytes = static_cast<std::size_t>(plainBytes) + 8;
    for (const SerialStrSlot& slot : layout.vStr) {
        std::string& s = *StrAt(slot);
        // Cuts the text in the record itself, not in a copy, so saving can shorten a member. It
        // must precede the size sum, because the writing loop below uses s.size() again and has to
        // arrive at the same total.
        s.resize(StoredTextLength(s));
        nBytes += 4 + (s.empty() ? 0 : s.size() + 1);
    }
    unsigned char* p = file.Reserve(nBytes);
    if (!p)
        return 0;
    PutLE32(p, static_cast<std::uint32_t>(layout.vPlain.size()));
    p += 4;
    for (const PlainRun& run : shared.vRuns) {
        CopyMember(p, RunAt(run, this), run.nBytes);
        p += run.nBytes;
    }
    PutLE32(p, static_cast<std::uint32_t>(layout.vStr.size()));
    p += 4;
    for (const SerialStrSlot& slot : layout.vStr) {
        const std::string& s = *StrAt(slot);
        // The length counts the final zero: "ab" is stored as 3 and three bytes, an empty text as
        // 1 with no bytes after it.
        PutLE32(p, static_cast<std::uint32_t>(s.size() + 1));
        p += 4;
        if (!s.empty()) {
            std::memcpy(p, s.c_str(), s.size() + 1);
            p += s.size() + 1;
        }
    }
    return 1;
}

// Absolute slots are cleared as well, which empties the shared storage they point at.
void cSerialObj::Clear()
{
    const SharedLayout& shared = SharedLayoutOf(*this, g_DataVersion);
    const SerialLayout& layout = shared.layout;
    for (const PlainRun& run : shared.vRuns)
        ZeroMember(RunAt(run, this), run.nBytes);
    for (const SerialStrSlot& slot : layout.vStr)
        StrAt(slot)->clear();
}

// Pairs members by position, as far as the shorter list goes, so the source may be of another
// class. Plain members of different shape are skipped and keep their value. The copy has to allow
// overlap, since absolute slots of both records can name the same address.
void cSerialObj::CopyFrom(const cSerialObj& src)
{
    if (&src == this)
        return;
    const SerialLayout& mine = Layout(g_DataVersion);
    const SerialLayout& theirs = src.Layout(g_DataVersion);
    std::size_t plain = std::min(mine.vPlain.size(), theirs.vPlain.size());
    for (std::size_t i = 0; i < plain; ++i) {
        if (SameShape(mine.vPlain[i], theirs.vPlain[i]))
            std::memmove(PlainAt(mine.vPlain[i]), src.PlainAt(theirs.vPlain[i]), mine.vPlain[i].nBytes);
    }
    std::size_t strs = std::min(mine.vStr.size(), theirs.vStr.size());
    for (std::size_t i = 0; i < strs; ++i)
        *StrAt(mine.vStr[i]) = *src.StrAt(theirs.vStr[i]);
}

// Compares by layout and not by class: records of two classes are equal when their lists match in
// shape and value. The hooks run first, through const_cast, as they may change a record.
int cSerialObj::IsEqual(const cSerialObj& other) const
{
    const_cast<cSerialObj*>(this)->VersionHook(g_DataVersion);
    const_cast<cSerialObj&>(other).VersionHook(g_DataVersion);
    const SerialLayout& mine = Layout(g_DataVersion);
    const SerialLayout& theirs = other.Layout(g_DataVersion);
    if (mine.vPlain.size() != theirs.vPlain.size() || mine.vStr.size() != theirs.vStr.size())
        return 0;
    for (std::size_t i = 0; i < mine.vPlain.size(); ++i) {
        const SerialPlainSlot& a = mine.vPlain[i];
        const SerialPlainSlot& b = theirs.vPlain[i];
        if (!SameShape(a, b) || !ElementsEqual(PlainAt(a), other.PlainAt(b), a.nCount, a.nWidth, a.nBytes))
            return 0;
    }
    for (std::size_t i = 0; i < mine.vStr.size(); ++i) {
        // The system's comparison follows the locale and can call texts with different bytes
        // equal; it also stops at the first zero byte.
        const std::string& a = *StrAt(mine.vStr[i]);
        const std::string& b = *other.StrAt(theirs.vStr[i]);
        // Equal bytes are equal texts; only differing ones need the system's comparison.
        if (a != b && lstrcmpA(a.c_str(), b.c_str()) != 0)
            return 0;
    }
    return 1;
}

// Copies no member; it only runs the source's VersionHook. A class that needs more from operator=
// has to do it in its own Assign.
void cSerialObj::Assign(const cSerialObj& src)
{
    const_cast<cSerialObj&>(src).VersionHook(g_DataVersion);
}

// The entries point into this record, or at shared storage for absolute slots, so they must not be
// used after the record is gone.
std::vector<SerialPlainEntry> cSerialObj::PlainEntries() const
{
    const SerialLayout& layout = Layout(g_DataVersion);
    std::vector<SerialPlainEntry> entries;
    entries.reserve(layout.vPlain.size());
    for (const SerialPlainSlot& slot : layout.vPlain)
        entries.push_back({const_cast<cSerialObj*>(this), PlainAt(slot), slot.nCount, slot.nWidth});
    return entries;
}

std::vector<SerialStrEntry> cSerialObj::StrEntries() const
{
    const SerialLayout& layout = Layout(g_DataVersion);
    std::vector<SerialStrEntry> entries;
    entries.reserve(layout.vStr.size());
    for (const SerialStrSlot& slot : layout.vStr)
        entries.push_back({const_cast<cSerialObj*>(this), StrAt(slot)});
    return entries;
}

// Covers the strings of the g_DataVersion layout, whereas Load strips those of the file's version.
void cSerialObj::StripCR()
{
    for (const SerialStrSlot& slot : Layout(g_DataVersion).vStr) {
        std::string& s = *StrAt(slot);
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    }
}

int cSerialObj::LoadFromPath(const char* lpPath)
{
    cDataFile* file = OpenDataFileRead(lpPath);
    if (!file)
        return 0;
    int ok = Load(*file);
    // The file is closed after a failed load too; the result is that of Load alone.
    CloseDataFile(file);
    return ok;
}

int cSerialObj::SaveToPath(const char* lpPath)
{
    cDataFile* file = OpenDataFileWrite(lpPath);
    if (!file)
        return 0;
    // A failed Save is passed on through Fail, and the result is what CloseDataFile returns.
    if (!Save(*file))
        file->Fail();
    return CloseDataFile(file);
}

int cSerialObj::LoadLatest(const char* lpPath, const char* lpExt)
{
    char found[MAX_PATH];
    if (!FindLatestNumbered(found, lpPath, lpExt))
        return 0;
    return LoadFromPath(found);
}

// Takes a non-const record because Save may shorten its texts. An empty result means failure:
// cSerialObj::Save writes at least the 8 bytes of the two counts.
std::string StoredBytes(cSerialObj& record)
{
    std::unique_ptr<cDataFile> lpFile = cDataFile::OpenMemoryWrite();
    return record.Save(*lpFile) ? lpFile->TakeWritten() : std::string();
}
