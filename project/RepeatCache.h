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
//
// A file being written keeps the vectors it wrote the same way (cSavedVectors, SaveCowVector).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/CowVector.h"
#include "common/DataFile.h"
#include "project/Cmd.h"
#include "project/Flow.h"

// Vectors kept with their bytes in a file, at most kMaxEntries (the oldest is replaced first).
template <class T>
class cKeptVectors
{
public:
    // Vectors kept at most, and the most bytes one may take (larger ones are not kept).
    static constexpr std::size_t kMaxEntries = 16;
    static constexpr std::size_t kMaxBytes = 64 * 1024;

protected:
    struct Entry
    {
        std::vector<unsigned char> bytes;
        cCowVector<T> kept;
    };
    // Keeps v with its nBytes bytes at p; an empty vector, one of too many bytes or one whose
    // bytes are not at hand (p null) is not kept.
    void KeepBytes(const unsigned char* p, std::uint64_t nBytes, const cCowVector<T>& v)
    {
        if (!p || v.empty() || nBytes == 0 || nBytes > kMaxBytes)
            return;
        Entry entry{std::vector<unsigned char>(p, p + nBytes), v};
        if (m_vEntries.size() < kMaxEntries) {
            m_vEntries.push_back(std::move(entry));
        } else {
            m_vEntries[m_nNext] = std::move(entry);
            m_nNext = (m_nNext + 1) % kMaxEntries;
        }
    }

    std::vector<Entry> m_vEntries;
    std::size_t m_nNext = 0;
};

template <class T>
class cRepeatedVectors : public cKeptVectors<T>
{
public:
    // When the next bytes of the file are those of a kept vector: skips them, gives v the kept
    // vector and returns true. Otherwise nothing is consumed and false is returned.
    bool Reuse(cDataFile& file, cCowVector<T>& v)
    {
        for (const auto& entry : this->m_vEntries) {
            const unsigned char* p = file.Peek(entry.bytes.size());
            if (p && SameBytes(p, entry.bytes.data(), entry.bytes.size())) {
                file.Skip(entry.bytes.size());
                v = entry.kept;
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
        this->KeepBytes(nBytes <= this->kMaxBytes ? file.Consumed(static_cast<std::size_t>(nBytes)) : nullptr, nBytes, v);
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
};

// The flow and command vectors written to one open file whose save left them unchanged, each kept
// (a share of its buffer) with the bytes the save wrote. Stage records mostly share their
// palette entry's flows and commands; a vector that shares a kept buffer has the kept bytes
// written again instead of being copied (its save validates, so it works on a copy of its own),
// validated and saved anew.
//
// Exact for the reasons reading is: the save of a vector depends only on its elements, the data
// version and the database and palette sizes, none of which changes while the file is written;
// and a kept buffer cannot change while the cache holds a share of it.
template <class T>
class cSavedVectors : public cKeptVectors<T>
{
public:
    // When v shares a kept buffer: writes the kept bytes, sets bOk to the write's result and
    // returns true. Otherwise writes nothing and returns false.
    bool Rewrite(cDataFile& file, const cCowVector<T>& v, int& bOk) const
    {
        for (const auto& entry : this->m_vEntries) {
            if (entry.kept.SharesWith(v)) {
                bOk = file.Write(entry.bytes.data(), entry.bytes.size());
                return true;
            }
        }
        return false;
    }
    // Keeps a vector that was just written from nWrittenBefore (the file's Written before the
    // save) to here; one whose bytes are too many or no longer in the write buffer is not kept.
    void Keep(cDataFile& file, std::uint64_t nWrittenBefore, const cCowVector<T>& v)
    {
        const std::uint64_t nBytes = file.Written() - nWrittenBefore;
        this->KeepBytes(nBytes <= this->kMaxBytes ? file.WrittenBytes(static_cast<std::size_t>(nBytes)) : nullptr, nBytes, v);
    }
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
    cSavedVectors<cEdFlow> savedFlows; // flows written (any nesting)
    cSavedVectors<cEdCmd> savedCmds;   // commands written (any nesting)
};

// Saves a vector of records (SaveRecordVector) held in a cCowVector: on a copy of its own, as its
// save may correct it; a vector shared with others is shared again when its save changed nothing,
// and with lpSaved it goes through those saved vectors of the file (cSavedVectors above), whose
// bytes a vector sharing their buffer has written again. An empty vector is its count alone and
// gets no buffer of its own.
template <class T>
int SaveCowVector(cCowVector<T>& v, cDataFile& file, cSavedVectors<T> cRepeatCache::*lpSaved = nullptr)
{
    if (v.empty())
        return file.WriteU32(0);
    if (!v.IsShared())
        return SaveRecordVector(file, v.Edit());
    cRepeatCache* lpCache = lpSaved ? cRepeatCache::Of(file) : nullptr;
    cSavedVectors<T>* lpKept = lpCache ? &(lpCache->*lpSaved) : nullptr;
    int bOk = 0;
    if (lpKept && lpKept->Rewrite(file, v, bOk))
        return bOk;
    const cCowVector<T> original(v);
    const std::uint64_t nBefore = file.Written();
    if (!SaveRecordVector(file, v.Edit()))
        return 0;
    if (v.View() == original.View()) {
        v = original;
        if (lpKept)
            lpKept->Keep(file, nBefore, v);
    }
    return 1;
}
