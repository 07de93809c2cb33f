// Writing every byte of a buffer to a descriptor: the one write loop of the platform adapters.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace plectra {

// Writes the bytes to the descriptor until all are in: again after a partial write, and again
// after a write that a signal interrupted, once onInterrupted() has run (it may end the
// program). Stops at the first failure; gives how many bytes were written. Async-signal-safe
// when onInterrupted is.
template <typename OnInterrupted>
std::size_t writeAll(int descriptor, const char* bytes, std::size_t length,
                     OnInterrupted onInterrupted) {
    std::size_t written = 0;
    while (written < length) {
        const ssize_t result = ::write(descriptor, bytes + written, length - written);
        if (result > 0) {
            written += static_cast<std::size_t>(result);
        } else if (result < 0 && errno == EINTR) {
            onInterrupted();
        } else {
            break;
        }
    }
    return written;
}

// The same, going straight on after a signal.
inline std::size_t writeAll(int descriptor, const char* bytes, std::size_t length) noexcept {
    return writeAll(descriptor, bytes, length, [] {});
}

}  // namespace plectra
