#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Content files by path relative to the content folder ("tables/skins.json").
class Resources {
  public:
    explicit Resources(std::filesystem::path root = {}) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    void set_root(std::filesystem::path root) { root_ = std::move(root); }
    std::filesystem::path path_of(std::string_view relative) const { return root_ / relative; }
    // The whole file, or nothing when it cannot be read. Paths that climb out
    // of the content folder are refused.
    std::optional<std::string> read_text(std::string_view relative) const;
    bool exists(std::string_view relative) const;

  private:
    std::filesystem::path root_;
};

}  // namespace engine
