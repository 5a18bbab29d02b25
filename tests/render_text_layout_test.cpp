// Text layout: line breaks, wrapping of Latin and Chinese text, colour runs
// and alignment, measured with a stand-in font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_layout.h"

namespace {

using engine::TextAlignment;
using engine::TextBlock;
using engine::TextRun;
using engine::Vec2;

// Every ASCII character 10 pixels wide, every other character 20.
float measure(std::string_view s) {
    float w = 0.0f;
    // Walks from character to character by the lead byte of the UTF-8 text: 点 starts with 0xE7, so
    // it counts 20 pixels and skips three bytes. The text must be well formed, as continuation
    // bytes are not checked.
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            w += 10.0f;
            ++i;
        } else {
            w += 20.0f;
            i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        }
    }
    return w;
}

// Joins the segments of each line, which drops colours and positions, so tests can compare plain
// text. An empty line stays in the result as "".
std::vector<std::string> lines_of(const TextBlock& block) {
    std::vector<std::string> out;
    for (const auto& line : block.lines) {
        std::string text;
        for (const auto& segment : line.segments) text += segment.text;
        out.push_back(text);
    }
    return out;
}

TextBlock lay_out(const std::string& text, Vec2 box, bool wrap = true,
                  TextAlignment alignment = TextAlignment::upper_left) {
    return engine::lay_out_text({{text, engine::Color{}}}, box, wrap, alignment, 30.0f, measure);
}

TEST(TextLayout, LinesBreakAtNewlinesAndWrapAtTheBoxWidth) {
    struct Case {
        std::string text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    // At width 100, "tap the" takes 70 and "tap the hero" would take 120, so the break comes
    // before "hero". Five Chinese characters fill 100 exactly and still fit. "第10" takes 40 and
    // the next character would make 60, over the limit of 50; the digits stay together.
    const Case cases[] = {
        {"one\ntwo", 500, true, {"one", "two"}},
        {"tap the hero now",
         100,
         true,
         {"tap the", "hero now"}},  // words stay whole; the space at the break goes
        {"tap the hero now", 100, false, {"tap the hero now"}},
        {"点击格子英雄就会走过去", 100, true, {"点击格子英", "雄就会走过", "去"}},  // Chinese breaks anywhere
        {"第10关", 50, true, {"第10", "关"}},
        {"unbreakable", 50, true, {"unbreakable"}},  // too wide, yet alone on its line
        {"", 100, true, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lines_of(lay_out(c.text, {c.width, 100}, c.wrap)), c.lines);
    }
}

// "关卡 " is 20 + 20 + 10 = 50 wide, which is where "1" starts, and the last run follows at 60. That
// run is 30 + 40 = 70 wide, its leading space included.
TEST(TextLayout, ColourRunsBecomeSegmentsAtTheirPlace) {
    const engine::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    const TextBlock block =
        engine::lay_out_text({{"关卡 ", white}, {"1", red}, {" - 击败", white}}, {1000, 100}, true,
                             TextAlignment::upper_left, 30.0f, measure);
    ASSERT_EQ(block.lines.size(), 1u);
    const auto& segments = block.lines[0].segments;
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[1].text, "1");
    EXPECT_EQ(segments[1].color, red);
    EXPECT_EQ(segments[1].x, 50.0f);
    EXPECT_EQ(segments[2].x, 60.0f);
    EXPECT_EQ(block.size, (Vec2{60.0f + 70.0f, 30.0f}));
}

// The room left over is 160 x 40: none of it, half or all becomes the offset, depending on the
// side. Within the block the shorter line has 20 to spare, so it starts at 0, 10 or 20.
TEST(TextLayout, BlocksAndLinesAreAlignedInTheBox) {
    struct Case {
        TextAlignment alignment;
        Vec2 offset;     // of the block in a 200 x 100 box
        float second_x;  // of the shorter second line within the block
    };
    // Lines "abcd" (40) and "ab" (20): the block is 40 x 60.
    const Case cases[] = {
        {TextAlignment::upper_left, {0, 0}, 0},      {TextAlignment::middle_center, {80, 20}, 10},
        {TextAlignment::lower_right, {160, 40}, 20}, {TextAlignment::upper_right, {160, 0}, 20},
        {TextAlignment::lower_left, {0, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const TextBlock block = lay_out("abcd\nab", {200, 100}, true, c.alignment);
        EXPECT_EQ(block.offset, c.offset);
        EXPECT_EQ(block.lines[1].segments[0].x, c.second_x);
    }
    // The 40 x 30 block is moved back by half its size on both axes, even though the alignment is
    // upper left. The zero width does not break the word either.
    const TextBlock point = lay_out("abcd", {0, 0}, true, TextAlignment::upper_left);
    EXPECT_EQ(point.offset, (Vec2{-20, -15})) << "a point box centres the block on it";
}

TEST(TextLayout, SpacesAtTheEndOfALineTakeNoRoom) {
    const TextBlock block = lay_out("ab  \ncd", {200, 100}, true, TextAlignment::upper_right);
    EXPECT_EQ(block.lines[0].width, 20.0f);
    EXPECT_EQ(block.lines[0].segments[0].x, 0.0f) << "both lines end at the right edge";
}

}  // namespace
