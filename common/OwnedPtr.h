#pragma once
// Helpers for the records that a record holds through a shared pointer (a command's movement,
// shot and condition-list records).
#include <boost/shared_ptr.hpp>

// Empties the slot (it then holds no record) and returns it.
template <class T>
boost::shared_ptr<T>& InitOwnedPtr(boost::shared_ptr<T>& slot)
{
    slot.reset();
    return slot;
}

// The record held by the slot, or null when it holds none. The slot keeps the ownership.
template <class T>
T* ListIterNode(const boost::shared_ptr<T>& slot)
{
    return slot.get();
}
