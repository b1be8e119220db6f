/*
 * Carries out the program's subcommands and turns their outcome into an exit status. runProgram
 * parses the arguments, answers help and version itself and passes a run on to one command. The
 * analyse and stats commands share openAnalysedImage, info opens the image without the analysis
 * options, and batch goes through collectBatchInputs, batchItems and runBatch before it writes the
 * summary. Results go to the out stream or to files, while messages, progress and timings go to
 * err, so that piped results are not mixed with them.
 */
#include "cli/commands.h"

#include "analysis/statistics/colocalization_statistics.h"
#include "app/localization.h"
#include "cli/batch_inputs.h"
#include "cli/batch_runner.h"
#include "cli/image_analysis.h"
#include "cli/summary.h"
#include "cli/usage.h"
#include "image/image_info.h"
#include "image/read_budget.h"
#include "output/file_writer.h"
#include "output/results_text.h"

#include <QDir>
#include <QElapsedTimer>
#include <limits>

namespace nimbra::cli {

namespace {

// True only when the bytes were both written and flushed. fwrite may merely fill the buffer, so a
// full disk can first show in fflush; that call stands left of && so that it runs even after a
// short write.
bool writeBytes(std::FILE* stream, const QByteArray& bytes)
{
    const std::size_t size = std::size_t(bytes.size());
    const bool written = std::fwrite(bytes.constData(), 1, size, stream) == size;
    return std::fflush(stream) == 0 && written;
}

// Drops the outcome of writeBytes, so output whose loss must change the exit status has to go
// through writeBytes directly.
void writeText(std::FILE* stream, const QString& text)
{
    writeBytes(stream, text.toLocal8Bit());
}

void reportError(Streams streams, const QString& message)
{
    writeText(streams.err, QStringLiteral("nimbra: ") + message + u'\n');
}

QString unreadable(const QString& path, const QString& reason)
{
    return localized("The image \u201c%1\u201d could not be read: %2").arg(path, reason);
}

// Three quarters of what is available now, so the system keeps room of its own.
// The invocation's image with its analysis options applied; without a session, once the reason
// has been reported, when it could not be read or analysed.
AnalysedImage openAnalysedImage(const Invocation& invocation, Streams streams)
{
    AnalysedImage image = openInvocationImage(invocation);
    if (!image.session) {
        reportError(streams, unreadable(imageSourceName(invocation), image.error));
        return image;
    }
    applyAnalysisOptions(image, invocation.analysis);
    if (!image.error.isEmpty()) {
        reportError(streams, image.error);
        // Dropping the session folds both kinds of failure into one state: callers test only the
        // session, and nothing is written from an analysis that stopped halfway.
        image.session.reset();
    }
    return image;
}

std::int64_t defaultMemoryBudget()
{
    const std::int64_t available = availableMemoryBytes();
    // The largest value is passed on unscaled. Otherwise the division comes first so that the
    // multiplication cannot overflow, at the cost of rounding down: 10 gives 2 * 3 = 6.
    return available == std::numeric_limits<std::int64_t>::max() ? available : available / 4 * 3;
}

} // namespace

int runProgram(const QStringList& arguments, Streams streams)
{
    const ParseResult parsed = parseArguments(arguments);
    if (!parsed.invocation) {
        writeText(streams.err,
                  QStringLiteral("nimbra: ") + parsed.error + u'\n' + usageHint(parsed.usage));
        return exitUsage;
    }
    const Invocation& invocation = *parsed.invocation;
    switch (invocation.action) {
    case Invocation::Action::help:
        writeText(streams.out, usageText(invocation.subcommand));
        return exitDone;
    case Invocation::Action::version:
        writeText(streams.out, versionText());
        return exitDone;
    case Invocation::Action::run:
        break;
    }
    switch (invocation.subcommand) {
    case Subcommand::analyse:
        return analyseCommand(invocation, streams);
    case Subcommand::info:
        return infoCommand(invocation, streams);
    case Subcommand::stats:
        return statsCommand(invocation, streams);
    case Subcommand::batch:
        return batchCommand(invocation, streams);
    case Subcommand::none:
        break;
    }
    return exitUsage;
}

int analyseCommand(const Invocation& invocation, Streams streams)
{
    AnalysedImage image = openAnalysedImage(invocation, streams);
    if (!image.session)
        return exitFailed;

    // Started once the image is open and analysed, so it covers the output alone; the opening
    // functions and applyAnalysisOptions have already recorded the other two times.
    QElapsedTimer timer;
    timer.start();
    int status = exitDone;
    if (invocation.output.isEmpty()) {
        if (!writeBytes(streams.out, outputPixelCoefficientText(image.session->resultFields()))) {
            reportError(streams, localized("The results could not be written to the standard "
                                           "output."));
            status = exitFailed;
        }
    } else {
        const ResultsOutputPlan plan = image.session->resultsOutputPlan(
            invocation.output, invocation.analysis.formatIndex, invocation.analysis.images);
        // Each failed file is reported by itself, and one is enough for exitFailed. The timings
        // below are still printed.
        for (const WriteResult& failure : image.session->outputPixelCoefficientData(plan)) {
            reportError(streams, failure.error);
            status = exitFailed;
        }
    }
    image.timings.output = double(timer.nsecsElapsed()) / 1e9;

    if (invocation.timings) {
        const StepTimings& t = image.timings;
        writeText(streams.err,
                  localized("reading and decoding: %1 s\nanalysis: %2 s\noutput: %3 s\n")
                      .arg(t.reading, 0, 'f', 4)
                      .arg(t.analysis, 0, 'f', 4)
                      .arg(t.output, 0, 'f', 4));
    }
    return status;
}

int infoCommand(const Invocation& invocation, Streams streams)
{
    // No analysis options are applied here, so the record is shown as opening the image left it,
    // and a missing session is the one way opening can fail.
    const AnalysedImage image = openInvocationImage(invocation);
    if (!image.session) {
        reportError(streams, unreadable(imageSourceName(invocation), image.error));
        return exitFailed;
    }
    QString text;
    for (const auto& [label, value] : imageInfoRows(imageInfoTexts(image.session->imageInfoRecord)))
        text += label + u' ' + value + u'\n';
    if (!writeBytes(streams.out, text.toLocal8Bit())) {
        reportError(streams, localized("The information could not be written to the standard "
                                       "output."));
        return exitFailed;
    }
    return exitDone;
}

int statsCommand(const Invocation& invocation, Streams streams)
{
    const AnalysedImage image = openAnalysedImage(invocation, streams);
    if (!image.session)
        return exitFailed;

    // A line at every tenth of the rounds; the rounds end one at a time.
    SignificanceControl control;
    if (!invocation.quiet)
        control.progress = [err = streams.err, lastTenth = -1](int done, int total) mutable {
            // With 200 rounds, done = 1 gives tenth 0, which differs from the initial -1 and
            // prints a line; 2 to 19 stay silent and 20 gives 1, the next line. The lambda is
            // mutable because lastTenth has to last from one call to the next.
            const int tenth = done * 10 / total;
            if (tenth == lastTenth)
                return;
            lastTenth = tenth;
            writeText(err,
                      localized("Significance test: %1 of %2 randomisations").arg(done).arg(total) +
                          u'\n');
        };
    const ColocalizationStatistics statistics =
        imageStatistics(*image.session, invocation.statistics, control);

    int status = exitDone;
    const QByteArray text = statisticsText(statistics);
    if (invocation.output.isEmpty()) {
        if (!writeBytes(streams.out, text)) {
            reportError(streams, localized("The statistics could not be written to the standard "
                                           "output."));
            status = exitFailed;
        }
    } else {
        const WriteResult written = writeFileAtomically(statisticsPath(invocation.output), text);
        if (!written.ok()) {
            reportError(streams, written.error);
            status = exitFailed;
        }
    }
    // The other statistics stand; the test asked for does not.
    if (const QString failure = significanceFailure(statistics); !failure.isEmpty()) {
        reportError(streams, localized("The significance test failed: %1").arg(failure));
        status = exitFailed;
    }
    return status;
}

int batchCommand(const Invocation& invocation, Streams streams)
{
    const QString& outputDir = invocation.outputDir;
    // mkpath also succeeds when the folder is already there. Stopping here avoids analysing images
    // whose results would have nowhere to go.
    if (!QDir().mkpath(outputDir)) {
        reportError(streams,
                    localized("The folder \u201c%1\u201d could not be created.").arg(outputDir));
        return exitFailed;
    }
    const BatchInputs inputs =
        collectBatchInputs(invocation.inputs, invocation.recursive, outputDir);
    BatchJob job;
    job.items = batchItems(inputs.files, invocation.channels);
    if (!invocation.quiet) {
        if (inputs.skippedFiles > 0)
            writeText(streams.err,
                      localized("Files in the folders that are not images, skipped: %1")
                              .arg(inputs.skippedFiles) +
                          u'\n');
        for (const BatchItem& item : job.items)
            if (item.renamed)
                writeText(streams.err,
                          localized("%1 has the name of an earlier input; its results are %2.")
                                  .arg(item.label(), item.name) +
                              u'\n');
    }

    job.channels = invocation.channels;
    job.analysis = invocation.analysis;
    if (invocation.withStatistics)
        job.statistics = invocation.statistics;
    job.outputDir = outputDir;
    // Counted in items, not files: six files that pair into two sets of three make two items, so
    // at most two jobs.
    job.jobs = batchJobCount(invocation.jobs, static_cast<qsizetype>(job.items.size()));
    // A positive limit is taken as it stands, without comparing it with the memory available;
    // otherwise the default applies.
    job.memoryBudget =
        invocation.memoryLimitBytes > 0 ? invocation.memoryLimitBytes : defaultMemoryBudget();
    // Quiet silences the progress by way of the null stream, but the errors of single images still
    // reach err.
    const std::vector<SummaryRow> rows =
        runBatch(job, invocation.quiet ? nullptr : streams.err, streams.err);

    int failed = 0;
    // Files that belong to no channel set have a row with an error too, so they count as failed.
    // With 5 rows and 2 errors the closing line says 3 of 5 and the status is exitFailed.
    for (const SummaryRow& row : rows)
        failed += row.error.isEmpty() ? 0 : 1;
    const QString summaryPath = QDir(outputDir).filePath(QStringLiteral("summary.csv"));
    SummaryColumns columns;
    columns.statistics = invocation.withStatistics;
    // The test needs randomisations as well as statistics, the same two conditions that analyseOne
    // uses for its memory estimate.
    columns.significance = invocation.withStatistics && invocation.statistics.randomisations > 0;
    // Written even when images failed, so the rows of the others are kept. If the summary itself
    // cannot be written, the run counts as failed although every image succeeded.
    const WriteResult summary = writeFileAtomically(summaryPath, summaryCsv(rows, columns));
    if (!summary.ok())
        reportError(streams, summary.error);
    if (!invocation.quiet)
        writeText(streams.err, localized("%1 of %2 images analysed; the summary is %3.")
                                       .arg(qsizetype(rows.size()) - failed)
                                       .arg(rows.size())
                                       .arg(summaryPath) +
                                   u'\n');
    return failed > 0 || !summary.ok() ? exitFailed : exitDone;
}

} // namespace nimbra::cli
