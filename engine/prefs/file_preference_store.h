#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace engine {

// All keys in one JSON object file ({"key":"value",...}) in the user's data
// folder. Every change rewrites the whole file atomically (temporary file in
// the same folder, flushed and synced, renamed over the old one, folder
// synced), so a crash at any moment leaves either the old file or the new one.
//
// A file that is not the store's form when the store opens (not JSON, not an
// object of strings, unreadable) is kept aside as "<file>.broken-<time>", the
// problem is logged, and the store starts empty. A folder or file that
// cannot be opened at all is not broken but out of reach: it is left alone
// and unusable() says why. Opening never throws for file problems; a failed write is logged, the change is
// kept in memory and save() tries again and reports the outcome.
class FilePreferenceStore : public PreferenceStore {
  public:
    struct Options {
        // Empty: default_preferences_folder().
        std::filesystem::path folder;
        std::string file_name = "preferences.json";
        // Where problems are reported; none: a log of the store's own, which
        // writes to stderr.
        Log* log = nullptr;
    };

    explicit FilePreferenceStore(Options options);
    FilePreferenceStore() : FilePreferenceStore(Options{}) {}
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    std::optional<std::string> get_string(std::string_view key) const override;
    void set_string(std::string_view key, std::string_view value) override;
    bool has_key(std::string_view key) const override;
    void delete_key(std::string_view key) override;
    bool save() override;

    std::string unusable() const override { return unusable_; }

    const std::filesystem::path& file_path() const { return file_path_; }
    // Where a broken file found at open was moved, if one was.
    const std::optional<std::filesystem::path>& set_aside_file() const { return set_aside_file_; }

  private:
    void load_existing_file();
    void keep_broken_file_aside(std::string_view reason);
    bool write_file();

    Log own_log_;
    Log* log_;
    std::filesystem::path file_path_;
    std::map<std::string, std::string, std::less<>> entries_;
    std::optional<std::filesystem::path> set_aside_file_;
    std::string unusable_;
    bool dirty_ = false;  // the file lags behind entries_ after a failed write
};

}  // namespace engine
