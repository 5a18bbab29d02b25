#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/preference_store.h"

namespace engine {

// The preferences of the game in a web page: one localStorage entry per key
// ("<prefix><key>"), holding the same text the desktop keeps in its file.
// localStorage writes through at once, so there is nothing left for save()
// unless the browser refused a write (storage full or switched off); such a
// change stays in memory, is reported by save() and tried again there.
class LocalStoragePreferenceStore : public PreferenceStore {
  public:
    explicit LocalStoragePreferenceStore(std::string prefix = "quillon/") : prefix_(std::move(prefix)) {}

    std::optional<std::string> get_string(std::string_view key) const override;
    void set_string(std::string_view key, std::string_view value) override;
    bool has_key(std::string_view key) const override;
    void delete_key(std::string_view key) override;
    bool save() override;

  private:
    std::string entry(std::string_view key) const { return prefix_ + std::string(key); }

    std::string prefix_;
    MemoryPreferenceStore unwritten_;  // changes the browser has not taken yet
};

}  // namespace engine
