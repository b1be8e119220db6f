#include "roi/cropping_image_view.h"

#include <QPainter>

TROI_CroppingImageView::TROI_CroppingImageView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(240, 240);
}

void TROI_CroppingImageView::setImage(std::optional<nimbra::Image> image)
{
    image_ = std::move(image);
    shown_ = image_ ? nimbra::toQImage(image_->bitmap()) : QImage();
    update();
}

QRectF TROI_CroppingImageView::imageRectForBounds(const QRectF& bounds) const
{
    if (!image_)
        return {};
    // The image is drawn at its size in points, one point per widget pixel, shrunk to fit.
    const qreal w = image_->size().width;
    const qreal h = image_->size().height;
    if (w <= 0 || h <= 0)
        return {};
    const qreal scale = std::min({1.0, bounds.width() / w, bounds.height() / h});
    const QSizeF size(w * scale, h * scale);
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void TROI_CroppingImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base).darker(115));
    if (shown_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRectForBounds(QRectF(rect())), shown_);
}
