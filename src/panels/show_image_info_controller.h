#pragma once

#include "app/window_controller.h"
#include "image/geometry.h"
#include "image/image_info_record.h"

class QLabel;
class QWidget;

// The image information panel. Its fields are filled once, when the window loads: the panel shows
// the facts of that moment until it is closed, and a new controller shows the current ones.
class ShowImageInfoController : public nimbra::WindowController
{
public:
    explicit ShowImageInfoController(const nimbra::ImageInfoRecord& imageInfoRecord);

    void setupShowImageInfoView();
    void resizeImageInfoWindowToSize(nimbra::Size size);
    void displayImageInfo();

    QWidget* showImageInfoMainView = nullptr;
    QLabel* filePath = nullptr;
    QLabel* fileName = nullptr;
    QLabel* fileType = nullptr;
    QLabel* fileSize = nullptr;
    QLabel* size = nullptr;
    QLabel* bitDepth = nullptr;
    QLabel* resolution = nullptr;
    QLabel* backgroundCorrected = nullptr;
    nimbra::Size showImageInfoMainViewSize;

protected:
    std::unique_ptr<QWidget> loadWindow() override;
    void windowDidLoad() override;
    void windowWillClose() override;

private:
    const nimbra::ImageInfoRecord& imageInfoRecord_;
};
