/*
 * Checks identifiers by length and ASCII character ranges alone, with app and placement ids
 * sharing one prefix test, and reduces a secret to its length for display.
 */
#include "engine/ads/ad_identifiers.h"

namespace engine {

bool is_hex_digits(std::string_view text, std::size_t count, bool upper_case) {
    if (text.size() != count) return false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = upper_case ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f');
        if (!digit && !letter) return false;
    }
    return true;
}

namespace {
bool is_prefixed_id(std::string_view text, char prefix) {
    // The empty test must come first, since front() needs a character; with its prefix, a valid id
    // is 14 characters long.
    return !text.empty() && text.front() == prefix && is_hex_digits(text.substr(1), 13, false);
}
}  // namespace

bool is_ad_app_id(std::string_view text) {
    return is_prefixed_id(text, 'a');
}

bool is_ad_placement_id(std::string_view text) {
    return is_prefixed_id(text, 'b');
}

bool is_ad_app_key(std::string_view text) {
    return is_hex_digits(text, 32, false);
}

std::string mask_secret(std::string_view secret) {
    if (secret.empty()) return "<none>";
    return "<hidden, " + std::to_string(secret.size()) + " characters>";
}

}  // namespace engine
