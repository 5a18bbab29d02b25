#include "engine/core/file_text.h"

#include <fstream>
#include <sstream>

namespace engine {

FileText read_file_text(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return {std::nullopt, "no such file"};
    // An open stream on a folder reads as an empty text on some systems.
    if (status.type() == std::filesystem::file_type::directory)
        return {std::nullopt, "is a folder, not a file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {std::nullopt, "cannot be read"};
    return {text.str(), {}};
}

}  // namespace engine
