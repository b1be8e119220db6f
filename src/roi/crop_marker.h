#pragma once

#include "app/user_preferences.h"
#include "image/geometry.h"
#include "roi/bezier_path.h"

#include <QColor>
#include <cstdint>
#include <optional>

class QPainter;

namespace nimbra {

// The modifier keys held during a mouse event, one bit each.
struct ModifierFlags
{
    enum Flag : std::uint32_t {
        shift = 1u << 0,
        control = 1u << 1,
        option = 1u << 2,  // Alt
        command = 1u << 3, // Meta
        capsLock = 1u << 4,
    };

    std::uint32_t bits = 0;

    constexpr ModifierFlags() = default;
    constexpr ModifierFlags(std::uint32_t flags) : bits(flags) {}
    // The square constraint applies only when Shift is held alone: with any other flag, Caps
    // Lock included, it does not.
    constexpr bool isShiftAlone() const { return bits == shift; }
    friend bool operator==(const ModifierFlags&, const ModifierFlags&) = default;
};

// A mouse event as a marker sees it.
struct MarkerEvent
{
    Point location; // already in the host view's coordinates
    int clickCount = 1;
    ModifierFlags modifiers;
};

} // namespace nimbra

// The rectangle region marker, and the base of the other markers: a state machine that turns
// mouse events in its host view into a closed outline, and draws it. Coordinates are the host
// view's; nothing is clamped to the view. The marker reads enableFillROI from the preferences
// at every draw, so the record must outlive the marker.
class TROI_CropMarker
{
public:
    enum TrackingMode : std::int32_t { idle = 0, selecting = 1, moving = 2, placingVertex = 3 };

    // Takes the colours and the opacity from the preferences and holds the zero rectangle.
    explicit TROI_CropMarker(const nimbra::UserPreferences& preferences);
    virtual ~TROI_CropMarker() = default;
    TROI_CropMarker(const TROI_CropMarker&) = delete;
    TROI_CropMarker& operator=(const TROI_CropMarker&) = delete;

    // The stroke colour is kept unchanged; the fill colour gets the opacity (clamped to 0..1, 0
    // for not-a-number) as its alpha. An absent colour stays absent.
    void setROIColor(const std::optional<QColor>& stroke, const std::optional<QColor>& fill,
                     float opacity);
    void setStrokeColor(const std::optional<QColor>& color) { strokeColor_ = color; }
    void setFillColor(const std::optional<QColor>& color) { fillColor_ = color; }
    const std::optional<QColor>& strokeColor() const { return strokeColor_; }
    const std::optional<QColor>& fillColor() const { return fillColor_; }

    // The painter's transform maps the host's coordinates to device pixels. Fills the outline
    // with the fill colour when enableFillROI is set, then strokes it with a cosmetic one-pixel
    // pen of the stroke colour. An absent colour leaves the painter's brush or pen colour in use.
    virtual void drawCropMarker(QPainter& painter) const;

    virtual void mouseDown(const nimbra::MarkerEvent& event);
    virtual void mouseDragged(const nimbra::MarkerEvent& event);
    virtual void mouseUp(const nimbra::MarkerEvent& event);

    virtual void startSelectingAtPoint(nimbra::Point p);
    virtual void continueSelectingAtPoint(nimbra::Point q);
    virtual void stopSelectingAtPoint(nimbra::Point q);
    virtual void startMovingAtPoint(nimbra::Point p);
    virtual void continueMovingAtPoint(nimbra::Point p);
    virtual void stopMovingAtPoint(nimbra::Point p);
    // The point on a diagonal through the anchor, in p's quadrant, at the smaller of p's two
    // distances from the anchor: the corner of a square.
    nimbra::Point makePointDistanceEqual(nimbra::Point p) const;

    // Each stores the rectangle and rebuilds the outline from it.
    virtual void setSelectedRect(const nimbra::Rect& rect);
    virtual void setSelectedRectOrigin(nimbra::Point origin);
    virtual void setSelectedRectSize(nimbra::Size size);
    virtual void moveSelectedRectBy(nimbra::Size offset);

    // The bounds of the outline.
    virtual nimbra::Rect selectedRect() const;
    const nimbra::BezierPath& selectedPath() const { return selectedPath_; }
    void setSelectedPath(nimbra::BezierPath path) { selectedPath_ = std::move(path); }
    nimbra::Point getLastLocation() const { return lastLocation_; }

    std::int32_t trackingMode() const { return trackingMode_; }
    bool polygonStarted() const { return polygonStarted_; }

protected:
    // Fills (when enabled) and strokes one path.
    void drawPath(QPainter& painter, const nimbra::BezierPath& path) const;
    void strokePath(QPainter& painter, const nimbra::BezierPath& path) const;

    const nimbra::UserPreferences* preferences_;
    // The rectangle the outline is built from; a press inside it moves the marker.
    nimbra::Rect selectedRect_;
    // The anchor of the gesture: the press point while selecting, the previous pointer position
    // while moving.
    nimbra::Point lastLocation_;
    std::optional<QColor> fillColor_; // carries the opacity as its alpha
    std::optional<QColor> strokeColor_;
    std::int32_t trackingMode_ = idle;
    nimbra::BezierPath selectedPath_;
    // Used by the polygon marker only.
    bool polygonStarted_ = false;
};
