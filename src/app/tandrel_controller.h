#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class QAction;
class QMainWindow;

namespace nimbra {
class RecentDocuments;
}

// The application-level half of the main controller: the main window, the recent documents, the
// openable image types, the plane pointers of the displayed bitmap, and the launch and quit
// protocol. The derived class fills in the three hooks.
class TandrelController : public QObject
{
    Q_OBJECT

public:
    explicit TandrelController(QObject* parent = nullptr);
    ~TandrelController() override;

    // Launch and quit, in the order the application calls them.
    virtual void awakeFromNib() {}
    void applicationDidFinishLaunching();
    virtual void continueFinishLaunching() {}
    bool applicationShouldTerminate() const { return true; }
    void applicationWillTerminate();
    virtual void saveUserPreferences() {}

    // Asks the application to end; the quit protocol then runs from the event loop.
    void terminate();

    const std::optional<QStringList>& supportedImageFileTypes() const
    {
        return supportedImageFileTypes_;
    }
    void setSupportedImageFileTypes(std::optional<QStringList> types)
    {
        supportedImageFileTypes_ = std::move(types);
    }

    QMainWindow* window = nullptr;
    // Taken at the end of launch; files opened before then are not listed.
    nimbra::RecentDocuments* recentDocumentController = nullptr;

protected:
    virtual void applicationFinishedLaunching() {}

    std::optional<QStringList> supportedImageFileTypes_;
};
