// The tests' entry point: GoogleTest's own, with the game's stderr held
// back and shown only for the tests that fail.
#include <gtest/gtest.h>

#include "tests/support/failed_test_log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new test_support::FailedTestLog);
    return RUN_ALL_TESTS();
}
