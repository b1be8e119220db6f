#pragma once

#include "cli/arguments.h"
#include "cli/summary.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace nimbra::cli {

// Lets images into memory in the order they ask, while their estimates together fit the budget.
// One image larger than the whole budget is let in once nothing else is in, so every image runs.
class MemoryGate
{
public:
    explicit MemoryGate(std::int64_t budget) : budget_(budget) {}

    // Blocks until the bytes are admitted.
    void acquire(std::int64_t bytes);
    void release(std::int64_t bytes);

    std::int64_t budget() const { return budget_; }
    // The most that was admitted at one time.
    std::int64_t peak() const;

private:
    const std::int64_t budget_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t inUse_ = 0;
    std::int64_t peak_ = 0;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

struct BatchJob
{
    QStringList files;
    QStringList names; // the results name of each file in the output folder
    AnalysisOptions analysis;
    QString outputDir;
    int jobs = 1;
    std::int64_t memoryBudget = 0;
};

// Analyses every file, `jobs` at a time within the memory budget, and writes each one's results
// into the output folder. A file that fails is reported on `errors` and the others go on. Progress
// ("[12/340] name.tif") goes to `progress` unless it is null. The rows come in the files' order.
std::vector<SummaryRow> runBatch(const BatchJob& job, std::FILE* progress, std::FILE* errors);

// Images at once: the request (0: one per core), never more than the cores nor the files.
int batchJobCount(int requested, qsizetype files);

} // namespace nimbra::cli
