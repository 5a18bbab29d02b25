// A test program of its own for the tests of the failed-test log, with the
// tests' own entry point: its tests log through the engine and pass, fail
// or die, as the test that runs it picks with --gtest_filter.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace {

TEST(Probe, Passes) {
    engine::Log log;
    log.warning("a line of a test that passed");
}

TEST(Probe, Fails) {
    engine::Log log;
    log.warning("a line of a test that failed");
    ADD_FAILURE() << "failing on purpose";
}

TEST(Probe, Dies) {
    engine::Log log;
    log.error("the last line of a test that died");
    std::abort();
}

}  // namespace
