// The main controller's filling of the file facts of the image information record.
#include "app/tandrel_nimbra_controller.h"
#include "image/image_info.h"

void TandrelNimbraController::setImageInfoNamePath(const QString& path)
{
    const nimbra::ImageNamePath parts = nimbra::imageInfoNamePath(path);
    session_.imageInfoRecord.imageFolderPath = parts.imageFolderPath;
    session_.imageInfoRecord.imageFileName = parts.imageFileName;
    setImageFileSizeInKB(path);
}

void TandrelNimbraController::setImageFileType(const QString& path)
{
    session_.imageInfoRecord.imageFileType =
        path.isNull() ? QString() : nimbra::imageFileTypeForPath(path, supportedImageFileTypes_);
}

void TandrelNimbraController::setImageFileSizeInKB(const QString& path)
{
    session_.imageInfoRecord.imageFileSizeKB = path.isNull() ? 0 : nimbra::imageFileSizeKB(path);
}
