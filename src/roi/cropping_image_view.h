#pragma once

#include "image/image.h"

#include <QImage>
#include <QWidget>

#include <optional>

// The main window's image view: shows the working image shrunk proportionally to fit and centred,
// never enlarged.
class TROI_CroppingImageView : public QWidget
{
    Q_OBJECT

public:
    explicit TROI_CroppingImageView(QWidget* parent = nullptr);

    void setImage(std::optional<nimbra::Image> image);
    const std::optional<nimbra::Image>& image() const { return image_; }

    // The rectangle, in widget pixels, that the image occupies within the view.
    QRectF imageRectForBounds(const QRectF& bounds) const;

    QSize sizeHint() const override { return {520, 520}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<nimbra::Image> image_;
    QImage shown_;
};
