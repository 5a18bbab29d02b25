/*
 * Walks the text one character at a time, rebuilding each code point from its lead and
 * continuation bytes; the first malformed one ends the scan. Empty text passes.
 */
#include "engine/prefs/utf8.h"

#include <cstdint>

namespace engine {

bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t code = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else {
            // A stray continuation byte (0x80 to 0xBF) or 0xF8 and above.
            return false;
        }
        // Keeps the reads below inside the text when its last character is cut short.
        if (text.size() - i < static_cast<std::size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Indexed by length: C0 80 decodes to 0, below 0x80, so it is refused.
        static constexpr std::uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallestOfLength[length]) return false;  // overlong
        // Surrogate halves are not characters; F4 90 80 80 gives 0x110000, just past the end.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace engine
