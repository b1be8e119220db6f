#pragma once

#include "cli/arguments.h"
#include "cli/summary.h"

#include <QString>
#include <QStringList>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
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

// One image of a batch: a file, or the channel files of one image.
struct BatchItem
{
    QString file;
    std::array<QString, 3> channelFiles; // red, green, blue; empty unless file is
    QString name;                        // the results name in the output folder
    bool renamed = false;                // the name was taken: NAME_2, NAME_3, ...
    // Set when the input is not analysed, for this reason (a file of no set of channel files).
    QString error;

    // As the summary and the messages name it: the file, or the channel files joined by " + ".
    QString label() const;
};

struct BatchJob
{
    std::vector<BatchItem> items;
    ChannelOptions channels; // the choice of channels in multi-channel files
    AnalysisOptions analysis;
    std::optional<StatisticsOptions> statistics; // --stats
    QString outputDir;
    int jobs = 1;
    std::int64_t memoryBudget = 0;
};

// The items of the files: each file its own image, or with name patterns the sets of channel
// files they pair (in the order of their first file), then the files of no set with the reason.
// Each image is named by its file's name without the extension, or by the part of the names
// the patterns' * stands for, made unique (see uniqueNames).
std::vector<BatchItem> batchItems(const QStringList& files, const ChannelOptions& channels);

// Analyses every item, `jobs` at a time within the memory budget, and writes each one's results
// (with statistics also NAME_Statistics.txt) into the output folder. An item that fails is
// reported on `errors` and the others go on. Progress ("[12/340] name.tif") goes to `progress`
// unless it is null. The rows come in the items' order.
std::vector<SummaryRow> runBatch(const BatchJob& job, std::FILE* progress, std::FILE* errors);

// Images at once: the request (0: one per core), never more than the cores nor the files.
int batchJobCount(int requested, qsizetype files);

} // namespace nimbra::cli
