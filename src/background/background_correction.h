#pragma once

#include "image/bitmap.h"
#include "image/geometry.h"
#include "image/image_geometry.h"

namespace nimbra {

// The level of a preset row of the automatic tab: row 1 gives 50, row 2 gives 75, every other
// row (none selected included) 25.
int backgroundLevelForPresetRow(int row);

// The channel choice of a popup index: 0 red, 1 green, 2 blue; any other index, -1 for no
// selection included, gives 3 (all three).
int backgroundChannelForPopupIndex(int index);

// What a correction zeroes: samples at or below their channel's level, in the channels
// backgroundChannel selects (0 red, 1 green, 2 blue, any other value all three). Levels are
// compared as integers: a negative level changes nothing, 255 or more zeroes every sample.
struct BackgroundLevels
{
    int redBackgroundLevel = 0;
    int greenBackgroundLevel = 0;
    int blueBackgroundLevel = 0;
    int backgroundChannel = 3;
    friend bool operator==(const BackgroundLevels&, const BackgroundLevels&) = default;
};

// Sets to 0, in place, every selected sample at or below its level over the first W columns and
// H rows, W and H being the image size truncated toward zero. Planar: sample c of (x, y) is byte
// y * bytesPerRow + x of plane c; meshed: byte y * bytesPerRow + x * samplesPerPixel + c of plane
// 0; any sample past the third (alpha) is never touched. W and H are clamped to what the geometry
// holds (bytesPerRow and bytesPerPlane), and channels the bitmap lacks are skipped, so nothing
// outside the planes is read or written whatever the size says. Rows are split over up to
// maximumThreads threads (0: one per core).
void removeBackground(Size imageSize, const ImageGeometry& geometry, const BitmapPlanes& planes,
                      const BackgroundLevels& levels, int maximumThreads = 0);

// The same on a bitmap, over its whole pixels.
void removeBackground(Bitmap& bitmap, const BackgroundLevels& levels, int maximumThreads = 0);

} // namespace nimbra
