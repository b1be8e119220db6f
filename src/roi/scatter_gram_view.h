#pragma once

#include "image/geometry.h"
#include "image/image.h"

#include <QImage>
#include <QWidget>

#include <optional>

// Shows the 256 x 256 scatter gram at a zoom that fits the widget. Its coordinates are bin
// coordinates: origin at the lower-left corner of the scatter gram, one unit per bin, y upward.
class TROI_ScatterGramCroppingImageView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int binsPerSide = 256;

    explicit TROI_ScatterGramCroppingImageView(QWidget* parent = nullptr);

    void setImage(std::optional<nimbra::Image> image);
    const std::optional<nimbra::Image>& image() const { return image_; }

    // Widget pixels per bin.
    double zoom() const;
    // The widget rectangle the scatter gram covers.
    QRectF scatterGramRect() const;
    nimbra::Point binPointFromWidget(QPointF widgetPoint) const;
    QPointF widgetPointFromBin(nimbra::Point binPoint) const;

    QSize sizeHint() const override { return {2 * binsPerSide, 2 * binsPerSide}; }
    QSize minimumSizeHint() const override { return {binsPerSide, binsPerSide}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<nimbra::Image> image_;
    QImage shown_;
};
