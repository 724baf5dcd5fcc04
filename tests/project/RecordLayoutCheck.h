#pragma once
// The layout check of a record class: the registration of every record class describes a layout
// that depends on the data version only: two records of a class at different addresses, one of them
// holding other member values, register the same layout at every version from 0 to the current one,
// and the shared layout is that one. Every member entry lies inside the record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/SerialObj.h"
#include "common/DataFile.h"

namespace record_layout {

// Every plain member of the current layout gets other bytes and every string another text.
inline void ChangeEveryMember(cSerialObj& record)
{
    for (const SerialPlainEntry& e : record.PlainEntries())
        std::memset(e.lpData, 0x5A, static_cast<std::size_t>(e.nWidth) * static_cast<std::size_t>(e.nCount));
    for (const SerialStrEntry& e : record.StrEntries()) {
        if (e.lpStr != &g_ObsoleteStr)
            *e.lpStr = "changed";
    }
}

inline ::testing::AssertionResult SameLayout(const SerialLayout& a, const SerialLayout& b)
{
    if (a.vPlain.size() != b.vPlain.size() || a.vStr.size() != b.vStr.size())
        return ::testing::AssertionFailure() << "entry counts " << a.vPlain.size() << "/" << a.vStr.size() << " and "
                                             << b.vPlain.size() << "/" << b.vStr.size();
    for (std::size_t i = 0; i < a.vPlain.size(); ++i) {
        const SerialPlainSlot& x = a.vPlain[i];
        const SerialPlainSlot& y = b.vPlain[i];
        if (x.nOffset != y.nOffset || x.lpAbsolute != y.lpAbsolute || x.nCount != y.nCount || x.nWidth != y.nWidth)
            return ::testing::AssertionFailure() << "plain entry " << i;
    }
    for (std::size_t i = 0; i < a.vStr.size(); ++i) {
        if (a.vStr[i].nOffset != b.vStr[i].nOffset || a.vStr[i].lpAbsolute != b.vStr[i].lpAbsolute)
            return ::testing::AssertionFailure() << "string entry " << i;
    }
    return ::testing::AssertionSuccess();
}

template <class T>
void CheckClass(const char* lpName)
{
    SCOPED_TRACE(lpName);
    // One on the heap, one in a second heap block holding other values: two addresses.
    std::unique_ptr<T> lpFirst(new T());
    std::unique_ptr<T> lpSecond(new T());
    ChangeEveryMember(*lpSecond);
    for (uint32_t v = 0; v <= kDataVersion; ++v) {
        const SerialLayout a = lpFirst->BuildLayout(v);
        const SerialLayout b = lpSecond->BuildLayout(v);
        ASSERT_TRUE(SameLayout(a, b)) << "version " << v;
        // Every member entry lies inside the record; only shared scratch storage is absolute.
        for (const SerialPlainSlot& slot : a.vPlain) {
            ASSERT_EQ(slot.lpAbsolute, nullptr) << "version " << v;
            ASSERT_GE(slot.nOffset, 0);
            ASSERT_LE(static_cast<std::size_t>(slot.nOffset) + slot.nBytes, sizeof(T));
        }
        for (const SerialStrSlot& slot : a.vStr) {
            if (slot.lpAbsolute)
                ASSERT_EQ(slot.lpAbsolute, &g_ObsoleteStr) << "version " << v;
            else
                ASSERT_LE(static_cast<std::size_t>(slot.nOffset) + sizeof(std::string), sizeof(T));
        }
    }
    EXPECT_TRUE(SameLayout(lpSecond->Layout(kDataVersion), lpFirst->BuildLayout(kDataVersion)));
}

} // namespace record_layout
