#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace figure_sheet {

// A sprite file ready to be drawn inside another SVG: its viewBox and its
// content with every id made unique, so that two sprites defining the same
// id (a gradient, say) do not take each other's.
struct SpriteSvg {
    std::string view_box;  // "min-x min-y width height"
    std::string content;   // what lies inside the root <svg> element
};

// Reads sprites from content/sprites/<name>.svg once each.
class SpriteFolder {
  public:
    explicit SpriteFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Empty when the file is missing or has no root <svg>; the reason is in `error`.
    const std::optional<SpriteSvg>& sprite(const std::string& name);
    const std::map<std::string, std::string>& errors() const { return errors_; }

  private:
    std::filesystem::path folder_;
    std::map<std::string, std::optional<SpriteSvg>> loaded_;
    std::map<std::string, std::string> errors_;
    int next_prefix_ = 0;
};

// Parses one sprite file's text; `prefix` is put before every id it defines.
std::optional<SpriteSvg> parse_sprite_svg(const std::string& text, const std::string& prefix,
                                          std::string& error);

}  // namespace figure_sheet
