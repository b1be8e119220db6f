/*
 * Shows an image scaled to fit its widget and takes in new ones by drop or paste. A drag is judged
 * once, on entry; the verdict stays in acceptedOperation_, answers the move events and is used up
 * by the drop. Drop and paste share imageFromMimeData() and replace the image through setImage()
 * only when it yields one. A drop then calls onImageDropped, while a paste posts a notification.
 */
#include "roi/cropping_image_view.h"

#include "app/notification_center.h"
#include "app/notification_names.h"
#include "image/image_loader.h"
#include "image/preview.h"
#include "image/qt_image_reader.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QUrl>

namespace {

// Large images are shown through a reduced copy; this keeps the copy sharp on big screens.
constexpr int previewSide = 2560;

unsigned operationMaskOf(Qt::DropActions actions)
{
    // Only copy and link are carried over, so a source that offers nothing but a move ends up with
    // no operation and is refused.
    unsigned mask = DragOperationNone;
    if (actions & Qt::CopyAction)
        mask |= DragOperationCopy;
    if (actions & Qt::LinkAction)
        mask |= DragOperationLink;
    return mask;
}

Qt::DropAction qtActionOf(unsigned operation)
{
    switch (operation) {
    case DragOperationLink:
        return Qt::LinkAction;
    case DragOperationCopy:
        return Qt::CopyAction;
    default:
        return Qt::IgnoreAction;
    }
}

// Keeps the order of the URLs, so the first entry is the first local file even when web addresses
// precede it.
QStringList localFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

} // namespace

TROI_CroppingImageView::TROI_CroppingImageView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(240, 240);
    setFocusPolicy(Qt::ClickFocus);
}

TROI_CroppingImageView::~TROI_CroppingImageView() = default;

void TROI_CroppingImageView::setImage(std::optional<nimbra::Image> image)
{
    image_ = std::move(image);
    // The reduced copy is made once here so that painting need not scale the full bitmap each
    // time. With no image it is a null QImage, which paintEvent() skips.
    shown_ = image_ ? nimbra::previewImage(image_->bitmap(), previewSide) : QImage();
    update();
}

QRectF TROI_CroppingImageView::imageRectForBounds(const QRectF& bounds) const
{
    if (!image_)
        return {};
    // One point of the image per widget pixel, shrunk to fit, never enlarged.
    const qreal w = image_->size().width;
    const qreal h = image_->size().height;
    // Guards the divisions below; written as a negation so that a not-a-number size is rejected
    // too.
    if (!(w > 0) || !(h > 0))
        return {};
    // An image of 4000 by 3000 in bounds of 1000 by 600 at (0, 0) gets min(1, 0.25, 0.2) = 0.2,
    // hence 800 by 600 placed at (100, 0). The size comes from image_, not from the reduced copy,
    // so the preview limit does not affect the layout.
    const qreal scale = std::min({1.0, bounds.width() / w, bounds.height() / h});
    const QSizeF size(w * scale, h * scale);
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

unsigned TROI_CroppingImageView::draggingEntered(const QMimeData& data, unsigned mask)
{
    // Only local files are file names; an image dragged from a web page also carries its address.
    if (const QStringList files = localFiles(data); !files.isEmpty()) {
        // Files are taken by link alone: a source that offers only a copy is refused, and the path
        // recorded earlier stays as it was.
        if (!(mask & DragOperationLink))
            return DragOperationNone;
        draggedImageFilenamePath_ = files.first();
        return DragOperationLink;
    }
    // Whether the data really holds an image is settled at the drop, by imageFromMimeData().
    return (mask & DragOperationCopy) ? DragOperationCopy : DragOperationNone;
}

void TROI_CroppingImageView::dragEnterEvent(QDragEnterEvent* event)
{
    acceptedOperation_ = draggingEntered(*event->mimeData(), operationMaskOf(event->possibleActions()));
    if (acceptedOperation_ == DragOperationNone) {
        event->ignore();
        return;
    }
    event->setDropAction(qtActionOf(acceptedOperation_));
    event->accept();
}

void TROI_CroppingImageView::dragMoveEvent(QDragMoveEvent* event)
{
    // Repeats the verdict reached on entry without looking at the data again.
    if (acceptedOperation_ == DragOperationNone) {
        event->ignore();
        return;
    }
    event->setDropAction(qtActionOf(acceptedOperation_));
    event->accept();
}

std::optional<nimbra::Image> TROI_CroppingImageView::imageFromMimeData(const QMimeData& data)
{
    const QStringList files = localFiles(data);
    // Local files take precedence over image data. If the first one cannot be read, the result is
    // empty and any image data beside it is not tried.
    if (!files.isEmpty()) {
        nimbra::ReadResult read = nimbra::readImageFile(files.first());
        if (!read.image && onUnreadableImage)
            onUnreadableImage(files.first(), read.error);
        return std::move(read.image);
    }
    if (data.hasImage()) {
        std::optional<nimbra::Bitmap> bitmap =
            nimbra::bitmapFromQImage(qvariant_cast<QImage>(data.imageData()));
        if (bitmap)
            return nimbra::Image(std::move(*bitmap));
    }
    return std::nullopt;
}

void TROI_CroppingImageView::dropEvent(QDropEvent* event)
{
    const unsigned operation = acceptedOperation_;
    // Cleared before any exit, so a verdict cannot carry over to a later drop; the local copy
    // serves the rest of this one.
    acceptedOperation_ = DragOperationNone;
    if (operation == DragOperationNone) {
        event->ignore();
        return;
    }
    event->setDropAction(qtActionOf(operation));
    event->accept();
    std::optional<nimbra::Image> dropped = imageFromMimeData(*event->mimeData());
    if (!dropped)
        return;
    // Image data has no file, whatever path an earlier file drag left behind.
    if (!event->mimeData()->hasUrls())
        draggedImageFilenamePath_.clear();
    // The image must be in place before the callback runs, so that a handler calling image() gets
    // the new one.
    setImage(std::move(dropped));
    if (onImageDropped)
        onImageDropped();
}

void TROI_CroppingImageView::paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    std::optional<nimbra::Image> pasted = imageFromMimeData(*data);
    if (!pasted)
        return;
    setImage(std::move(pasted));
    // A pasted image keeps no path, even when it was read from a file on the clipboard. Clearing
    // comes before the notification so that a receiver does not find the path of an earlier drag.
    draggedImageFilenamePath_.clear();
    postSelectionChangedNotification();
}

void TROI_CroppingImageView::postSelectionChangedNotification()
{
    // The address is that of the TROI_CroppingImageView object. A receiver comparing it should
    // start from the same type, since a QPaintDevice pointer to the same widget can hold a
    // different address.
    nimbra::NotificationCenter::defaultCenter().postNotification(
        nimbra::imageSelectionChangedNotification, static_cast<const void*>(this));
}

void TROI_CroppingImageView::mousePressEvent(QMouseEvent*)
{
    if (viewIsFocusedForPasting_)
        return;
    // Rearms the ring before the repaint is requested; paintEvent() would otherwise take it as
    // already drawn.
    focusRingHasBeenDrawn_ = false;
    viewIsFocusedForPasting_ = true;
    update();
}

void TROI_CroppingImageView::setFocusForPasting(bool flag)
{
    viewIsFocusedForPasting_ = flag;
    update();
}

void TROI_CroppingImageView::windowHasBecomeKey()
{
    if (viewIsFocusedForPasting_ && focusRingHasBeenDrawn_) {
        focusRingHasBeenDrawn_ = false;
        update();
    }
}

void TROI_CroppingImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base).darker(115));
    if (!shown_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageRectForBounds(QRectF(rect())), shown_);
    }
    // The ring is drawn by one paint and then held back by the flag until the flag is reset, as
    // windowHasBecomeKey() does while the view is still focused for pasting.
    if (!osIsTigerOrLater_ && viewIsFocusedForPasting_ && !focusRingHasBeenDrawn_) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = event->rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        focusRingHasBeenDrawn_ = true;
    }
}
