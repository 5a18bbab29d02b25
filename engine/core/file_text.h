#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole text of a file named by its path, or why there is none, in words
// a message can end with: "no such file", "is a folder, not a file",
// "cannot be read".
struct FileText {
    std::optional<std::string> text;
    std::string problem;
};

FileText read_file_text(const std::filesystem::path& path);

}  // namespace engine
