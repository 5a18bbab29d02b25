#pragma once

#include <string>
#include <string_view>

namespace engine {

// The forms of the mediation's account identifiers: an app id is "a" and 13
// lower-case hexadecimal digits, a placement id "b" and 13, an app key 32.
bool is_ad_app_id(std::string_view text);
bool is_ad_placement_id(std::string_view text);
bool is_ad_app_key(std::string_view text);

// How a secret appears in logs and records: never its characters, only
// whether there is one and how long it is.
std::string mask_secret(std::string_view secret);

// `count` hexadecimal digits, lower- or upper-case as asked.
bool is_hex_digits(std::string_view text, std::size_t count, bool upper_case);

}  // namespace engine
