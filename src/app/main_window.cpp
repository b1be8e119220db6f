/*
 * Builds the main window in code and passes its widgets to the controller by filling the
 * controller's members. loadMainWindow runs the builders for the columns, the save options, the
 * warning sheet and the menus, then connects the controls, and finally lets the controller finish
 * its own setup. The order matters: connectControls uses pointers that the builders have set. User
 * actions reach the controller as calls of its methods through Qt signals. The widgets belong to
 * their Qt parents, and the window itself to the caller.
 */
#include "app/main_window.h"

#include "app/localization.h"
#include "app/recent_documents.h"
#include "app/rotated_label.h"
#include "app/tandrel_nimbra_controller.h"
#include "roi/cropping_image_view.h"
#include "roi/scatter_gram_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using nimbra::localized;

// Keeps a reference, so the controller must outlive the window.
NimbraMainWindow::NimbraMainWindow(TandrelNimbraController& controller)
    : controller_(controller)
{
}

// The controller has the last word on closing; an ignored event leaves the window open.
void NimbraMainWindow::closeEvent(QCloseEvent* event)
{
    if (controller_.windowShouldClose())
        event->accept();
    else
        event->ignore();
}

void NimbraMainWindow::changeEvent(QEvent* event)
{
    // ActivationChange comes on gaining and on losing activation, so isActiveWindow() picks out
    // the gain. The base class still receives the event in both cases.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        controller_.windowDidBecomeKey();
    QMainWindow::changeEvent(event);
}

namespace {

// A label for a result that the user can select with the mouse and copy. The minimum width keeps
// the columns from collapsing while the labels are empty.
QLabel* valueLabel(QWidget* parent, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* label = new QLabel(parent);
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(56);
    return label;
}

// A read-only line edit rather than a label, so a coefficient can be selected and copied. Click
// focus keeps the Tab key from stopping at fields that take no input.
QLineEdit* coefficientField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(96);
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

// A label of fixed size that stretches whatever pixmap it is given to the full bar. The length
// runs along the orientation, and the thickness stays at 14 pixels.
QLabel* colourBar(QWidget* parent, Qt::Orientation orientation, int length)
{
    auto* bar = new QLabel(parent);
    bar->setScaledContents(true);
    constexpr int thickness = 14;
    if (orientation == Qt::Horizontal)
        bar->setFixedSize(length, thickness);
    else
        bar->setFixedSize(thickness, length);
    return bar;
}

// The scatter gram is shown at twice its size where the screen has room for it beside the image
// and the results, else at one and a half times.
int scatterGramSide()
{
    // Both limits must hold: 1920 x 1040 of free space gives 512, while 1440 x 870 gives 384
    // because it is too narrow. Without a screen the assumed 1280 x 800 also gives 384.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    return available.width() >= 1500 && available.height() >= 860 ? 512 : 384;
}

// Lays out the scatter gram with its colour bars, axis names and controls in one grid. The graph
// sits in row 1, column 2, and the other parts are placed around that cell.
QWidget* buildScatterGramColumn(TandrelNimbraController& c, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* grid = new QGridLayout(column);
    grid->setSpacing(2);
    // The graph and its four bars share this length, so the bars run along the full edges of the
    // graph.
    const int side = scatterGramSide();

    c.scatterGramGraph = new TROI_ScatterGramCroppingImageView(c.userPreferences(), column);
    c.scatterGramGraph->setFixedSize(side, side);
    c.scatterGramGraph->setToolTip(localized("Outline a region of the scatter gram with the mouse"));
    c.x2Colorbar = colourBar(column, Qt::Horizontal, side);
    c.x1Colorbar = colourBar(column, Qt::Horizontal, side);
    c.y1Colorbar = colourBar(column, Qt::Vertical, side);
    c.y2Colorbar = colourBar(column, Qt::Vertical, side);
    c.xAxisColorText = new QLabel(column);
    c.xAxisColorText->setAlignment(Qt::AlignCenter);
    // The Y axis name stands in a narrow column left of the graph, hence the rotated label instead
    // of a plain one.
    c.yAxisColorText = new nimbra::RotatedLabel(column);
    c.yAxisColorText->setAlignment(Qt::AlignCenter);
    QFont axisFont = c.xAxisColorText->font();
    axisFont.setBold(true);
    c.xAxisColorText->setFont(axisFont);
    c.yAxisColorText->setFont(axisFont);

    // The x2 bar lies above the graph and the x1 bar below it; the y1 bar is on the left and the
    // y2 bar on the right.
    grid->addWidget(c.x2Colorbar, 0, 2);
    grid->addWidget(c.yAxisColorText, 1, 0);
    grid->addWidget(c.y1Colorbar, 1, 1);
    grid->addWidget(c.scatterGramGraph, 1, 2);
    grid->addWidget(c.y2Colorbar, 1, 3);
    grid->addWidget(c.x1Colorbar, 2, 2);
    grid->addWidget(c.xAxisColorText, 3, 2);

    auto* controls = new QHBoxLayout;
    c.channelsPopupMenu = new QComboBox(column);
    const char* pairs[] = {"Green / Red", "Blue / Red", "Red / Green",
                           "Blue / Green", "Red / Blue", "Green / Blue"};
    // A separator takes up a row of the combo box, so the row is not the pair number. The pairs 0
    // to 5 land in rows 0, 1, 3, 4, 6 and 7; "Red / Blue", for example, is pair 4 in row 6. Code
    // that turns a row into a pair, or back, must allow for this.
    for (int i = 0; i < 6; ++i) {
        c.channelsPopupMenu->addItem(localized(pairs[i]));
        if (i == 1 || i == 3)
            c.channelsPopupMenu->insertSeparator(c.channelsPopupMenu->count());
    }
    c.channelsPopupMenu->setToolTip(localized("Channel pair: X channel / Y channel"));
    c.selectionToolPopupMenu = new QComboBox(column);
    // There are no separators in this list, so a tool's row is its position here, from 0 for
    // Rectangle to 3 for Lasso.
    for (const char* tool : {"Rectangle", "Oval", "Polygon", "Lasso"})
        c.selectionToolPopupMenu->addItem(localized(tool));
    c.selectionToolPopupMenu->setToolTip(localized("Shape of the scatter gram region"));
    auto* pairLabel = new QLabel(localized("Channels (X / Y):"), column);
    pairLabel->setBuddy(c.channelsPopupMenu);
    auto* toolLabel = new QLabel(localized("Region tool:"), column);
    toolLabel->setBuddy(c.selectionToolPopupMenu);
    controls->addWidget(pairLabel);
    controls->addWidget(c.channelsPopupMenu);
    controls->addSpacing(12);
    controls->addWidget(toolLabel);
    controls->addWidget(c.selectionToolPopupMenu);
    controls->addStretch();
    // Spans the four columns used above, so that the combo boxes do not widen the narrow bar
    // columns.
    grid->addLayout(controls, 4, 0, 1, 4);

    // Two view options side by side under the scatter gram.
    auto* options = new QHBoxLayout;
    // This check box is not stored in the controller; its signal below is what links it to the
    // graph.
    auto* continuous = new QCheckBox(localized("Count while dragging"), column);
    continuous->setToolTip(localized("Recount the region at every move of the mouse, not only "
                                     "when the button is released"));
    // The graph is the context object, so the connection ends when the graph is deleted. The
    // lambda reads the graph from the controller at the time of the click.
    QObject::connect(continuous, &QCheckBox::toggled, c.scatterGramGraph,
                     [&c](bool on) { c.scatterGramGraph->takeContinuousModeFrom(on ? 1 : 0); });
    c.densityViewCheckbox = new QCheckBox(localized("Density"), column);
    c.densityViewCheckbox->setToolTip(
        localized("Colour each bin by its number of pixels, on a logarithmic scale"));
    options->addWidget(continuous);
    options->addSpacing(12);
    options->addWidget(c.densityViewCheckbox);
    options->addStretch();
    grid->addLayout(options, 5, 0, 1, 4);
    // The empty row below the options takes the spare height and keeps the rows above together.
    grid->setRowStretch(6, 1);
    return column;
}

// Builds the table of pixel counts: names in column 0, count and percentage for the image in
// columns 1 and 2, and the same for the scatter gram region in columns 3 and 4. The labels are
// created empty and stored in the controller.
QGroupBox* buildPixelInformation(TandrelNimbraController& c, QWidget* parent)
{
    auto* box = new QGroupBox(localized("Pixel Information"), parent);
    c.pixelInformationBox = box;
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(10);

    auto* imageTitle = new QLabel(localized("Image"), box);
    imageTitle->setAlignment(Qt::AlignCenter);
    // The region's titles are kept in the controller, unlike those of the image, which stay fixed
    // local labels.
    c.pixelScatterGramTitle = new QLabel(localized("Scatter Gram ROI"), box);
    c.pixelScatterGramTitle->setAlignment(Qt::AlignCenter);
    grid->addWidget(imageTitle, 0, 1, 1, 2);
    grid->addWidget(c.pixelScatterGramTitle, 0, 3, 1, 2);
    auto* countTitle = new QLabel(localized("Count"), box);
    auto* percentTitle = new QLabel(localized("%"), box);
    c.pixelScatterGramCountTitle = new QLabel(localized("Count"), box);
    c.pixelScatterGramPercentTitle = new QLabel(localized("%"), box);
    // Column 0 is left to the row names, so the four titles fill columns 1 to 4 in the order of
    // the list.
    int column = 1;
    for (QLabel* title :
         {countTitle, percentTitle, c.pixelScatterGramCountTitle, c.pixelScatterGramPercentTitle}) {
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(title, 1, column++);
    }

    // Holds the addresses of the controller's label pointers, so that one loop can create the
    // labels and store them there. A null label address marks the row whose name is fixed text.
    struct Row
    {
        QLabel** label;
        QLabel** count;
        QLabel** percent;
        QLabel** roiCount;
        QLabel** roiPercent;
    };
    const Row rows[] = {
        {&c.yAxisPixelColorText, &c.yAxisPixelCountText, &c.yAxisPixelPercentText,
         &c.yAxisROIPixelCountText, &c.yAxisROIPixelPercentText},
        {&c.xAxisPixelColorText, &c.xAxisPixelCountText, &c.xAxisPixelPercentText,
         &c.xAxisROIPixelCountText, &c.xAxisROIPixelPercentText},
        {&c.xyAxisPixelColorText, &c.xyAxisPixelCountText, &c.xyAxisPixelPercentText,
         &c.xyAxisROIPixelCountText, &c.xyAxisROIPixelPercentText},
        {nullptr, &c.pixelCountTotal, &c.pixelPercentTotal, &c.pixelCountROITotal,
         &c.pixelROIPercentTotal},
    };
    // The two title rows come first, so the values occupy rows 2 to 5: Y axis, X axis, both axes,
    // total.
    int r = 2;
    for (const Row& row : rows) {
        // The assignment yields the new label, which is thus stored in the controller and placed
        // in the grid in one step. The total row has no member for its name and gets a plain label
        // instead.
        QLabel* label = row.label ? (*row.label = valueLabel(box, Qt::AlignLeft | Qt::AlignVCenter))
                                  : new QLabel(localized("Total:"), box);
        grid->addWidget(label, r, 0);
        grid->addWidget(*row.count = valueLabel(box), r, 1);
        grid->addWidget(*row.percent = valueLabel(box), r, 2);
        grid->addWidget(*row.roiCount = valueLabel(box), r, 3);
        grid->addWidget(*row.roiPercent = valueLabel(box), r, 4);
        ++r;
    }
    return box;
}

// Builds the choice of coefficients with their result fields and buttons. Four check boxes cover
// six fields, since k1 and k2 share one box, as do m1 and m2.
QGroupBox* buildCoefficients(TandrelNimbraController& c, QWidget* parent)
{
    auto* box = new QGroupBox(localized("Colocalization Coefficients"), parent);
    auto* grid = new QGridLayout(box);
    c.checkbox_Rr = new QCheckBox(localized("Pearson's Rr"), box);
    c.checkbox_R = new QCheckBox(localized("Overlap R"), box);
    c.checkbox_k1 = new QCheckBox(localized("Overlap k1, k2"), box);
    c.checkbox_m1 = new QCheckBox(localized("Colocalization m1, m2"), box);
    // The boxes start checked, so a first calculation has the full set selected.
    for (QCheckBox* check : {c.checkbox_Rr, c.checkbox_R, c.checkbox_k1, c.checkbox_m1})
        check->setChecked(true);
    c.coefficient_Rr = coefficientField(box);
    c.coefficient_R = coefficientField(box);
    c.coefficient_k1 = coefficientField(box);
    // Shares the row and the check box of k1; checkbox_k1 therefore stands for both values.
    c.coefficient_k2 = coefficientField(box);
    c.coefficient_m1 = coefficientField(box);
    c.coefficient_m2 = coefficientField(box);

    grid->addWidget(c.checkbox_Rr, 0, 0);
    grid->addWidget(c.coefficient_Rr, 0, 1);
    grid->addWidget(c.checkbox_R, 1, 0);
    grid->addWidget(c.coefficient_R, 1, 1);
    grid->addWidget(c.checkbox_k1, 2, 0);
    grid->addWidget(c.coefficient_k1, 2, 1);
    grid->addWidget(c.coefficient_k2, 2, 2);
    grid->addWidget(c.checkbox_m1, 3, 0);
    grid->addWidget(c.coefficient_m1, 3, 1);
    grid->addWidget(c.coefficient_m2, 3, 2);

    auto* buttons = new QHBoxLayout;
    c.selectAllCoefficientButton = new QPushButton(localized("Select All"), box);
    c.clearCoefficientButton = new QPushButton(localized("Clear"), box);
    c.calculateCoefficientButton = new QPushButton(localized("Calculate"), box);
    c.calculateCoefficientButton->setDefault(true);
    buttons->addWidget(c.selectAllCoefficientButton);
    buttons->addWidget(c.clearCoefficientButton);
    buttons->addStretch();
    buttons->addWidget(c.calculateCoefficientButton);
    grid->addLayout(buttons, 4, 0, 1, 3);
    return box;
}

// Builds the coefficients of the outlined region. Its members coefficient_M1 and coefficient_M2
// differ from coefficient_m1 and coefficient_m2 in the group above by the capital letter alone, so
// take care when editing either set.
QGroupBox* buildRegionCoefficients(TandrelNimbraController& c, QWidget* parent)
{
    auto* box = new QGroupBox(localized("Scatter Gram ROI"), parent);
    auto* grid = new QGridLayout(box);
    c.coefficient_M1 = coefficientField(box);
    c.coefficient_M2 = coefficientField(box);
    grid->addWidget(new QLabel(localized("Colocalization M1, M2"), box), 0, 0);
    grid->addWidget(c.coefficient_M1, 0, 1);
    grid->addWidget(c.coefficient_M2, 0, 2);
    auto* buttons = new QHBoxLayout;
    c.reflectROIButton = new QPushButton(localized("Reflect"), box);
    c.reflectROIButton->setToolTip(localized("Paint the region's pixels white on the image"));
    c.calculateROIButton = new QPushButton(localized("Calculate M1, M2"), box);
    buttons->addWidget(c.reflectROIButton);
    buttons->addStretch();
    buttons->addWidget(c.calculateROIButton);
    grid->addLayout(buttons, 1, 0, 1, 3);
    return box;
}

// Stacks the three result groups and puts a row of buttons beneath them. The stretch between them
// takes the spare height, which holds the buttons at the bottom of the column.
QWidget* buildResultsColumn(TandrelNimbraController& c, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildPixelInformation(c, column));
    layout->addWidget(buildCoefficients(c, column));
    layout->addWidget(buildRegionCoefficients(c, column));
    layout->addStretch();

    auto* bottom = new QHBoxLayout;
    c.backgroundButton = new QPushButton(localized("Background..."), column);
    c.backgroundHelpButton = new QPushButton(QStringLiteral("?"), column);
    // Setting the width to the button's preferred height makes the "?" button square.
    c.backgroundHelpButton->setFixedWidth(c.backgroundHelpButton->sizeHint().height());
    c.backgroundHelpButton->setToolTip(localized("Help on background correction"));
    c.saveButton = new QPushButton(localized("Save Results..."), column);
    bottom->addWidget(c.backgroundButton);
    bottom->addWidget(c.backgroundHelpButton);
    bottom->addStretch();
    bottom->addWidget(c.saveButton);
    layout->addLayout(bottom);
    return column;
}

// Shown before a calculation on an image whose background has not been corrected; its buttons
// carry the tags 1 (calculate anyway), -1 (correct the background first) and 0 (help).
void buildBackgroundWarning(TandrelNimbraController& c, QWidget* window)
{
    // The sheet is created once and stays hidden until it is shown. Closing it does not delete it,
    // so the stored pointer can be used again. Window modality blocks the main window alone.
    auto* sheet = new QDialog(window);
    c.backgroundCorrectionWarningWindow = sheet;
    sheet->setWindowTitle(localized("Warning"));
    sheet->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(sheet);
    auto* title = new QLabel(localized("The background of this image has not been corrected."), sheet);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* text = new QLabel(localized("Dim background pixels count as lit and change every "
                                      "coefficient. Correct the background first, or calculate "
                                      "on the image as it is."),
                            sheet);
    text->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    // Makes a button that reports its tag to the controller. The click does not close the sheet by
    // itself, as neither accept() nor reject() is connected here. The tag is copied into the inner
    // lambda, because the parameter is gone by the time of a click.
    const auto button = [&](const QString& label, int tag) {
        auto* b = new QPushButton(label, sheet);
        b->setProperty("tag", tag);
        QObject::connect(b, &QPushButton::clicked, &c,
                         [&c, tag] { c.colocalizationWarningSheetDidEnd(tag); });
        return b;
    };
    QPushButton* help = button(localized("Help"), 0);
    QPushButton* correct = button(localized("Background..."), -1);
    QPushButton* calculate = button(localized("Calculate"), 1);
    // Return chooses Calculate when the focus is not on another of the buttons.
    calculate->setDefault(true);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(correct);
    buttons->addWidget(calculate);
    layout->addLayout(buttons);
}

// Builds the format choice and the image option as a separate widget outside the window's layouts.
// The window is its first parent and deletes it unless it is given another one.
void buildSaveAccessory(TandrelNimbraController& c, QWidget* window)
{
    c.saveFileView = new QWidget(window);
    // A child widget appears together with its parent unless it was hidden explicitly. Without
    // this the panel would lie over the corner of the main window.
    c.saveFileView->hide();
    auto* layout = new QHBoxLayout(c.saveFileView);
    c.saveFileFormatPopupMenu = new QComboBox(c.saveFileView);
    // Row 0 is the .xls format and row 1 the .txt format; code that reads the chosen row depends
    // on this order.
    c.saveFileFormatPopupMenu->addItem(localized("Spreadsheet text (.xls)"));
    c.saveFileFormatPopupMenu->addItem(localized("Plain text (.txt)"));
    c.saveImages = new QCheckBox(localized("Also save the images as TIFF files"), c.saveFileView);
    auto* formatLabel = new QLabel(localized("Format:"), c.saveFileView);
    formatLabel->setBuddy(c.saveFileFormatPopupMenu);
    layout->addWidget(formatLabel);
    layout->addWidget(c.saveFileFormatPopupMenu);
    layout->addSpacing(12);
    layout->addWidget(c.saveImages);
    layout->addStretch();
}

// Adds a menu item that calls one controller method. The selector becomes the object name, a fixed
// identifier that stays the same when the title is translated. An empty key sequence leaves the
// item without a shortcut.
QAction* addCommand(QMenu* menu, const QString& title, const char* selector,
                    const QKeySequence& shortcut, TandrelNimbraController& c,
                    void (TandrelNimbraController::*method)())
{
    QAction* action = menu->addAction(title);
    action->setObjectName(QString::fromLatin1(selector));
    action->setShortcut(shortcut);
    // The lambda drops the checked flag that triggered() carries, as the controller's methods take
    // no argument.
    QObject::connect(action, &QAction::triggered, &c, [&c, method] { (c.*method)(); });
    return action;
}

// Fills the submenu afresh from the list of recent documents. It runs once while the menus are
// built and again whenever that list reports a change.
void rebuildRecentMenu(QMenu* recent, TandrelNimbraController& c)
{
    recent->clear();
    const QStringList paths = nimbra::RecentDocuments::shared().paths();
    for (const QString& path : paths) {
        QAction* item = recent->addAction(QFileInfo(path).fileName());
        item->setToolTip(path);
        // The path is captured by value, since the action outlives the loop and the local list.
        QObject::connect(item, &QAction::triggered, &c, [&c, path] { c.applicationOpenFile(path); });
    }
    // With no recent documents the submenu holds just the disabled "Clear Menu" item, without a
    // separator above it.
    if (!paths.isEmpty())
        recent->addSeparator();
    QAction* clear = recent->addAction(localized("Clear Menu"));
    clear->setEnabled(!paths.isEmpty());
    // Clearing the list makes no direct change to this menu; the list's change signal leads to the
    // rebuild.
    QObject::connect(clear, &QAction::triggered, [] { nimbra::RecentDocuments::shared().clear(); });
}

// Creates the four menus and stores their commands in the controller's MenuCommands, through which
// their state can be changed later.
void buildMenus(TandrelNimbraController& c, QMainWindow* window)
{
    using C = TandrelNimbraController;
    // A reference, so the assignments below reach the controller and not a copy.
    MenuCommands& m = c.menu;
    QMenuBar* bar = window->menuBar();

    QMenu* file = bar->addMenu(localized("&File"));
    m.openDocument = addCommand(file, localized("&Open..."), "openDocument:", QKeySequence::Open,
                                c, &C::openDocument);
    m.openChannels = addCommand(file, localized("Open &Channels..."), "openChannels:",
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), c,
                                &C::openChannels);
    QMenu* recent = file->addMenu(localized("Open &Recent"));
    rebuildRecentMenu(recent, c);
    // The submenu is the context object, so the connection ends with it. The shared list is not
    // owned by the window and could otherwise call into a deleted menu.
    QObject::connect(&nimbra::RecentDocuments::shared(), &nimbra::RecentDocuments::changed, recent,
                     [recent, &c] { rebuildRecentMenu(recent, c); });
    file->addSeparator();
    m.saveResults = addCommand(file, localized("&Save Results..."), "saveResults:",
                               QKeySequence::Save, c, &C::saveResults);
    file->addSeparator();
    m.runPageLayout = addCommand(file, localized("Page Set&up..."), "runPageLayout:",
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), c,
                                 &C::runPageLayout);
    m.print = addCommand(file, localized("&Print..."), "print:", QKeySequence::Print, c, &C::print);
    file->addSeparator();
    m.quit = addCommand(file, localized("&Quit"), "terminate:", QKeySequence::Quit, c,
                        &C::terminate);
    // On macOS Qt moves items with the quit, preferences and about roles into the application
    // menu; elsewhere they stay where they are added.
    m.quit->setMenuRole(QAction::QuitRole);

    QMenu* edit = bar->addMenu(localized("&Edit"));
    m.cut = addCommand(edit, localized("Cu&t"), "cut:", QKeySequence::Cut, c, &C::cut);
    m.copy = addCommand(edit, localized("&Copy"), "copy:", QKeySequence::Copy, c, &C::copy);
    m.paste = addCommand(edit, localized("&Paste"), "paste:", QKeySequence::Paste, c, &C::paste);
    edit->addSeparator();
    m.showPreferencePanel = addCommand(edit, localized("Pre&ferences..."), "showPreferencePanel:",
                                       QKeySequence(Qt::CTRL | Qt::Key_Comma), c,
                                       &C::showPreferencePanel);
    m.showPreferencePanel->setMenuRole(QAction::PreferencesRole);

    QMenu* image = bar->addMenu(localized("&Image"));
    m.showImageInfoPanel = addCommand(image, localized("Image &Info"), "showImageInfoPanel:",
                                      QKeySequence(Qt::CTRL | Qt::Key_I), c,
                                      &C::showImageInfoPanel);
    m.performBackgroundCorrection =
        addCommand(image, localized("&Background Correction..."), "performBackgroundCorrection:",
                   QKeySequence(Qt::CTRL | Qt::Key_B), c, &C::performBackgroundCorrection);
    m.restoreImageToOriginal =
        addCommand(image, localized("&Restore Original"), "restoreImageToOriginal:",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), c, &C::restoreImageToOriginal);
    // The same action under a second name, so a change made through either pointer affects the one
    // menu item.
    c.restoreImageMenuItem = m.restoreImageToOriginal;
    image->addSeparator();
    m.showStatisticsPanel = addCommand(image, localized("&Statistics..."), "showStatisticsPanel:",
                                       QKeySequence(), c, &C::showStatisticsPanel);

    QMenu* help = bar->addMenu(localized("&Help"));
    m.showHelp = addCommand(help, localized("Tandrel Nimbra &Help"), "showHelp:",
                            QKeySequence::HelpContents, c, &C::showHelp);
    m.showKeyboardShortcutHelp = addCommand(help, localized("&Keyboard Shortcuts"),
                                            "showKeyboardShortcutHelp:", QKeySequence(), c,
                                            &C::showKeyboardShortcutHelp);
    m.showHotTipsHelp = addCommand(help, localized("Hot &Tips"), "showHotTipsHelp:",
                                   QKeySequence(), c, &C::showHotTipsHelp);
    help->addSeparator();
    m.openHotTipsWebSite = addCommand(help, localized("Hot Tips on the &Web"),
                                      "openHotTipsWebSite:", QKeySequence(), c,
                                      &C::openHotTipsWebSite);
    m.visitWebsite = addCommand(help, localized("Tandrel Nimbra &Website"), "visitWebsite:",
                                QKeySequence(), c, &C::visitWebsite);
    m.provideFeedbackViaEmail = addCommand(help, localized("Send &Feedback..."),
                                           "provideFeedbackViaEmail:", QKeySequence(), c,
                                           &C::provideFeedbackViaEmail);
    help->addSeparator();
    m.showAboutBox = addCommand(help, localized("&About Tandrel Nimbra"), "showAboutBox:",
                                QKeySequence(), c, &C::showAboutBox);
    m.showAboutBox->setMenuRole(QAction::AboutRole);

    // Lets the controller refresh the commands just before a menu opens, so that it shows the
    // current state. The recent files submenu is not in the list because its own change signal
    // keeps it up to date.
    for (QMenu* menu : {file, edit, image, help})
        QObject::connect(menu, &QMenu::aboutToShow, &c, [&c] { c.updateMenuItems(); });
}

// Connects the buttons and combo boxes to the controller. The builders must have run first, as the
// pointers used here are set by them.
void connectControls(TandrelNimbraController& c)
{
    using C = TandrelNimbraController;
    // Takes the controller method as a pointer and drops the checked flag of clicked(), so that
    // methods without parameters fit.
    const auto onClick = [&c](QPushButton* button, void (C::*method)()) {
        QObject::connect(button, &QPushButton::clicked, &c, [&c, method] { (c.*method)(); });
    };
    onClick(c.calculateCoefficientButton, &C::calculateCoefficientsNow);
    onClick(c.clearCoefficientButton, &C::clearAllCoefficients);
    onClick(c.selectAllCoefficientButton, &C::selectAllCoefficients);
    onClick(c.calculateROIButton, &C::calculateROINow);
    onClick(c.reflectROIButton, &C::reflectWhitePixels);
    onClick(c.saveButton, &C::saveResults);
    onClick(c.backgroundButton, &C::performBackgroundCorrection);
    onClick(c.backgroundHelpButton, &C::showBackgroundHelp);
    // The activated signal comes from the user's choice alone, also when the same row is chosen
    // again. Setting the row from code does not call back into the controller.
    QObject::connect(c.channelsPopupMenu, &QComboBox::activated, &c,
                     [&c] { c.getChannelsRGBCombo(); });
    QObject::connect(c.selectionToolPopupMenu, &QComboBox::activated, &c,
                     [&c] { c.getSelectionTool(); });
    // The density picture is drawn from the histogram of the session's last pass.
    c.scatterGramGraph->setDensitySource([&c] { return &c.state().scatterGram.histogram; });
    // Unlike activated, toggled also fires when code changes the check box, so the graph follows
    // the box in either case.
    QObject::connect(c.densityViewCheckbox, &QCheckBox::toggled, c.scatterGramGraph,
                     &TROI_ScatterGramCroppingImageView::setDensityView);
}

} // namespace

// Builds the complete window and returns it still hidden; the caller shows it and later deletes
// it. The controller must be alive throughout, since the window and the connections refer to it.
NimbraMainWindow* loadMainWindow(TandrelNimbraController& c)
{
    auto* window = new NimbraMainWindow(c);
    window->setWindowTitle(localized("Tandrel Nimbra"));
    c.window = window;

    auto* main = new QWidget(window);
    c.colocalizationMainView = main;
    auto* layout = new QHBoxLayout(main);
    c.roiPreview = new TROI_CroppingImageView(main);
    c.roiPreview->setToolTip(localized("Drop an image file here, or paste an image"));
    // The stretch of 1 against 0 for the two columns gives the image view the extra width when the
    // window grows.
    layout->addWidget(c.roiPreview, 1);
    layout->addWidget(buildScatterGramColumn(c, main), 0, Qt::AlignTop);
    QWidget* results = buildResultsColumn(c, main);
    // Caps the column at the width its finished content asks for, so this has to follow
    // buildResultsColumn. Extra width then goes to the image.
    results->setMaximumWidth(results->sizeHint().width());
    layout->addWidget(results, 0);
    window->setCentralWidget(main);
    buildSaveAccessory(c, window);
    buildBackgroundWarning(c, window);
    buildMenus(c, window);
    connectControls(c);

    // A first window fills most of the screen: the image view takes what the two columns leave.
    // A laptop screen leaves the image too little beside them, so there it fills all of it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const bool small = available.width() < 1500;
        // For example, 1920 x 1040 of free space gives a window of 1766 x 957, if its contents
        // allow that size. Below a width of 1500 the whole area is taken.
        window->resize(small ? available.size() : available.size() * 0.92);
        // Subtracting the window's own centre from that of the screen area gives the top left
        // corner, so the resize has to come first. In the same example (959, 519) minus (882, 478)
        // places the window at (77, 41).
        window->move(available.center() - window->rect().center());
        // Adds the maximized state to the present ones; the size set before serves as the normal
        // size when the user restores the window.
        if (small)
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
    // Comes last because by now the widgets exist and their signals are connected, so the
    // controller's setup can use them.
    c.awakeFromNib();
    return window;
}
