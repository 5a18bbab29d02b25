#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rich_text.h"
#include "engine/world/world.h"

namespace engine {

enum class TextAlignment {
    upper_left,
    upper_center,
    upper_right,
    middle_left,
    middle_center,
    middle_right,
    lower_left,
    lower_center,
    lower_right,
};

// Every Text and TextLabel of a world, in the order they joined their
// objects, so that a watch on what the screen says (the headless runner's
// trace) can poll them instead of walking the whole scene every frame.
class TextComponents : public WorldService {
  public:
    struct Entry {
        Ref<Component> component;
        const std::string& (*text)(const Component&);
    };

    explicit TextComponents(World&) {}
    template <class T>
    void add(const T& component) {
        // Nobody may be polling (the app): the gone are dropped now and then here too.
        if (entries_.size() >= compact_at_) compact_at_ = 2 * std::max<std::size_t>(live().size(), 32);
        entries_.push_back({Ref<Component>(&component), [](const Component& c) -> const std::string& {
                                return static_cast<const T&>(c).text;
                            }});
    }
    // Those still on an object; the others are dropped here.
    const std::vector<Entry>& live();

  private:
    std::vector<Entry> entries_;
    std::size_t compact_at_ = 64;
};

// A UI text. With rich_text on, `text` may carry colour tags (see rich_text.h).
class Text : public ComponentOf<Text> {
  public:
    std::string text;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    int font_size = 14;
    TextAlignment alignment = TextAlignment::upper_left;
    bool rich_text = true;
    bool outline = false;  // a dark rim, for texts over busy or light ground

    // What a renderer draws: the colour tags applied (runs without a colour
    // of their own take `color`), or the whole text as one run.
    std::vector<TextRun> runs() const;
    // The text without markup.
    std::string plain_text() const;

    template <class V>
    void visit_fields(V& v) {
        v("text", text);
        v("color", color);
        v("font_size", font_size);
        v("alignment", alignment);
        v("rich_text", rich_text);
        v("outline", outline);
    }

  private:
    void on_attached() override { world().service<TextComponents>().add(*this); }
};

}  // namespace engine
