#pragma once
// cSpareNodes<T>: the nodes of a std::list whose elements come and go every frame, kept for reuse.
// An element that ends is moved (spliced) with its node into the spare list instead of being
// destroyed, and a new element takes a spare node back, so that a list of shots or effects of the
// stage makes no heap block once it has been as long before. Splicing moves no element: the
// others keep their addresses and the live list its order. A spare element keeps the values it
// ended with (and the memory of its containers); the caller sets every value it needs again.
#include <iterator>
#include <list>

template <class T>
class cSpareNodes
{
public:
    using Iterator = typename std::list<T>::iterator;

    // Moves the node at pos from live into the spares; the node after it in live.
    Iterator Retire(std::list<T>& live, Iterator pos)
    {
        Iterator next = std::next(pos);
        m_lSpare.splice(m_lSpare.end(), live, pos);
        return next;
    }
    // Moves every node of live into the spares.
    void RetireAll(std::list<T>& live) { m_lSpare.splice(m_lSpare.end(), live); }
    // A node at the end of live: the spare retired last, its element as it was left, or a new
    // value-initialised one when there is no spare.
    T& Append(std::list<T>& live)
    {
        if (m_lSpare.empty())
            live.emplace_back();
        else
            live.splice(live.end(), m_lSpare, std::prev(m_lSpare.end()));
        return live.back();
    }
    // Adds spares until there are at least n, each a new value-initialised element given to warm
    // (which may give its containers the memory they will need), so that the list makes no heap
    // block until it is longer than n.
    template <class Warm>
    void Reserve(std::size_t n, Warm warm)
    {
        while (m_lSpare.size() < n) {
            m_lSpare.emplace_back();
            warm(m_lSpare.back());
        }
    }
    void Reserve(std::size_t n)
    {
        Reserve(n, [](T&) {});
    }
    // Destroys the spares.
    void Clear() { m_lSpare.clear(); }
    std::size_t SpareCount() const { return m_lSpare.size(); }

private:
    std::list<T> m_lSpare;
};
