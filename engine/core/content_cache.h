#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/resources.h"

namespace engine {

// Parsed content shared by every world handed the same cache: a rig, clip,
// prefab, scene, sound recipe or design table is parsed once for all of
// them instead of once per world. The app (or the tool that runs many
// worlds one after another) owns the cache and passes it to its worlds
// through WorldOptions; a world without one gets a cache of its own, so
// nothing is ever shared that its owner did not mean to share.
//
// What a world gets is const: it may read the parsed form, never change
// it; what it must change it copies. Entries are keyed by the kind of
// form, the content folder and the file's path in it, so worlds of other
// content folders never see each other's files; and the file is read at
// every look-up and parsed again when its text is no longer the text it
// was parsed from, so an edited file (a level editor's, a test's fixture)
// is never answered from an older parse.
class ContentCache {
  public:
    ContentCache() = default;
    ContentCache(const ContentCache&) = delete;
    ContentCache& operator=(const ContentCache&) = delete;

    // The form `parse(text)` makes of the file `relative` of `content`,
    // where `text` is the file's whole text, or none when it cannot be read.
    // `parse` returns a T, or a std::shared_ptr<const T>; it runs only when
    // this cache has no form of that kind made from exactly this text.
    template <class T, class Parse>
    std::shared_ptr<const T> parsed(const Resources& content, std::string_view relative, Parse&& parse) {
        std::optional<std::string> text = content.read_text(relative);
        return form_of<T>(Key{std::type_index(typeid(T)), content.root().string(), std::string(relative)},
                          std::move(text), std::forward<Parse>(parse));
    }

    // The same for a text read elsewhere (a level file given by its path,
    // anywhere on disk), kept under `name`: `parse(text)` runs only when
    // the cache has no form of that kind made from this text under the name.
    template <class T, class Parse>
    std::shared_ptr<const T> parsed_text(std::string_view name, std::string text, Parse&& parse) {
        return form_of<T>(Key{std::type_index(typeid(T)), std::string(), std::string(name)},
                          std::optional<std::string>(std::move(text)), std::forward<Parse>(parse));
    }

    // The cache's one T (made as T() on first use): a part of the cache
    // that keeps forms by something other than a file, the synthesised
    // sounds by their recipes, say. Shared, so that what was made from it
    // may keep it beyond the cache.
    template <class T>
    std::shared_ptr<T> part() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::shared_ptr<void>& slot = parts_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return std::static_pointer_cast<T>(slot);
    }

    // Look-ups answered from an earlier parse, and parses made, so far.
    long hits() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_;
    }
    long parses() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return parses_;
    }

  private:
    using Key = std::tuple<std::type_index, std::string, std::string>;

    template <class T, class Parse>
    std::shared_ptr<const T> form_of(Key key, std::optional<std::string> text, Parse&& parse) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto it = entries_.find(key); it != entries_.end() && it->second.text == text) {
                ++hits_;
                return std::static_pointer_cast<const T>(it->second.form);
            }
        }
        // Parsed outside the lock: a parse may look other files up.
        std::shared_ptr<const T> form = make_form<T>(std::forward<Parse>(parse), text);
        std::lock_guard<std::mutex> lock(mutex_);
        ++parses_;
        entries_.insert_or_assign(std::move(key), Entry{std::move(text), form});
        return form;
    }
    struct Entry {
        std::optional<std::string> text;
        std::shared_ptr<const void> form;
    };

    template <class T, class Parse>
    static std::shared_ptr<const T> make_form(Parse&& parse, const std::optional<std::string>& text) {
        using Made = decltype(parse(text));
        if constexpr (std::is_convertible_v<Made, std::shared_ptr<const T>>) {
            return parse(text);
        } else {
            return std::make_shared<const T>(parse(text));
        }
    }

    mutable std::mutex mutex_;
    std::map<Key, Entry> entries_;
    std::map<std::type_index, std::shared_ptr<void>> parts_;
    long hits_ = 0;
    long parses_ = 0;
};

}  // namespace engine
