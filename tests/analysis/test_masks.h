/*
 * Builds 256 by 256 bin masks of known shape for tests, each picked by an enumerator that also has
 * a printable label. makeMask decides bin by bin whether the kind covers it, and maskName gives
 * the text for messages. The kinds none and nothing yield the same mask with no bin inside, so a
 * caller has to look at the enumerator to tell them apart.
 */
#pragma once

#include "analysis/bin_mask.h"

#include <cstdint>
#include <random>
#include <string>

namespace nimbra::test {

enum class MaskKind {
    none,
    random,
    rectangle,
    disc,
    everything,
    nothing,
    origin,
    bottomRow,
    leftColumn
};

inline std::string maskName(MaskKind kind)
{
    switch (kind) {
    case MaskKind::none:
        return "no outline";
    case MaskKind::random:
        return "random";
    case MaskKind::rectangle:
        return "rectangle";
    case MaskKind::disc:
        return "disc";
    case MaskKind::everything:
        return "everything";
    case MaskKind::nothing:
        return "nothing";
    case MaskKind::origin:
        return "origin bin";
    case MaskKind::bottomRow:
        return "bottom row";
    case MaskKind::leftColumn:
        return "left column";
    }
    return "?";
}

// The seed affects the random kind alone, and the same seed gives the same bins again.
inline BinMask makeMask(MaskKind kind, std::uint32_t seed = 1)
{
    BinMask mask;
    std::mt19937 random(seed);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            bool inside = false;
            switch (kind) {
            case MaskKind::none:
            case MaskKind::nothing:
                break;
            case MaskKind::random:
                inside = (random() & 1) != 0;
                break;
            case MaskKind::rectangle:
                // The upper bounds are exclusive: x runs from 0 to 119 and y from 30 to 255.
                inside = x >= 0 && x < 120 && y >= 30 && y < 256;
                break;
            case MaskKind::disc:
                // Strictly within radius 90 of (128, 100): bin (217, 100) at distance 89 is
                // inside, (218, 100) at distance 90 is not.
                inside = (x - 128) * (x - 128) + (y - 100) * (y - 100) < 90 * 90;
                break;
            case MaskKind::everything:
                inside = true;
                break;
            case MaskKind::origin:
                inside = x == 0 && y == 0;
                break;
            case MaskKind::bottomRow:
                inside = y == 0;
                break;
            case MaskKind::leftColumn:
                inside = x == 0;
                break;
            }
            mask.set(x, y, inside);
        }
    }
    return mask;
}

} // namespace nimbra::test
