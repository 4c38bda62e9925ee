#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/platform/SecureRandom.h"

// Shuffles lists in place with the Fisher-Yates walk from the end, fed by the platform's
// cryptographically secure bytes.
class Shuffler {
public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Source source;
        std::size_t n = list.size();
        while (n > 1) {
            const std::size_t k = source.Below(n);
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // Secure bytes read in blocks; each shuffle opens its own.
    class Source {
    public:
        // Uniform in [0, n): a byte drawn again until it is below n. Lists longer than a byte can
        // count draw 32-bit values instead, rejecting the top remainder, so every index stays reachable.
        std::size_t Below(std::size_t n) {
            if (n <= 256) {
                while (true) {
                    const uint8_t b = NextByte();
                    if (b < n) return b % n;
                }
            }
            const uint64_t range = uint64_t{1} << 32;
            const uint64_t limit = range - range % n;
            while (true) {
                uint64_t v = 0;
                for (int i = 0; i < 4; ++i) v = (v << 8) | NextByte();
                if (v < limit) return static_cast<std::size_t>(v % n);
            }
        }

    private:
        uint8_t NextByte() {
            if (_next == _block.size()) {
                // A failed source gives zeros, which the rejection test accepts: no endless loop.
                engine::SecureRandom::Fill(std::span<uint8_t>(_block));
                _next = 0;
            }
            return _block[_next++];
        }

        std::array<uint8_t, 64> _block{};
        std::size_t _next = 64;
    };
};
