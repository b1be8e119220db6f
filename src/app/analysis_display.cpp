// The main controller's side of the analysis: it hands the controls' choices to the session and
// shows the session's results in the window.
#include "analysis/channel_pair.h"
#include "analysis/color_ramps.h"
#include "analysis/scatter_gram.h"
#include "app/localization.h"
#include "app/rotated_label.h"
#include "app/tandrel_nimbra_controller.h"
#include "roi/cropping_image_view.h"
#include "roi/scatter_gram_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using nimbra::localized;

namespace {

// Sets both roles because labels paint with WindowText and entry fields with Text. The palette is
// a copy and has no effect until it is set again.
void setTextColor(QWidget* field, const QColor& color)
{
    QPalette p = field->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    field->setPalette(p);
}

QColor controlTextColor(bool enabled)
{
    return QApplication::palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                         QPalette::WindowText);
}

} // namespace

// The session must have the new pair first, since the colour bars and the recalculation both
// depend on it. Turning the region information off comes last and refreshes the result fields once
// more.
void TandrelNimbraController::getChannelsRGBCombo()
{
    session_.rgbCombo = nimbra::rgbComboForPopupIndex(channelsPopupMenu->currentIndex());
    drawColorBars();
    prepareForCalculatingCoefficients();
    setROIPixelInfo(false);
}

void TandrelNimbraController::getSelectionTool()
{
    scatterGramGraph->selectionMarkerStyle(
        nimbra::markerStyleForPopupIndex(selectionToolPopupMenu->currentIndex()));
}

// The session has to prepare its data before anything is drawn, because displayAnalysis() only
// shows what the session holds.
void TandrelNimbraController::prepareForCalculatingCoefficients()
{
    session_.prepareForCalculatingCoefficients();
    displayAnalysis();
}

// Saving is switched off here because the coefficients for the new data have not been calculated
// yet. calculateCoefficients() and calculateROI() switch it on again.
void TandrelNimbraController::displayAnalysis()
{
    drawScatterGram();
    displayROIPreview();
    saveButton->setEnabled(false);
    displayResultFields();
}

void TandrelNimbraController::drawScatterGram()
{
    scatterGramGraph->setImage(session_.scatterGramImage());
}

void TandrelNimbraController::drawEmptyScatterGram()
{
    std::optional<nimbra::Bitmap> empty = nimbra::createScatterGramBitmap();
    // Without memory for the bitmap the old picture and preview stay as they are.
    if (!empty)
        return;
    scatterGramGraph->setImage(nimbra::Image(std::move(*empty)));
    displayROIPreview();
}

void TandrelNimbraController::drawColorBars()
{
    const nimbra::ColorBarNames names = nimbra::colorBarNames(session_.rgbCombo);
    const auto show = [](QLabel* bar, const char* name) {
        bar->setPixmap(QPixmap(nimbra::rampResourcePath(QString::fromLatin1(name))));
    };
    show(y1Colorbar, names.y1);
    show(x1Colorbar, names.x1);
    show(y2Colorbar, names.y2);
    show(x2Colorbar, names.x2);
}

// Puts the displayed image back in the preview, in place of any picture displayWhitePixelImage()
// left there.
void TandrelNimbraController::displayROIPreview()
{
    roiPreview->setImage(session_.currentDisplayedImage);
}

// Writes every result text and colour again from the session, so it can be called after any change
// without knowing what changed. The widgets hold no results of their own: a text set elsewhere is
// lost at the next call.
void TandrelNimbraController::displayResultFields()
{
    // The tables below keep pointers into these fields, so nothing may replace them before both
    // loops are done. A new result needs a member there and a row in one of the tables.
    const nimbra::ResultFields& f = session_.resultFields();
    const std::pair<QLabel*, const QString*> labels[] = {
        {yAxisPixelColorText, &f.yAxisPixelColorText},
        {xAxisPixelColorText, &f.xAxisPixelColorText},
        {xyAxisPixelColorText, &f.xyAxisPixelColorText},
        {yAxisPixelCountText, &f.yAxisPixelCountText},
        {xAxisPixelCountText, &f.xAxisPixelCountText},
        {xyAxisPixelCountText, &f.xyAxisPixelCountText},
        {yAxisPixelPercentText, &f.yAxisPixelPercentText},
        {xAxisPixelPercentText, &f.xAxisPixelPercentText},
        {xyAxisPixelPercentText, &f.xyAxisPixelPercentText},
        {pixelCountTotal, &f.pixelCountTotal},
        {pixelPercentTotal, &f.pixelPercentTotal},
        {yAxisROIPixelCountText, &f.yAxisROIPixelCountText},
        {xAxisROIPixelCountText, &f.xAxisROIPixelCountText},
        {xyAxisROIPixelCountText, &f.xyAxisROIPixelCountText},
        {yAxisROIPixelPercentText, &f.yAxisROIPixelPercentText},
        {xAxisROIPixelPercentText, &f.xAxisROIPixelPercentText},
        {xyAxisROIPixelPercentText, &f.xyAxisROIPixelPercentText},
        {pixelCountROITotal, &f.pixelCountROITotal},
        {pixelROIPercentTotal, &f.pixelROIPercentTotal},
    };
    for (const auto& [label, text] : labels)
        label->setText(*text);
    const std::pair<QLineEdit*, const QString*> coefficients[] = {
        {coefficient_Rr, &f.coefficient_Rr}, {coefficient_R, &f.coefficient_R},
        {coefficient_k1, &f.coefficient_k1}, {coefficient_k2, &f.coefficient_k2},
        {coefficient_m1, &f.coefficient_m1}, {coefficient_m2, &f.coefficient_m2},
        {coefficient_M1, &f.coefficient_M1}, {coefficient_M2, &f.coefficient_M2},
    };
    for (const auto& [field, text] : coefficients)
        field->setText(*text);

    // Takes the pair from the histogram, not from session_.rgbCombo, so the axis colours belong to
    // the data that is plotted.
    const nimbra::ChannelPair& pair = nimbra::channelPair(session_.scatterGram.histogram.rgbCombo());
    // Indexed by channel number, so the order red, green, blue must stay.
    const QColor channelColors[] = {myRedColor, myGreenColor, myBlueColor};
    xAxisColorText->setText(localized(session_.xAxisColorText()));
    yAxisColorText->setText(localized(session_.yAxisColorText()));
    setTextColor(xAxisColorText, channelColors[pair.xChannel]);
    setTextColor(yAxisColorText, channelColors[pair.yChannel]);

    // One colour for the titles and numbers of the whole region column, so that it looks disabled
    // as a unit when the session has no use for it.
    const QColor regionColor = controlTextColor(session_.regionColumnEnabled());
    // The casts give the list a single element type, as the widgets may be of different classes.
    for (QWidget* field :
         {static_cast<QWidget*>(pixelScatterGramTitle), static_cast<QWidget*>(pixelScatterGramCountTitle),
          static_cast<QWidget*>(pixelScatterGramPercentTitle),
          static_cast<QWidget*>(xAxisROIPixelCountText), static_cast<QWidget*>(xAxisROIPixelPercentText),
          static_cast<QWidget*>(yAxisROIPixelCountText), static_cast<QWidget*>(yAxisROIPixelPercentText),
          static_cast<QWidget*>(xyAxisROIPixelCountText),
          static_cast<QWidget*>(xyAxisROIPixelPercentText), static_cast<QWidget*>(pixelCountROITotal),
          static_cast<QWidget*>(pixelROIPercentTotal)})
        setTextColor(field, regionColor);
}

void TandrelNimbraController::setROIPixelInfo(bool enabled)
{
    session_.setROIPixelInfo(enabled);
    displayResultFields();
}

// The values are passed by position, so their order must match the members of CoefficientSwitches.
nimbra::CoefficientSwitches TandrelNimbraController::coefficientSwitches() const
{
    return nimbra::CoefficientSwitches{checkbox_Rr->isChecked(), checkbox_R->isChecked(),
                                       checkbox_k1->isChecked(), checkbox_m1->isChecked()};
}

// Calculates at once only if the image is background corrected. Otherwise open() returns without
// waiting, and the user's choice arrives later in colocalizationWarningSheetDidEnd().
void TandrelNimbraController::calculateCoefficientsNow()
{
    if (session_.imageInfoRecord.isBackgroundCorrected) {
        calculateCoefficients();
        return;
    }
    backgroundCorrectionWarningWindow->open();
}

// The window is closed before the choice is acted on, so it is not in the way of whatever opens
// next. Tag 1 calculates regardless of the warning, -1 corrects the background, 0 shows help, and
// other tags just close it.
void TandrelNimbraController::colocalizationWarningSheetDidEnd(int tag)
{
    backgroundCorrectionWarningWindow->close();
    switch (tag) {
    case 1:
        calculateCoefficients();
        break;
    case -1:
        performBackgroundCorrection();
        break;
    case 0:
        showBackgroundHelp();
        break;
    default:
        break;
    }
}

// The switches are read from the checkboxes at this moment. Saving becomes possible only after the
// new numbers are in the fields.
void TandrelNimbraController::calculateCoefficients()
{
    session_.calculateCoefficients(coefficientSwitches());
    displayResultFields();
    saveButton->setEnabled(true);
}

void TandrelNimbraController::clearAllCoefficients()
{
    session_.clearCoefficientsTextResults();
    displayResultFields();
}

// Ticking the boxes calculates nothing here. The old texts are cleared as well, so the fields do
// not show numbers from a different choice of boxes.
void TandrelNimbraController::selectAllCoefficients()
{
    for (QCheckBox* box : {checkbox_Rr, checkbox_R, checkbox_k1, checkbox_m1})
        box->setChecked(true);
    clearAllCoefficients();
}

void TandrelNimbraController::scatterGramROISelected(const nimbra::Notification&)
{
    const nimbra::Rect region = scatterGramGraph->selectedRectSize();
    roiPreview->setFocusForPasting(false);
    // The session decides whether the selection counts as a region, and both buttons follow its
    // answer, so they cannot be used without one.
    const bool hasRegion =
        session_.scatterGramROISelected(region, scatterGramGraph->currentlySelectedPath());
    calculateROIButton->setEnabled(hasRegion);
    reflectROIButton->setEnabled(hasRegion);
    // Without a region the preview is drawn again from the session's present state.
    if (!hasRegion)
        displayWhitePixelImage();
    // Comes after the session has taken the selection, since the region column's colour depends on
    // it.
    displayResultFields();
}

// The same question as in calculateCoefficientsNow(), asked with a message box built for each
// call.
void TandrelNimbraController::calculateROINow()
{
    if (session_.imageInfoRecord.isBackgroundCorrected) {
        calculateROI();
        return;
    }
    auto* alert = new QMessageBox(window);
    // Nothing keeps a pointer to the box after this method, so it has to delete itself. The
    // deletion is deferred, and the box can still be asked for its clicked button in the handler
    // below.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(localized("Warning"));
    alert->setText(localized("Warning"));
    alert->setInformativeText(localized("Before running the colocalization calculations the "
                                        "background should first be corrected."));
    QPushButton* calculate = alert->addButton(localized("Calculate"), QMessageBox::AcceptRole);
    alert->addButton(localized("Background..."), QMessageBox::RejectRole);
    alert->setDefaultButton(calculate);
    alert->setWindowModality(Qt::WindowModal);
    // Any way of ending the box other than the Calculate button gives 0, which leads to background
    // correction. Passing this as the context drops the connection if the controller is destroyed
    // first.
    connect(alert, &QMessageBox::finished, this, [this, alert, calculate] {
        colocalizationScatterGramWarningSheetDidEnd(alert->clickedButton() == calculate ? 1 : 0);
    });
    alert->open();
}

void TandrelNimbraController::colocalizationScatterGramWarningSheetDidEnd(int returnCode)
{
    if (returnCode != 0)
        calculateROI();
    else
        performBackgroundCorrection();
}

void TandrelNimbraController::calculateROI()
{
    session_.calculateColocalization_M1M2();
    displayResultFields();
    saveButton->setEnabled(true);
}

// The session does the work on the selection as it is now and returns whether there is a new image
// to show. If not, the preview is left alone.
void TandrelNimbraController::reflectWhitePixels()
{
    if (session_.reflectWhitePixels(scatterGramGraph->selectedRectSize(),
                                    scatterGramGraph->currentlySelectedPath()))
        displayWhitePixelImage();
}

// Replaces the preview only. The session's displayed image comes back with the next
// displayROIPreview().
void TandrelNimbraController::displayWhitePixelImage()
{
    roiPreview->setImage(session_.displayWhitePixelImage());
}
