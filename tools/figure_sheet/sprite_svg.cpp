/*
 * Turns sprite files into fragments that can sit inside one larger SVG. SpriteFolder::sprite()
 * reads a file on first request and hands its text to parse_sprite_svg(), which finds the root
 * element, works out a viewBox and prefixes the ids in the content. The result, or an empty value
 * with its reason in the error map, is kept under the sprite's name for later requests.
 */
#include "tools/figure_sheet/sprite_svg.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace figure_sheet {

namespace {

std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    // The leading whitespace keeps "width" from matching inside "stroke-width". Only double-quoted
    // values are found.
    const std::regex pattern("\\s" + name + "\\s*=\\s*\"([^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(tag, match, pattern)) return std::nullopt;
    return match[1].str();
}

// Ids, and the references to them, get the prefix.
std::string prefix_ids(const std::string& content, const std::string& prefix) {
    // With prefix "s0_", id="g" becomes id="s0_g", and url(#g) and href="#g" follow it, so
    // references still reach their own definitions.
    std::string out =
        std::regex_replace(content, std::regex("\\bid=\"([^\"]+)\""), "id=\"" + prefix + "$1\"");
    out = std::regex_replace(out, std::regex("url\\(#([^)]+)\\)"), "url(#" + prefix + "$1)");
    return std::regex_replace(out, std::regex("href=\"#([^\"]+)\""), "href=\"#" + prefix + "$1\"");
}

}  // namespace

std::optional<SpriteSvg> parse_sprite_svg(const std::string& text, const std::string& prefix,
                                          std::string& error) {
    const std::size_t open = text.find("<svg");
    const std::size_t open_end = open == std::string::npos ? open : text.find('>', open);
    // The last closing tag is taken, so nested <svg> elements stay within the content.
    const std::size_t close = text.rfind("</svg>");
    if (open_end == std::string::npos || close == std::string::npos || close < open_end) {
        error = "no root <svg> element";
        return std::nullopt;
    }
    const std::string tag = text.substr(open, open_end - open);
    SpriteSvg sprite;
    if (auto box = attribute(tag, "viewBox")) {
        sprite.view_box = *box;
    } else {
        const auto width = attribute(tag, "width");
        const auto height = attribute(tag, "height");
        if (!width || !height) {
            error = "the root <svg> has neither a viewBox nor width and height";
            return std::nullopt;
        }
        // The values are joined as written: width="64" and height="32" give "0 0 64 32".
        sprite.view_box = "0 0 " + *width + " " + *height;
    }
    sprite.content = prefix_ids(text.substr(open_end + 1, close - open_end - 1), prefix);
    return sprite;
}

const std::optional<SpriteSvg>& SpriteFolder::sprite(const std::string& name) {
    // A failed load is stored too, as an empty value, so it is not tried again.
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    const std::filesystem::path path = folder_ / (name + ".svg");
    std::ifstream in(path);
    std::optional<SpriteSvg> result;
    if (!in) {
        errors_[name] = "missing " + path.string();
    } else {
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // The counter advances even when parsing fails, so no two files share a prefix.
        result = parse_sprite_svg(text.str(), "s" + std::to_string(next_prefix_++) + "_", error);
        if (!result) errors_[name] = path.string() + ": " + error;
    }
    // Map entries do not move, so the returned reference stays valid while other sprites are
    // loaded.
    return loaded_.emplace(name, std::move(result)).first->second;
}

}  // namespace figure_sheet
