#pragma once

#include "image/geometry.h"

#include <QString>

#include <cstdint>

namespace nimbra {

// The facts about the current image that the image information panel shows. A null string means
// the fact is not known (a pasted image has no file).
struct ImageInfoRecord
{
    QString imageFileName;
    QString imageFileType;
    QString imageFolderPath;
    Size imageSize;
    float horizontalDPI = 0.0f;
    float verticalDPI = 0.0f;
    int imageBitDepth = 0;
    std::int64_t imageFileSizeKB = 0;
    bool isBackgroundCorrected = false;
};

} // namespace nimbra
