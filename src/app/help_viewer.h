#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace nimbra {

// The help window: shows the pages of the help book compiled in under ":/help/", follows their
// links and keeps a Back/Forward history. Links that leave the book (web pages, mail addresses)
// go to the user's browser or mail program instead.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* parent = nullptr);
    ~HelpViewer() override;

    // The application's help window, created on first use and deleted with the application.
    static HelpViewer& shared();

    // Opens the window on the book's start page.
    void showHelp();
    // Opens the window (raising it when it is already open) on the page at pagePath inside the
    // book, for example "src/coefficients.html", scrolled to the anchor when one is given. The
    // application has a single book, so bookName only titles the window; a page the book does not
    // hold shows a short "page not found" text with a link to the start page.
    void gotoPage(const QString& bookName, const QString& pagePath, const QString& anchor = {});

    // The address of a page of the book: "qrc:/help/<pagePath>#<anchor>".
    static QUrl pageUrl(const QString& pagePath, const QString& anchor = {});
    // Whether the address names a page that the book holds (fragment ignored).
    static bool isBookPage(const QUrl& url);

    QTextBrowser* browser() const { return browser_; }
    QSize sizeHint() const override { return {760, 640}; }

private:
    void openLink(const QUrl& link);
    void updateTitle();

    QTextBrowser* browser_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QToolButton* forwardButton_ = nullptr;
    QToolButton* homeButton_ = nullptr;
    QString bookName_;
};

} // namespace nimbra
