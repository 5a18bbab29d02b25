/*
 * Places pictures on pages by sorting indices rather than the sizes themselves, so each placement
 * lands in the slot of the picture that asked for it. One pass checks every size and totals the
 * padded areas to fix a shelf width; a second walks the sorted indices with a single cursor. Empty
 * input returns no pages.
 */
#include "tools/sprite_atlas/shelf_packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace sprite_atlas {

PackedPages pack_shelves(const std::vector<PackSize>& sizes, int padding, int max_page) {
    PackedPages packed;
    packed.placements.resize(sizes.size());
    if (sizes.empty()) return packed;
    const int pad2 = 2 * padding;
    double area = 0.0;
    int widest = 0;
    for (const PackSize& s : sizes) {
        if (s.width <= 0 || s.height <= 0 || s.width + pad2 > max_page || s.height + pad2 > max_page)
            throw std::invalid_argument("a picture of " + std::to_string(s.width) + " x " +
                                        std::to_string(s.height) + " does not fit on a page of " +
                                        std::to_string(max_page));
        // Widened before multiplying, so the product cannot overflow int.
        area += static_cast<double>(s.width + pad2) * (s.height + pad2);
        widest = std::max(widest, s.width + pad2);
    }
    // A little wider than square: shelves waste some of their height.
    const int shelf_width =
        std::min(max_page, std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.15)))));

    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });

    int page = 0, x = 0, y = 0, shelf_height = 0;
    packed.pages.push_back({0, 0});
    for (std::size_t index : order) {
        const int w = sizes[index].width + pad2, h = sizes[index].height + pad2;
        // Never true at x = 0, since shelf_width is at least the widest padded picture. With
        // padding 1, 10x10 and 6x4 give width 15; 12 + 8 exceeds it, so the second lands at (1,
        // 13).
        if (x + w > shelf_width) {  // the next shelf
            y += shelf_height;
            x = 0;
            shelf_height = 0;
        }
        // Heights never increase, so this can only hold for a picture starting a shelf.
        if (y + h > max_page) {  // the next page
            ++page;
            packed.pages.push_back({0, 0});
            x = y = shelf_height = 0;
        }
        packed.placements[index] = {page, x + padding, y + padding};
        x += w;
        shelf_height = std::max(shelf_height, h);
        PackSize& used = packed.pages[static_cast<std::size_t>(page)];
        // x is already past this picture, so the page size includes its padding.
        used.width = std::max(used.width, x);
        used.height = std::max(used.height, y + h);
    }
    return packed;
}

}  // namespace sprite_atlas
