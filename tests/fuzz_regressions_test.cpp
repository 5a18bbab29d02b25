// The regression corpus of the fuzz harnesses: every file of
// fuzz/regressions/<harness>/ once crashed a loader (or shows a fault that was
// fixed) and is replayed through the same harness function the fuzz program
// runs, so an ordinary build keeps each fault fixed without clang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harnesses.h"

namespace {

const std::filesystem::path kRegressions = QUILLON_FUZZ_REGRESSIONS_DIR;

struct RegressionCase {
    std::string harness;
    std::filesystem::path file;
};

std::vector<RegressionCase> regression_cases() {
    std::vector<RegressionCase> cases;
    for (const auto& folder : std::filesystem::directory_iterator(kRegressions)) {
        if (!folder.is_directory()) continue;
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            cases.push_back({folder.path().filename().string(), file.path()});
    }
    std::sort(cases.begin(), cases.end(),
              [](const RegressionCase& a, const RegressionCase& b) { return a.file < b.file; });
    return cases;
}

const Quillon::fuzz::Harness* harness_named(const std::string& name) {
    for (const Quillon::fuzz::Harness& harness : Quillon::fuzz::all_harnesses()) {
        if (harness.name == name) return &harness;
    }
    return nullptr;
}

class FuzzRegression : public testing::TestWithParam<RegressionCase> {};

TEST_P(FuzzRegression, IsRefusedOrPlayedWithoutAFault) {
    const RegressionCase& c = GetParam();
    const Quillon::fuzz::Harness* harness = harness_named(c.harness);
    ASSERT_NE(harness, nullptr) << "fuzz/regressions/" << c.harness << " names no harness";
    std::ifstream in(c.file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // Anything but the loader's own refusal leaves the harness as an exception.
    harness->run(Quillon::fuzz::Bytes(bytes.data(), bytes.size()));
}

std::string regression_name(const testing::TestParamInfo<RegressionCase>& info) {
    std::string name = info.param.harness + "_";
    for (const char c : info.param.file.filename().string())
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzRegression, testing::ValuesIn(regression_cases()), regression_name);

}  // namespace
