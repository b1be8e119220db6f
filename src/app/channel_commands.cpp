// The main controller's handling of images whose channels come as separate files or as the pages
// of one TIFF file: File > Open Channels, and the choice of channels, slice and frame.
#include "app/localization.h"
#include "app/recent_documents.h"
#include "app/tandrel_nimbra_controller.h"
#include "image/channel_merge.h"
#include "image/multichannel_tiff.h"
#include "panels/open_channels_dialog.h"
#include "roi/cropping_image_view.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>

void TandrelNimbraController::openChannels()
{
    auto* sheet = new OpenChannelsDialog(readLimits_, imageNameFilters(), window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::accepted, this,
            [this, sheet] { openMergedChannels(sheet->merged(), sheet->chosenFiles()); });
    sheet->open();
}

// The same steps as for an opened file, with the merge's facts in the image information. No
// recent document is noted: the list opens one file, not a set.
bool TandrelNimbraController::openMergedChannels(const nimbra::MergedChannels& merged,
                                                 const QStringList& paths)
{
    if (!merged.image)
        return false;
    const QString error = session_.openMergedChannels(merged, paths, supportedImageFileTypes_);
    if (!error.isEmpty()) {
        reportUnreadableImage(paths.value(0), error);
        return false;
    }
    roiPreview->setImage(session_.currentDisplayedImage);
    showChangedImage();
    return true;
}

std::optional<bool> TandrelNimbraController::openMultichannelTiff(const QString& path)
{
    const nimbra::MultichannelInspection inspection = nimbra::inspectMultichannelTiff(path);
    // A file that cannot be read as channels opens as the image of its first page.
    if (!inspection.shape)
        return std::nullopt;
    const nimbra::MultichannelShape shape = *inspection.shape;
    if (!shape.needsChoice())
        return openChosenChannels(path, nimbra::defaultChannelChoice(shape));
    const nimbra::ChannelChoice initial =
        nimbra::loadChannelChoice(*settings_, shape).value_or(nimbra::defaultChannelChoice(shape));
    auto* sheet = new ChannelChoiceDialog(shape, initial, QFileInfo(path).fileName(), window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::accepted, this, [this, sheet, path] {
        const nimbra::ChannelChoice choice = sheet->choice();
        nimbra::saveChannelChoice(*settings_, choice);
        openChosenChannels(path, choice);
    });
    sheet->open();
    return true;
}

bool TandrelNimbraController::openChosenChannels(const QString& path,
                                                 const nimbra::ChannelChoice& choice)
{
    const nimbra::MergedChannels merged = nimbra::readMultichannelTiff(path, choice, readLimits_);
    if (!merged.image) {
        reportUnreadableImage(path, merged.error);
        return false;
    }
    if (!openMergedChannels(merged, {path}))
        return false;
    if (recentDocumentController)
        recentDocumentController->noteNewRecentDocument(path);
    return true;
}
