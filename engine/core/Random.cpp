/*
 * Draws all numbers from one shared Mersenne Twister, created on first use, so InitState reseeds
 * the sequence for every caller.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
} // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // Must come first: the distribution needs min <= max, and maxExclusive - 1 would overflow at
    // the smallest int. For 1 and 7 the draw covers 1 to 6.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const float t = static_cast<float>(Generator()() - Generator().min()) /
                    static_cast<float>(Generator().max() - Generator().min());
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value() { return Range(0.f, 1.f); }

} // namespace engine
