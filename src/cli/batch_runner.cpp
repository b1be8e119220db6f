#include "cli/batch_runner.h"

#include "app/localization.h"
#include "cli/image_analysis.h"
#include "cli/image_probe.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace nimbra::cli {

void MemoryGate::acquire(std::int64_t bytes)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    changed_.wait(lock,
                  [&] { return serving_ == ticket && (inUse_ == 0 || bytes <= budget_ - inUse_); });
    inUse_ += bytes;
    peak_ = std::max(peak_, inUse_);
    ++serving_;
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
    std::mutex mutex_;
};

SummaryRow analyseOne(const BatchJob& job, qsizetype index, MemoryGate& gate)
{
    const QString& file = job.files[index];
    const std::int64_t estimate =
        estimatedWorkingMemory(probeImageDimensions(file), QFileInfo(file).size(), job.analysis);
    gate.acquire(estimate);
    AnalysedImage image = openImageFile(file, job.analysis.rgbCombo);
    applyAnalysisOptions(image, job.analysis);
    SummaryRow row = summaryRow(image, job.analysis);
    row.file = file;
    if (!image.session) {
        row.error = localized("The image could not be read: %1").arg(image.error);
    } else if (!image.error.isEmpty()) {
        row.error = image.error;
    } else {
        const ResultsOutputPlan plan =
            image.session->resultsOutputPlan(QDir(job.outputDir).filePath(job.names[index]),
                                             job.analysis.formatIndex, job.analysis.images);
        row.results = QFileInfo(plan.textPath).fileName();
        QStringList failures;
        for (const WriteResult& failure : image.session->outputPixelCoefficientData(plan))
            failures << failure.error;
        row.error = failures.join(QStringLiteral("; "));
    }
    image.session.reset();
    gate.release(estimate);
    return row;
}

} // namespace

std::vector<SummaryRow> runBatch(const BatchJob& job, std::FILE* progress, std::FILE* errors)
{
    const qsizetype count = job.files.size();
    std::vector<SummaryRow> rows(static_cast<std::size_t>(count));
    MemoryGate gate(job.memoryBudget);
    LinePrinter printer;
    std::mutex doneMutex;
    qsizetype done = 0;

    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, job.jobs));
    for (qsizetype i = 0; i < count; ++i) {
        pool.start([&, i] {
            SummaryRow row = analyseOne(job, i, gate);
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
