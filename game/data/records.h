#pragma once

#include <optional>
#include <string>

namespace Quillon {

// The progress of one level.
struct chapter_msg {
    bool passed = false;  // won at least once
    bool locked = true;   // cannot be chosen yet

    template <class V>
    void visit_fields(V& v) {
        v("passed", passed);
        v("locked", locked);
    }
    friend bool operator==(const chapter_msg&, const chapter_msg&) = default;
};

// One skin of the catalogue, and the player's copy of it.
struct SkinMessage {
    // The skeletal-animation skin name worn by the hero.
    std::optional<std::string> skin_name;
    std::optional<std::string> skin_use_frame;
    // The player owns the skin.
    bool skin_unlock = false;
    // "coin": bought for skin_unlock_need coins; any other text: a rewarded video.
    std::optional<std::string> skin_unlock_type;
    int skin_unlock_need = 0;

    template <class V>
    void visit_fields(V& v) {
        v("skin_name", skin_name);
        v("skin_use_frame", skin_use_frame);
        v("skin_unlock", skin_unlock);
        v("skin_unlock_type", skin_unlock_type);
        v("skin_unlock_need", skin_unlock_need);
    }
    friend bool operator==(const SkinMessage&, const SkinMessage&) = default;
};

}  // namespace Quillon
