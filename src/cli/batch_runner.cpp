/*
 * Turns the files of a batch into items and analyses them on a pool of threads. batchItems settles
 * the results names up front; runBatch then hands each item to analyseOne, which waits at the
 * shared MemoryGate, opens and analyses the image, writes its results and returns a summary row.
 * Failures travel as text in that row. The threads share the gate, a count of finished items and a
 * LinePrinter, each guarded by a mutex of its own.
 */
#include "cli/batch_runner.h"

#include "app/localization.h"
#include "cli/batch_inputs.h"
#include "cli/image_analysis.h"
#include "cli/image_probe.h"
#include "image/channel_pairing.h"
#include "output/file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace nimbra::cli {

// Serves callers strictly by ticket, so that small images cannot keep overtaking a large one. With
// a budget of 100 and 60 in use, a request for 50 waits because only 40 are left, and a later
// request for 10 waits behind it although it would fit.
void MemoryGate::acquire(std::int64_t bytes)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    // The request is compared with what is left of the budget because the sum inUse_ + bytes could
    // overflow when the budget is very large.
    changed_.wait(lock,
                  [&] { return serving_ == ticket && (inUse_ == 0 || bytes <= budget_ - inUse_); });
    inUse_ += bytes;
    peak_ = std::max(peak_, inUse_);
    ++serving_;
    // The next ticket may fit beside this one, so its thread must look again. Waking a single
    // thread could reach one whose turn has not come.
    changed_.notify_all();
}

void MemoryGate::release(std::int64_t bytes)
{
    const std::lock_guard lock(mutex_);
    inUse_ -= bytes;
    changed_.notify_all();
}

std::int64_t MemoryGate::peak() const
{
    const std::lock_guard lock(mutex_);
    return peak_;
}

int batchJobCount(int requested, qsizetype files)
{
    const int cores = std::max(1, QThread::idealThreadCount());
    // With 8 cores, a request for 12 and 3 files, jobs is 8 and the result 3; with no files the
    // result is 1. jobs is at least 1, which std::clamp needs for its bounds to be in order.
    const int jobs = requested > 0 ? std::min(requested, cores) : cores;
    return static_cast<int>(std::clamp<qsizetype>(files, 1, jobs));
}

namespace {

// Prints whole lines from several threads without interleaving them.
class LinePrinter
{
public:
    void print(std::FILE* stream, const QString& line)
    {
        if (!stream)
            return;
        const QByteArray bytes = (line + u'\n').toLocal8Bit();
        const std::lock_guard lock(mutex_);
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
        std::fflush(stream);
    }

private:
    // One mutex for both streams, since progress and errors may be the same stream, as they are in
    // batchCommand.
    std::mutex mutex_;
};

SummaryRow analyseOne(const BatchJob& job, const BatchItem& item, MemoryGate& gate)
{
    SummaryRow row;
    row.pair = job.analysis.rgbCombo;
    row.file = item.label();
    if (!item.error.isEmpty()) {
        row.error = item.error;
        return row;
    }
    const bool significance = job.statistics && job.statistics->randomisations > 0;
    QStringList channelFiles;
    for (const QString& file : item.channelFiles)
        if (!file.isEmpty())
            channelFiles << file;
    const std::int64_t estimate =
        item.file.isEmpty()
            ? estimatedMergeMemory(channelFiles, job.analysis, significance)
            : estimatedWorkingMemory(probeImageDimensions(item.file), QFileInfo(item.file).size(),
                                     job.analysis, significance);
    // From here to the release there must be no early return: bytes that are not given back would
    // hold up the images with later tickets.
    gate.acquire(estimate);
    AnalysedImage image = item.file.isEmpty()
                              ? openChannelFiles(item.channelFiles, job.analysis.rgbCombo)
                              : openImageFile(item.file, job.analysis.rgbCombo, job.channels);
    applyAnalysisOptions(image, job.analysis);
    row = summaryRow(image, job.analysis);
    // summaryRow has replaced the whole row, so the label has to be set again.
    row.file = item.label();
    if (!image.session) {
        row.error = localized("The image could not be read: %1").arg(image.error);
    } else if (!image.error.isEmpty()) {
        row.error = image.error;
    } else {
        const QString base = QDir(job.outputDir).filePath(item.name);
        const ResultsOutputPlan plan =
            image.session->resultsOutputPlan(base, job.analysis.formatIndex, job.analysis.images);
        row.results = QFileInfo(plan.textPath).fileName();
        QStringList failures;
        for (const WriteResult& failure : image.session->outputPixelCoefficientData(plan))
            failures << failure.error;
        if (job.statistics) {
            const ColocalizationStatistics statistics =
                imageStatistics(*image.session, *job.statistics);
            addStatistics(row, statistics);
            if (const QString failure = significanceFailure(statistics); !failure.isEmpty())
                failures << localized("The significance test failed: %1").arg(failure);
            const WriteResult written =
                writeFileAtomically(statisticsPath(base), statisticsText(statistics));
            if (!written.ok())
                failures << written.error;
        }
        row.error = failures.join(QStringLiteral("; "));
    }
    // The session goes before its bytes are given back; the other way round, the next image could
    // be let in while this one still occupies its memory.
    image.session.reset();
    gate.release(estimate);
    return row;
}

QString nameOfSet(const ChannelFileSet& set)
{
    // The key run1/cell7 gives cell7. Without a slash lastIndexOf is -1, so mid starts at 0 and
    // the whole key is used.
    const QString part = set.key.mid(set.key.lastIndexOf(u'/') + 1);
    if (!part.isEmpty())
        return part;
    for (const QString& file : set.files)
        if (!file.isEmpty())
            return resultsBaseName(file);
    return part;
}

// Whether the name fits the pattern's text before and after its one *.
bool matchesPattern(const QString& path, const QString& pattern)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype star = pattern.indexOf(u'*');
    if (pattern.isEmpty() || star < 0)
        return false;
    const QString prefix = pattern.left(star);
    const QString suffix = pattern.mid(star + 1);
    // Without the length test the two parts could overlap: aba would fit the pattern ab*ba.
    return name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix) &&
           name.endsWith(suffix);
}

} // namespace

QString BatchItem::label() const
{
    if (!file.isEmpty())
        return file;
    QStringList files;
    for (const QString& channel : channelFiles)
        if (!channel.isEmpty())
            files << channel;
    return files.join(QStringLiteral(" + "));
}

std::vector<BatchItem> batchItems(const QStringList& files, const ChannelOptions& channels)
{
    std::vector<BatchItem> items;
    QStringList baseNames;
    if (!channels.hasFiles()) {
        for (const QString& file : files) {
            items.push_back(BatchItem{file, {}, {}, false, {}});
            baseNames << resultsBaseName(file);
        }
    } else {
        const std::array<QString, 3>& patterns = channels.files;
        const ChannelPairing pairing =
            pairChannelFiles(files, patterns[0], patterns[1], patterns[2]);
        for (const ChannelFileSet& set : pairing.sets) {
            items.push_back(BatchItem{{}, set.files, {}, false, {}});
            baseNames << nameOfSet(set);
        }
        // These items follow the sets and add no base name, so items and baseNames still line up
        // by index below. Their name stays empty, and analyseOne returns on their error before it
        // would use it.
        for (const QString& file : pairing.unmatched) {
            const bool matches =
                std::any_of(patterns.begin(), patterns.end(),
                            [&](const QString& p) { return matchesPattern(file, p); });
            items.push_back(
                BatchItem{file,
                          {},
                          {},
                          false,
                          matches ? localized("The other channel files of its image are missing.")
                                  : localized("Its name matches none of the channel patterns.")});
        }
    }
    const QStringList names = uniqueNames(baseNames);
    for (qsizetype i = 0; i < names.size(); ++i) {
        items[static_cast<std::size_t>(i)].name = names[i];
        items[static_cast<std::size_t>(i)].renamed = names[i] != baseNames[i];
    }
    return items;
}

std::vector<SummaryRow> runBatch(const BatchJob& job, std::FILE* progress, std::FILE* errors)
{
    const qsizetype count = static_cast<qsizetype>(job.items.size());
    // Sized in advance, so that each thread assigns just its own element, with no lock and no
    // reallocation under the others.
    std::vector<SummaryRow> rows(static_cast<std::size_t>(count));
    MemoryGate gate(job.memoryBudget);
    LinePrinter printer;
    std::mutex doneMutex;
    qsizetype done = 0;

    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, job.jobs));
    for (qsizetype i = 0; i < count; ++i) {
        // The locals are captured by reference and must outlive the tasks, which waitForDone
        // ensures; i is copied because the loop goes on changing it.
        pool.start([&, i] {
            SummaryRow row = analyseOne(job, job.items[static_cast<std::size_t>(i)], gate);
            qsizetype finished = 0;
            {
                const std::lock_guard lock(doneMutex);
                finished = ++done;
            }
            printer.print(progress,
                          QStringLiteral("[%1/%2] %3").arg(finished).arg(count).arg(row.file));
            if (!row.error.isEmpty())
                printer.print(errors, QStringLiteral("nimbra: %1: %2").arg(row.file, row.error));
            rows[static_cast<std::size_t>(i)] = std::move(row);
        });
    }
    // Not the futures' waitForFinished(): it may run a queued image on this thread, one job more
    // than asked for.
    pool.waitForDone();
    return rows;
}

} // namespace nimbra::cli
