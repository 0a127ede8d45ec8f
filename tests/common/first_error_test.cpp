/*
 * Checks that steps run through one collector all execute despite throws, and that the first
 * exception is the one handed back.
 */
#include "common/first_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(FirstErrorTest, EveryStepRunsAndTheFirstFailureComesBackOnce) {
    common::FirstError error;
    int ran = 0;
    error.Run([&] { ++ran; });
    error.Run([&] {
        ++ran;
        throw std::runtime_error("first");
    });
    error.Run([&] {
        ++ran;
        // A different type from the first, so the catch below tells which was kept.
        throw std::logic_error("second");
    });
    EXPECT_EQ(ran, 3);
    try {
        error.Rethrow();
        ADD_FAILURE() << "nothing rethrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_NO_THROW(error.Rethrow());
}

}  // namespace
