#pragma once

// The baseline the passes over an image are measured against: every byte of the bitmap read once,
// eight at a time, split over the threads like a pass.
#include "analysis/parallel.h"
#include "image/bitmap.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace nimbra::bench {

inline std::uint64_t readAll(const Bitmap& b, int threads)
{
    const std::uint8_t* p = b.bitmapData();
    const std::size_t words = b.byteCount() / 8;
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(threads), 0);
    runWorkers(threads, [&](int t) {
        const std::size_t begin = words * t / threads, end = words * (t + 1) / threads;
        std::uint64_t s = 0;
        for (std::size_t i = begin; i < end; ++i) {
            std::uint64_t v;
            std::memcpy(&v, p + 8 * i, 8);
            s += v;
        }
        sums[static_cast<std::size_t>(t)] = s;
    });
    std::uint64_t total = 0;
    for (std::uint64_t s : sums)
        total += s;
    return total;
}

} // namespace nimbra::bench
