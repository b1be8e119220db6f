#pragma once

#include "analysis/bin_mask.h"
#include "image/geometry.h"

#include <array>
#include <cstdint>

namespace nimbra {

// Which pixels a scatter-gram region takes, by their bin (x, y) and whether the pair's third
// channel is lit: the counting pass and the reflection both decide membership through it.
class RegionSelection
{
public:
    // The pixels whose bin is in the mask, whatever the third channel.
    static RegionSelection fromMask(const BinMask& mask);
    // The single-colour test used when no region is drawn: the selected channel of the pair lit
    // and both other channels exactly 0. The Y channel is selected when mouseUpHere.y is not less
    // than mouseUpHere.x (as for the zero point the controller keeps), the X channel otherwise.
    static RegionSelection singleSelectedColor(Point mouseUpHere = {});

    bool contains(bool thirdLit, int x, int y) const
    {
        return containsKey(static_cast<std::uint32_t>((thirdLit ? 0x10000 : 0) | (y << 8) | x));
    }
    // By the bin key third lit << 16 | y << 8 | x.
    bool containsKey(std::uint32_t key) const { return (bits_[key >> 6] >> (key & 63)) & 1; }

private:
    void insert(std::uint32_t key) { bits_[key >> 6] |= std::uint64_t{1} << (key & 63); }
    std::array<std::uint64_t, 2 * 256 * 256 / 64> bits_{};
};

} // namespace nimbra
