#pragma once
// cVector<T>: a standard vector whose indexed access At is checked. A bad index is a programming
// fault: it is reported as "err V[index] ( size , element size )" to both logs, the main window is
// closed in order, and element 0 is returned so that the caller can finish its step.
#include <cstddef>
#include <vector>

// Reports a bad index of a checked vector (both logs, then the orderly close).
void ReportVectorFault(int nIndex, std::size_t nSize, std::size_t nElemSize);
// Reports an access to an empty checked vector, which has no element to return.
void ReportEmptyVectorFault(int nIndex, std::size_t nElemSize);

template <class T>
class cVector : public std::vector<T>
{
public:
    using std::vector<T>::vector;
    cVector() = default;
    cVector(const std::vector<T>& v) : std::vector<T>(v) {}

    T& At(int nIndex)
    {
        if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < this->size())
            return (*this)[nIndex];
        return Fallback(nIndex);
    }

    const T& At(int nIndex) const
    {
        return const_cast<cVector*>(this)->At(nIndex);
    }

    int Size() const { return static_cast<int>(this->size()); }

    // Sets every element to the value and returns the element count (0 for an empty vector).
    int Fill(const T& value)
    {
        for (int i = 0; i < Size(); ++i)
            At(i) = value;
        return Size();
    }

    // Inserts the value before element nIndex, or appends it when nIndex is the size. A position
    // outside 0 .. size is a programming fault: reported as a bad index, nothing inserted, 0.
    int InsertAt(int nIndex, const T& value)
    {
        if (nIndex < 0 || nIndex > Size()) {
            ReportVectorFault(nIndex, this->size(), sizeof(T));
            return 0;
        }
        this->insert(this->begin() + nIndex, value);
        return 1;
    }

    // Removes element nIndex; 0, with nothing removed, when it is outside the vector.
    int EraseAt(int nIndex)
    {
        if (nIndex < 0 || nIndex >= Size())
            return 0;
        this->erase(this->begin() + nIndex);
        return 1;
    }

private:
    T& Fallback(int nIndex)
    {
        if (!this->empty()) {
            ReportVectorFault(nIndex, this->size(), sizeof(T));
            return this->front();
        }
        // An empty vector has no element 0: hand out a fresh default element instead of throwing
        // an exception that nobody catches.
        ReportEmptyVectorFault(nIndex, sizeof(T));
        static T s_Empty;
        s_Empty = T();
        return s_Empty;
    }
};
