#pragma once

#include "image/image.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;

// The drag operations a drag source allows and a view accepts, as bits.
enum DragOperation : unsigned {
    DragOperationNone = 0,
    DragOperationCopy = 1,
    DragOperationLink = 2,
};

// The main window's image view: shows the working image shrunk proportionally to fit and centred,
// never enlarged; takes image files dropped on it and images pasted into it. It remembers the path
// of the file last dragged onto it so the controller can record where a new image came from.
class TROI_CroppingImageView : public QWidget
{
    Q_OBJECT

public:
    explicit TROI_CroppingImageView(QWidget* parent = nullptr);
    ~TROI_CroppingImageView() override;

    void setImage(std::optional<nimbra::Image> image);
    const std::optional<nimbra::Image>& image() const { return image_; }

    // The rectangle, in widget pixels, that the image occupies within the bounds.
    QRectF imageRectForBounds(const QRectF& bounds) const;

    void setOSIsTigerOrLater(bool flag) { osIsTigerOrLater_ = flag; }
    void setTigerOrLater(bool flag) { osIsTigerOrLater_ = flag; }
    void setAllowsCutCopyPaste(bool flag) { allowsCutCopyPaste_ = flag; }
    bool allowsCutCopyPaste() const { return allowsCutCopyPaste_; }

    // What a drag entering the view may do: records the first file of a file drag when the source
    // allows linking; image data is accepted as a copy.
    unsigned draggingEntered(const QMimeData& data, unsigned sourceOperationMask);
    const QString& draggedImageFilenamePath() const { return draggedImageFilenamePath_; }

    // Takes an image from the clipboard; does nothing when it holds none.
    void paste();
    void setFocusForPasting(bool flag);
    void windowHasBecomeKey();
    void selectionChanged() { update(); }
    void postSelectionChangedNotification();

    bool viewIsFocusedForPasting() const { return viewIsFocusedForPasting_; }
    bool focusRingHasBeenDrawn() const { return focusRingHasBeenDrawn_; }

    // The controller's imageChanged(), sent after a drop put a new image into the view.
    std::function<void()> onImageDropped;
    // Told when a dropped or pasted file cannot be read: the path and the reason.
    std::function<void(const QString&, const QString&)> onUnreadableImage;

    QSize sizeHint() const override { return {520, 520}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::optional<nimbra::Image> imageFromMimeData(const QMimeData& data);

    std::optional<nimbra::Image> image_;
    QImage shown_;
    QString draggedImageFilenamePath_;
    bool osIsTigerOrLater_ = false;
    bool viewIsFocusedForPasting_ = false;
    bool focusRingHasBeenDrawn_ = false;
    bool allowsCutCopyPaste_ = false;
    unsigned acceptedOperation_ = DragOperationNone;
};
