/*
 * Finds the native pixel size of a sprite by scanning the start tag of its SVG file, without a
 * full XML parser. native_size answers from sizes_; on a miss read_native_size checks the name,
 * reads the file through the world's resources and hands the text to svg_native_size. That takes
 * width and height from svg_root_attributes and converts them with pixels_of. A failure at any
 * step comes back as an empty optional, and native_size remembers it just like a size, so a file
 * that appears later under that name is not looked at again.
 */
#include "engine/ui/sprite_catalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The cast matters: std::isalnum is undefined for negative values, which a plain char may hold for
// bytes above 127. The colon keeps prefixed names such as "svg:svg" in one piece.
bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == ':' || c == '.';
}

// Skips the prolog in front of the root element: the XML declaration,
// processing instructions, comments, a doctype and white space. Returns the
// position of the root's '<', or npos.
std::size_t root_start(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (is_space(text[at])) {
            ++at;
            continue;
        }
        // Plain text in front of the first tag means there is no root to find.
        if (text[at] != '<') return std::string_view::npos;
        const std::string_view rest = text.substr(at);
        std::string_view close;
        if (rest.starts_with("<?")) {
            close = "?>";
        } else if (rest.starts_with("<!--")) {
            close = "-->";
        } else if (rest.starts_with("<!")) {
            close = ">";  // a doctype without an internal subset
        } else {
            return at;
        }
        // For "<?xml?><svg" the close is found at 5 and the scan goes on at 7, the root's '<'.
        // Starting two characters in keeps the '?' of "<?>" from serving as both opening and
        // closing mark.
        const std::size_t end = text.find(close, at + 2);
        if (end == std::string_view::npos) return std::string_view::npos;
        at = end + close.size();
    }
    return std::string_view::npos;
}

// A length in pixels: a number, optionally followed by "px".
std::optional<float> pixels_of(std::string_view value) {
    while (!value.empty() && is_space(value.front())) value.remove_prefix(1);
    while (!value.empty() && is_space(value.back())) value.remove_suffix(1);
    // "128px" becomes "128". "128 px" keeps its inner space and is refused below, because the
    // number must fill the whole value.
    if (value.ends_with("px")) value.remove_suffix(2);
    if (value.empty()) return std::nullopt;
    float number = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    // Written as a negation so that NaN, which from_chars can parse, is refused along with zero
    // and negatives.
    if (!(number > 0.0f)) return std::nullopt;
    return number;
}

// A sprite name is a path below the sprites folder ("ui/btn_close"); one that
// climbs out of it or starts at the root would read some other content file.
bool is_sprite_name(std::string_view sprite) {
    if (sprite.empty() || sprite.front() == '/' || sprite.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: "ui/" gives "ui" and then an
    // empty part at 3, which is refused. "ui/btn" ends with start at 7, past its size of 6.
    while (start <= sprite.size()) {
        const std::size_t end = std::min(sprite.find('/', start), sprite.size());
        const std::string_view part = sprite.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<std::map<std::string, std::string, std::less<>>> svg_root_attributes(std::string_view svg) {
    const std::size_t start = root_start(svg);
    if (start == std::string_view::npos) return std::nullopt;
    std::size_t at = start + 1;
    std::size_t name_end = at;
    while (name_end < svg.size() && is_name_char(svg[name_end])) ++name_end;
    const std::string_view element = svg.substr(at, name_end - at);
    // A root with a namespace prefix, as in "<svg:svg", counts too.
    if (element != "svg" && !(element.ends_with(":svg"))) return std::nullopt;
    at = name_end;

    std::map<std::string, std::string, std::less<>> attributes;
    while (true) {
        const std::size_t before_space = at;
        while (at < svg.size() && is_space(svg[at])) ++at;
        if (at >= svg.size()) return std::nullopt;
        // Only a '>' met between attributes ends the tag; one inside a quoted value is passed over
        // by the search for the closing quote.
        if (svg[at] == '>' || svg.substr(at).starts_with("/>")) return attributes;
        // Attributes are separated from the element name and from each other by space.
        if (at == before_space) return std::nullopt;
        const std::size_t key_start = at;
        while (at < svg.size() && is_name_char(svg[at])) ++at;
        if (at == key_start) return std::nullopt;
        std::string key(svg.substr(key_start, at - key_start));
        while (at < svg.size() && is_space(svg[at])) ++at;
        if (at >= svg.size() || svg[at] != '=') return std::nullopt;
        ++at;
        while (at < svg.size() && is_space(svg[at])) ++at;
        if (at >= svg.size() || (svg[at] != '"' && svg[at] != '\'')) return std::nullopt;
        const char quote = svg[at++];
        const std::size_t value_end = svg.find(quote, at);
        if (value_end == std::string_view::npos) return std::nullopt;
        // If a name is repeated, the last value wins.
        attributes.insert_or_assign(std::move(key), std::string(svg.substr(at, value_end - at)));
        at = value_end + 1;
    }
}

std::optional<Vec2> svg_native_size(std::string_view svg) {
    const auto attributes = svg_root_attributes(svg);
    if (!attributes) return std::nullopt;
    const auto width = attributes->find("width");
    const auto height = attributes->find("height");
    if (width == attributes->end() || height == attributes->end()) return std::nullopt;
    const std::optional<float> w = pixels_of(width->second);
    const std::optional<float> h = pixels_of(height->second);
    if (!w || !h) return std::nullopt;
    return Vec2{*w, *h};
}

std::string SpriteCatalogue::file_of(std::string_view sprite) {
    return "sprites/" + std::string(sprite) + ".svg";
}

// Replaces whatever is stored under the name, including a remembered failure.
void SpriteCatalogue::set_native_size(std::string sprite, Vec2 pixels) {
    sizes_.insert_or_assign(std::move(sprite), pixels);
}

std::optional<Vec2> SpriteCatalogue::native_size(std::string_view sprite) const {
    if (auto it = sizes_.find(sprite); it != sizes_.end()) return it->second;
    std::optional<Vec2> size = read_native_size(sprite);
    // Stores an empty result as well; sizes_ is mutable so that this const query can fill it.
    sizes_.emplace(std::string(sprite), size);
    return size;
}

std::optional<Vec2> SpriteCatalogue::read_native_size(std::string_view sprite) const {
    if (!is_sprite_name(sprite)) return std::nullopt;
    const std::string file = file_of(sprite);
    const std::optional<std::string> text = world_.resources().read_text(file);
    if (!text) return std::nullopt;  // no picture: the asker reports it in its own words
    std::optional<Vec2> size = svg_native_size(*text);
    // Reached only when the file was read, so the warning is about its content, and the cache in
    // native_size keeps it from repeating.
    if (!size) {
        world_.log().warning("sprite catalogue: " + file +
                             " declares no pixel size (positive width and height on its <svg>)");
    }
    return size;
}

}  // namespace engine
