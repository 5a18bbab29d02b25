#pragma once

#include <gtest/gtest.h>

#include <cstdio>

namespace test_support {

// Holds back what the game writes to the standard error stream while a test
// runs and prints it, under a heading, only when the test fails. That is
// where the lines of every engine::Log without a sink go (most worlds a test
// makes have none), and the command line's complaints and the output of the
// programs a test starts, which inherit the stream.
//
// The stream itself is caught, rather than the Log: each world owns its own
// Log, many of them made deep inside the runner or the app, and the engine
// keeps no process-wide hook that every one of them would reach.
//
// A test that dies (a crash, an abort, a sanitizer's report, a termination)
// has what was held back written out as it goes, so that nothing it said is
// lost with it.
class FailedTestLog : public ::testing::EmptyTestEventListener {
  public:
    FailedTestLog();
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

  private:
    std::FILE* held_ = nullptr;  // what the test wrote, while it runs
};

}  // namespace test_support
