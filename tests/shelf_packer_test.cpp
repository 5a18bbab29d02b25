// The sprite atlases' shelf packer: every picture lands on a page with its
// padding inside the page and apart from every other picture's, pages
// overflow onto new ones, and a picture larger than a page is refused.
#include "tools/sprite_atlas/shelf_packer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using sprite_atlas::PackSize;

// One packing job and the exact number of pages it must fill, so wasted space fails a case as
// surely as overlap does.
struct PackCase {
    const char* name;
    std::vector<PackSize> sizes;
    int padding;
    int max_page;
    std::size_t pages;  // how many pages it takes
};

std::vector<PackSize> many(int count, PackSize size) {
    return std::vector<PackSize>(static_cast<std::size_t>(count), size);
}

// Varied but repeatable sizes: widths stay within 7 to 96 and heights within 5 to 74. The first
// three are 7x5, 44x58 and 81x41.
std::vector<PackSize> mixed() {
    std::vector<PackSize> sizes;
    for (int i = 0; i < 60; ++i) sizes.push_back({7 + (i * 37) % 90, 5 + (i * 53) % 70});
    return sizes;
}

// Padding counts on both sides of a picture. A 60 pixel square with padding 2 takes 64, so a 256
// page holds 4 by 4, and 40 of them need pages of 16, 16 and 8. A 252 square takes all 256, which
// sends the 10 pixel one to a second page.
const PackCase kCases[] = {
    {"one picture", {{100, 40}}, 2, 256, 1},
    {"pictures of many sizes", mixed(), 2, 512, 1},
    {"no padding", mixed(), 0, 512, 1},
    {"a page overflows onto the next", many(40, {60, 60}), 2, 256, 3},
    {"a picture as large as a page allows", {{252, 252}, {10, 10}}, 2, 256, 2},
};

TEST(ShelfPacker, PicturesKeepTheirPaddingApartAndInsideTheirPages) {
    for (const PackCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const sprite_atlas::PackedPages packed = sprite_atlas::pack_shelves(c.sizes, c.padding, c.max_page);
        // Placements are matched to sizes by index below, so a missing one must end the test here.
        ASSERT_EQ(packed.placements.size(), c.sizes.size());
        EXPECT_EQ(packed.pages.size(), c.pages);
        for (const PackSize& page : packed.pages) {
            EXPECT_LE(page.width, c.max_page);
            EXPECT_LE(page.height, c.max_page);
        }
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const auto& a = packed.placements[i];
            // The cast turns a negative page into a huge number, so this one check covers both
            // ends before the page is indexed.
            ASSERT_LT(static_cast<std::size_t>(a.page), packed.pages.size());
            const PackSize& page = packed.pages[static_cast<std::size_t>(a.page)];
            // A placement is the corner of the picture itself, without its padding, so with
            // padding 2 the smallest allowed `x` is 2.
            EXPECT_GE(a.x - c.padding, 0) << "picture " << i;
            EXPECT_GE(a.y - c.padding, 0) << "picture " << i;
            EXPECT_LE(a.x + c.sizes[i].width + c.padding, page.width) << "picture " << i;
            EXPECT_LE(a.y + c.sizes[i].height + c.padding, page.height) << "picture " << i;
            // Starting at `i + 1` compares each pair once. With padding 2, 60 wide pictures at 2
            // and 66 just touch, as both padded edges fall on 64.
            for (std::size_t j = i + 1; j < c.sizes.size(); ++j) {
                const auto& b = packed.placements[j];
                if (a.page != b.page) continue;
                // The padded rectangles may touch but not overlap.
                const bool apart = a.x + c.sizes[i].width + c.padding <= b.x - c.padding ||
                                   b.x + c.sizes[j].width + c.padding <= a.x - c.padding ||
                                   a.y + c.sizes[i].height + c.padding <= b.y - c.padding ||
                                   b.y + c.sizes[j].height + c.padding <= a.y - c.padding;
                EXPECT_TRUE(apart) << "pictures " << i << " and " << j;
            }
        }
    }
}

TEST(ShelfPacker, RefusesAPictureLargerThanAPage) {
    EXPECT_THROW(sprite_atlas::pack_shelves({{10, 10}, {300, 20}}, 2, 256), std::invalid_argument);
    // 253 + 2 + 2 is 257, one more than the page, whereas the 252 in the table above just fits.
    EXPECT_THROW(sprite_atlas::pack_shelves({{253, 20}}, 2, 256), std::invalid_argument) << "padding counts";
}

}  // namespace
