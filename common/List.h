#pragma once
// cList<T>: a standard list whose indexed access At is checked. A bad index is a programming fault:
// it is reported as "err L[index] ( size , element size )" to both logs, the main window is closed
// in order (ReportFault), and a fallback element is returned, reset to an empty (value-initialised)
// element at every fault, so that the caller can finish its step.
#include <cstddef>
#include <list>

void ReportListFault(int nIndex, std::size_t nSize, std::size_t nElemSize);

template <class T>
class cList : public std::list<T>
{
public:
    using std::list<T>::list;
    cList() = default;

    // The element at the index, reached by walking from the first node.
    T& At(int nIndex)
    {
        if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < this->size()) {
            auto it = this->begin();
            for (int i = 0; i < nIndex; ++i)
                ++it;
            return *it;
        }
        ReportListFault(nIndex, this->size(), sizeof(T));
        static T s_Fallback{};
        s_Fallback = T{};
        return s_Fallback;
    }

    const T& At(int nIndex) const { return const_cast<cList*>(this)->At(nIndex); }

    int Size() const { return static_cast<int>(this->size()); }

    // Erases every node.
    void Clear() { this->clear(); }
    // Erases one node and returns the position of the next.
    typename std::list<T>::iterator Erase(typename std::list<T>::iterator pos) { return this->erase(pos); }
};
