#include "roi/scatter_gram_view.h"

#include <QPainter>

#include <algorithm>

TROI_ScatterGramCroppingImageView::TROI_ScatterGramCroppingImageView(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(false);
}

void TROI_ScatterGramCroppingImageView::setImage(std::optional<nimbra::Image> image)
{
    image_ = std::move(image);
    shown_ = image_ ? nimbra::toQImage(image_->bitmap()) : QImage();
    update();
}

double TROI_ScatterGramCroppingImageView::zoom() const
{
    return std::max(1.0, std::min(width(), height()) / double(binsPerSide));
}

QRectF TROI_ScatterGramCroppingImageView::scatterGramRect() const
{
    const double side = zoom() * binsPerSide;
    return QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side);
}

nimbra::Point TROI_ScatterGramCroppingImageView::binPointFromWidget(QPointF p) const
{
    const QRectF r = scatterGramRect();
    const double z = zoom();
    return nimbra::Point{static_cast<float>((p.x() - r.left()) / z),
                         static_cast<float>((r.bottom() - p.y()) / z)};
}

QPointF TROI_ScatterGramCroppingImageView::widgetPointFromBin(nimbra::Point p) const
{
    const QRectF r = scatterGramRect();
    const double z = zoom();
    return QPointF(r.left() + p.x * z, r.bottom() - p.y * z);
}

void TROI_ScatterGramCroppingImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF r = scatterGramRect();
    painter.fillRect(r, Qt::black);
    if (!shown_.isNull())
        painter.drawImage(r, shown_); // nearest neighbour: each bin stays a crisp square
}
