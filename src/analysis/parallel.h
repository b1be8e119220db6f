#pragma once

#include <functional>

namespace nimbra {

// The number of threads a pass uses for a request: 0 or less means one per core.
int effectiveThreadCount(int requested);

// Runs work(w) for w = 0 .. workers - 1 at the same time, worker 0 on the calling thread and the
// others on Qt's global thread pool; returns when every worker has finished. When a worker throws,
// one of the exceptions is rethrown once all have finished.
void runWorkers(int workers, const std::function<void(int)>& work);

} // namespace nimbra
