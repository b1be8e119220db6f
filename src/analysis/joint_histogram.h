#pragma once

#include <cstdint>
#include <vector>

namespace nimbra {

// How many sampled pixels fall into each scatter-gram bin (x, y), split by whether the pair's
// third channel is lit, for the pair of the pass that filled it.
class JointHistogram
{
public:
    static constexpr int binCount = 2 * 256 * 256;

    static int key(bool thirdLit, int x, int y) { return (thirdLit ? 0x10000 : 0) | (y << 8) | x; }

    explicit JointHistogram(int rgbCombo = 0);

    // The pair, 0 to 5.
    int rgbCombo() const { return rgbCombo_; }
    std::int64_t count(bool thirdLit, int x, int y) const { return counts_[key(thirdLit, x, y)]; }
    // binCount counts indexed by key().
    const std::int64_t* data() const { return counts_.data(); }
    std::int64_t* data() { return counts_.data(); }
    std::int64_t totalCount() const;

    friend bool operator==(const JointHistogram&, const JointHistogram&) = default;

private:
    int rgbCombo_ = 0;
    std::vector<std::int64_t> counts_;
};

} // namespace nimbra
