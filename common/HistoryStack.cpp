/*
 * Keeps the records in a vector whose last element is the top, so n - 1 and n - 2 index the two
 * newest.
 */
#include "common/HistoryStack.h"

void cHistoryStack::Push(int nMode)
{
    m_Records.push_back(Record{});
    const std::size_t n = m_Records.size();
    if (nMode == 1 && n >= 2)
        m_Records[n - 1] = m_Records[n - 2];
}

void cHistoryStack::Pop(int nMode)
{
    const std::size_t n = m_Records.size();
    if (n < 2)
        return;
    // Copied before pop_back destroys it; n keeps the old size, so with three records n - 2 is 1,
    // the new top.
    const Record removed = m_Records[n - 1];
    m_Records.pop_back();
    Record& top = m_Records[n - 2];
    if (nMode == 0)
        top = Record{};
    else if (nMode == 2)
        top = removed;
}

cHistoryStack::Record* cHistoryStack::Top()
{
    return m_Records.empty() ? nullptr : &m_Records.back();
}

cHistoryStack::Record* cHistoryStack::Below()
{
    const std::size_t n = m_Records.size();
    return n < 2 ? nullptr : &m_Records[n - 2];
}
