/*
 * Reads and tests content files under one root folder, after a check of the relative path that
 * looks only at its text.
 */
#include "engine/core/resources.h"

#include "engine/core/file_text.h"

namespace engine {

namespace {
bool stays_inside(std::string_view relative) {
    const std::filesystem::path p(relative);
    if (p.is_absolute()) return false;
    // Normalising first folds inner steps, so "a/../b" passes as "b", while "a/../../b" keeps a
    // leading ".." and is refused.
    for (const auto& part : p.lexically_normal()) {
        if (part == "..") return false;
    }
    return true;
}
}  // namespace

std::optional<std::string> Resources::read_text(std::string_view relative) const {
    if (!stays_inside(relative)) return std::nullopt;
    return read_file_text(path_of(relative)).text;
}

bool Resources::exists(std::string_view relative) const {
    std::error_code ec;
    return stays_inside(relative) && std::filesystem::is_regular_file(path_of(relative), ec);
}

}  // namespace engine
