#include "common/OwnedPtr.h"

#include <string>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

namespace {

struct Part
{
    int n = 0;
    std::string text;
};

TEST(OwnedPtr, CopiesHoldRecordsOfTheirOwn)
{
    cOwnedPtr<Part> a;
    EXPECT_FALSE(a);
    a.Emplace().n = 3;
    a->text = "move";

    cOwnedPtr<Part> copy(a);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), a.get());
    copy->n = 4;
    EXPECT_EQ(a->n, 3);
    EXPECT_EQ(copy->text, "move");

    // Assigning onto a holder that has a record assigns the values in place.
    Part* lpHeld = copy.get();
    copy = a;
    EXPECT_EQ(copy.get(), lpHeld);
    EXPECT_EQ(copy->n, 3);

    // From an empty holder: the record goes.
    copy = cOwnedPtr<Part>();
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.get(), nullptr);

    // A move hands the record over.
    cOwnedPtr<Part> moved(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(moved->text, "move");
    moved.reset();
    EXPECT_FALSE(moved);
}

TEST(OwnedPtr, AssigningASharedPointerCopiesItsRecord)
{
    boost::shared_ptr<Part> shared = boost::make_shared<Part>();
    shared->n = 7;
    cOwnedPtr<Part> owned;
    owned = shared;
    ASSERT_TRUE(owned);
    EXPECT_NE(owned.get(), shared.get());
    shared->n = 8;
    EXPECT_EQ(owned->n, 7);
    EXPECT_EQ((*owned).n, 7);

    owned = boost::shared_ptr<Part>();
    EXPECT_FALSE(owned);
}

} // namespace
