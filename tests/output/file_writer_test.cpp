/*
 * Exercises nimbra::writeFileAtomically on real temporary folders: a write and a replacement that
 * succeed, targets that cannot be written, and a write cut short by a file size limit. The tests
 * compare the returned WriteResult with what is on disk, read back through contentsOf. The failing
 * targets come from a table whose prepare functions build the obstacle inside a fresh folder. The
 * size limit applies to the whole process, so a scoped object holds it and lifts it before the
 * outcome is checked.
 */
#include "output/file_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, which must return void for that; the caller carries on
// with the failure recorded.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(FileWriter, WritesAndReplacesWholeFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    EXPECT_TRUE(nimbra::writeFileAtomically(path, "first version, longer").ok());
    // The explicit length keeps the zero byte in the middle. These 3 bytes replace 21, so a tail
    // left from the first version would show in the comparison.
    const nimbra::WriteResult second = nimbra::writeFileAtomically(path, QByteArray("b\0c", 3));
    EXPECT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_EQ(second.path, path);
    EXPECT_EQ(contentsOf(path), QByteArray("b\0c", 3));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});
}

struct FailureCase
{
    const char* name;
    // Makes the unwritable target inside the folder and returns its path.
    QString (*prepare)(const QTemporaryDir&);
    // True when the obstacle is made of permission bits, which root bypasses; the test is then
    // skipped for root.
    bool defeatedByRoot;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileWriterFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(FileWriterFailure, ReportsTheFileAndKeepsWhatWasThere)
{
    if (GetParam().defeatedByRoot && geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    QTemporaryDir dir;
    const QString path = GetParam().prepare(dir);
    const nimbra::WriteResult result = nimbra::writeFileAtomically(path, "new contents");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.path, path);
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    // The reason follows the name.
    EXPECT_GT(result.error.size(), path.size() + 30) << result.error.toStdString();
    // In the locked folder this reads "old". The other targets have no readable file at path, so
    // it compares an empty array.
    EXPECT_NE(contentsOf(path), "new contents");
    // Let the temporary folder be removed.
    for (const QString& sub : QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QFile::setPermissions(dir.filePath(sub),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FileWriterFailure,
    testing::Values(
        FailureCase{"MissingFolder",
                    [](const QTemporaryDir& d) { return d.filePath("missing/out.txt"); }, false},
        FailureCase{"ParentIsAFile",
                    [](const QTemporaryDir& d) {
                        writeRaw(d.filePath("plain"), "x");
                        return d.filePath("plain/out.txt");
                    },
                    false},
        FailureCase{"TargetIsAFolder",
                    [](const QTemporaryDir& d) {
                        QDir(d.path()).mkdir("folder");
                        return d.filePath("folder");
                    },
                    false},
        FailureCase{"ReadOnlyFolder",
                    [](const QTemporaryDir& d) {
                        QDir(d.path()).mkdir("locked");
                        writeRaw(d.filePath("locked/out.txt"), "old");
                        // Read and execute bits stay, so the old file can still be reached and
                        // read back; without the write bit no entry can be created or renamed in
                        // the folder.
                        QFile::setPermissions(d.filePath("locked"),
                                              QFile::ReadOwner | QFile::ExeOwner);
                        return d.filePath("locked/out.txt");
                    },
                    true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Holds the process's file size limit low, as a full disk would stop a write part way.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write fails with an error instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Only the soft limit is lowered, because an unprivileged process could not raise a
        // lowered hard limit again.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old handler returns, so no write can meet the low limit
        // with the signal active.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(FileWriter, WriteCutShortLeavesTheOldFileIntactAndNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("results.xls");
    writeRaw(path, "the previous results");
    nimbra::WriteResult result;
    {
        // The limit is 64 KiB and the data 1 MiB, so the write must fail. The inner scope ends
        // before the assertions.
        FileSizeLimit limit(64 * 1024);
        result = nimbra::writeFileAtomically(path, QByteArray(1024 * 1024, 'n'));
    }
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    EXPECT_EQ(contentsOf(path), "the previous results");
    // Hidden files are listed too, so a leftover temporary with a leading dot would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"results.xls"});
}

} // namespace
