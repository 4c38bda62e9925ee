/*
 * Hashes bytes with 64-bit XXH3; equal bytes and seed give equal results.
 */
#include "engine/platform/Checksum.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace engine {

uint64_t Checksum::Of(std::string_view bytes, uint64_t seed) {
    return XXH3_64bits_withSeed(bytes.data(), bytes.size(), seed);
}

} // namespace engine
