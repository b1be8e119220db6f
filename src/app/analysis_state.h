#pragma once

#include "image/bitmap.h"
#include "image/geometry.h"
#include "image/image.h"
#include "image/image_geometry.h"
#include "image/image_info_record.h"

#include <optional>

// What the main controller analyses and shows: the working images, the derived geometry and the
// flags that tie them together. One instance lives in the main controller for the whole run.
struct AnalysisState
{
    // Working images.
    std::optional<nimbra::Image> originalImage;
    std::optional<nimbra::Image> currentDisplayedImage;
    std::optional<nimbra::Image> modifiedDisplayedImage;
    std::optional<nimbra::Bitmap> displayedBitmap;
    std::optional<nimbra::Image> reflectedImage;
    nimbra::Rect currentSelectedRect;
    nimbra::ImageGeometry imageGeometry;
    nimbra::ImageInfoRecord imageInfoRecord;

    bool initialImageHasBeenSelected = false;
    bool showOriginalPending = false;
    bool reflectionCleared = false;
    bool reflectedImageValid = false;

    // The chosen channel pair, 0 to 5.
    int rgbCombo = 0;
};
