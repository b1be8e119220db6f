// The main controller's filling of the file facts of the image information record.
#include "app/tandrel_nimbra_controller.h"

void TandrelNimbraController::setImageInfoNamePath(const QString& path)
{
    session_.setImageInfoNamePath(path);
}

void TandrelNimbraController::setImageFileType(const QString& path)
{
    session_.setImageFileType(path, supportedImageFileTypes_);
}

void TandrelNimbraController::setImageFileSizeInKB(const QString& path)
{
    session_.setImageFileSizeInKB(path);
}
