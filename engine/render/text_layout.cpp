/*
 * Turns coloured runs of UTF-8 text into placed lines. split cuts the runs into unbreakable
 * pieces; lay_out_text measures each one, adds it to the current line or opens a new line, then
 * trims trailing spaces, sizes the block, aligns its lines and places it in the box. The order
 * matters: the widest line is known only after trimming, and alignment is worked out from that
 * width. Widths come only from the caller's measure function.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

struct Piece {
    std::string text;
    Color color;
    bool space = false;
    bool line_break = false;
};

// The high bits of the lead byte give the sequence's length: 0xE4 >> 4 is 0xE, so three bytes.
std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte stands alone
}

// Words of ASCII letters stay whole; every other character is a piece of its own.
std::vector<Piece> split(const std::vector<TextRun>& runs) {
    std::vector<Piece> pieces;
    for (const TextRun& run : runs) {
        const Color color = run.color.value_or(Color{});
        const std::string& s = run.text;
        std::size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c == '\n') {
                pieces.push_back({"", color, false, true});
                ++i;
            } else if (c == ' ' || c == '\t') {
                // A tab becomes one plain space, so the trimming of trailing spaces finds it too.
                pieces.push_back({" ", color, true, false});
                ++i;
            } else if (c < 0x80) {
                // Digits and punctuation stay with the word: "Lv.10" is one piece.
                std::size_t j = i;
                while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80 && s[j] != ' ' &&
                       s[j] != '\t' && s[j] != '\n')
                    ++j;
                pieces.push_back({s.substr(i, j - i), color, false, false});
                i = j;
            } else {
                // A sequence cut short by the end of the run gives only the bytes left.
                const std::size_t n = std::min(utf8_length(c), s.size() - i);
                pieces.push_back({s.substr(i, n), color, false, false});
                i += n;
            }
        }
    }
    return pieces;
}

// The alignments run left, centre, right within each of upper, middle, lower.
float aligned(float room, TextAlignment a) {
    // The column 0, 1 or 2 takes none, half or all of the room: 40 pixels centred gives 20.
    return room * static_cast<float>(static_cast<int>(a) % 3) / 2.0f;
}

float aligned_vertically(float room, TextAlignment a) {
    return room * static_cast<float>(static_cast<int>(a) / 3) / 2.0f;
}

}  // namespace

TextBlock lay_out_text(const std::vector<TextRun>& runs, Vec2 box, bool wrap, TextAlignment alignment,
                       float line_height, const MeasureText& measure) {
    TextBlock block;
    // One line exists from the start, so lines.back() is valid and empty text still has one line's
    // height.
    std::vector<TextLine> lines(1);
    auto add = [&](const Piece& piece, float width) {
        TextLine& line = lines.back();
        if (!line.segments.empty() && line.segments.back().color == piece.color) {
            line.segments.back().text += piece.text;
            line.segments.back().width += width;
        } else {
            line.segments.push_back({piece.text, piece.color, line.width, width});
        }
        line.width += width;
    };
    const bool wrapping = wrap && box.x > 0.0f;
    for (const Piece& piece : split(runs)) {
        if (piece.line_break) {
            lines.emplace_back();
            continue;
        }
        const float width = measure(piece.text);
        // A line with nothing on it takes a piece of any width, which avoids an empty line before
        // an overlong word. With a box of 100 and 80 used, a piece of 30 wraps.
        if (wrapping && !lines.back().segments.empty() && lines.back().width + width > box.x) {
            if (piece.space) continue;  // the break takes the space's place
            lines.emplace_back();
        }
        // Leading spaces survive on the first line only; while wrapping, they are dropped after a
        // "\n" as well.
        if (piece.space && wrapping && lines.back().segments.empty() && lines.size() > 1) continue;
        add(piece, width);
    }
    // Trailing spaces take no room when the line is aligned.
    for (TextLine& line : lines) {
        // A segment of nothing but spaces is removed whole and the one before it is looked at
        // next, as a change of colour may split the trailing spaces.
        while (!line.segments.empty()) {
            TextSegment& last = line.segments.back();
            const std::size_t kept = last.text.find_last_not_of(' ');
            if (kept == std::string::npos) {
                line.width -= last.width;
                line.segments.pop_back();
                continue;
            }
            if (kept + 1 < last.text.size()) {
                const float trimmed = measure(last.text.substr(0, kept + 1));
                line.width -= last.width - trimmed;
                last.width = trimmed;
                last.text.resize(kept + 1);
            }
            break;
        }
    }
    for (const TextLine& line : lines) block.size.x = std::max(block.size.x, line.width);
    block.size.y = line_height * static_cast<float>(lines.size());
    for (TextLine& line : lines) {
        const float shift = aligned(block.size.x - line.width, alignment);
        for (TextSegment& segment : line.segments) segment.x += shift;
    }
    block.lines = std::move(lines);
    if (box.x <= 0.0f && box.y <= 0.0f) {
        block.offset = block.size * -0.5f;
    } else {
        // Text larger than the box makes the room negative: 20 pixels too wide and centred gives
        // -10, an equal overhang on both sides.
        block.offset = {aligned(box.x - block.size.x, alignment),
                        aligned_vertically(box.y - block.size.y, alignment)};
    }
    return block;
}

}  // namespace engine
