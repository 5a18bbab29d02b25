#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/world/world.h"

namespace engine {

// The attributes of an SVG text's root element, by name, with their values
// as written (entities are not expanded). Nothing when the text has no root
// <svg> element or its start tag is malformed.
std::optional<std::map<std::string, std::string, std::less<>>> svg_root_attributes(std::string_view svg);

// The size in pixels that an SVG text declares on its root: its width and
// height attributes, plain numbers or numbers in "px". Nothing when either is
// missing, not positive, or in another unit (percentages have no native size).
std::optional<Vec2> svg_native_size(std::string_view svg);

// The native pixel size of every sprite, by sprite name ("hero/knight/helmet"):
// the width and height declared by the picture content/sprites/<name>.svg,
// read the first time the name is asked for and remembered. Sizes set here
// take precedence, for tests and pictures made at run time.
class SpriteCatalogue : public WorldService {
  public:
    explicit SpriteCatalogue(World& world) : world_(world) {}

    void set_native_size(std::string sprite, Vec2 pixels);
    std::optional<Vec2> native_size(std::string_view sprite) const;

    // Where the picture of a sprite lives, relative to the content folder.
    static std::string file_of(std::string_view sprite);

  private:
    std::optional<Vec2> read_native_size(std::string_view sprite) const;

    World& world_;
    // Also remembers the names without a usable picture, so a missing sprite
    // is read and reported once, not on every query.
    mutable std::map<std::string, std::optional<Vec2>, std::less<>> sizes_;
};

}  // namespace engine
