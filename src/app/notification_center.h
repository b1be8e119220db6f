#pragma once

#include <QString>

#include <functional>
#include <variant>
#include <vector>

namespace nimbra {

// What a notification carries as its object: the poster's address, a string, or nothing.
using NotificationObject = std::variant<std::monostate, const void*, QString>;

struct Notification
{
    QString name;
    NotificationObject object;
};

// Delivers notifications by name, synchronously, inside the call that posts them. An observer
// registered with a sender filter hears only notifications whose object equals the filter; a
// filter that was empty at registration matches every sender.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification&)>;

    // The one centre of the application.
    static NotificationCenter& defaultCenter();

    void addObserver(const void* observer, const QString& name, NotificationObject senderFilter,
                     Handler handler);
    // Forgets every registration of the observer.
    void removeObserver(const void* observer);
    // Every observer has run when this returns. Observers added or removed by a handler take
    // effect for the next post.
    void postNotification(const QString& name, NotificationObject object = {});

    std::size_t observerCount() const { return entries_.size(); }

private:
    struct Entry
    {
        const void* observer;
        QString name;
        NotificationObject senderFilter;
        Handler handler;
        std::uint64_t id;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 0;
};

} // namespace nimbra
