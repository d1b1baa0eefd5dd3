// How many pixels an RLE bitmap claims, read from its header without the reader.
// A few bytes of RLE data can claim tens of millions of black pixels, which the
// reader accepts; the harnesses skip such inputs, or the fuzzer would spend its
// time clearing memory instead of exploring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline std::int64_t RlePixelsClaimed(const std::uint8_t* data, std::size_t size) {
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16) |
               static_cast<std::uint32_t>(data[at + 3]) << 24;
    };
    if (size < 34 || u32(14) < 40) return 0;
    const std::uint32_t compression = u32(30);
    if (compression != 1 && compression != 2) return 0;
    const std::int64_t width = static_cast<std::int32_t>(u32(18)), height = static_cast<std::int32_t>(u32(22));
    return std::llabs(width) * std::llabs(height);
}
