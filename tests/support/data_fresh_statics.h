#pragma once

#include <gtest/gtest.h>

#include "data_holder.h"

namespace test_support {

// A test that starts and ends with no holder, run state, formation table or
// counting display left over from another test.
class FreshGameStatics : public ::testing::Test {
  protected:
    void SetUp() override { reset_game_statics(); }
    void TearDown() override { reset_game_statics(); }
};

}  // namespace test_support
