#pragma once
// cOwnedPtr<T>: a record that a command may hold (a movement, a shot, a condition list), owned
// alone: one pointer, null when there is none. Copies copy the record; a copy onto a holder that
// has a record assigns the values in place. A stage holds hundreds of thousands of commands, so
// the holder is one word and the record is the only block.
// Assigning from a holder with get() (a shared pointer, as code that makes records with
// make_shared does) copies the record it holds, or clears this one when it holds none.
#include <cstddef>
#include <type_traits>
#include <utility>

template <class T>
class cOwnedPtr
{
public:
    cOwnedPtr() noexcept = default;
    cOwnedPtr(std::nullptr_t) noexcept {}
    cOwnedPtr(const cOwnedPtr& src) : m_lpRecord(src.m_lpRecord ? new T(*src.m_lpRecord) : nullptr) {}
    cOwnedPtr(cOwnedPtr&& src) noexcept : m_lpRecord(src.m_lpRecord) { src.m_lpRecord = nullptr; }
    ~cOwnedPtr() { delete m_lpRecord; }

    cOwnedPtr& operator=(const cOwnedPtr& src)
    {
        CopyFrom(src.m_lpRecord);
        return *this;
    }
    cOwnedPtr& operator=(cOwnedPtr&& src) noexcept
    {
        if (this != &src) {
            delete m_lpRecord;
            m_lpRecord = src.m_lpRecord;
            src.m_lpRecord = nullptr;
        }
        return *this;
    }
    cOwnedPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }
    template <class Holder, class = std::enable_if_t<std::is_convertible_v<decltype(std::declval<const Holder&>().get()), const T*>>>
    cOwnedPtr& operator=(const Holder& holder)
    {
        CopyFrom(holder.get());
        return *this;
    }

    T* get() const { return m_lpRecord; }
    T& operator*() const { return *m_lpRecord; }
    T* operator->() const { return m_lpRecord; }
    explicit operator bool() const { return m_lpRecord != nullptr; }

    void reset()
    {
        delete m_lpRecord;
        m_lpRecord = nullptr;
    }
    // Replaces the held record (if any) with a new default one and returns it.
    T& Emplace()
    {
        T* lpNew = new T();
        delete m_lpRecord;
        m_lpRecord = lpNew;
        return *lpNew;
    }

private:
    void CopyFrom(const T* lpSrc)
    {
        if (lpSrc == m_lpRecord)
            return;
        if (!lpSrc) {
            reset();
        } else if (m_lpRecord) {
            *m_lpRecord = *lpSrc;
        } else {
            m_lpRecord = new T(*lpSrc);
        }
    }

    T* m_lpRecord = nullptr;
};
