/*
 * Turns a Text into coloured runs or plain text, and lists the text components whose handles still
 * lead somewhere.
 */
#include "engine/ui/text.h"

#include <algorithm>

namespace engine {

const std::vector<TextComponents::Entry>& TextComponents::live() {
    std::erase_if(entries_, [](const Entry& e) { return !e.component; });
    return entries_;
}

std::vector<TextRun> Text::runs() const {
    std::vector<TextRun> result =
        rich_text ? parse_rich_text(text) : std::vector<TextRun>{{text, std::nullopt}};
    for (TextRun& run : result) {
        if (!run.color) run.color = color;
    }
    // With rich_text off, an empty text would otherwise leave one empty run to draw.
    if (!result.empty() && result.front().text.empty()) result.clear();
    return result;
}

std::string Text::plain_text() const {
    return rich_text ? strip_rich_text(text) : text;
}

}  // namespace engine
