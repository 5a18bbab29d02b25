/*
 * Turns colour markup into runs of text in three steps. tokenize() cuts the source into literals
 * and well-formed tags, pair_tags() marks the tags that have a partner, and parse_rich_text()
 * walks the tokens with a stack of colours, writing unpaired tags out as ordinary text. Tokens are
 * views into the source text, which must stay alive until the runs have copied their parts.
 * Pairing has to finish before the walk, because an opening tag can't be judged until its closing
 * tag is found.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// The names text markup commonly understands.
constexpr std::array kNamedColors = {
    NamedColor{"aqua", {0.0f, 1.0f, 1.0f, 1.0f}},
    NamedColor{"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    NamedColor{"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    NamedColor{"brown", {0.647f, 0.165f, 0.165f, 1.0f}},
    NamedColor{"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    NamedColor{"darkblue", {0.0f, 0.0f, 0.627f, 1.0f}},
    NamedColor{"fuchsia", {1.0f, 0.0f, 1.0f, 1.0f}},
    NamedColor{"green", {0.0f, 0.502f, 0.0f, 1.0f}},
    NamedColor{"grey", {0.502f, 0.502f, 0.502f, 1.0f}},
    NamedColor{"gray", {0.502f, 0.502f, 0.502f, 1.0f}},
    NamedColor{"lightblue", {0.678f, 0.847f, 0.902f, 1.0f}},
    NamedColor{"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
    NamedColor{"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    NamedColor{"maroon", {0.502f, 0.0f, 0.0f, 1.0f}},
    NamedColor{"navy", {0.0f, 0.0f, 0.502f, 1.0f}},
    NamedColor{"olive", {0.502f, 0.502f, 0.0f, 1.0f}},
    NamedColor{"orange", {1.0f, 0.647f, 0.0f, 1.0f}},
    NamedColor{"purple", {0.502f, 0.0f, 0.502f, 1.0f}},
    NamedColor{"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    NamedColor{"silver", {0.753f, 0.753f, 0.753f, 1.0f}},
    NamedColor{"teal", {0.0f, 0.502f, 0.502f, 1.0f}},
    NamedColor{"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    NamedColor{"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
};

// Returns -1 for a character that is not a hex digit.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> parse_hex(std::string_view digits) {
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[i] = hex_digit(digits[i]);
        if (values[i] < 0) return std::nullopt;
    }
    // Joins two digits into one channel: "80" gives 8 * 16 + 0 = 128, about 0.502 after the
    // division.
    auto channel = [&](std::size_t index) {
        return static_cast<float>(values[2 * index] * 16 + values[2 * index + 1]) / 255.0f;
    };
    switch (digits.size()) {
        case 3:
            // Multiplying by 17 doubles the digit, so "A" becomes 10 * 17 = 170, the same as "AA".
            return Color{static_cast<float>(values[0] * 17) / 255.0f,
                         static_cast<float>(values[1] * 17) / 255.0f,
                         static_cast<float>(values[2] * 17) / 255.0f, 1.0f};
        case 6:
            return Color{channel(0), channel(1), channel(2), 1.0f};
        case 8:
            return Color{channel(0), channel(1), channel(2), channel(3)};
        default:
            return std::nullopt;
    }
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because std::tolower is undefined for negative char values other
               // than EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Token {
    enum class Kind { literal, open, close };
    Kind kind;
    std::string_view text;  // the source text, shown as is when the tag goes unmatched
    Color color{};
    bool matched = false;
};

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";

// Splits "a<color=red>b</color>" into literal, open, literal, close. A '<' that starts no valid
// tag simply stays inside the current literal, which runs from literal_start to the next accepted
// tag.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t literal_start = 0;
    auto flush_literal = [&](std::size_t end) {
        if (end > literal_start)
            tokens.push_back({Token::Kind::literal, text.substr(literal_start, end - literal_start)});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.size() >= kClose.size() && equals_ignoring_case(rest.substr(0, kClose.size()), kClose)) {
            flush_literal(i);
            tokens.push_back({Token::Kind::close, rest.substr(0, kClose.size())});
            i += kClose.size();
            literal_start = i;
            continue;
        }
        if (rest.size() > kOpenPrefix.size() &&
            equals_ignoring_case(rest.substr(0, kOpenPrefix.size()), kOpenPrefix)) {
            // The first '>' ends the tag, even inside quotes.
            const std::size_t end = rest.find('>');
            if (end != std::string_view::npos) {
                std::string_view value = rest.substr(kOpenPrefix.size(), end - kOpenPrefix.size());
                // The length check stops a single quote character from being taken as both opening
                // and closing quote.
                if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                    value.back() == value.front()) {
                    value = value.substr(1, value.size() - 2);
                }
                if (std::optional<Color> color = parse_color(value)) {
                    flush_literal(i);
                    tokens.push_back({Token::Kind::open, rest.substr(0, end + 1), *color});
                    i += end + 1;
                    literal_start = i;
                    continue;
                }
            }
        }
        // Only one character is skipped after a rejected tag, so a valid tag inside it is still
        // found: in "<color=<color=red>" the second one is accepted.
        ++i;
    }
    flush_literal(text.size());
    return tokens;
}

// A closing tag pairs with the nearest opening tag still waiting. In
// "<color=red><color=blue>x</color>" blue is matched, while red stays unmatched and is shown as
// text.
void pair_tags(std::vector<Token>& tokens) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Kind::close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
}

void append(std::vector<TextRun>& runs, std::string_view text, const std::optional<Color>& color) {
    if (text.empty()) return;
    // Dropped tags can leave neighbours of equal colour, such as text on both sides of an empty
    // tag pair; they are joined here.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
    } else {
        runs.push_back({std::string(text), color});
    }
}

}  // namespace

std::optional<Color> parse_color(std::string_view value) {
    // A leading '#' commits to hex: a failed parse doesn't fall back to the names. A lone "#"
    // gives none.
    if (!value.empty() && value.front() == '#') return parse_hex(value.substr(1));
    for (const NamedColor& named : kNamedColors) {
        if (equals_ignoring_case(named.name, value)) return named.color;
    }
    return std::nullopt;
}

std::vector<TextRun> parse_rich_text(std::string_view text) {
    std::vector<Token> tokens = tokenize(text);
    pair_tags(tokens);
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    for (const Token& token : tokens) {
        const std::optional<Color> current =
            colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
        // An unmatched tag takes the colour in force around it, like any other text.
        if (token.kind == Token::Kind::literal || !token.matched) {
            append(runs, token.text, current);
        } else if (token.kind == Token::Kind::open) {
            colors.push_back(token.color);
        } else {
            // The stack can't be empty here, because a matched closing tag follows its matched
            // opening tag, which pushed a colour.
            colors.pop_back();
        }
    }
    return runs;
}

std::string strip_rich_text(std::string_view text) {
    std::string plain;
    // Unmatched tags survive stripping, since they are part of the runs.
    for (const TextRun& run : parse_rich_text(text)) plain += run.text;
    return plain;
}

}  // namespace engine
