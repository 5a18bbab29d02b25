/*
 * Keeps preferences in the browser's localStorage, with unwritten_ holding the values it refused.
 * Writes go to the browser first, reads look in unwritten_ first, and save retries what is left
 * there.
 */
#include "engine/backends/web/local_storage_preference_store.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/web/web_bridge.h"

namespace engine {

std::optional<std::string> LocalStoragePreferenceStore::get_string(std::string_view key) const {
    // A refused value is newer than the stored entry, so it has to win.
    if (std::optional<std::string> pending = unwritten_.get_string(key)) return pending;
    const std::string name = entry(key);
    char* text = quillon_storage_get(name.c_str());
    if (text == nullptr) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
}

void LocalStoragePreferenceStore::set_string(std::string_view key, std::string_view value) {
    require_utf8_key_and_value(key, value);
    const std::string name = entry(key);
    const std::string text(value);
    if (quillon_storage_set(name.c_str(), text.c_str()) != 0) {
        // An older refused value must go, or get_string would keep returning it.
        unwritten_.delete_key(key);
    } else {
        unwritten_.set_string(key, value);
    }
}

bool LocalStoragePreferenceStore::has_key(std::string_view key) const {
    return get_string(key).has_value();
}

void LocalStoragePreferenceStore::delete_key(std::string_view key) {
    // Otherwise save would write the deleted entry back.
    unwritten_.delete_key(key);
    const std::string name = entry(key);
    quillon_storage_remove(name.c_str());
}

bool LocalStoragePreferenceStore::save() {
    // Keys are collected first, because deleting inside the loop would change the entries being
    // walked.
    std::vector<std::string> written;
    for (const auto& [key, value] : unwritten_.entries()) {
        const std::string name = entry(key);
        if (quillon_storage_set(name.c_str(), value.c_str()) != 0) written.push_back(key);
    }
    for (const std::string& key : written) unwritten_.delete_key(key);
    return unwritten_.entries().empty();
}

}  // namespace engine
