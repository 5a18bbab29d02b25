#include "engine/core/file_text.h"

#include <cstdio>
#include <memory>

namespace engine {

FileText read_file_text(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return {std::nullopt, "no such file"};
    // An open stream on a folder reads as an empty text on some systems.
    if (status.type() == std::filesystem::file_type::directory)
        return {std::nullopt, "is a folder, not a file"};
    // C stdio rather than a file stream: the streams bring the whole locale
    // machinery with them, a good part of the web page's download.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in) return {std::nullopt, "cannot be read"};
    std::string text;
    char block[16384];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in.get())) > 0;) text.append(block, got);
    if (std::ferror(in.get())) return {std::nullopt, "cannot be read"};
    return {std::move(text), {}};
}

}  // namespace engine
