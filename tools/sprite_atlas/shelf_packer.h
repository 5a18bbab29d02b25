#pragma once

#include <vector>

namespace sprite_atlas {

// A picture's size in texels, before padding.
struct PackSize {
    int width = 0;
    int height = 0;
};

// Where a picture went: its page, and the top-left corner of its texels
// there (its padding lies around that rectangle).
struct Placement {
    int page = 0;
    int x = 0;
    int y = 0;
};

struct PackedPages {
    std::vector<Placement> placements;  // one per size asked, in the same order
    std::vector<PackSize> pages;        // each page as small as what it holds
};

// Shelf packing: the pictures tallest first, left to right along shelves
// as wide as about the square root of their total area (at most
// `max_page`), a new shelf below when one is full and a new page when the
// page is. Every picture keeps `padding` texels of its own on each side, so
// that filtering at its edges never reads a neighbour. Throws
// std::invalid_argument for a picture that cannot fit on a page.
PackedPages pack_shelves(const std::vector<PackSize>& sizes, int padding, int max_page);

}  // namespace sprite_atlas
