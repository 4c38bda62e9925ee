/*
 * Fills buffers with random bytes from getrandom, falling back to /dev/urandom where that call
 * does not exist. NextByte and NextUInt32 are small fixed-size uses of Fill.
 */
#include "engine/platform/SecureRandom.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <unistd.h>

namespace engine {
namespace {

// For kernels without getrandom(2).
bool FillFromDevice(std::span<uint8_t> bytes) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // End of file or a real error stops the loop, and the size check below then reports
        // failure.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == bytes.size();
}

} // namespace

bool SecureRandom::Fill(std::span<uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // Reads over 256 bytes may come back short when a signal arrives; keep asking for the rest.
        const ssize_t n = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved at once, because later calls may overwrite errno.
            const int error = errno;
            // Only the part not yet filled is asked of the device.
            if (error == ENOSYS && FillFromDevice(bytes.subspan(done))) return true;
            // Clears the whole span, including bytes already filled, so no partial result is left.
            std::fill(bytes.begin(), bytes.end(), uint8_t{0});
            Log::Error(std::string("SecureRandom: no secure random source: ") + std::strerror(error));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

uint8_t SecureRandom::NextByte() {
    uint8_t byte = 0;
    Fill(std::span(&byte, 1));
    return byte;
}

uint32_t SecureRandom::NextUInt32() {
    uint8_t bytes[4] = {};
    Fill(bytes);
    // Lowest byte first on any machine: bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace engine
