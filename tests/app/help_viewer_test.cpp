/*
 * Checks the help book compiled into the Qt resources under :/help and the HelpViewer window that
 * displays it. A table of pages drives the parameterised checks of links, style sheet and titles,
 * and a walk through the resources keeps that table complete. The link checks read the raw HTML as
 * a file, while the viewer tests navigate by call, link, button or key and then compare the
 * browser's source and the titles. UrlCatcher has a slot and is defined here, so the moc include
 * at the end has to stay.
 */
#include "app/help_viewer.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using nimbra::HelpViewer;

// Readable failure messages for the Qt types compared below.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads stand in the global
// namespace beside the Qt types and not in the unnamed one below.
void PrintTo(const QUrl& url, std::ostream* os)
{
    *os << url.toString().toStdString();
}

namespace {

// Serves as the book argument of gotoPage and also as the title of the start page, so several
// tests compare titles with it.
const QString bookName = QStringLiteral("Tandrel Nimbra Help");

// The path is relative to the help folder; the title is the one the loaded document must report.
struct BookPage
{
    const char* path;
    const char* title;
};

void PrintTo(const BookPage& page, std::ostream* os)
{
    *os << page.path;
}

// A page added to the resources needs an entry here, or EveryCompiledPageIsListed fails. Each
// entry runs both HelpBookPage tests.
const BookPage bookPages[] = {
    {"index.html", "Tandrel Nimbra Help"},
    {"src/opening_images.html", "Opening Images"},
    {"src/channels.html", "Opening Channel Images"},
    {"src/channel_pairs.html", "Choosing a Channel Pair"},
    {"src/scatter_gram.html", "Reading the Scatter Gram"},
    {"src/TandrelNimbra206.html", "Correcting the Background"},
    {"src/regions.html", "Drawing a Region on the Scatter Gram"},
    {"src/reflecting.html", "Reflecting the Region's Pixels"},
    {"src/coefficients.html", "The Colocalization Coefficients"},
    {"src/statistics.html", "Thresholds, Significance and Rank Statistics"},
    {"src/saving_printing.html", "Saving and Printing Results"},
    {"200/TandrelNimbra213.html", "Keyboard Shortcuts"},
    {"200/TandrelNimbra214.html", "Hot Tips"},
};

QString readPage(const QUrl& url)
{
    // A resource opens as a file under a leading colon: qrc:/help/index.html becomes
    // :/help/index.html. The path leaves out a fragment, so an address with an anchor reads the
    // whole page. A page that cannot be opened gives an empty string.
    QFile file(QLatin1Char(':') + url.path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Collects group 1 of every match, so a pattern passed here must put the wanted text in its first
// capturing group and use (?:...) for other grouping.
QStringList captures(const QString& html, const QRegularExpression& pattern)
{
    QStringList out;
    for (const QRegularExpressionMatch& m : pattern.globalMatch(html))
        out << m.captured(1);
    return out;
}

QSet<QString> anchorsOf(const QString& html)
{
    static const QRegularExpression pattern(QStringLiteral(R"re(\b(?:name|id)="([^"]+)")re"));
    const QStringList names = captures(html, pattern);
    return {names.begin(), names.end()};
}

class HelpBookPage : public testing::TestWithParam<BookPage>
{
};

TEST_P(HelpBookPage, LinksStayInsideTheBookAndReachExistingPagesAndAnchors)
{
    const QUrl pageUrl = HelpViewer::pageUrl(QString::fromLatin1(GetParam().path));
    ASSERT_TRUE(HelpViewer::isBookPage(pageUrl));
    const QString html = readPage(pageUrl);
    ASSERT_FALSE(html.isEmpty());

    static const QRegularExpression links(QStringLiteral(R"re(<a\s[^>]*href="([^"]*)")re"));
    static const QRegularExpression resources(
        QStringLiteral(R"re(<(?:img|link|script)\s[^>]*(?:src|href)="([^"]*)")re"));
    static const QRegularExpression stylesheet(QStringLiteral(R"re(<link\s[^>]*href="([^"]*)")re"));

    const QStringList hrefs = captures(html, links);
    EXPECT_FALSE(hrefs.isEmpty()) << "a page without links is a dead end";
    for (const QString& href : hrefs) {
        SCOPED_TRACE(href.toStdString());
        // Links resolve as in a browser: on a page in 200/, ../src/channels.html leads to
        // qrc:/help/src/channels.html, and a bare #name leads to the page itself.
        const QUrl target = pageUrl.resolved(QUrl(href));
        if (!HelpViewer::isBookPage(target)) {
            ADD_FAILURE() << "no such page in the book";
            // Without a page there is no text to search for an anchor.
            continue;
        }
        if (target.hasFragment()) {
            EXPECT_TRUE(anchorsOf(readPage(target)).contains(target.fragment()))
                << "no such anchor";
        }
    }
    for (const QString& src : captures(html, resources)) {
        // A relative address takes the scheme of the page; one with a scheme of its own, such as
        // https, fails here.
        EXPECT_EQ(pageUrl.resolved(QUrl(src)).scheme(), QStringLiteral("qrc"))
            << src.toStdString() << " loads something from outside the book";
    }

    const QStringList sheets = captures(html, stylesheet);
    // Fatal, because front() below needs an element.
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(pageUrl.resolved(QUrl(sheets.front())), QUrl(QStringLiteral("qrc:/help/help.css")));

    const bool linksHome = std::any_of(hrefs.begin(), hrefs.end(), [&](const QString& href) {
        return pageUrl.resolved(QUrl(href)) == HelpViewer::pageUrl(QStringLiteral("index.html"));
    });
    // The start page is exempt from having to link to itself.
    EXPECT_TRUE(linksHome || GetParam().path == std::string("index.html"));
}

TEST_P(HelpBookPage, OpensWithItsTitle)
{
    HelpViewer viewer;
    viewer.gotoPage(bookName, QString::fromLatin1(GetParam().path));
    const QString title = QString::fromUtf8(GetParam().title);
    EXPECT_EQ(viewer.browser()->source(),
              HelpViewer::pageUrl(QString::fromLatin1(GetParam().path)));
    EXPECT_EQ(viewer.browser()->documentTitle(), title);
    // Only the beginning is compared, since the start page's window title is the book name alone
    // and other pages add it after a dash.
    EXPECT_TRUE(viewer.windowTitle().startsWith(title)) << viewer.windowTitle().toStdString();
    EXPECT_TRUE(viewer.isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryPage, HelpBookPage, testing::ValuesIn(bookPages),
                         [](const testing::TestParamInfo<BookPage>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: src/channels.html becomes src_channels_html.
                             std::string name = info.param.path;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(HelpBook, EveryCompiledPageIsListed)
{
    QSet<QString> listed;
    for (const BookPage& page : bookPages)
        listed.insert(QString::fromLatin1(page.path));
    QDirIterator it(QStringLiteral(":/help"), {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int compiled = 0;
    while (it.hasNext()) {
        const QString path = it.next().mid(QStringLiteral(":/help/").size());
        ++compiled;
        EXPECT_TRUE(listed.contains(path)) << path.toStdString() << " is not checked here";
    }
    // The loop proves that each compiled page is listed; equal counts then prove that no entry
    // lacks its page.
    EXPECT_EQ(compiled, int(std::size(bookPages)));
}

TEST(HelpViewer, NamedPagesOfTheMenusOpenWithTheBookInTheWindowTitle)
{
    const struct
    {
        const char* path;
        const char* title;
    } cases[] = {
        {"200/TandrelNimbra213.html", "Keyboard Shortcuts"},
        {"200/TandrelNimbra214.html", "Hot Tips"},
        {"src/TandrelNimbra206.html", "Correcting the Background"},
    };
    HelpViewer viewer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        viewer.gotoPage(bookName, QString::fromLatin1(c.path));
        // The address is written out in full, which pins the place of the pages in the resources.
        EXPECT_EQ(viewer.browser()->source(), QUrl(QStringLiteral("qrc:/help/") + c.path));
        EXPECT_EQ(viewer.windowTitle(),
                  QString::fromLatin1(c.title) + QStringLiteral(" — ") + bookName);
    }
}

TEST(HelpViewer, UnknownPageShowsNotFoundAndNamesThePage)
{
    // In turn a missing file, a path that climbs out of the book, a resource that is not a page, a
    // folder, and a missing page with an anchor.
    const char* unknown[] = {"200/TandrelNimbra999.html", "../Info.json", "help.css", "src",
                             "src/missing.html#anchor"};
    HelpViewer viewer;
    for (const char* path : unknown) {
        SCOPED_TRACE(path);
        viewer.gotoPage(bookName, QString::fromLatin1(path));
        EXPECT_EQ(viewer.browser()->documentTitle(), QStringLiteral("Page Not Found"));
        EXPECT_TRUE(viewer.isVisible());
    }
    viewer.gotoPage(bookName, QStringLiteral("200/TandrelNimbra999.html"));
    EXPECT_TRUE(
        viewer.browser()->toPlainText().contains(QStringLiteral("200/TandrelNimbra999.html")));
}

TEST(HelpViewer, EmptyPagePathAndShowHelpOpenTheStartPage)
{
    HelpViewer viewer;
    viewer.gotoPage({}, {});
    EXPECT_EQ(viewer.browser()->source(), HelpViewer::pageUrl(QStringLiteral("index.html")));
    // Leaves the start page first, so that showHelp has to navigate.
    viewer.gotoPage(bookName, QStringLiteral("200/TandrelNimbra214.html"));
    viewer.showHelp();
    EXPECT_EQ(viewer.browser()->source(), HelpViewer::pageUrl(QStringLiteral("index.html")));
    // The start page's title equals the book name, and the window title does not repeat it.
    EXPECT_EQ(viewer.windowTitle(), bookName);
}

TEST(HelpViewer, AnchorScrollsToTheSection)
{
    HelpViewer viewer;
    viewer.gotoPage(bookName, QStringLiteral("src/coefficients.html"));
    // Starting at the top makes the later scroll position the work of the anchor.
    ASSERT_EQ(viewer.browser()->verticalScrollBar()->value(), 0);
    viewer.gotoPage(bookName, QStringLiteral("src/coefficients.html"), QStringLiteral("reading"));
    EXPECT_EQ(viewer.browser()->source().fragment(), QStringLiteral("reading"));
    EXPECT_GT(viewer.browser()->verticalScrollBar()->value(), 0);
}

// The place on screen of the first link whose address is href.
QPoint linkPosition(QTextBrowser* browser, const QString& href)
{
    // Visits each text fragment of each block and compares the link address as written in the
    // HTML, not resolved. The result is (-1, -1) when no fragment matches.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            // One character past the start puts the cursor inside the link and not on its edge.
            cursor.setPosition(fragment.position() + 1);
            browser->setTextCursor(cursor);
            // The rectangle is in viewport coordinates, which scrolling shifts, so the link is
            // brought into view before it is measured.
            browser->ensureCursorVisible();
            return browser->cursorRect(cursor).center();
        }
    return {-1, -1};
}

TEST(HelpViewer, ClickedLinkOpensAndBackForwardReturn)
{
    HelpViewer viewer;
    viewer.showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTextBrowser* browser = viewer.browser();
    // The buttons are looked up by object name, so renaming one breaks this test.
    auto* back = viewer.findChild<QToolButton*>(QStringLiteral("back"));
    auto* forward = viewer.findChild<QToolButton*>(QStringLiteral("forward"));
    auto* home = viewer.findChild<QToolButton*>(QStringLiteral("home"));
    ASSERT_TRUE(back && forward && home);
    EXPECT_FALSE(back->isEnabled());

    const QUrl start = HelpViewer::pageUrl(QStringLiteral("index.html"));
    const QUrl coefficients = HelpViewer::pageUrl(QStringLiteral("src/coefficients.html"));
    const QPoint link = linkPosition(browser, QStringLiteral("src/coefficients.html"));
    ASSERT_NE(link, QPoint(-1, -1));
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, link);
    EXPECT_EQ(browser->source(), coefficients);
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("The Colocalization Coefficients"));
    EXPECT_TRUE(back->isEnabled());

    back->click();
    EXPECT_EQ(browser->source(), start);
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_EQ(viewer.windowTitle(), bookName);

    // Alt+Right goes forward; Backspace and Alt+Left both go back.
    QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(browser->source(), coefficients);
    QTest::keyClick(browser, Qt::Key_Backspace);
    EXPECT_EQ(browser->source(), start);
    QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(browser->source(), start);

    viewer.gotoPage(bookName, QStringLiteral("200/TandrelNimbra213.html"));
    home->click();
    EXPECT_EQ(browser->source(), start);
}

TEST(HelpViewer, NotFoundPageTakesPartInTheHistory)
{
    HelpViewer viewer;
    viewer.showHelp();
    viewer.gotoPage(bookName, QStringLiteral("missing.html"));
    viewer.browser()->backward();
    EXPECT_EQ(viewer.browser()->source(), HelpViewer::pageUrl(QStringLiteral("index.html")));
    // The title shows that the start page's content has returned and not just its address.
    EXPECT_EQ(viewer.browser()->documentTitle(), bookName);
}

// Stands in for the desktop's browser and mail program. QDesktopServices calls the slot by its
// name, so open must remain a slot with a QUrl parameter.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

TEST(HelpViewer, LinksOutsideTheBookGoToTheDesktop)
{
    UrlCatcher catcher;
    // URL handlers are process-wide, so they are removed again below while the catcher still
    // exists.
    for (const char* scheme : {"https", "http", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    HelpViewer viewer;
    viewer.showHelp();
    const QUrl web(QStringLiteral("https://example.org/hottips.html"));
    const QUrl mail(QStringLiteral("mailto:someone@example.org"));
    // The link test above lets no page hold an outside link to click, so the browser's signal is
    // emitted directly.
    emit viewer.browser()->anchorClicked(web);
    emit viewer.browser()->anchorClicked(mail);
    for (const char* scheme : {"https", "http", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    EXPECT_EQ(catcher.opened, (QList<QUrl>{web, mail}));
    EXPECT_EQ(viewer.browser()->source(), HelpViewer::pageUrl(QStringLiteral("index.html")));
}

TEST(HelpViewer, SharedInstanceIsOneWindow)
{
    HelpViewer& first = HelpViewer::shared();
    first.gotoPage(bookName, QStringLiteral("200/TandrelNimbra213.html"));
    HelpViewer& second = HelpViewer::shared();
    EXPECT_EQ(&first, &second);
    // Navigating through one reference has to show through the other.
    second.showHelp();
    EXPECT_EQ(first.browser()->source(), HelpViewer::pageUrl(QStringLiteral("index.html")));
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(first.size(), QSize(760, 640));
}

} // namespace

#include "help_viewer_test.moc"
