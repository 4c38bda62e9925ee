/*
 * Checks the random source by statistics: whole buffers get filled, repeated draws differ, and
 * single bytes and words spread over their range.
 */
#include "engine/platform/SecureRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(SecureRandomTest, FillsEveryByteOfLargeAndSmallBuffers) {
    // Large requests come back from getrandom in pieces; every byte value must show up in 64 KiB.
    std::vector<uint8_t> big(1 << 16, 0);
    ASSERT_TRUE(SecureRandom::Fill(big));
    std::array<int, 256> counts{};
    for (const uint8_t b : big) ++counts[b];
    // 65536 bytes over 256 values average 256 of each with a deviation near 16, so chance does not
    // get a count down to 100.
    for (int value = 0; value < 256; ++value) EXPECT_GT(counts[value], 100) << value;

    std::vector<uint8_t> tail(big.end() - 4096, big.end());
    EXPECT_NE(std::count(tail.begin(), tail.end(), uint8_t{0}), 4096);

    std::array<uint8_t, 16> a{};
    std::array<uint8_t, 16> b{};
    ASSERT_TRUE(SecureRandom::Fill(a));
    ASSERT_TRUE(SecureRandom::Fill(b));
    EXPECT_NE(a, b);
    EXPECT_TRUE(SecureRandom::Fill(std::span<uint8_t>()));
}

TEST(SecureRandomTest, NextByteAndNextUInt32Vary) {
    std::set<uint8_t> bytes;
    std::set<uint32_t> words;
    for (int i = 0; i < 4000; ++i) {
        bytes.insert(SecureRandom::NextByte());
        words.insert(SecureRandom::NextUInt32());
    }
    // 4000 draws leave hardly a byte value out, and repeats among 32-bit words are rare at that
    // number.
    EXPECT_GT(bytes.size(), 240u);
    EXPECT_GT(words.size(), 3990u);
}

} // namespace
} // namespace engine
