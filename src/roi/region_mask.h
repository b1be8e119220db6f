#pragma once

#include "analysis/bin_mask.h"
#include "roi/bezier_path.h"

namespace nimbra {

// The scatter-gram bins whose lower-left corner (x, y) the path contains, by one scanline fill:
// at every integer point it gives exactly BezierPath::containsPoint's answer. An empty path holds
// no bin.
BinMask binMaskForPath(const BezierPath& path);

} // namespace nimbra
