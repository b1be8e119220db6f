#pragma once

#include "image/image.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace nimbra {

// What a reader may allocate. An image over either limit is refused before its pixels are
// allocated.
struct ReadLimits
{
    std::int64_t maximumPixels = 1'000'000'000;
    // 0: as much as the machine has available.
    std::int64_t maximumBytes = 0;
};

// A decoded image, or the reason it could not be read. The image's size in points carries the
// file's resolution: points = pixels x 72 / dpi.
struct ReadResult
{
    std::optional<Image> image;
    QString error;
};

} // namespace nimbra
