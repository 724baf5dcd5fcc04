#pragma once
// cCtrlVector<W>: a dialog's vector of one kind of control wrapper. The dialog sizes it once in its
// constructor (the elements are built in place: wrappers are not copyable), fills each element's
// binding record, and attaches the whole vector with cDlg::AttachCtrls. The dialog's control list
// then holds the addresses of the elements, so a resize after the attach is a programming fault:
// it is reported (ReportFault) and refused.
#include <cstddef>
#include <memory>

#include "common/Vector.h"

// Reports a refused resize of an attached wrapper vector (both logs, then the orderly close).
void ReportAttachedResize(int nSize, int nRequested);

template <class W>
class cCtrlVector
{
public:
    cCtrlVector() = default;
    explicit cCtrlVector(int nSize) { Resize(nSize); }
    cCtrlVector(const cCtrlVector&) = delete;
    cCtrlVector& operator=(const cCtrlVector&) = delete;

    // Replaces the elements with nSize new ones. 0, with nothing changed, once the vector has been
    // attached or for a negative size.
    int Resize(int nSize)
    {
        if (m_bAttached) {
            ReportAttachedResize(m_nSize, nSize);
            return 0;
        }
        if (nSize < 0)
            return 0;
        m_Elems.reset(nSize > 0 ? new W[static_cast<std::size_t>(nSize)] : nullptr);
        m_nSize = nSize;
        return 1;
    }

    // Checked access: a bad index is reported as a checked vector's (cVector) and gives element 0,
    // or a spare element when the vector is empty.
    W& At(int nIndex)
    {
        if (nIndex >= 0 && nIndex < m_nSize)
            return m_Elems[nIndex];
        if (m_nSize > 0) {
            ReportVectorFault(nIndex, static_cast<std::size_t>(m_nSize), sizeof(W));
            return m_Elems[0];
        }
        ReportEmptyVectorFault(nIndex, sizeof(W));
        m_Spare.reset(new W);
        return *m_Spare;
    }

    int Size() const { return m_nSize; }
    W* begin() { return m_Elems.get(); }
    W* end() { return m_Elems.get() + m_nSize; }
    const W* begin() const { return m_Elems.get(); }
    const W* end() const { return m_Elems.get() + m_nSize; }

    // Called by cDlg::AttachCtrls.
    void MarkAttached() { m_bAttached = true; }
    bool IsAttached() const { return m_bAttached; }

private:
    std::unique_ptr<W[]> m_Elems;
    std::unique_ptr<W> m_Spare;
    int m_nSize = 0;
    bool m_bAttached = false;
};
