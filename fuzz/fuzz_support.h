// Helpers shared by the fuzz targets: a check that stops the run with a message when an
// invariant fails, and the view of the fuzzer's bytes as text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace plectra::fuzz {

// Stops the run when an invariant fails; libFuzzer then saves the input that did it.
inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant failed: %s\n", what);
    std::abort();
}

// The fuzzer's input as bytes of text.
inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace plectra::fuzz
