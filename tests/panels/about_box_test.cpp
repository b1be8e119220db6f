/*
 * Gives the application one information dictionary after another and checks the version line that
 * the about box shows for each. Both the dictionary and the controller are shared by the whole
 * process, so a scoped object puts the saved dictionary back after each case.
 */
#include "app/bundle_info.h"
#include "panels/about_box_controller.h"

#include <QJsonObject>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Swaps in another information dictionary for one test.
class ScopedBundle
{
public:
    explicit ScopedBundle(QJsonObject dictionary) : saved_(nimbra::BundleInfo::mainBundle())
    {
        // The initialiser has already copied the old bundle into saved_, so overwriting the shared
        // one here loses nothing.
        nimbra::BundleInfo::mainBundle() = nimbra::BundleInfo(std::move(dictionary));
    }
    ~ScopedBundle() { nimbra::BundleInfo::mainBundle() = saved_; }

private:
    nimbra::BundleInfo saved_;
};

struct VersionCase
{
    const char* name;
    QJsonObject dictionary;
    QString expected;
};

TEST(AboutBox, VersionLine)
{
    const std::vector<VersionCase> cases = {
        {"both versions",
         {{"CFBundleShortVersionString", "1.0"}, {"CFBundleVersion", "42"}},
         QStringLiteral("Version 1.0 (42)")},
        {"no build version",
         {{"CFBundleShortVersionString", "1.0"}},
         QStringLiteral("Version 1.0")},
        {"no marketing version keeps the old text",
         {{"CFBundleVersion", "42"}},
         QStringLiteral("as laid out")},
    };
    AboutBoxController& about = AboutBoxController::sharedInstance();
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedBundle bundle(c.dictionary);
        // The last case expects showPanel() to leave the field alone. Without this text the line
        // of the case before, "Version 1.0", would still stand there.
        about.versionField->setText(QStringLiteral("as laid out"));
        about.showPanel();
        EXPECT_EQ(about.versionField->text(), c.expected);
    }
    EXPECT_EQ(&AboutBoxController::sharedInstance(), &about);
    about.panelToDisplay->close();
}

} // namespace
