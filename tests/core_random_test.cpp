// The shared generator draws the same numbers from the same seed on every
// platform: its raw stream against a reference computed here from the
// published algorithms, and its integer and float mappings against values
// written down once and against the mapping worked out by hand from the
// raw stream.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"

namespace {

using engine::Random;
using engine::RandomPick;

// splitmix64 and xoshiro256** as their authors publish them, kept apart
// from the engine's code so that a slip in one does not hide in the other.
struct ReferenceGenerator {
    std::uint64_t s[4];

    explicit ReferenceGenerator(std::uint64_t seed) {
        std::uint64_t x = seed;
        for (std::uint64_t& word : s) {
            std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            word = z ^ (z >> 31);
        }
    }
    static std::uint64_t rotl(const std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t next() {
        const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
    // An offset in [0, span) from the top 32 bits of raw numbers: accepted when
    // the 64-bit product's low half is at least 2^32 mod span, which leaves
    // every offset the same number of accepted raw values.
    std::int64_t offset(std::uint64_t span) {
        const std::uint64_t reject_below = (std::uint64_t{1} << 32) % span;
        for (;;) {
            const std::uint64_t product = (next() >> 32) * span;
            if ((product & 0xffffffffull) >= reject_below) return static_cast<std::int64_t>(product >> 32);
        }
    }
};

TEST(Splitmix64, givesThePublishedFirstOutputsForSeedZero) {
    std::uint64_t state = 0;
    const std::uint64_t published[] = {0xe220a8397b1dcdafull, 0x6e789e6aa1b965f4ull, 0x06c45d188009454full,
                                       0xf88bb8a8724c81ecull};
    for (std::uint64_t expected : published) EXPECT_EQ(engine::splitmix64(state), expected);
}

TEST(Random, drawsTheReferenceStreamForEverySeed) {
    for (std::uint64_t seed : {0ull, 1ull, 4242ull, 4294967297ull, 0xffffffffffffffffull}) {
        Random random(seed);
        ReferenceGenerator reference(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(random.next(), reference.next()) << "seed " << seed << ", draw " << i;
    }
}

TEST(Random, drawsTheValuesWrittenDownForSeedOne) {
    Random raw(1);
    for (std::uint64_t expected : {0xb3f2af6d0fc710c5ull, 0x853b559647364ceaull, 0x92f89756082a4514ull})
        EXPECT_EQ(raw.next(), expected);

    Random digits(1);
    std::vector<int> drawn;
    for (int i = 0; i < 12; ++i) drawn.push_back(digits.range(0, 10));
    EXPECT_EQ(drawn, (std::vector<int>{7, 5, 5, 3, 6, 1, 0, 3, 8, 5, 9, 9}));

    Random negative(1);
    drawn.clear();
    for (int i = 0; i < 8; ++i) drawn.push_back(negative.range(-5, 3));
    EXPECT_EQ(drawn, (std::vector<int>{0, -1, -1, -2, 0, -4, -5, -2}));

    Random full(1);
    drawn.clear();
    for (int i = 0; i < 4; ++i) drawn.push_back(full.range(INT_MIN, INT_MAX));
    EXPECT_EQ(drawn, (std::vector<int>{871542636, 87774613, 318281557, -466740102}));

    Random unit(1);
    std::vector<float> floats;
    for (int i = 0; i < 4; ++i) floats.push_back(unit.value());
    EXPECT_EQ(floats, (std::vector<float>{0x1.67e55ep-1f, 0x1.0a76aap-1f, 0x1.25f12ep-1f, 0x1.90b87p-2f}));
}

TEST(Random, usesTheWholeSixtyFourBitSeed) {
    // 4294967297 is 2^32 + 1: cut to 32 bits it would be seed 1.
    const std::uint64_t seeds[] = {1ull, 4294967297ull, 1ull << 63, (1ull << 63) | 1ull};
    std::vector<std::vector<int>> runs;
    for (std::uint64_t seed : seeds) {
        Random random(seed);
        std::vector<int> run;
        for (int i = 0; i < 16; ++i) run.push_back(random.range(0, 10));
        for (const std::vector<int>& earlier : runs) EXPECT_NE(run, earlier) << "seed " << seed;
        runs.push_back(run);
    }
}

TEST(Random, isUnseededWithoutASeed) {
    Random first;
    Random second;
    EXPECT_NE(first.next(), second.next()) << "two unseeded generators drew the same 64 bits";
}

struct IntegerRange {
    int min;
    int max_exclusive;
};

// Small, negative and huge spans; the last two are rejected on about a
// quarter and a third of raw numbers, so the rejection is exercised.
const IntegerRange kRanges[] = {{0, 1},
                                {0, 2},
                                {0, 3},
                                {0, 10},
                                {-5, 3},
                                {-100, -90},
                                {10, 100000},
                                {INT_MIN, INT_MAX},
                                {INT_MIN, 0},
                                {0, INT_MAX},
                                {-1073741824, INT_MAX},
                                {INT_MIN, 715827883}};

TEST(Random, mapsRawNumbersToIntegersUnbiasedAsWorkedOutByHand) {
    for (const IntegerRange& r : kRanges) {
        Random random(99);
        ReferenceGenerator reference(99);
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(r.max_exclusive) - r.min);
        for (int i = 0; i < 2000; ++i) {
            const int value = random.range(r.min, r.max_exclusive);
            ASSERT_EQ(value, r.min + reference.offset(span))
                << "[" << r.min << ", " << r.max_exclusive << ")";
            ASSERT_GE(value, r.min);
            ASSERT_LT(value, r.max_exclusive);
        }
        EXPECT_EQ(random.next(), reference.next()) << "as many raw numbers used as the reference used";
    }
}

TEST(Random, mapsRawNumbersToFloatsFromTheirTopTwentyFourBits) {
    Random random(5);
    ReferenceGenerator reference(5);
    for (int i = 0; i < 2000; ++i) {
        const float value = random.range(-2.0f, 6.0f);
        const float unit = static_cast<float>(reference.next() >> 40) / 16777216.0f;
        ASSERT_EQ(value, -2.0f + 8.0f * unit);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 6.0f);
    }
}

TEST(Random, givesTheMinimumOfAnEmptyRangeWithoutDrawing) {
    Random random(3);
    ReferenceGenerator reference(3);
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, -7), 5);
    EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(random.range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(random.range(1.5f, -1.0f), 1.5f);
    EXPECT_EQ(random.next(), reference.next()) << "an empty range draws nothing";
}

TEST(Random, tellsItsObserverEveryPick) {
    Random random(1);
    std::vector<RandomPick> heard;
    random.set_observer([&](const RandomPick& pick) { heard.push_back(pick); });
    const int digit = random.range(0, 10);
    const float real = random.range(-1.0f, 1.0f);
    random.range(4, 4);
    random.next();
    random.set_observer({});
    random.range(0, 10);

    ASSERT_EQ(heard.size(), 3u) << "raw numbers are not picks, and a cleared observer hears nothing";
    EXPECT_EQ(heard[0].kind, RandomPick::Kind::integer);
    EXPECT_EQ(heard[0].min, 0.0);
    EXPECT_EQ(heard[0].max, 10.0);
    EXPECT_EQ(heard[0].value, digit);
    EXPECT_EQ(heard[1].kind, RandomPick::Kind::real);
    EXPECT_EQ(heard[1].min, -1.0);
    EXPECT_EQ(heard[1].value, real);
    EXPECT_EQ(heard[2].value, 4.0);
}

}  // namespace
