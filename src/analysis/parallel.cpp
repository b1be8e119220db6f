#include "analysis/parallel.h"

#include <QFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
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
    if (workers > 0)
        work(0);
    for (QFuture<void>& f : others)
        f.waitForFinished();
}

} // namespace nimbra
