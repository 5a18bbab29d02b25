#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rich_text.h"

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

// A UI text. With rich_text on, `text` may carry colour tags (see rich_text.h).
class Text : public ComponentOf<Text> {
  public:
    std::string text;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    int font_size = 14;
    TextAlignment alignment = TextAlignment::upper_left;
    bool rich_text = true;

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
    }
};

}  // namespace engine
