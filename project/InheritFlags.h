#pragma once
// cInheritFlagsOf<N>: the inherit flags of a block, character or item record (one byte per field
// group, stored and compared as read, any length). Up to N bytes live inside the record itself, so
// the hundreds of thousands of cells of a stage's grids hold no heap block for them; a longer list
// (only a damaged or foreign file gives one) goes to the heap. Each record kind holds as many
// bytes inline as its group count needs (cBlockInheritFlags, cCharaInheritFlags,
// cItemInheritFlags), and the object is N + 1 bytes, aligned to one byte so that a record packs it
// among its byte members: the inline bytes share their room with the heap pointer and the heap
// size (copied in and out, as they lie unaligned), and the last byte tells which is held.
// The interface is the part of std::vector<uint8_t> that records and their editors use; it
// converts to and from std::vector<uint8_t> and compares equal to one holding the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "common/SmallHeap.h"

template <std::size_t N>
class cInheritFlagsOf
{
public:
    using value_type = uint8_t;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = uint8_t&;
    using const_reference = const uint8_t&;
    using pointer = uint8_t*;
    using const_pointer = const uint8_t*;
    using iterator = uint8_t*;
    using const_iterator = const uint8_t*;

    // Bytes held without a heap block.
    static constexpr std::size_t kInline = N;

    cInheritFlagsOf() noexcept {}
    explicit cInheritFlagsOf(std::size_t nCount, uint8_t byValue = 0) { assign(nCount, byValue); }
    cInheritFlagsOf(std::initializer_list<uint8_t> init) { assign(init.begin(), init.end()); }
    cInheritFlagsOf(const std::vector<uint8_t>& v) { assign(v.data(), v.data() + v.size()); }
    cInheritFlagsOf(const cInheritFlagsOf& src) { assign(src.data(), src.data() + src.size()); }
    cInheritFlagsOf(cInheritFlagsOf&& src) noexcept { TakeFrom(src); }
    ~cInheritFlagsOf() { FreeHeap(); }

    cInheritFlagsOf& operator=(const cInheritFlagsOf& src)
    {
        if (this != &src)
            assign(src.data(), src.data() + src.size());
        return *this;
    }
    cInheritFlagsOf& operator=(cInheritFlagsOf&& src) noexcept
    {
        if (this != &src) {
            FreeHeap();
            TakeFrom(src);
        }
        return *this;
    }
    cInheritFlagsOf& operator=(const std::vector<uint8_t>& v)
    {
        assign(v.data(), v.data() + v.size());
        return *this;
    }
    cInheritFlagsOf& operator=(std::initializer_list<uint8_t> init)
    {
        assign(init.begin(), init.end());
        return *this;
    }

    operator std::vector<uint8_t>() const { return std::vector<uint8_t>(begin(), end()); }

    std::size_t size() const { return OnHeap() ? HeapSize() : m_nState; }
    bool empty() const { return size() == 0; }
    uint8_t* data() { return OnHeap() ? HeapBytes() : m_aRoom; }
    const uint8_t* data() const { return OnHeap() ? HeapBytes() : m_aRoom; }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    uint8_t& operator[](std::size_t i) { return data()[i]; }
    const uint8_t& operator[](std::size_t i) const { return data()[i]; }
    uint8_t& at(std::size_t i)
    {
        CheckIndex(i);
        return data()[i];
    }
    const uint8_t& at(std::size_t i) const
    {
        CheckIndex(i);
        return data()[i];
    }

    void assign(std::size_t nCount, uint8_t byValue)
    {
        Reserve(nCount, false);
        std::memset(data(), byValue, nCount);
        SetSize(nCount);
    }
    void assign(const uint8_t* lpFirst, const uint8_t* lpLast)
    {
        const std::size_t nCount = static_cast<std::size_t>(lpLast - lpFirst);
        Reserve(nCount, false);
        if (nCount)
            std::memmove(data(), lpFirst, nCount);
        SetSize(nCount);
    }
    void resize(std::size_t nCount, uint8_t byValue = 0)
    {
        const std::size_t nSize = size();
        if (nCount > nSize) {
            Reserve(nCount, true);
            std::memset(data() + nSize, byValue, nCount - nSize);
        }
        SetSize(nCount);
    }
    void push_back(uint8_t byValue)
    {
        resize(size() + 1, byValue);
    }
    void clear() { SetSize(0); }

    friend bool operator==(const cInheritFlagsOf& a, const cInheritFlagsOf& b)
    {
        return SameBytes(a.data(), a.size(), b.data(), b.size());
    }
    friend bool operator!=(const cInheritFlagsOf& a, const cInheritFlagsOf& b) { return !(a == b); }
    friend bool operator==(const cInheritFlagsOf& a, const std::vector<uint8_t>& b)
    {
        return SameBytes(a.data(), a.size(), b.data(), b.size());
    }
    friend bool operator==(const std::vector<uint8_t>& a, const cInheritFlagsOf& b) { return b == a; }
    friend bool operator!=(const cInheritFlagsOf& a, const std::vector<uint8_t>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<uint8_t>& a, const cInheritFlagsOf& b) { return !(b == a); }

private:
    // m_nState while the bytes are on the heap; otherwise it is the count of inline bytes.
    static constexpr uint8_t kOnHeap = 0xFF;
    static_assert(N >= sizeof(uint8_t*) + sizeof(uint32_t) && N < kOnHeap, "the heap pointer and size fit the room");

    bool OnHeap() const { return m_nState == kOnHeap; }

    static bool SameBytes(const uint8_t* a, std::size_t na, const uint8_t* b, std::size_t nb)
    {
        return na == nb && (na == 0 || std::memcmp(a, b, na) == 0);
    }

    void CheckIndex(std::size_t i) const
    {
        if (i >= size())
            throw std::out_of_range("cInheritFlags::at");
    }

    // The bytes the flags can hold without a new block: the inline room, or the usable bytes of
    // the heap block (its size class may give more than was asked for).
    std::size_t Capacity() const { return OnHeap() ? SmallHeapBlockSize(HeapBytes()) : N; }

    // The size of a count that Reserve made room for.
    void SetSize(std::size_t nCount)
    {
        if (OnHeap())
            SetHeapSize(static_cast<uint32_t>(nCount));
        else
            m_nState = static_cast<uint8_t>(nCount);
    }

    // Makes room for nCount bytes; bKeep keeps the bytes held (a resize), otherwise they may go.
    // The flags stay on the heap once there, as a vector keeps its capacity.
    void Reserve(std::size_t nCount, bool bKeep)
    {
        const std::size_t nCapacity = Capacity();
        if (nCount <= nCapacity)
            return;
        if (nCount > 0xFFFFFFFFu)
            throw std::length_error("cInheritFlags");
        const std::size_t nNew = std::max(nCount, nCapacity * 2);
        uint8_t* lpNew = new uint8_t[nNew];
        const std::size_t nSize = size();
        if (bKeep && nSize)
            std::memcpy(lpNew, data(), nSize);
        FreeHeap();
        std::memcpy(m_aRoom, &lpNew, sizeof lpNew);
        m_nState = kOnHeap;
        SetHeapSize(static_cast<uint32_t>(bKeep ? nSize : 0));
    }

    void FreeHeap()
    {
        if (OnHeap())
            delete[] HeapBytes();
        m_nState = 0;
    }

    // Takes src's bytes (its heap block, if any); src is left empty and inline.
    void TakeFrom(cInheritFlagsOf& src) noexcept
    {
        m_nState = src.m_nState;
        std::memcpy(m_aRoom, src.m_aRoom, src.OnHeap() ? kHeapRoom : src.m_nState);
        src.m_nState = 0;
    }

    // On the heap, the room holds the block's pointer and then the u32 byte count.
    static constexpr std::size_t kHeapRoom = sizeof(uint8_t*) + sizeof(uint32_t);
    uint8_t* HeapBytes() const
    {
        uint8_t* lpBytes;
        std::memcpy(&lpBytes, m_aRoom, sizeof lpBytes);
        return lpBytes;
    }
    uint32_t HeapSize() const
    {
        uint32_t nSize;
        std::memcpy(&nSize, m_aRoom + sizeof(uint8_t*), sizeof nSize);
        return nSize;
    }
    void SetHeapSize(uint32_t nSize) { std::memcpy(m_aRoom + sizeof(uint8_t*), &nSize, sizeof nSize); }

    uint8_t m_aRoom[N];
    uint8_t m_nState = 0;
};

// The flags of each record kind: inline room for its group count (Inherit.h), at least the room of
// the heap pointer and size. Blocks and items have a little to spare, which their records' sizes
// leave free anyway.
using cBlockInheritFlags = cInheritFlagsOf<15>;
using cCharaInheritFlags = cInheritFlagsOf<37>;
using cItemInheritFlags = cInheritFlagsOf<15>;
static_assert(sizeof(cCharaInheritFlags) == 38 && alignof(cCharaInheritFlags) == 1, "no room beyond the state byte");
