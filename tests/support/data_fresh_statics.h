#pragma once

#include <gtest/gtest.h>

#include "game/content/static_entry_points.h"

namespace test_support {

// A test that starts and ends as a fresh launch: every static entry point of
// the game (holder, run state, formation table, counting display, menus,
// screens, services) reset, so nothing of another test is left over.
// Fixtures that are not gtest fixtures make the same call,
// Quillon::reset_static_entry_points(), when they are made and when they are gone.
class FreshGameStatics : public ::testing::Test {
  protected:
    void SetUp() override { Quillon::reset_static_entry_points(); }
    void TearDown() override { Quillon::reset_static_entry_points(); }
};

}  // namespace test_support
