#pragma once

#include "image/bitmap.h"

#include <QImage>

namespace nimbra {

// A picture of the bitmap for the screen, at most maxSide pixels on its longer side: the bitmap
// itself when it fits, else an area-averaged reduction by a whole factor (so a 100-megapixel
// image does not need a full-size copy just to be shown). Alpha is dropped. A null QImage when
// the memory cannot be had.
QImage previewImage(const Bitmap& bitmap, int maxSide);

} // namespace nimbra
