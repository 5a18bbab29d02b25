#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Per-key strings that survive restarts. Keys and values are UTF-8 text; a
// key or value that is not valid UTF-8 is refused with std::invalid_argument
// before anything changes, because the durable form cannot hold it.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<std::string> get_string(std::string_view key) const = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    virtual bool has_key(std::string_view key) const = 0;
    virtual void delete_key(std::string_view key) = 0;
    // Makes every change so far durable. Returns whether the store's durable
    // form now holds everything; a store that writes through on every change
    // only has work to do here after a failed write.
    virtual bool save() = 0;
    // Why the store can neither read what was kept nor keep anything (a
    // folder that cannot be opened, a file where the folder should be);
    // empty when it can. Playing on such a store would lose the session.
    virtual std::string unusable() const { return {}; }
};

// Throws std::invalid_argument unless both are valid UTF-8.
void require_utf8_key_and_value(std::string_view key, std::string_view value);

// Keeps everything in memory: tests, and the default of a World.
class MemoryPreferenceStore : public PreferenceStore {
  public:
    std::optional<std::string> get_string(std::string_view key) const override;
    void set_string(std::string_view key, std::string_view value) override;
    bool has_key(std::string_view key) const override;
    void delete_key(std::string_view key) override;
    bool save() override { return true; }

    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

  private:
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace engine
