/*
 * Checks which posts reach an observer: the name has to match, and so does the sender unless the
 * filter is empty. Each test registers lambdas that change captured locals, posts, and reads those
 * locals on the next line, which works because handlers finish before postNotification returns.
 * The first argument of addObserver identifies the registration, and removeObserver takes the same
 * address.
 */
#include "app/notification_center.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

TEST(NotificationCenter, SenderFilterSelectsThePoster)
{
    NotificationCenter center;
    // The values are never read; the two variables only supply distinct addresses to act as
    // senders.
    int view = 0, otherView = 0;
    int heard = 0;
    center.addObserver(&heard, QStringLiteral("ImageSelectionChanged"),
                       static_cast<const void*>(&view), [&](const Notification&) { ++heard; });

    center.postNotification(QStringLiteral("ImageSelectionChanged"),
                            static_cast<const void*>(&otherView));
    EXPECT_EQ(heard, 0);
    center.postNotification(QStringLiteral("ImageSelectionChanged"),
                            static_cast<const void*>(&view));
    EXPECT_EQ(heard, 1);
    // The sender fits but the name does not, so the count stays at 1.
    center.postNotification(QStringLiteral("ScatterGramROISelected"),
                            static_cast<const void*>(&view));
    EXPECT_EQ(heard, 1);
}

TEST(NotificationCenter, EmptyFilterMatchesAnySender)
{
    NotificationCenter center;
    int panel = 0;
    std::vector<NotificationObject> seen;
    center.addObserver(&seen, QStringLiteral("ROIColorChanged"), {},
                       [&](const Notification& n) { seen.push_back(n.object); });

    center.postNotification(QStringLiteral("ROIColorChanged"), static_cast<const void*>(&panel));
    center.postNotification(QStringLiteral("ROIColorChanged"), QStringLiteral("showImageInfo"));
    // A post without an object still passes an empty filter, which makes the third entry.
    center.postNotification(QStringLiteral("ROIColorChanged"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], NotificationObject(static_cast<const void*>(&panel)));
    EXPECT_EQ(seen[1], NotificationObject(QStringLiteral("showImageInfo")));
}

TEST(NotificationCenter, HandlersRunInsideThePostAndMayRemoveObservers)
{
    NotificationCenter center;
    int first = 0, second = 0;
    bool secondRan = false;
    // Relies on delivery in registration order: this handler removes the second observer before
    // its turn, and a removed observer must not be called even though the post has already begun.
    center.addObserver(&first, QStringLiteral("N"), {},
                       [&](const Notification&) { center.removeObserver(&second); });
    center.addObserver(&second, QStringLiteral("N"), {},
                       [&](const Notification&) { secondRan = true; });

    center.postNotification(QStringLiteral("N"));
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(center.observerCount(), 1u);

    center.removeObserver(&first);
    EXPECT_EQ(center.observerCount(), 0u);
}

} // namespace
} // namespace nimbra
