#pragma once
// cPackedVector<T>: a checked vector of plain values (trivially copyable, at most 4-byte aligned)
// in 12 bytes: the element count and 8 bytes that hold the elements themselves while they fit, or
// else the pointer to a heap block of elements only. The block's usable size (SmallHeapBlockSize)
// is its capacity, so nothing else is stored, and a vector made or loaded at its final size takes
// no more than its size class rounds up to. Commands hold their parameters in it: a large stage
// holds hundreds of thousands, a third of them with at most two. Once on the heap the elements
// stay there, as a standard vector keeps its capacity, until clear.
// The interface is the part of cVector<T> that commands and their users need, with pointers for
// iterators; it converts to cVector<T> and compares with std::vector<T>. At reports a bad index as
// cVector's At does. As with any vector that keeps a few elements inside itself, a move or swap of
// the vector itself moves its elements too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>
#include <vector>

#include "common/SmallHeap.h"
#include "common/Vector.h"

template <class T>
class cPackedVector
{
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= sizeof(std::uint32_t),
                  "plain values that the count before them keeps aligned");

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    cPackedVector() noexcept = default;
    explicit cPackedVector(std::size_t nCount, const T& value = T()) { assign(nCount, value); }
    cPackedVector(std::initializer_list<T> init) { assign(init.begin(), init.end()); }
    cPackedVector(const std::vector<T>& v) { assign(v.begin(), v.end()); }
    cPackedVector(const cPackedVector& src) { assign(src.begin(), src.end()); }
    cPackedVector(cPackedVector&& src) noexcept { TakeFrom(src); }
    ~cPackedVector() { FreeBlock(); }

    cPackedVector& operator=(const cPackedVector& src)
    {
        if (this != &src)
            assign(src.begin(), src.end());
        return *this;
    }
    cPackedVector& operator=(cPackedVector&& src) noexcept
    {
        if (this != &src) {
            FreeBlock();
            TakeFrom(src);
        }
        return *this;
    }
    cPackedVector& operator=(std::initializer_list<T> init)
    {
        assign(init.begin(), init.end());
        return *this;
    }
    cPackedVector& operator=(const std::vector<T>& v)
    {
        assign(v.begin(), v.end());
        return *this;
    }

    operator cVector<T>() const { return cVector<T>(begin(), end()); }

    std::size_t size() const { return m_nSize & ~kHeapBit; }
    int Size() const { return static_cast<int>(size()); }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return OnHeap() ? SmallHeapBlockSize(Block()) / sizeof(T) : kInline; }
    T* data() { return Elements(); }
    const T* data() const { return Elements(); }
    iterator begin() { return Elements(); }
    iterator end() { return Elements() + size(); }
    const_iterator begin() const { return Elements(); }
    const_iterator end() const { return Elements() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    T& operator[](std::size_t i) { return Elements()[i]; }
    const T& operator[](std::size_t i) const { return Elements()[i]; }
    T& front() { return Elements()[0]; }
    const T& front() const { return Elements()[0]; }
    T& back() { return Elements()[size() - 1]; }
    const T& back() const { return Elements()[size() - 1]; }
    // Element nIndex; outside the vector, the fault is reported and element 0 (or, for an empty
    // vector, a fresh default value) is returned, as cVector::At does.
    T& At(int nIndex)
    {
        if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < size())
            return Elements()[nIndex];
        return Fallback(nIndex);
    }
    const T& At(int nIndex) const { return const_cast<cPackedVector*>(this)->At(nIndex); }

    void assign(std::size_t nCount, const T& value)
    {
        const T copy = value; // the value may lie in the block that a new count replaces
        std::fill_n(SetCount(nCount, false, nCount), nCount, copy);
    }
    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    void assign(It first, It last)
    {
        const std::size_t nCount = static_cast<std::size_t>(std::distance(first, last));
        std::copy(first, last, SetCount(nCount, false, nCount));
    }
    void assign(std::initializer_list<T> init) { assign(init.begin(), init.end()); }
    void resize(std::size_t nCount, const T& value = T())
    {
        const T copy = value;
        const std::size_t nSize = size();
        T* p = SetCount(nCount, true, nCount);
        if (nCount > nSize)
            std::fill_n(p + nSize, nCount - nSize, copy);
    }
    // Room for nCount elements without a new block (a hint while the elements fit inside).
    void reserve(std::size_t nCount)
    {
        if (OnHeap() && nCount > capacity())
            SetCount(size(), true, nCount);
    }
    void push_back(const T& value)
    {
        const T copy = value;
        const std::size_t nSize = size();
        T* p = SetCount(nSize + 1, true, nSize < capacity() ? nSize + 1 : std::max<std::size_t>(nSize * 2, 4));
        p[nSize] = copy;
    }
    void clear()
    {
        FreeBlock();
        m_nSize = 0;
    }

    friend bool operator==(const cPackedVector& a, const cPackedVector& b) { return Same(a.begin(), a.size(), b.begin(), b.size()); }
    friend bool operator!=(const cPackedVector& a, const cPackedVector& b) { return !(a == b); }
    friend bool operator==(const cPackedVector& a, const std::vector<T>& b) { return Same(a.begin(), a.size(), b.data(), b.size()); }
    friend bool operator==(const std::vector<T>& a, const cPackedVector& b) { return b == a; }
    friend bool operator!=(const cPackedVector& a, const std::vector<T>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<T>& a, const cPackedVector& b) { return !(b == a); }

private:
    // Elements held inside the vector; more go to a block, whose pointer then fills the room.
    static constexpr std::size_t kRoom = sizeof(void*);
    static constexpr std::size_t kInline = kRoom / sizeof(T);
    // Set in m_nSize while the elements are in a block.
    static constexpr std::uint32_t kHeapBit = 0x80000000u;

    static bool Same(const T* a, std::size_t na, const T* b, std::size_t nb)
    {
        return na == nb && std::equal(a, a + na, b);
    }

    bool OnHeap() const { return (m_nSize & kHeapBit) != 0; }
    T* Block() const
    {
        T* p;
        std::memcpy(&p, m_aRoom, sizeof p);
        return p;
    }
    T* Elements() const
    {
        return OnHeap() ? Block() : reinterpret_cast<T*>(const_cast<unsigned char*>(m_aRoom));
    }
    void FreeBlock()
    {
        if (OnHeap())
            SmallHeapFree(Block());
    }
    void TakeFrom(cPackedVector& src) noexcept
    {
        m_nSize = src.m_nSize;
        std::memcpy(m_aRoom, src.m_aRoom, kRoom);
        src.m_nSize = 0;
    }

    // Makes the count nCount and returns the elements: with bKeep the first of the elements held
    // stay, the others are unset. A new block, when the elements do not fit where they are, has
    // room for nRoom elements (at least nCount).
    T* SetCount(std::size_t nCount, bool bKeep, std::size_t nRoom)
    {
        nRoom = std::max(nRoom, nCount);
        if (nRoom <= capacity()) {
            m_nSize = static_cast<std::uint32_t>(nCount) | (m_nSize & kHeapBit);
            return Elements();
        }
        if (nRoom >= kHeapBit / sizeof(T))
            throw std::bad_alloc();
        T* lpNew = static_cast<T*>(SmallHeapAlloc(nRoom * sizeof(T)));
        if (!lpNew)
            throw std::bad_alloc();
        if (bKeep)
            std::memcpy(lpNew, Elements(), std::min(size(), nCount) * sizeof(T));
        FreeBlock();
        std::memcpy(m_aRoom, &lpNew, sizeof lpNew);
        m_nSize = static_cast<std::uint32_t>(nCount) | kHeapBit;
        return lpNew;
    }

    T& Fallback(int nIndex)
    {
        if (!empty()) {
            ReportVectorFault(nIndex, size(), sizeof(T));
            return Elements()[0];
        }
        ReportEmptyVectorFault(nIndex, sizeof(T));
        static T s_Empty;
        s_Empty = T();
        return s_Empty;
    }

    std::uint32_t m_nSize = 0;
    // The elements while they fit, else the block's pointer (copied in and out: it lies 4-aligned).
    alignas(T) unsigned char m_aRoom[kRoom];
};
