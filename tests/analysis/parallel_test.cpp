#include "analysis/parallel.h"

#include <QException>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

namespace nimbra {
namespace {

// The workers share what the caller's frame holds, so a failure may leave it only once every
// worker is done, whichever worker fails.
TEST(RunWorkers, RethrowsAFailureOnlyOnceEveryWorkerHasFinished)
{
    constexpr int workers = 4;
    for (int failing = 0; failing < workers; ++failing) {
        SCOPED_TRACE(failing);
        // Owned by the workers too, so that a worker outliving the call touches nothing freed.
        const auto finished = std::make_shared<std::atomic<int>>(0);
        bool failed = false;
        try {
            runWorkers(workers, [finished, failing](int w) {
                if (w == failing)
                    throw std::runtime_error("worker failed");
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                finished->fetch_add(1);
            });
        } catch (const std::runtime_error&) {
            failed = true;
        } catch (const QException&) {
            failed = true;
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(finished->load(), workers - 1);
        // Let a worker that outlived a faulty call end before the next round.
        while (finished->load() < workers - 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace
} // namespace nimbra
