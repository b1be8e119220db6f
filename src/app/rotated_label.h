#pragma once

#include <QLabel>

namespace nimbra {

// A label whose drawing coordinates can be turned, for the vertical axis name of the scatter gram.
// A turn of -90 degrees makes the text run upward along a vertical axis.
class RotatedLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    void rotateByAngle(double degrees);
    double rotation() const { return rotation_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isSideways() const;
    double rotation_ = 0.0;
};

} // namespace nimbra
