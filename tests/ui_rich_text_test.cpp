/*
 * Checks how colour markup in a string becomes runs of plain text, each with a colour or none. The
 * parser is tested first by itself, then through the stripped text, and last through the Text
 * widget, which puts its own colour on the runs that have none. Markup that does not parse has to
 * come out unchanged at every level.
 */
#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace {

using engine::Color;
using engine::TextRun;

constexpr Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kRichRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST(RichText, SplitsColourTagsIntoRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // An empty colour marks a run for which the text sets none. Neighbours of equal colour merge,
    // so the two red tags give one run "ab"; a nested tag hands back the outer colour when it
    // closes; a tag around nothing leaves no run. In the eight-digit form the last pair is alpha,
    // and hexadecimal 80 is 128 of 255.
    const std::vector<Case> cases = {
        {"第1关 - <color=yellow>击败巨人</color> ", {{"第1关 - ", {}}, {"击败巨人", kYellow}, {" ", {}}}},
        {"<color=#FF0000>a</color><color=#ff0000>b</color>", {{"ab", kRichRed}}},
        {"<color=#FF000080>x</color>", {{"x", Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}}}},
        {"<color=#f00>x</color>", {{"x", kRichRed}}},
        {"<COLOR=\"red\">x</Color>", {{"x", kRichRed}}},
        {"<color=red>a<color=yellow>b</color>c</color>", {{"a", kRichRed}, {"b", kYellow}, {"c", kRichRed}}},
        {"plain", {{"plain", {}}}},
        {"", {}},
        {"<color=red></color>", {}},
        // Not markup: shown as written.
        {"<color=red>never closed", {{"<color=red>never closed", {}}}},
        {"stray</color>", {{"stray</color>", {}}}},
        {"<color=notacolour>x</color>", {{"<color=notacolour>x</color>", {}}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", {}}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", {}}}},
        {"<b>bold</b> 1 < 2", {{"<b>bold</b> 1 < 2", {}}}},
        {"<color=red>a</color></color>", {{"a", kRichRed}, {"</color>", {}}}},
        {"<color=red", {{"<color=red", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::parse_rich_text(c.text), c.runs);
    }
}

TEST(RichText, StripsToWhatThePlayerReads) {
    EXPECT_EQ(engine::strip_rich_text(" - <color=yellow>拯救公主</color> "), " - 拯救公主 ");
    EXPECT_EQ(engine::strip_rich_text("<color=red>open"), "<color=red>open");
}

TEST(RichText, TextRunsTakeTheWidgetColourWhereTheTextSetsNone) {
    engine::Text text;
    text.color = {0.2f, 0.2f, 0.2f, 1.0f};
    text.text = "a<color=red>b</color>";
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{{"a", text.color}, {"b", kRichRed}}));
    EXPECT_EQ(text.plain_text(), "ab");
    // Switching markup off makes the tags ordinary characters, so the whole string is one run in
    // the widget's colour and nothing is stripped.
    text.rich_text = false;
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{{"a<color=red>b</color>", text.color}}));
    EXPECT_EQ(text.plain_text(), "a<color=red>b</color>");
}

}  // namespace
