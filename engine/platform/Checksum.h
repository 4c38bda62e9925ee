#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// A fast 64-bit checksum (XXH3) of stored data, for telling a value that was damaged at rest from one that
// was written so: any change misses it with odds of one in 2^64. It is no defence against forgery.
class Checksum {
public:
    static uint64_t Of(std::string_view bytes, uint64_t seed = 0);
};

} // namespace engine
