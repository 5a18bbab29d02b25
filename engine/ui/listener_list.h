#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Callbacks that game code adds and removes by the id add() returns.
template <class... Args>
class ListenerList {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    ListenerList() = default;
    // Listeners hold code bound to particular objects; a copied widget (a
    // clone) starts without them, as its template's listeners were added by
    // code for the template.
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) = delete;

    Id add(Listener listener) {
        const Id id = next_id_++;
        entries_.push_back({id, std::move(listener)});
        return id;
    }
    bool remove(Id id) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

    // Calls the listeners present when the call begins, in the order they
    // were added; one removed by an earlier listener is skipped, one added
    // meanwhile waits for the next call. A listener may destroy the list's
    // owner: `owner_alive()` is asked after each listener, before the list is
    // touched again, and a false answer ends the call.
    template <class Alive>
    void invoke(const Alive& owner_alive, Args... args) {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (!contains(entry.id)) continue;
            entry.listener(args...);
            if (!owner_alive()) return;
        }
    }

  private:
    struct Entry {
        Id id;
        Listener listener;
    };
    bool contains(Id id) const {
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    Id next_id_ = 1;
};

}  // namespace engine
