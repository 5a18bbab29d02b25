/*
 * Holds the UTF-8 check shared by the stores and the store that lives in memory alone. A setter
 * calls the check first, so a refused pair leaves the map as it was.
 */
#include "engine/prefs/preference_store.h"

#include <stdexcept>

#include "engine/prefs/utf8.h"

namespace engine {

// The key is checked first, so when both are bad the message names the key.
void require_utf8_key_and_value(std::string_view key, std::string_view value) {
    if (!is_valid_utf8(key)) throw std::invalid_argument("preference key is not valid UTF-8");
    if (!is_valid_utf8(value)) throw std::invalid_argument("preference value is not valid UTF-8");
}

std::optional<std::string> MemoryPreferenceStore::get_string(std::string_view key) const {
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    return std::nullopt;
}

void MemoryPreferenceStore::set_string(std::string_view key, std::string_view value) {
    require_utf8_key_and_value(key, value);
    // An existing key gets the new value in place of the old one.
    entries_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPreferenceStore::has_key(std::string_view key) const {
    return entries_.contains(key);
}

void MemoryPreferenceStore::delete_key(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

}  // namespace engine
