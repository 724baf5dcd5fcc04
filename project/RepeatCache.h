#pragma once
// cRepeatCache: the flow vectors of characters and the command vectors of items parsed from one
// open file, each kept with the bytes it was read from. A stage stores every placed character and
// item whole, and most of them carry the flows or commands of their palette entry: a record whose
// vector is stored with the same bytes as a kept one gets the kept vector, shared (cCowVector),
// and the bytes are skipped instead of parsed again.
//
// Sharing is exact: parsing a vector that is not nested in another record's vector depends only on
// its bytes, on the file's version and reading switches, fixed while the file is open, and on the
// database sizes that validation reads, which no load changes. The parser reads its bytes in
// order and decides from them alone where the vector ends, so bytes that begin with a kept
// vector's bytes are that vector, and parse with the same success.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/CowVector.h"
#include "common/DataFile.h"
#include "project/Flow.h"

template <class T>
class cRepeatedVectors
{
public:
    // Vectors kept at most, and the most bytes one may take (larger ones are parsed every time).
    static constexpr std::size_t kMaxEntries = 16;
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // When the next bytes of the file are those of a kept vector: skips them, gives v the kept
    // vector and returns true. Otherwise nothing is consumed and false is returned.
    bool Reuse(cDataFile& file, cCowVector<T>& v)
    {
        for (Entry& entry : m_vEntries) {
            const unsigned char* p = file.Peek(entry.bytes.size());
            if (p && SameBytes(p, entry.bytes.data(), entry.bytes.size())) {
                file.Skip(entry.bytes.size());
                v = entry.parsed;
                return true;
            }
        }
        return false;
    }
    // Keeps a vector just parsed, which took the bytes from nRemainingBefore (the file's
    // Remaining before the parse) to here; an empty vector, or one whose bytes are too many or
    // no longer in the read buffer, is not kept.
    void Keep(cDataFile& file, std::uint64_t nRemainingBefore, const cCowVector<T>& v)
    {
        const std::uint64_t nBytes = nRemainingBefore - file.Remaining();
        if (v.empty() || nBytes == 0 || nBytes > kMaxBytes)
            return;
        const unsigned char* p = file.Consumed(static_cast<std::size_t>(nBytes));
        if (!p)
            return;
        Entry entry{std::vector<unsigned char>(p, p + nBytes), v};
        if (m_vEntries.size() < kMaxEntries) {
            m_vEntries.push_back(std::move(entry));
        } else {
            m_vEntries[m_nNext] = std::move(entry);
            m_nNext = (m_nNext + 1) % kMaxEntries;
        }
    }

private:
    // memcmp == 0 without a call into the run time: the bytes compared are mostly a few hundred,
    // and most differ within them.
    static bool SameBytes(const unsigned char* a, const unsigned char* b, std::size_t n)
    {
        for (; n >= 8; n -= 8, a += 8, b += 8) {
            std::uint64_t x;
            std::uint64_t y;
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            if (x != y)
                return false;
        }
        for (; n; --n, ++a, ++b) {
            if (*a != *b)
                return false;
        }
        return true;
    }

    struct Entry
    {
        std::vector<unsigned char> bytes;
        cCowVector<T> parsed;
    };
    std::vector<Entry> m_vEntries;
    std::size_t m_nNext = 0;
};

struct cRepeatCache : cDataFile::cReadCache
{
    // The cache of an open file, made on first use; null when the file holds another reader's.
    static cRepeatCache* Of(cDataFile& file)
    {
        std::unique_ptr<cDataFile::cReadCache>& lpCache = file.ReadCache();
        if (!lpCache)
            lpCache.reset(new cRepeatCache);
        return dynamic_cast<cRepeatCache*>(lpCache.get());
    }

    cRepeatedVectors<cEdFlow> flows; // flows of characters
    cRepeatedVectors<cEdCmd> cmds;   // commands of items
};
