// The preferences panel opened from the main window, and what it does to the scatter-gram marker.
#include "app/notification_names.h"
#include "panels/color_well.h"
#include "panels/preference_nimbra_controller.h"
#include "roi/crop_marker.h"
#include "support/gui_fixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using nimbra::test::LaunchedApplication;
using nimbra::test::NotificationCounter;

// Launches the application, opens the preferences through the menu and leaves a region drawn on
// the scatter gram. That region is a probe: a replaced marker starts without one, so tests can
// tell a new marker from a kept one.
struct PreferencesWindow : LaunchedApplication
{
    PreferencesWindow()
    {
        window->show();
        // Mouse events need windows that are really on the screen, so the set-up waits for both of
        // them before anything is dragged or clicked.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        controller.menu.showPreferencePanel->trigger();
        panel = controller.preferenceController();
        EXPECT_TRUE(panel && panel->window()->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel->window()));
        drawRegion();
    }

    void drawRegion()
    {
        nimbra::test::dragOnScatterGram(controller.scatterGramGraph, {10, 10}, {90, 80});
        EXPECT_FALSE(nimbra::isEmptyRect(controller.scatterGramGraph->selectedRectSize()));
    }
    // Tests compare this pointer with an earlier one to see whether the marker was replaced. The
    // earlier pointer must not be dereferenced, since its marker may be gone.
    const TROI_CropMarker* marker() const { return controller.scatterGramGraph->selectionMarker(); }
    bool regionDrawn() const
    {
        return !nimbra::isEmptyRect(controller.scatterGramGraph->selectedRectSize());
    }
    // Read from the controller's preferences at each call, so it shows what was stored and not
    // merely what the panel displays.
    float opacity() { return controller.userPreferences().roiOpacity; }

    PreferenceNimbraController* panel = nullptr;
};

// A checkbox takes clicks on its box and its title only.
void clickCheckbox(QCheckBox* box)
{
    // Six pixels from the left edge at half height hits the box. The default target, the centre of
    // the widget, may lie beyond the title when the layout has stretched the checkbox.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// QWidget::palette() selects the colour group by the widget's state, so a colour asked for without
// a group is already the greyed one when the label is disabled.
QColor labelColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

QColor controlTextColour(bool enabled)
{
    return QApplication::palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                         QPalette::WindowText);
}

TEST(PreferencesPanel, FirstLaunchShowsTheDefaults)
{
    PreferencesWindow app;
    PreferenceNimbraController& p = *app.panel;
    EXPECT_TRUE(p.fillROI->isChecked());
    EXPECT_EQ(p.roiBorderColor->color(), QColor(Qt::red));
    EXPECT_EQ(p.roiFillColor->color(), QColor(Qt::white));
    // The slider counts in thousandths, so this default is the value 200 and is shown as "20"
    // percent.
    EXPECT_DOUBLE_EQ(p.sliderFraction(), 0.2);
    EXPECT_EQ(p.opacityEntryValue->text(), "20");
    for (QWidget* w :
         {static_cast<QWidget*>(p.roiFillColor), static_cast<QWidget*>(p.roiOpacitySlider),
          static_cast<QWidget*>(p.opacityEntryValue)})
        EXPECT_TRUE(w->isEnabled());
    // The marker of the scatter gram: red outline, white fill at 0.2.
    EXPECT_EQ(app.marker()->strokeColor(), QColor(Qt::red));
    QColor fill(Qt::white);
    // QColor stores alpha as an integer, so the expected colour goes through the same conversion
    // instead of being compared with 0.2.
    fill.setAlphaF(0.2f);
    EXPECT_EQ(app.marker()->fillColor(), fill);
}

// Where the slider's handle is drawn, to take it with the mouse.
QPoint sliderHandleCentre(const QSlider* slider)
{
    // The style decides where the handle lies, so it is asked with an option filled in by hand;
    // QSlider's own initStyleOption() is protected. The result is in the slider's coordinates.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = slider->invertedAppearance();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

// One way of moving the slider, with the number of colour notifications it should cause.
struct SliderMove
{
    const char* name;
    std::function<void(QSlider*)> move;
    int notifications;
};

TEST(PreferencesPanel, EveryWayOfMovingTheSliderSetsTheOpacity)
{
    const std::vector<SliderMove> moves = {
        {"page up fifteen times to 0.35",
         [](QSlider* s) {
             s->setFocus();
             // Each press adds ten thousandths and counts as a change of its own: 200 + 15 x 10 =
             // 350, which is an opacity of 0.35, with fifteen notifications.
             for (int i = 0; i < 15; ++i)
                 QTest::keyClick(s, Qt::Key_PageUp);
         },
         15},
        {"arrow key",
         [](QSlider* s) {
             s->setFocus();
             QTest::keyClick(s, Qt::Key_Right);
         },
         1},
        {"dragging the handle",
         [](QSlider* s) {
             // The press has to land on the handle; elsewhere on the groove it would not start a
             // drag of it.
             const QPoint from = sliderHandleCentre(s);
             // The pointer passes through two positions, yet the whole drag is expected to post a
             // single notification.
             nimbra::test::dragMouse(s, from, {from + QPoint(10, 0), from + QPoint(30, 0)},
                                     from + QPoint(30, 0));
         },
         1},
        {"the mouse wheel",
         [](QSlider* s) {
             const QPointF at(s->rect().center());
             // An angle delta of 120 is one notch of an ordinary wheel. The event is built by hand
             // and needs the position both in the slider and on the screen.
             QWheelEvent wheel(at, s->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(s, &wheel);
         },
         1},
    };
    for (const SliderMove& move : moves) {
        SCOPED_TRACE(move.name);
        // A new window for each case, so the moves don't add up; fifteen pages reach 0.35 only
        // when they start at 0.2.
        PreferencesWindow app;
        QSlider* slider = app.panel->roiOpacitySlider;
        const TROI_CropMarker* before = app.marker();
        // Created after the panel is set up, so nothing posted during the launch is counted.
        NotificationCounter posted(nimbra::roiColorChangedNotification,
                                   static_cast<const void*>(app.panel));
        move.move(slider);
        QCoreApplication::processEvents();

        // The expected opacity is derived from the slider itself, so a move without effect would
        // pass the checks below if this one did not stop it.
        ASSERT_NE(slider->value(), 200) << "the slider did not move";
        const float expected = float(slider->value()) / 1000.0f;
        EXPECT_FLOAT_EQ(app.opacity(), expected);
        EXPECT_EQ(app.panel->opacityEntryValue->text(), QLocale().toString(100.0 * expected));
        EXPECT_EQ(posted.count, move.notifications);
        // A new opacity replaces the marker, and the region drawn during the set-up goes with the
        // old one.
        EXPECT_NE(app.marker(), before);
        EXPECT_FALSE(app.regionDrawn()) << "the new marker holds no region";
        QColor fill(Qt::white);
        fill.setAlphaF(expected);
        EXPECT_EQ(app.marker()->fillColor(), fill);
        // Only this case has a fixed end value. How far a drag or the wheel moves the slider
        // depends on the style and the system, so those cases are checked against the slider
        // alone.
        if (std::string(move.name).starts_with("page up")) {
            EXPECT_FLOAT_EQ(app.opacity(), 0.35f);
            EXPECT_EQ(app.panel->opacityEntryValue->text(), "35");
        }
    }
}

TEST(PreferencesPanel, TypedPercentageSetsTheOpacityAndTheSlider)
{
    PreferencesWindow app;
    QLineEdit* entry = app.panel->opacityEntryValue;
    const TROI_CropMarker* before = app.marker();
    entry->setFocus();
    // Selecting the old text first makes the typed digits replace "20" instead of being inserted
    // into it.
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("50"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_FLOAT_EQ(app.opacity(), 0.5f);
    EXPECT_DOUBLE_EQ(app.panel->sliderFraction(), 0.5);
    EXPECT_NE(app.marker(), before);
    EXPECT_FALSE(app.regionDrawn());
}

TEST(PreferencesPanel, PercentageIsTypedAndShownInTheUsersLocale)
{
    // A default-constructed QLocale takes the default of this moment, so it still holds the old
    // locale when it is restored at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        // The inner block destroys this window while the German locale is still the default.
        PreferencesWindow app;
        QLineEdit* entry = app.panel->opacityEntryValue;
        entry->setFocus();
        entry->selectAll();
        // The decimal comma must be understood: 35,5 percent is 0.355, or 355 on the slider. One
        // arrow key adds a single thousandth, and 356 is shown as "35,6".
        QTest::keyClicks(entry, QStringLiteral("35,5"));
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_FLOAT_EQ(app.opacity(), 0.355f);
        EXPECT_EQ(app.panel->roiOpacitySlider->value(), 355);

        app.panel->roiOpacitySlider->setFocus();
        QTest::keyClick(app.panel->roiOpacitySlider, Qt::Key_Right);
        EXPECT_EQ(entry->text(), "35,6");
    }
    QLocale::setDefault(saved);
}

TEST(PreferencesPanel, FillCheckboxGreysTheFillGroupAndPostsNothing)
{
    PreferencesWindow app;
    PreferenceNimbraController& p = *app.panel;
    NotificationCounter posted(nimbra::roiColorChangedNotification);
    const TROI_CropMarker* marker = app.marker();
    // The checkbox starts checked, so the first click turns the fill off and the second turns it
    // on again.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on again" : "off");
        clickCheckbox(p.fillROI);
        ASSERT_EQ(p.fillROI->isChecked(), on);
        EXPECT_EQ(app.controller.userPreferences().enableFillROI, on);
        EXPECT_EQ(p.roiFillColor->isEnabled(), on);
        EXPECT_EQ(p.roiOpacitySlider->isEnabled(), on);
        EXPECT_EQ(p.opacityEntryValue->isEnabled(), on);
        EXPECT_TRUE(p.roiBorderColor->isEnabled());
        for (const QLabel* label : {p.roiOpacityText, p.roiFillText, p.percentSignText})
            EXPECT_EQ(labelColour(label), controlTextColour(on)) << label->text().toStdString();
        // The whole entry is expected to be selected after each click, also while it is greyed.
        EXPECT_EQ(p.opacityEntryValue->selectedText(), p.opacityEntryValue->text());
        EXPECT_EQ(posted.count, 0);
        // The new setting is stored, but the current marker is not rebuilt for it, which is why
        // the region survives.
        EXPECT_EQ(app.marker(), marker);
        EXPECT_TRUE(app.regionDrawn());
    }
}

TEST(PreferencesPanel, ClosedPanelComesBackWithTheSameController)
{
    PreferencesWindow app;
    PreferenceNimbraController* first = app.panel;
    clickCheckbox(first->fillROI);
    first->window()->close();
    app.controller.showPreferencePanel();
    // Unlike the image information panel, this one keeps its controller when it is closed, so the
    // checkbox comes back as it was left.
    EXPECT_EQ(app.controller.preferenceController(), first);
    EXPECT_TRUE(first->window()->isVisible());
    EXPECT_FALSE(first->fillROI->isChecked());
}

} // namespace
