#pragma once
// Small helpers that the dialogs and records of both programs share.
#include <cstdint>
#include <cstring>

// Returns its argument unchanged.
template <class T>
T* PassPointer(T* lpValue)
{
    return lpValue;
}

// Sets the 8 bytes at the address to zero.
inline void ZeroEightBytes(void* lpAddress)
{
    std::memset(lpAddress, 0, 8);
}

// Stores an empty value (null for a pointer or a shared pointer) in the slot and returns the slot.
template <class T>
T* InitOwnedPtr(T* lpSlot)
{
    *lpSlot = T();
    return lpSlot;
}

// Limits *lpValue to nMin .. nMax, stores it and returns it.
int ClampInt(std::int32_t* lpValue, std::int32_t nMin, std::int32_t nMax);
// nIndex + nStep, wrapped: below nLow it becomes nHigh, above nHigh it becomes nLow (a step of one
// walks round the range nLow .. nHigh).
int WrapIndex(int nIndex, int nStep, int nLow, int nHigh);

// The pointer held by a holder whose first word is a pointer (a shared or unique pointer): the
// record a command's shared member holds, null when it holds none.
template <class Holder>
auto ListIterNode(const Holder& holder) -> decltype(holder.get())
{
    return holder.get();
}

// Deletes a buffer allocated with new[] and clears the pointer.
template <class T>
void DeleteWideString(T*& lpBuffer)
{
    delete[] lpBuffer;
    lpBuffer = nullptr;
}
