/*
 * Builds the bit set behind a RegionSelection, either from a drawn mask or for the single-colour
 * test, by inserting bin keys.
 */
#include "analysis/region_selection.h"

namespace nimbra {

RegionSelection RegionSelection::fromMask(const BinMask& mask)
{
    RegionSelection selection;
    for (int y = 0; y < BinMask::side; ++y) {
        for (int x = 0; x < BinMask::side; ++x) {
            if (!mask.contains(x, y))
                continue;
            const auto key = static_cast<std::uint32_t>((y << 8) | x);
            selection.insert(key);
            selection.insert(key | 0x10000u);
        }
    }
    return selection;
}

RegionSelection RegionSelection::singleSelectedColor(Point mouseUpHere)
{
    RegionSelection selection;
    const bool yChannelSelected = mouseUpHere.y >= mouseUpHere.x;
    // Starting at 1 leaves out the unlit bin; v = 3 gives key 0x300 for Y, with x and bit 16 at 0.
    for (int v = 1; v < 256; ++v)
        selection.insert(static_cast<std::uint32_t>(yChannelSelected ? v << 8 : v));
    return selection;
}

} // namespace nimbra
