// The list of contact partners that each collider record keeps: a few ids
// inline, the rest on the heap, and removals from either part.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/collider_proxy.h"

namespace {

TEST(PartnerList, KeepsExactlyWhatIsLeftAfterRemovals) {
    const std::vector<std::vector<std::uint32_t>> removal_orders = {
        {},
        {10},
        {15},
        {10, 11, 12},
        {12, 10, 14, 11},
        {15, 14, 13},
        {11, 15, 10},
        {13, 13},
        {10, 11, 12, 13, 14, 15},
        {99},
    };
    for (const auto& removals : removal_orders) {
        engine::PartnerList list;
        std::vector<std::uint32_t> expected;
        for (std::uint32_t id = 10; id < 16; ++id) {
            list.add(id);
            expected.push_back(id);
        }
        for (std::uint32_t id : removals) {
            list.remove(id);
            std::erase(expected, id);
        }
        EXPECT_EQ(list.size(), expected.size());
        for (std::uint32_t id = 0; id < 100; ++id) {
            const bool kept = std::find(expected.begin(), expected.end(), id) != expected.end();
            EXPECT_EQ(list.contains(id), kept) << "id " << id << " after " << removals.size() << " removals";
        }
        // What is left can be added to again.
        list.add(50);
        EXPECT_TRUE(list.contains(50));
        EXPECT_EQ(list.size(), expected.size() + 1);
    }
}

}  // namespace
