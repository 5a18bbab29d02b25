// One fuzz program: libFuzzer feeds the harness named by
// QUILLON_FUZZ_HARNESS (fuzz/CMakeLists.txt makes one program a harness).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "fuzz/harnesses.h"

namespace {

void (*harness())(Quillon::fuzz::Bytes) {
    static void (*const run)(Quillon::fuzz::Bytes) = [] {
        for (const Quillon::fuzz::Harness& h : Quillon::fuzz::all_harnesses()) {
            if (h.name == std::string_view(QUILLON_FUZZ_HARNESS)) return h.run;
        }
        std::cerr << "no harness " << QUILLON_FUZZ_HARNESS << "\n";
        std::abort();
    }();
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    harness()(Quillon::fuzz::Bytes(data, size));
    return 0;
}
