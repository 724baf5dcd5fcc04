#include "common/CowVector.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Texts = cCowVector<std::string>;

TEST(CowVector, CopiesShareUntilOneChanges)
{
    Texts a = {"x", "y"};
    const Texts b(a);
    EXPECT_TRUE(a.SharesWith(b));
    // Reading through a const vector keeps the buffer shared.
    const Texts& constA = a;
    EXPECT_EQ(constA[1], "y");
    EXPECT_EQ(constA.At(0), "x");
    EXPECT_TRUE(a.SharesWith(b));

    struct Row
    {
        const char* lpLabel;
        void (*change)(Texts&);
        std::vector<std::string> expected;
    } rows[] = {
        {"push_back", [](Texts& v) { v.push_back("z"); }, {"x", "y", "z"}},
        {"resize", [](Texts& v) { v.resize(1); }, {"x"}},
        {"clear", [](Texts& v) { v.clear(); }, {}},
        {"element", [](Texts& v) { v[0] = "w"; }, {"w", "y"}},
        {"erase", [](Texts& v) { v.erase(v.begin()); }, {"y"}},
        {"insert", [](Texts& v) { v.insert(v.end(), "z"); }, {"x", "y", "z"}},
        {"Edit", [](Texts& v) { v.Edit().pop_back(); }, {"x"}},
        {"EraseAt", [](Texts& v) { v.EraseAt(1); }, {"x"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        Texts changed(b);
        row.change(changed);
        EXPECT_EQ(changed, row.expected);
        EXPECT_EQ(b, (std::vector<std::string>{"x", "y"}));
        EXPECT_FALSE(changed.SharesWith(b));
    }
}

TEST(CowVector, ReferencesHandedOutStayTheVectorsOwn)
{
    Texts a = {"x", "y"};
    std::string& first = a.At(0);
    const Texts copy(a);
    // A vector that handed out a reference is copied element by element: the reference still
    // points into a, and a change through it reaches no copy.
    EXPECT_FALSE(copy.SharesWith(a));
    first = "changed";
    EXPECT_EQ(a[0], "changed");
    EXPECT_EQ(copy[0], "x");
    // Assignment keeps the elements where they are, as a plain vector's does.
    a = copy;
    EXPECT_EQ(&a.At(0), &first);
    EXPECT_EQ(first, "x");

    // The conversion to the plain vector (for functions that take one) hands out a reference too.
    Texts b = {"p"};
    cVector<std::string>& plain = b;
    const Texts copyB(b);
    plain.push_back("q");
    EXPECT_EQ(b.Size(), 2);
    EXPECT_EQ(copyB.Size(), 1);
}

TEST(CowVector, EmptyVectorsHoldNoBuffer)
{
    Texts empty;
    int nSeen = 0;
    for (std::string& s : empty) {
        s += "never";
        ++nSeen;
    }
    EXPECT_EQ(nSeen, 0);
    EXPECT_EQ(empty.erase(empty.begin(), empty.end()), empty.end());
    EXPECT_EQ(empty.EraseAt(0), 0);
    empty.insert(empty.begin(), "a");
    EXPECT_EQ(empty, (std::vector<std::string>{"a"}));
    // Another empty vector is not changed by any of this.
    EXPECT_TRUE(Texts().empty());
}

}
