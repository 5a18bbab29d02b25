#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `contents` so that a crash at any moment leaves either
// the old file or the new one: the text goes to a temporary file in the same
// folder, is synced, renamed over `path`, and the folder is synced so the
// rename itself survives a power cut. Returns an empty string on success,
// else what went wrong.
std::string write_file_atomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace engine
