#pragma once

#include <string>

#include "engine/core/handle.h"

namespace engine {

class BoxCollider;

// What a contact handler learns about the other side. The name and tag are
// copied when the contact is reported, because an end may be reported after
// the other object has been destroyed (its handles then read as empty).
struct Contact {
    Ref<BoxCollider> other;
    ObjectRef other_object;
    std::string other_name;
    std::string other_tag;
    bool trigger = false;
};

}  // namespace engine
