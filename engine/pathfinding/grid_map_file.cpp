/*
 * Converts grid maps and query lists between their text form and memory, and copies walkability
 * between a GridMap and a GridGraph. Both readers pull their lines through a LineReader, whose
 * fail() throws GridFileError with the number of the line last read, so a malformed file yields an
 * exception and no partial result. File rows count down from the top while y counts up from the
 * bottom, so readers and writers flip rows with height - 1 - row. The two graph functions need no
 * flip, since a GridMap numbers its nodes as the graph does.
 */
#include "engine/pathfinding/grid_map_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

namespace engine {

namespace {

// Lines with their numbers, without the '\r' of files written on Windows.
class LineReader {
  public:
    explicit LineReader(std::istream& in) : in_(in) {}
    bool next(std::string& line) {
        if (!std::getline(in_, line)) return false;
        ++number_;
        // A '\r' left in place would make each map row one cell longer than the width.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    // The next line that is not blank; false at the end.
    bool next_filled(std::string& line) {
        // Skipped blank lines still pass through next(), so the reported numbers match the file.
        while (next(line)) {
            if (line.find_first_not_of(" \t") != std::string::npos) return true;
        }
        return false;
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw GridFileError("line " + std::to_string(number_) + ": " + what);
    }

  private:
    std::istream& in_;
    int number_ = 0;
};

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses text that only starts with a number: "12x" parses as 12 but stops at
    // the x. A value too large for an int sets the error instead.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> real_number(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which the last test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int side_from(const LineReader& lines, std::string_view name, std::string_view text) {
    const std::optional<int> side = whole_number(text);
    // The upper limit also keeps node numbers within an int: 1024 x 1024 gives 1048576 nodes.
    if (!side || *side < 1 || *side > GridGraph::kMaxSide)
        lines.fail(std::string(name) + " \"" + std::string(text) + "\" is not a whole number from 1 to " +
                   std::to_string(GridGraph::kMaxSide));
    return *side;
}

std::optional<bool> walkable_terrain(char c) {
    switch (c) {
        case '.':
        case 'G':
        case 'S':  // swamp: slow in some games, but passable
            return true;
        case '@':
        case 'O':
        case 'T':
        case 'W':  // water: only water units cross it, and we have none
            return false;
        // An unknown character is kept apart from blocked terrain, so that the caller can report
        // it.
        default:
            return std::nullopt;
    }
}

}  // namespace

GridMap read_grid_map(std::istream& in) {
    LineReader lines(in);
    GridMap map;
    bool typed = false;
    std::string line;
    while (true) {
        // The headers may come in any order, and a repeated side replaces the earlier one; only a
        // line holding just "map" leaves the loop.
        if (!lines.next_filled(line)) lines.fail("the file ends before its \"map\" line");
        const std::vector<std::string> words = words_of(line);
        if (words.size() == 1 && words[0] == "map") break;
        if (words.size() != 2) lines.fail("expected \"type octile\", \"height H\", \"width W\" or \"map\"");
        if (words[0] == "type") {
            if (words[1] != "octile") lines.fail("only octile grids are read, not \"" + words[1] + "\"");
            typed = true;
        } else if (words[0] == "height") {
            map.height = side_from(lines, "height", words[1]);
        } else if (words[0] == "width") {
            map.width = side_from(lines, "width", words[1]);
        } else {
            lines.fail("unknown header \"" + words[0] + "\"");
        }
    }
    // side_from() never returns 0, so a side of 0 here means that its header was not given.
    if (!typed || map.width == 0 || map.height == 0)
        lines.fail("\"map\" before the type, the height and the width are all given");

    map.walkable.assign(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height), 0);
    for (int row = 0; row < map.height; ++row) {
        // Uses next() rather than next_filled(): inside the map a blank line is a row of the wrong
        // length, and skipping it would shift the rows below.
        if (!lines.next(line))
            lines.fail("the map ends after " + std::to_string(row) + " of its " + std::to_string(map.height) +
                       " rows");
        if (static_cast<int>(line.size()) != map.width)
            lines.fail("a row of " + std::to_string(line.size()) + " cells, not " +
                       std::to_string(map.width));
        // With a height of 3, file row 0 becomes y 2 and file row 2 becomes y 0.
        const int y = map.height - 1 - row;
        for (int x = 0; x < map.width; ++x) {
            const std::optional<bool> walkable = walkable_terrain(line[static_cast<std::size_t>(x)]);
            if (!walkable)
                lines.fail("unknown terrain '" + std::string(1, line[static_cast<std::size_t>(x)]) + "'");
            map.walkable[static_cast<std::size_t>(y * map.width + x)] = *walkable ? 1 : 0;
        }
    }
    // Blank lines after the last row are accepted.
    if (lines.next_filled(line)) lines.fail("more rows than the height of " + std::to_string(map.height));
    return map;
}

void write_grid_map(const GridMap& map, std::ostream& out) {
    // Only '.' and '@' are written, so a map read with 'S' or 'W' cells keeps its walkability but
    // loses its terrain letters.
    out << "type octile\nheight " << map.height << "\nwidth " << map.width << "\nmap\n";
    std::string row(static_cast<std::size_t>(map.width), '.');
    for (int y = map.height - 1; y >= 0; --y) {
        for (int x = 0; x < map.width; ++x)
            row[static_cast<std::size_t>(x)] = map.walkable_at({x, y}) ? '.' : '@';
        out << row << '\n';
    }
}

GridMap grid_map_of(const GridGraph& graph) {
    GridMap map;
    map.width = graph.width();
    map.height = graph.depth();
    map.walkable.resize(static_cast<std::size_t>(graph.node_count()));
    for (int n = 0; n < graph.node_count(); ++n)
        map.walkable[static_cast<std::size_t>(n)] = graph.walkable(n) ? 1 : 0;
    return map;
}

void paint_grid(GridGraph& graph, const GridMap& map) {
    if (graph.width() != map.width || graph.depth() != map.height)
        throw std::invalid_argument("a " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                                    " map painted on a " + std::to_string(graph.width()) + " x " +
                                    std::to_string(graph.depth()) + " grid");
    // The sides were compared first because equal widths make node n the same cell in both, and
    // equal sizes keep the index in range.
    for (int n = 0; n < graph.node_count(); ++n)
        graph.set_walkable(n, map.walkable[static_cast<std::size_t>(n)] != 0);
}

std::vector<GridQuery> read_grid_queries(std::istream& in) {
    LineReader lines(in);
    std::string line;
    if (!lines.next_filled(line)) lines.fail("the file is empty");
    const std::vector<std::string> version = words_of(line);
    if (version.size() != 2 || version[0] != "version" || (version[1] != "1" && version[1] != "1.0"))
        lines.fail("expected \"version 1\"");

    std::vector<GridQuery> queries;
    while (lines.next_filled(line)) {
        const std::vector<std::string> words = words_of(line);
        if (words.size() != 9)
            lines.fail(
                "expected 9 fields (bucket map width height start_x start_y goal_x goal_y length), not " +
                std::to_string(words.size()));
        GridQuery q;
        const std::optional<int> bucket = whole_number(words[0]);
        if (!bucket || *bucket < 0)
            lines.fail("bucket \"" + words[0] + "\" is not a whole number of 0 or more");
        q.bucket = *bucket;
        q.map = words[1];
        q.width = side_from(lines, "width", words[2]);
        q.height = side_from(lines, "height", words[3]);
        // Reads q.width and q.height, so both must be set before the first call. In a map 10 high,
        // the file's row 0 becomes y 9. The optionals are tested before they are dereferenced.
        const auto cell = [&](std::size_t at, const char* what) {
            const std::optional<int> x = whole_number(words[at]);
            const std::optional<int> row = whole_number(words[at + 1]);
            if (!x || !row || *x < 0 || *row < 0 || *x >= q.width || *row >= q.height)
                lines.fail(std::string(what) + " (" + words[at] + ", " + words[at + 1] +
                           ") is not a cell of the " + words[2] + " x " + words[3] + " map");
            return GridPoint{*x, q.height - 1 - *row};
        };
        q.start = cell(4, "start");
        q.goal = cell(6, "goal");
        const std::optional<double> length = real_number(words[8]);
        if (!length || *length < 0.0) lines.fail("length \"" + words[8] + "\" is not a number of 0 or more");
        q.length = *length;
        queries.push_back(std::move(q));
    }
    return queries;
}

void write_grid_queries(const std::vector<GridQuery>& queries, std::ostream& out) {
    out << "version 1\n";
    for (const GridQuery& q : queries) {
        char length[32];
        std::snprintf(length, sizeof length, "%.8f", q.length);
        // The flip is its own inverse: with height 10, y 9 is written as row 0 and read back as y
        // 9. words_of() splits at tabs as well as spaces.
        out << q.bucket << '\t' << q.map << '\t' << q.width << '\t' << q.height << '\t' << q.start.x << '\t'
            << q.height - 1 - q.start.y << '\t' << q.goal.x << '\t' << q.height - 1 - q.goal.y << '\t'
            << length << '\n';
    }
}

}  // namespace engine
