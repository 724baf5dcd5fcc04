#pragma once
// cCowVector<T>: a checked vector (cVector<T>) whose copies share one buffer until one of them
// changes (copy on write). Records hold their flows and commands in it: the characters and items
// placed on a stage mostly carry the flows and commands of their palette entry, and a copy of
// such a record, or a load that gives it its parent's flows, then costs a count instead of a deep
// copy of every flow and command.
//
// Rules:
// - Reading through a const vector never copies.
// - Every operation that hands out a non-const reference, pointer or iterator (At, operator[],
//   begin, end, front, back, data, emplace_back, insert, erase, the conversion to cVector<T>&)
//   first makes the buffer this vector's own and "pins" it: a pinned vector is copied element by
//   element, as a plain vector is, so references taken from it stay valid and never see the
//   changes of a copy. Assigning to a pinned vector assigns its elements in place.
// - Changes that hand out nothing (push_back, resize, clear, assign, Fill, InsertAt, EraseAt)
//   make the buffer the vector's own without pinning it, and so does Edit, for code that keeps
//   no reference into the vector past its own statement.
// - A const reference into a shared buffer belongs to the buffer: after the vector changes it
//   still shows the old element (as long as another copy holds the buffer).
// The share count is atomic, so copies sharing a buffer may live on different threads; one vector
// is not safe for concurrent use.
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/Vector.h"

template <class T>
class cCowVector
{
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    cCowVector() = default;
    cCowVector(const cCowVector& src) : m_lpRep(src.ShareOrCopy()) {}
    cCowVector(cCowVector&& src) noexcept : m_lpRep(src.m_lpRep) { src.m_lpRep = nullptr; }
    cCowVector(std::initializer_list<T> init) : m_lpRep(init.size() ? new Rep(init) : nullptr) {}
    explicit cCowVector(size_type nCount) : m_lpRep(nCount ? new Rep(nCount) : nullptr) {}
    cCowVector(const std::vector<T>& v) : m_lpRep(v.empty() ? nullptr : new Rep(v)) {}
    cCowVector(cVector<T>&& v) : m_lpRep(v.empty() ? nullptr : new Rep(std::move(v))) {}
    ~cCowVector() { Release(m_lpRep); }

    cCowVector& operator=(const cCowVector& src)
    {
        if (this == &src || (m_lpRep && m_lpRep == src.m_lpRep))
            return *this;
        if (IsPinned()) {
            m_lpRep->v = src.View();
            return *this;
        }
        Rep* lpNew = src.ShareOrCopy();
        Release(m_lpRep);
        m_lpRep = lpNew;
        return *this;
    }
    cCowVector& operator=(cCowVector&& src) noexcept
    {
        if (this != &src) {
            Release(m_lpRep);
            m_lpRep = src.m_lpRep;
            src.m_lpRep = nullptr;
        }
        return *this;
    }
    // Takes the elements of a plain vector (moved) as this vector's own, unshared buffer.
    cCowVector& operator=(cVector<T>&& v)
    {
        if (IsPinned()) {
            m_lpRep->v = std::move(v);
            return *this;
        }
        Rep* lpNew = v.empty() ? nullptr : new Rep(std::move(v));
        Release(m_lpRep);
        m_lpRep = lpNew;
        return *this;
    }
    cCowVector& operator=(const std::vector<T>& v)
    {
        Own().assign(v.begin(), v.end());
        return *this;
    }
    cCowVector& operator=(std::initializer_list<T> init)
    {
        Own().assign(init);
        return *this;
    }

    // Reading.
    const cVector<T>& View() const { return m_lpRep ? m_lpRep->v : Empty(); }
    operator const cVector<T>&() const { return View(); }
    size_type size() const { return View().size(); }
    int Size() const { return View().Size(); }
    bool empty() const { return View().empty(); }
    size_type capacity() const { return View().capacity(); }
    const T& operator[](size_type i) const { return View()[i]; }
    const T& At(int nIndex) const { return View().At(nIndex); }
    const T& front() const { return View().front(); }
    const T& back() const { return View().back(); }
    const T* data() const { return View().data(); }
    const_iterator begin() const { return View().begin(); }
    const_iterator end() const { return View().end(); }
    const_iterator cbegin() const { return View().cbegin(); }
    const_iterator cend() const { return View().cend(); }
    // True when both vectors hold the same buffer (a copy that neither changed since).
    bool SharesWith(const cCowVector& other) const { return m_lpRep && m_lpRep == other.m_lpRep; }
    // True when another vector holds this vector's buffer too (a pinned vector never shares).
    bool IsShared() const { return m_lpRep && m_lpRep->nRefs.load(std::memory_order_acquire) > 1; }

    // Access that hands out references: pins.
    operator cVector<T>&() { return Pin(); }
    T& operator[](size_type i) { return Pin()[i]; }
    T& At(int nIndex) { return Pin().At(nIndex); }
    T& front() { return Pin().front(); }
    T& back() { return Pin().back(); }
    T* data() { return m_lpRep ? Pin().data() : PinEmpty().data(); }
    iterator begin() { return m_lpRep ? Pin().begin() : PinEmpty().begin(); }
    iterator end() { return m_lpRep ? Pin().end() : PinEmpty().end(); }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        return Pin().emplace_back(std::forward<Args>(args)...);
    }
    iterator insert(const_iterator pos, const T& value)
    {
        const difference_type i = pos - View().cbegin();
        cVector<T>& v = Pin();
        return v.insert(v.begin() + i, value);
    }
    iterator insert(const_iterator pos, size_type nCount, const T& value)
    {
        const difference_type i = pos - View().cbegin();
        cVector<T>& v = Pin();
        return v.insert(v.begin() + i, nCount, value);
    }
    template <class It>
    iterator insert(const_iterator pos, It first, It last)
    {
        const difference_type i = pos - View().cbegin();
        cVector<T>& v = Pin();
        return v.insert(v.begin() + i, first, last);
    }
    iterator erase(const_iterator pos)
    {
        const difference_type i = pos - View().cbegin();
        cVector<T>& v = Pin();
        return v.erase(v.begin() + i);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        const difference_type i = first - View().cbegin();
        const difference_type j = last - View().cbegin();
        if (i == j && !m_lpRep)
            return PinEmpty().begin();
        cVector<T>& v = Pin();
        return v.erase(v.begin() + i, v.begin() + j);
    }

    // Changes that hand out nothing: the buffer becomes this vector's own, not pinned.
    cVector<T>& Edit() { return Own(); }
    void push_back(const T& value) { Own().push_back(value); }
    void push_back(T&& value) { Own().push_back(std::move(value)); }
    void pop_back() { Own().pop_back(); }
    void resize(size_type nCount) { Own().resize(nCount); }
    void resize(size_type nCount, const T& value) { Own().resize(nCount, value); }
    void reserve(size_type nCount) { Own().reserve(nCount); }
    void assign(size_type nCount, const T& value) { Own().assign(nCount, value); }
    template <class It>
    void assign(It first, It last)
    {
        Own().assign(first, last);
    }
    void assign(std::initializer_list<T> init) { Own().assign(init); }
    void clear()
    {
        if (IsPinned()) {
            m_lpRep->v.clear();
            return;
        }
        Release(m_lpRep);
        m_lpRep = nullptr;
    }
    void swap(cCowVector& other) noexcept
    {
        std::swap(m_lpRep, other.m_lpRep);
    }
    int Fill(const T& value) { return empty() ? 0 : Own().Fill(value); }
    int InsertAt(int nIndex, const T& value) { return Own().InsertAt(nIndex, value); }
    int EraseAt(int nIndex) { return m_lpRep ? Own().EraseAt(nIndex) : 0; }

    friend bool operator==(const cCowVector& a, const cCowVector& b)
    {
        return a.m_lpRep == b.m_lpRep || a.View() == b.View();
    }
    friend bool operator!=(const cCowVector& a, const cCowVector& b) { return !(a == b); }
    friend bool operator==(const cCowVector& a, const std::vector<T>& b) { return a.View() == b; }
    friend bool operator==(const std::vector<T>& a, const cCowVector& b) { return a == b.View(); }
    friend bool operator!=(const cCowVector& a, const std::vector<T>& b) { return !(a.View() == b); }
    friend bool operator!=(const std::vector<T>& a, const cCowVector& b) { return !(a == b.View()); }

private:
    struct Rep
    {
        template <class... Args>
        explicit Rep(Args&&... args) : v(std::forward<Args>(args)...)
        {
        }
        Rep(std::initializer_list<T> init) : v(init) {}
        std::atomic<long> nRefs{1};
        // Set once the buffer's vector handed out a reference (only that vector holds it then).
        bool bPinned = false;
        cVector<T> v;
    };

    // The one empty vector that vectors without a buffer show; it stays empty.
    static cVector<T>& Empty()
    {
        static cVector<T> s_Empty;
        return s_Empty;
    }
    static void Release(Rep* lpRep)
    {
        if (lpRep && lpRep->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete lpRep;
    }
    // The buffer for a new copy of this vector: shared, or an element copy when pinned.
    Rep* ShareOrCopy() const
    {
        if (!m_lpRep || m_lpRep->v.empty())
            return nullptr;
        if (m_lpRep->bPinned)
            return new Rep(static_cast<const cVector<T>&>(m_lpRep->v));
        m_lpRep->nRefs.fetch_add(1, std::memory_order_relaxed);
        return m_lpRep;
    }
    cVector<T>& Own()
    {
        if (!m_lpRep) {
            m_lpRep = new Rep();
        } else if (m_lpRep->nRefs.load(std::memory_order_acquire) != 1) {
            Rep* lpCopy = new Rep(static_cast<const cVector<T>&>(m_lpRep->v));
            Release(m_lpRep);
            m_lpRep = lpCopy;
        }
        return m_lpRep->v;
    }
    cVector<T>& Pin()
    {
        cVector<T>& v = Own();
        m_lpRep->bPinned = true;
        return v;
    }
    // Iterators of an empty vector that holds no buffer: those of the shared empty vector, which
    // nothing writes through (begin equals end), so nothing needs pinning.
    static cVector<T>& PinEmpty() { return Empty(); }
    bool IsPinned() const { return m_lpRep && m_lpRep->bPinned; }

    // The buffer, shared or not; a pinned vector's buffer is its own (its copies copy elements),
    // so the pinned state is kept with the buffer and a vector is one pointer.
    Rep* m_lpRep = nullptr;
};
