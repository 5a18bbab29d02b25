/*
 * Keeps preferences in a map that is filled once, by the constructor, and answers reads from it
 * without touching the disk. A change goes to the map first and then out through write_file, which
 * turns the whole map into JSON. When that fails, dirty_ stays set, so that save() or the next
 * change writes everything again.
 */
#include "engine/prefs/file_preference_store.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/prefs/atomic_file.h"
#include "engine/prefs/preferences_folder.h"

namespace engine {

namespace {

// UTC, in digits and one dash, so the names of files kept aside sort by time and hold no character
// awkward in a path.
std::string timestamp_now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

// log_ may point at own_log_ inside this very object, so a copied store would report into the log
// of another; copying is deleted.
FilePreferenceStore::FilePreferenceStore(Options options)
    : log_(options.log != nullptr ? options.log : &own_log_) {
    std::filesystem::path folder = options.folder.empty() ? default_preferences_folder() : options.folder;
    file_path_ = folder / options.file_name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // is_directory overwrites `error`, so the reason in brackets belongs to whichever call failed,
    // and is left out when the path simply is not a folder.
    if (error || !std::filesystem::is_directory(folder, error)) {
        unusable_ = folder.string() + " is not a folder that can be made or opened" +
                    (error ? " (" + error.message() + ")" : std::string());
        return;
    }
    load_existing_file();
}

void FilePreferenceStore::load_existing_file() {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file_path_, error);
    // A first run: nothing to load and nothing to report. Tested before `error`, which a missing
    // file may set too.
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (error) {
        unusable_ = "cannot look into " + file_path_.parent_path().string() + " (" + error.message() + ")";
        return;
    }
    std::ifstream in(file_path_, std::ios::binary);
    // On some systems a folder opens as a stream without complaint, so the type is checked as
    // well.
    if (status.type() != std::filesystem::file_type::regular || !in.is_open()) {
        unusable_ = file_path_.string() + " cannot be read" +
                    (status.type() == std::filesystem::file_type::directory ? " (it is a folder)" : "");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();

    const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    // An empty file ends up here too, since no text at all is not JSON.
    if (parsed.is_discarded()) return keep_broken_file_aside("is not valid JSON");
    if (!parsed.is_object()) return keep_broken_file_aside("is not a JSON object");
    // Filled on the side and moved into entries_ only once each value has passed: a single number
    // among the strings leaves the store empty, not half loaded.
    std::map<std::string, std::string, std::less<>> entries;
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string()) return keep_broken_file_aside("holds a value that is not a string");
        entries.emplace(key, value.get<std::string>());
    }
    entries_ = std::move(entries);
}

void FilePreferenceStore::keep_broken_file_aside(std::string_view reason) {
    // The broken file is the only copy of whatever the player had: move it
    // out of the way rather than overwrite it, so it can still be looked at.
    const std::string base = file_path_.string() + ".broken-" + timestamp_now();
    std::filesystem::path aside = base;
    std::error_code error;
    // rename would replace a file of that name, so a second broken file within the same second
    // gets "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
    std::filesystem::rename(file_path_, aside, error);
    if (error) {
        log_->error("preferences: " + file_path_.string() + " " + std::string(reason) +
                    " and cannot be moved aside (" + error.message() + "); starting empty");
        return;
    }
    set_aside_file_ = aside;
    log_->error("preferences: " + file_path_.string() + " " + std::string(reason) + "; kept it as " +
                aside.string() + " and started empty");
}

std::optional<std::string> FilePreferenceStore::get_string(std::string_view key) const {
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    return std::nullopt;
}

void FilePreferenceStore::set_string(std::string_view key, std::string_view value) {
    // Has to come before the map changes: dump() throws on invalid UTF-8, so a bad string in
    // entries_ would make later writes throw as well.
    require_utf8_key_and_value(key, value);
    entries_.insert_or_assign(std::string(key), std::string(value));
    write_file();
}

bool FilePreferenceStore::has_key(std::string_view key) const {
    return entries_.contains(key);
}

void FilePreferenceStore::delete_key(std::string_view key) {
    auto it = entries_.find(key);
    // Deleting an absent key costs no disk write.
    if (it == entries_.end()) return;
    entries_.erase(it);
    write_file();
}

bool FilePreferenceStore::save() {
    return !dirty_ || write_file();
}

bool FilePreferenceStore::write_file() {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : entries_) object[key] = value;
    const std::string problem = write_file_atomically(file_path_, object.dump());
    dirty_ = !problem.empty();
    if (dirty_) log_->error("preferences: " + problem);
    return !dirty_;
}

}  // namespace engine
