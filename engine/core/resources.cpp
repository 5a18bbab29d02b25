#include "engine/core/resources.h"

#include <cstdio>
#include <memory>

namespace engine {

namespace {
bool stays_inside(std::string_view relative) {
    const std::filesystem::path p(relative);
    if (p.is_absolute()) return false;
    for (const auto& part : p.lexically_normal()) {
        if (part == "..") return false;
    }
    return true;
}
}  // namespace

std::optional<std::string> Resources::read_text(std::string_view relative) const {
    if (!stays_inside(relative)) return std::nullopt;
    // Plain C reads: a content cache reads its files at every look-up to see
    // that they are unchanged, so this is on the way of every level load.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path_of(relative).c_str(), "rb"),
                                                             &std::fclose);
    if (!in) return std::nullopt;
    std::string text;
    char buffer[16384];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get());
        text.append(buffer, got);
        if (got < sizeof buffer) break;
    }
    return text;
}

bool Resources::exists(std::string_view relative) const {
    std::error_code ec;
    return stays_inside(relative) && std::filesystem::is_regular_file(path_of(relative), ec);
}

}  // namespace engine
