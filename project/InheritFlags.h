#pragma once
// cInheritFlags: the inherit flags of a block, character or item record (one byte per field group,
// stored and compared as read, any length). Up to kInline bytes live inside the record itself,
// so the hundreds of thousands of empty cells of a stage's grids hold no heap block for them; a
// longer list (only a damaged or foreign file gives one) goes to the heap.
// The interface is the part of std::vector<uint8_t> that records and their editors use; it
// converts to and from std::vector<uint8_t> and compares equal to one holding the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <vector>

class cInheritFlags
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

    // Bytes held without a heap block: the largest group count of a record kind (characters, 37).
    static constexpr std::size_t kInline = 40;

    cInheritFlags() noexcept {}
    explicit cInheritFlags(std::size_t nCount, uint8_t byValue = 0) { assign(nCount, byValue); }
    cInheritFlags(std::initializer_list<uint8_t> init) { assign(init.begin(), init.end()); }
    cInheritFlags(const std::vector<uint8_t>& v) { assign(v.data(), v.data() + v.size()); }
    cInheritFlags(const cInheritFlags& src) { assign(src.data(), src.data() + src.size()); }
    cInheritFlags(cInheritFlags&& src) noexcept { TakeFrom(src); }
    ~cInheritFlags() { FreeHeap(); }

    cInheritFlags& operator=(const cInheritFlags& src)
    {
        if (this != &src)
            assign(src.data(), src.data() + src.size());
        return *this;
    }
    cInheritFlags& operator=(cInheritFlags&& src) noexcept
    {
        if (this != &src) {
            FreeHeap();
            TakeFrom(src);
        }
        return *this;
    }
    cInheritFlags& operator=(const std::vector<uint8_t>& v)
    {
        assign(v.data(), v.data() + v.size());
        return *this;
    }
    cInheritFlags& operator=(std::initializer_list<uint8_t> init)
    {
        assign(init.begin(), init.end());
        return *this;
    }

    operator std::vector<uint8_t>() const { return std::vector<uint8_t>(begin(), end()); }

    std::size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    uint8_t* data() { return OnHeap() ? m_lpHeap : m_aInline; }
    const uint8_t* data() const { return OnHeap() ? m_lpHeap : m_aInline; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_nSize; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_nSize; }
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
        m_nSize = nCount;
    }
    void assign(const uint8_t* lpFirst, const uint8_t* lpLast)
    {
        const std::size_t nCount = static_cast<std::size_t>(lpLast - lpFirst);
        Reserve(nCount, false);
        if (nCount)
            std::memmove(data(), lpFirst, nCount);
        m_nSize = nCount;
    }
    void resize(std::size_t nCount, uint8_t byValue = 0)
    {
        if (nCount > m_nSize) {
            Reserve(nCount, true);
            std::memset(data() + m_nSize, byValue, nCount - m_nSize);
        }
        m_nSize = nCount;
    }
    void push_back(uint8_t byValue)
    {
        resize(m_nSize + 1, byValue);
    }
    void clear() { m_nSize = 0; }

    friend bool operator==(const cInheritFlags& a, const cInheritFlags& b)
    {
        return SameBytes(a.data(), a.size(), b.data(), b.size());
    }
    friend bool operator!=(const cInheritFlags& a, const cInheritFlags& b) { return !(a == b); }
    friend bool operator==(const cInheritFlags& a, const std::vector<uint8_t>& b)
    {
        return SameBytes(a.data(), a.size(), b.data(), b.size());
    }
    friend bool operator==(const std::vector<uint8_t>& a, const cInheritFlags& b) { return b == a; }
    friend bool operator!=(const cInheritFlags& a, const std::vector<uint8_t>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<uint8_t>& a, const cInheritFlags& b) { return !(b == a); }

private:
    bool OnHeap() const { return m_nCapacity > kInline; }

    static bool SameBytes(const uint8_t* a, std::size_t na, const uint8_t* b, std::size_t nb)
    {
        return na == nb && (na == 0 || std::memcmp(a, b, na) == 0);
    }

    void CheckIndex(std::size_t i) const
    {
        if (i >= m_nSize)
            throw std::out_of_range("cInheritFlags::at");
    }

    // Makes room for nCount bytes; bKeep keeps the bytes held (a resize), otherwise they may go.
    void Reserve(std::size_t nCount, bool bKeep)
    {
        if (nCount <= Capacity())
            return;
        if (nCount > 0xFFFFFFFFu)
            throw std::length_error("cInheritFlags");
        const std::size_t nNew = std::max(nCount, Capacity() * 2);
        uint8_t* lpNew = new uint8_t[nNew];
        if (bKeep && m_nSize)
            std::memcpy(lpNew, data(), m_nSize);
        FreeHeap();
        m_lpHeap = lpNew;
        m_nCapacity = static_cast<uint32_t>(nNew);
    }
    std::size_t Capacity() const { return m_nCapacity; }

    void FreeHeap()
    {
        if (OnHeap())
            delete[] m_lpHeap;
        m_nCapacity = kInline;
    }

    // Takes src's bytes (its heap block, if any); src is left empty and inline.
    void TakeFrom(cInheritFlags& src) noexcept
    {
        m_nSize = src.m_nSize;
        m_nCapacity = src.m_nCapacity;
        if (src.OnHeap())
            m_lpHeap = src.m_lpHeap;
        else
            std::memcpy(m_aInline, src.m_aInline, src.m_nSize);
        src.m_nSize = 0;
        src.m_nCapacity = kInline;
    }

    uint32_t m_nSize = 0;
    uint32_t m_nCapacity = kInline;  // kInline while the bytes are inline
    union {
        uint8_t m_aInline[kInline];
        uint8_t* m_lpHeap;
    };
};
