#pragma once

#include "image/channel_merge.h"
#include "image/multichannel_tiff.h"
#include "image/read_result.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The sheet of File > Open Channels: two or three images, each assigned to red, green or blue,
// merged into one colour image. A greyscale image gives its one channel; an RGB image or a file of
// several channels offers them in the row's channel popup. The preview shows the merge as it
// stands; OK waits, with the reason shown, while fewer than two images are chosen, a colour is
// given twice or the images differ in size.
class OpenChannelsDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int rowCount = 3;

    OpenChannelsDialog(const nimbra::ReadLimits& limits, QStringList nameFilters,
                       QWidget* parent = nullptr);
    ~OpenChannelsDialog() override;

    // Reads the file into the row, as the row's Choose button does with the file picked. A file
    // that cannot be read leaves the row empty and the reason is shown.
    void setFile(int row, const QString& path);
    void clearFile(int row);

    // The merged image of the rows as they stand; empty, with the reason, while there is none.
    const nimbra::MergedChannels& merged() const { return merged_; }
    // The files of the rows in use, in row order.
    QStringList chosenFiles() const;

    std::array<QLineEdit*, rowCount> fileField{};
    std::array<QPushButton*, rowCount> chooseButton{};
    std::array<QToolButton*, rowCount> clearButton{};
    std::array<QComboBox*, rowCount> channelPopup{};
    std::array<QComboBox*, rowCount> colourPopup{};
    QLabel* preview = nullptr;
    QLabel* explanation = nullptr;
    QPushButton* okButton = nullptr;

private:
    struct Row
    {
        QString path;
        std::vector<nimbra::ChannelPlane> planes;
    };

    void chooseFile(int row);
    // Fills the row's controls from the row.
    void refreshRow(int row);
    // Merges what the controls choose and shows the outcome.
    void remerge();

    nimbra::ReadLimits limits_;
    QStringList nameFilters_;
    std::array<Row, rowCount> rows_;
    QString readProblem_;
    nimbra::MergedChannels merged_;
};

// The sheet that asks, for a TIFF file of more than three channels or of several slices or frames,
// which channels become red, green and blue, which slice (or the maximum of all slices) and which
// frame is shown.
class ChannelChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    ChannelChoiceDialog(const nimbra::MultichannelShape& shape,
                        const nimbra::ChannelChoice& initial, const QString& fileName,
                        QWidget* parent = nullptr);

    // The choice the controls show, for the file's shape.
    nimbra::ChannelChoice choice() const;

    std::array<QComboBox*, 3> channelPopup{}; // "None", then the channels
    QComboBox* slicePopup = nullptr;          // the slices, then the maximum projection
    QComboBox* framePopup = nullptr;
    QLabel* explanation = nullptr;
    QPushButton* okButton = nullptr;

private:
    void refreshControls(const nimbra::ChannelChoice& choice);
    void updateAcceptance();

    nimbra::MultichannelShape shape_;
};
