#pragma once

#include <array>
#include <cstdint>

namespace nimbra {

// Which of the scatter gram's 256 x 256 bins belong to a region: bin (x, y) is inside when the
// region's outline contains the point (x, y), the lower-left corner of the bin.
class BinMask
{
public:
    static constexpr int side = 256;

    bool contains(int x, int y) const { return inside_[index(x, y)] != 0; }
    void set(int x, int y, bool inside) { inside_[index(x, y)] = inside ? 1 : 0; }
    // One byte per bin, row y at y * 256, column x within it; 1 inside, 0 outside.
    const std::uint8_t* data() const { return inside_.data(); }
    std::uint8_t* data() { return inside_.data(); }
    friend bool operator==(const BinMask&, const BinMask&) = default;

private:
    static int index(int x, int y) { return y * side + x; }
    std::array<std::uint8_t, side * side> inside_{};
};

} // namespace nimbra
