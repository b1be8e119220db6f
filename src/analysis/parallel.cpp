#include "analysis/parallel.h"

#include <QFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <vector>

namespace nimbra {

int effectiveThreadCount(int requested)
{
    if (requested > 0)
        return requested;
    const int cores = QThread::idealThreadCount();
    return cores > 0 ? cores : 1;
}

void runWorkers(int workers, const std::function<void(int)>& work)
{
    std::vector<QFuture<void>> others;
    others.reserve(workers > 1 ? static_cast<std::size_t>(workers - 1) : 0);
    for (int w = 1; w < workers; ++w)
        others.push_back(QtConcurrent::run(QThreadPool::globalInstance(), [&work, w] { work(w); }));
    // The others use work and what it refers to: wait for every one of them before a failure
    // leaves this frame.
    std::exception_ptr failure;
    if (workers > 0) {
        try {
            work(0);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    for (QFuture<void>& f : others) {
        try {
            f.waitForFinished();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace nimbra
