// Saves a record over and over into a FilePreferenceStore until killed; the
// preference kill test stops it with SIGKILL.
//
// Usage: prefs_writer <folder>; prints "ready" once the store is open, then a
// '.' after every save that returned.
// The record under "record" is {"n":N,"pad":"..."} (see
// tests/support/prefs_writer_record.h). Each run continues from the stored N.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/file_preference_store.h"
#include "tests/support/prefs_writer_record.h"

namespace {

long long stored_number(const engine::FilePreferenceStore& store) {
    const auto text = store.get_string("record");
    if (!text) return 0;
    const auto record = nlohmann::json::parse(*text, nullptr, false);
    if (!record.is_object() || !record.contains("n") || !record["n"].is_number_integer()) return -1;
    return record["n"].get<long long>();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_writer <folder>\n");
        return 2;
    }
    engine::FilePreferenceStore store({.folder = argv[1]});
    long long n = stored_number(store);
    if (n < 0) {
        std::fprintf(stderr, "prefs_writer: the stored record is not whole\n");
        return 3;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        ++n;
        nlohmann::json record = nlohmann::json::object();
        record["n"] = n;
        record["pad"] = test_support::writer_pad(n);
        store.set_string("record", record.dump());
        if (!store.save()) {
            std::fprintf(stderr, "prefs_writer: save failed\n");
            return 4;
        }
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
}
