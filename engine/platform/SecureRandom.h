#pragma once
#include <cstdint>
#include <span>

namespace engine {

// Cryptographically secure random bytes from the kernel (getrandom(2)).
class SecureRandom {
public:
    // Fill bytes completely. Returns false, with one error line and the bytes zeroed, only if the kernel
    // source is unavailable.
    static bool Fill(std::span<uint8_t> bytes);
    static uint8_t NextByte();
    static uint32_t NextUInt32();
};

} // namespace engine
