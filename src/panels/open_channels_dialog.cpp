/*
 * Two dialogs that decide what becomes red, green and blue: one merges two or three files, the
 * other picks among the channels, slices and frames of a single file. In the first, rows_ holds
 * the path and planes of each row; setFile and clearFile change a row, let refreshRow rebuild its
 * controls and then call remerge, which recomputes merged_, the preview and the state of OK. The
 * second stores no choice of its own: choice() is worked out from the popups, and updateAcceptance
 * checks it after each change.
 */
#include "panels/open_channels_dialog.h"

#include "app/localization.h"
#include "image/preview.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using nimbra::localized;

namespace {

// Side in pixels of both the fixed preview label and the box the merged image is scaled into, so
// the two must stay equal.
constexpr int previewSide = 256;

// The order matters: remerge casts the popup index to ChannelColour, and ChannelChoiceDialog uses
// the same index for its channels array. Reordering the titles alone would assign the wrong
// colours.
const char* const colourTitles[] = {"Red", "Green", "Blue"};

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Open Channels

OpenChannelsDialog::OpenChannelsDialog(const nimbra::ReadLimits& limits, QStringList nameFilters,
                                       QWidget* parent)
    : QDialog(parent), limits_(limits), nameFilters_(std::move(nameFilters))
{
    setWindowTitle(localized("Open Channels"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(localized("Choose a greyscale image for each colour, or a channel of "
                                       "a colour image. The images must be of the same size."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    grid->addWidget(boldLabel(localized("Image"), this), 0, 1);
    grid->addWidget(boldLabel(localized("Channel"), this), 0, 4);
    grid->addWidget(boldLabel(localized("Shown as"), this), 0, 5);
    for (int row = 0; row < rowCount; ++row) {
        const int r = row + 1;
        grid->addWidget(new QLabel(localized("%1.").arg(r), this), r, 0);
        fileField[row] = new QLineEdit(this);
        fileField[row]->setReadOnly(true);
        fileField[row]->setMinimumWidth(220);
        fileField[row]->setPlaceholderText(row < 2 ? localized("No image chosen")
                                                   : localized("None (optional)"));
        chooseButton[row] = new QPushButton(localized("Choose..."), this);
        clearButton[row] = new QToolButton(this);
        clearButton[row]->setText(QStringLiteral("\u00d7"));
        clearButton[row]->setToolTip(localized("Remove this image"));
        channelPopup[row] = new QComboBox(this);
        channelPopup[row]->setMinimumContentsLength(10);
        colourPopup[row] = new QComboBox(this);
        for (const char* title : colourTitles)
            colourPopup[row]->addItem(localized(title));
        // Row 0 starts as red, row 1 as green and row 2 as blue, so filling the rows without
        // touching this popup gives no colour twice.
        colourPopup[row]->setCurrentIndex(row);
        grid->addWidget(fileField[row], r, 1);
        grid->addWidget(chooseButton[row], r, 2);
        grid->addWidget(clearButton[row], r, 3);
        grid->addWidget(channelPopup[row], r, 4);
        grid->addWidget(colourPopup[row], r, 5);
        // The row is captured by value because the lambda runs long after the loop variable is
        // gone.
        connect(chooseButton[row], &QPushButton::clicked, this, [this, row] { chooseFile(row); });
        connect(clearButton[row], &QToolButton::clicked, this, [this, row] { clearFile(row); });
        // activated fires only for a choice made by the user, not for setCurrentIndex or addItem.
        // Code that changes these popups therefore has to call remerge itself, as setFile and
        // clearFile do.
        connect(channelPopup[row], &QComboBox::activated, this, [this] { remerge(); });
        connect(colourPopup[row], &QComboBox::activated, this, [this] { remerge(); });
        // With the row still empty, this disables its remove button and channel popup.
        refreshRow(row);
    }
    layout->addLayout(grid);

    preview = new QLabel(this);
    preview->setFixedSize(previewSide, previewSide);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(preview, 0, Qt::AlignHCenter);
    explanation = new QLabel(this);
    explanation->setWordWrap(true);
    explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(explanation);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setText(localized("Open"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Has to come after the preview, the explanation and the OK button are created, since it
    // writes to all three. With no rows filled it disables OK and shows the request to choose
    // images.
    remerge();
}

OpenChannelsDialog::~OpenChannelsDialog() = default;

// Opens a window-modal file dialog and returns at once; the row changes later, when fileSelected
// calls setFile. Cancelling sends no such signal and leaves the row as it was.
void OpenChannelsDialog::chooseFile(int row)
{
    auto* panel = new QFileDialog(this, localized("Choose a Channel Image"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setNameFilters(nameFilters_);
    // Starts in the folder of the row's own file, or else in that of another row. The loop does
    // not stop at the first match, so with rows 0 and 1 filled, row 2 starts in the folder of row
    // 1.
    if (!rows_[row].path.isEmpty())
        panel->setDirectory(QFileInfo(rows_[row].path).absolutePath());
    else
        for (const Row& other : rows_)
            if (!other.path.isEmpty())
                panel->setDirectory(QFileInfo(other.path).absolutePath());
    panel->setWindowModality(Qt::WindowModal);
    connect(panel, &QFileDialog::fileSelected, this,
            [this, row](const QString& path) { setFile(row, path); });
    panel->open();
}

void OpenChannelsDialog::setFile(int row, const QString& path)
{
    nimbra::ChannelPlanes read = nimbra::readChannelPlanes(path, limits_);
    // No planes means the read failed. The row is then emptied, so a file chosen earlier does not
    // stay in the merge under a message about another one.
    if (read.planes.empty()) {
        rows_[row] = Row{};
        // Both texts go into one arg call, which replaces the markers in a single pass. With
        // chained calls, a file name such as a%2.tif would have its own %2 replaced by the error.
        readProblem_ = localized("\u201c%1\u201d cannot be read: %2")
                           .arg(QFileInfo(path).fileName(), read.error);
    } else {
        rows_[row] = Row{path, std::move(read.planes)};
        // One message serves all rows, so a successful read or a cleared row also removes a
        // problem reported for another row.
        readProblem_.clear();
    }
    // The popup needs the new file's items before a channel can be selected in it below.
    refreshRow(row);
    // A file of several channels starts with the channel of the row's colour.
    const int colour = colourPopup[row]->currentIndex();
    // A green row (index 1) given a file of three channels starts on its second channel. If the
    // file has too few, as with a grey image in that row, the popup stays on its first item.
    if (colour < channelPopup[row]->count())
        channelPopup[row]->setCurrentIndex(colour);
    remerge();
}

void OpenChannelsDialog::clearFile(int row)
{
    rows_[row] = Row{};
    readProblem_.clear();
    refreshRow(row);
    remerge();
}

// setFile and clearFile set path and planes together, so these are the files that remerge uses. A
// file chosen in two rows is listed twice.
QStringList OpenChannelsDialog::chosenFiles() const
{
    QStringList files;
    for (const Row& row : rows_)
        if (!row.path.isEmpty())
            files << row.path;
    return files;
}

// Rebuilds the channel list from nothing, which also puts the selection back on the first plane.
// It does not merge; callers do that once the controls are settled.
void OpenChannelsDialog::refreshRow(int row)
{
    const Row& r = rows_[row];
    fileField[row]->setText(r.path.isEmpty() ? QString() : QFileInfo(r.path).fileName());
    fileField[row]->setToolTip(r.path);
    clearButton[row]->setEnabled(!r.path.isEmpty());
    QComboBox* popup = channelPopup[row];
    // Keeps the popup silent while its list is half built, as clear and addItem change the current
    // index.
    const QSignalBlocker blocker(popup);
    popup->clear();
    if (r.planes.size() == 1) {
        popup->addItem(localized("Grey, %1 bits").arg(r.planes.front().bitsPerSample()));
    } else {
        for (const nimbra::ChannelPlane& plane : r.planes)
            popup->addItem(
                localized("%1, %2 bits").arg(plane.channelName).arg(plane.bitsPerSample()));
    }
    // With one plane or none there is nothing to choose, so the popup only informs.
    popup->setEnabled(r.planes.size() > 1);
}

// Replaces merged_ as a whole on each call, so an image or error from an earlier state of the rows
// cannot linger.
void OpenChannelsDialog::remerge()
{
    std::vector<nimbra::ChannelAssignment> channels;
    for (int row = 0; row < rowCount; ++row) {
        const Row& r = rows_[row];
        if (r.planes.empty())
            continue;
        // An empty popup reports -1, and the clamp keeps the index inside the planes: with three
        // planes it stays within 0 to 2.
        const int index =
            std::clamp(channelPopup[row]->currentIndex(), 0, static_cast<int>(r.planes.size()) - 1);
        // The assignment points into rows_ instead of copying the plane, so rows_ must not change
        // until the merge below has returned.
        channels.push_back({&r.planes[static_cast<std::size_t>(index)],
                            static_cast<nimbra::ChannelColour>(colourPopup[row]->currentIndex()),
                            QFileInfo(r.path).fileName()});
    }
    if (channels.size() < 2) {
        merged_ = nimbra::MergedChannels{};
        merged_.error = localized("Choose two or three images, one for each colour.");
    } else {
        merged_ = nimbra::mergeChannels(channels);
    }
    const QString outcome = merged_.image ? merged_.description : merged_.error;
    // A read problem goes on its own line above the outcome, since the remaining rows may still
    // merge and leave OK enabled.
    explanation->setText(readProblem_.isEmpty() ? outcome
                                                : readProblem_ + QLatin1Char('\n') + outcome);
    okButton->setEnabled(merged_.image.has_value());
    // Scaling keeps the proportions, so a preview twice as wide as high becomes 256 by 128.
    // Smaller images are enlarged too, with pixels repeated and not blended.
    if (merged_.image)
        preview->setPixmap(QPixmap::fromImage(
            nimbra::previewImage(merged_.image->bitmap(), previewSide)
                .scaled(previewSide, previewSide, Qt::KeepAspectRatio, Qt::FastTransformation)));
    else
        preview->setPixmap(QPixmap());
}

// ---------------------------------------------------------------------------------------------
// Choosing among the channels, slices and frames of one file

ChannelChoiceDialog::ChannelChoiceDialog(const nimbra::MultichannelShape& shape,
                                         const nimbra::ChannelChoice& initial,
                                         const QString& fileName, QWidget* parent)
    : QDialog(parent), shape_(shape)
{
    setWindowTitle(localized("Choose Channels"));
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        localized(
            "\u201c%1\u201d holds %2 channels, %3 slices and %4 frames of %5 bits. Choose the "
            "channels to show as red, green and blue.")
            .arg(fileName)
            .arg(shape.channels)
            .arg(shape.slices)
            .arg(shape.frames)
            .arg(shape.bitsPerSample),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    for (int c = 0; c < 3; ++c) {
        channelPopup[c] = new QComboBox(this);
        // "None" takes item 0, so channel n sits at item n + 1. refreshControls and choice() both
        // rely on this shift.
        channelPopup[c]->addItem(localized("None"));
        for (int channel = 0; channel < shape.channels; ++channel)
            channelPopup[c]->addItem(localized("Channel %1").arg(channel + 1));
        auto* label = new QLabel(localized("%1:").arg(localized(colourTitles[c])), this);
        label->setBuddy(channelPopup[c]);
        grid->addWidget(label, c, 0);
        grid->addWidget(channelPopup[c], c, 1);
        connect(channelPopup[c], &QComboBox::activated, this, [this] { updateAcceptance(); });
    }
    slicePopup = new QComboBox(this);
    for (int slice = 0; slice < shape.slices; ++slice)
        slicePopup->addItem(localized("Slice %1").arg(slice + 1));
    // This item's index equals shape.slices, which is how refreshControls selects the projection
    // and choice() recognises it.
    slicePopup->addItem(localized("Maximum of all slices"));
    framePopup = new QComboBox(this);
    for (int frame = 0; frame < shape.frames; ++frame)
        framePopup->addItem(localized("Frame %1").arg(frame + 1));
    auto* sliceLabel = new QLabel(localized("Slice:"), this);
    sliceLabel->setBuddy(slicePopup);
    auto* frameLabel = new QLabel(localized("Frame:"), this);
    frameLabel->setBuddy(framePopup);
    grid->addWidget(sliceLabel, 3, 0);
    grid->addWidget(slicePopup, 3, 1);
    grid->addWidget(frameLabel, 4, 0);
    grid->addWidget(framePopup, 4, 1);
    // Hidden popups still hold their items and selection, so choice() can read slice and frame
    // without a special case.
    sliceLabel->setVisible(shape.slices > 1);
    slicePopup->setVisible(shape.slices > 1);
    frameLabel->setVisible(shape.frames > 1);
    framePopup->setVisible(shape.frames > 1);
    layout->addLayout(grid);

    explanation = new QLabel(this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setText(localized("Open"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Comes last because it ends in updateAcceptance, which needs every popup, the explanation and
    // the OK button.
    refreshControls(initial);
}

// Brings a choice into the range of this file before showing it, so one made for another shape can
// be passed in. The shape needs at least one slice and one frame, or the clamps have no valid
// range.
void ChannelChoiceDialog::refreshControls(const nimbra::ChannelChoice& choice)
{
    for (int c = 0; c < 3; ++c) {
        const int channel = choice.channels[c];
        // With four channels, channel 3 selects item 4, while -1 or 4 falls back to "None".
        channelPopup[c]->setCurrentIndex(channel >= 0 && channel < shape_.channels ? channel + 1
                                                                                   : 0);
    }
    // With five slices, the projection is item 5 and a slice of 9 is cut to item 4, the last
    // slice.
    slicePopup->setCurrentIndex(
        choice.maximumProjection ? shape_.slices : std::clamp(choice.slice, 0, shape_.slices - 1));
    framePopup->setCurrentIndex(std::clamp(choice.frame, 0, shape_.frames - 1));
    updateAcceptance();
}

// The inverse of refreshControls: "None" becomes -1, and slice is set to 0 when the projection is
// chosen, because the popup index is then no slice number.
nimbra::ChannelChoice ChannelChoiceDialog::choice() const
{
    nimbra::ChannelChoice out;
    for (int c = 0; c < 3; ++c)
        out.channels[c] = channelPopup[c]->currentIndex() - 1;
    out.maximumProjection = slicePopup->currentIndex() == shape_.slices;
    out.slice = out.maximumProjection ? 0 : slicePopup->currentIndex();
    out.frame = framePopup->currentIndex();
    out.shape = shape_.key();
    return out;
}

// checkChannelChoice returns the reason against the choice, and no text means it can be accepted.
// The label is hidden then, so it takes no room in the layout.
void ChannelChoiceDialog::updateAcceptance()
{
    const QString why = nimbra::checkChannelChoice(choice(), shape_);
    explanation->setText(why);
    explanation->setVisible(!why.isEmpty());
    okButton->setEnabled(why.isEmpty());
}
