/*
 * Shows the compiled-in help pages in a browser widget with its own window, history buttons and
 * shortcuts. Calls to gotoPage and clicks on links inside the resources both end in the browser's
 * setSource, which asks BookBrowser for the content; a page the book lacks is answered with
 * generated HTML. The browser's signals then update the buttons and the title. Links with another
 * scheme are passed to the desktop.
 */
#include "app/help_viewer.h"

#include "app/bundle_info.h"
#include "app/localization.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace nimbra {

namespace {

const QString bookRoot = QStringLiteral("/help/");
const QString startPage = QStringLiteral("index.html");

QString notFoundHtml(const QUrl& url)
{
    const QString title = localized("Page Not Found");
    // The decoded path, cut to its part inside the book, is what the reader sees; it is escaped
    // below because it becomes part of the HTML.
    QString page = url.path(QUrl::FullyDecoded);
    if (page.startsWith(bookRoot))
        page = page.mid(bookRoot.size());
    const QString text = localized("The help book has no page “%1”.").arg(page.toHtmlEscaped());
    // One arg() call with four values replaces the places in a single pass, so a page name that
    // contains "%3" is not expanded again.
    return QStringLiteral("<html><head><title>%1</title>"
                          "<link rel=\"stylesheet\" type=\"text/css\" href=\"qrc:/help/help.css\">"
                          "</head><body>"
                          "<h1>%1</h1><p>%2</p><p><a href=\"%3\">%4</a></p></body></html>")
        .arg(title.toHtmlEscaped(), text, HelpViewer::pageUrl(startPage).toString(),
             localized("Go to the start page").toHtmlEscaped());
}

// Answers a request for a page outside the book with the "page not found" text, so that such a
// page takes its place in the history like any other.
class BookBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        // Style sheets and images must go on to the base class: isBookPage accepts just names
        // ending in ".html" and would refuse them.
        if (type == QTextDocument::HtmlResource && !HelpViewer::isBookPage(name))
            return notFoundHtml(name);
        return QTextBrowser::loadResource(type, name);
    }
};

QToolButton* toolButton(QWidget* parent, const QString& objectName, QStyle::StandardPixmap icon,
                        const QString& text, const QString& toolTip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setText(text);
    button->setToolTip(toolTip);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Qt::Window keeps this a top-level window even when it has a parent.
HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // An open help window must not keep the application running after its last main window has
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    bookName_ = BundleInfo::mainBundle().stringForKey(QStringLiteral("CFBundleHelpBookName"));

    backButton_ = toolButton(this, QStringLiteral("back"), QStyle::SP_ArrowBack, localized("Back"),
                             localized("Back (Alt+Left)"));
    forwardButton_ = toolButton(this, QStringLiteral("forward"), QStyle::SP_ArrowForward,
                                localized("Forward"), localized("Forward (Alt+Right)"));
    homeButton_ = toolButton(this, QStringLiteral("home"), QStyle::SP_DirHomeIcon,
                             localized("Contents"), localized("The start page (Alt+Home)"));
    // The history starts empty. From here on the browser's backwardAvailable and forwardAvailable
    // signals switch the two buttons.
    backButton_->setEnabled(false);
    forwardButton_->setEnabled(false);

    browser_ = new BookBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // With link opening off, a click is merely reported through anchorClicked, and openLink
    // decides where it goes. Otherwise the browser would try to load web addresses itself.
    browser_->setOpenLinks(false);
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->document()->setDocumentMargin(14);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(backButton_);
    bar->addWidget(forwardButton_);
    bar->addWidget(homeButton_);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(backButton_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forwardButton_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(homeButton_, &QToolButton::clicked, this, [this] { gotoPage({}, startPage); });
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::openLink);
    // Covers page changes that do not pass through gotoPage, such as Back, Forward and clicked
    // links.
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::updateTitle);

    // The window context lets the keys work whichever child has the focus, the browser or a
    // button. The shortcuts are children of this window and are deleted with it.
    const auto addShortcut = [this](const QKeySequence& keys, auto slot) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    addShortcut(QKeySequence::Back, [this] { browser_->backward(); });
    addShortcut(QKeySequence(Qt::Key_Backspace), [this] { browser_->backward(); });
    addShortcut(QKeySequence::Forward, [this] { browser_->forward(); });
    addShortcut(QKeySequence(Qt::ALT | Qt::Key_Home), [this] { gotoPage({}, startPage); });
    addShortcut(QKeySequence::ZoomIn, [this] { browser_->zoomIn(); });
    addShortcut(QKeySequence::ZoomOut, [this] { browser_->zoomOut(); });
    addShortcut(QKeySequence::Close, [this] { close(); });

    resize(sizeHint());
    // No page is loaded yet, so this shows the book name alone and needs bookName_ to be set
    // already.
    updateTitle();
}

HelpViewer::~HelpViewer() = default;

HelpViewer& HelpViewer::shared()
{
    // The QPointer turns null when the window is deleted elsewhere, and the next call then makes a
    // new one. The teardown routine is registered once and looks up the pointer when it runs, so
    // it also covers such a later window; deleting null does nothing.
    static QPointer<HelpViewer> viewer;
    static bool deletionArranged = false;
    if (!viewer) {
        viewer = new HelpViewer;
        // A window must go before the application object does; this runs first in its teardown.
        if (!deletionArranged) {
            qAddPostRoutine([] { delete viewer.data(); });
            deletionArranged = true;
        }
    }
    return *viewer;
}

void HelpViewer::showHelp()
{
    gotoPage({}, startPage);
}

void HelpViewer::gotoPage(const QString& bookName, const QString& pagePath, const QString& anchor)
{
    // An empty name keeps the current one, which is how the Contents button and showHelp call
    // this.
    if (!bookName.isEmpty())
        bookName_ = bookName;
    browser_->setSource(pageUrl(pagePath.isEmpty() ? startPage : pagePath, anchor));
    // The title also depends on bookName_, which may just have changed, so it is refreshed here as
    // well as by the browser's signal.
    updateTitle();
    // Clears the minimized bit alone, so that a maximized window comes back maximized.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QUrl HelpViewer::pageUrl(const QString& pagePath, const QString& anchor)
{
    QUrl relative;
    // A leading slash would make the path absolute and drop "/help/" when it is resolved. Both
    // "src/coefficients.html" and "/src/coefficients.html" become
    // "qrc:/help/src/coefficients.html". Since setPath takes the text as a path, a "#" in it does
    // not start a fragment.
    relative.setPath(pagePath.startsWith(QLatin1Char('/')) ? pagePath.mid(1) : pagePath);
    QUrl url = QUrl(QStringLiteral("qrc:") + bookRoot).resolved(relative);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

bool HelpViewer::isBookPage(const QUrl& url)
{
    if (url.scheme() != QLatin1String("qrc"))
        return false;
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(bookRoot) || !path.endsWith(QLatin1String(".html")))
        return false;
    // QFileInfo wants ":/help/index.html" where the URL has "qrc:/help/index.html". isFile() also
    // refuses a folder whose name ends in ".html".
    return QFileInfo(QLatin1Char(':') + path).isFile();
}

void HelpViewer::openLink(const QUrl& link)
{
    // A relative link counts from the page on show: "other.html" on
    // "qrc:/help/src/coefficients.html" leads to "qrc:/help/src/other.html".
    const QUrl url = browser_->source().resolved(link);
    if (url.scheme() == QLatin1String("qrc"))
        browser_->setSource(url);
    else
        QDesktopServices::openUrl(url);
}

void HelpViewer::updateTitle()
{
    const QString book = bookName_.isEmpty() ? localized("Help") : bookName_;
    const QString page = browser_->documentTitle();
    // A page titled like the book, or without a title, shows the book name once instead of
    // repeating it.
    setWindowTitle(page.isEmpty() || page == book ? book : page + QStringLiteral(" — ") + book);
}

} // namespace nimbra
