/*
 * Registrations sit in one list in the order they were added, and a post runs in two passes: it
 * collects the ids of the matching entries, then looks up and runs each handler on the caller's
 * stack. Ids stay valid when a handler changes the list, which iterators and indexes would not.
 */
#include "app/notification_center.h"

#include <algorithm>

namespace nimbra {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const QString& name,
                                     NotificationObject senderFilter, Handler handler)
{
    entries_.push_back(Entry{observer, name, std::move(senderFilter), std::move(handler), nextId_++});
}

void NotificationCenter::removeObserver(const void* observer)
{
    std::erase_if(entries_, [observer](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::postNotification(const QString& name, NotificationObject object)
{
    const Notification notification{name, std::move(object)};
    std::vector<std::uint64_t> due;
    for (const Entry& e : entries_) {
        if (e.name != name)
            continue;
        // Variants are equal only when they hold the same alternative, so a QString filter does
        // not match a post whose object is a pointer.
        if (std::holds_alternative<std::monostate>(e.senderFilter) ||
            e.senderFilter == notification.object)
            due.push_back(e.id);
    }
    // Look each one up again: a handler may have removed a later observer.
    for (std::uint64_t id : due) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end())
            continue;
        Handler handler = it->handler; // the entry may go away while it runs
        handler(notification);
    }
}

} // namespace nimbra
