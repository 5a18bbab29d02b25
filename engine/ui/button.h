#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/listener_list.h"

namespace engine {

// A call wired up in the scene: the named handler on the target object's
// components (SceneObject::send_message), e.g. "on_click_restart". With an
// argument the call goes through send_message(handler, argument): an
// animator's "play" with a state name, the object's own "SetActive" with
// "true" or "false", or a component's on_message_with.
struct ButtonCall {
    ObjectRef target;
    std::string handler;
    std::string argument{};  // empty: a call without one (the braces spare brace-initialised calls a warning)
};

// A UI button. Hit testing comes with drawing; click() is what a tap on it does.
class Button : public ComponentOf<Button> {
  public:
    using ListenerId = ListenerList<>::Id;

    bool interactable = true;
    std::vector<ButtonCall> calls;  // authored; copied and re-pointed by clones

    ListenerId add_listener(ListenerList<>::Listener listener) { return listeners_.add(std::move(listener)); }
    bool remove_listener(ListenerId id) { return listeners_.remove(id); }
    void remove_all_listeners() { listeners_.clear(); }
    std::size_t listener_count() const { return listeners_.size(); }

    // Only when interactable, enabled and on an active object: runs the
    // scene's calls, then the listeners, in order. A handler that destroys the
    // button ends the click there. Returns whether the click was taken.
    bool click();

    template <class V>
    void visit_fields(V& v) {
        v("interactable", interactable);
    }

  private:
    void remap_references(const CloneMap& map) override;

    ListenerList<> listeners_;
};

}  // namespace engine
