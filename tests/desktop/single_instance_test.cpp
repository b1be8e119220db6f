/*
 * Checks that a second start of the program hands its files to the one already running over a
 * local socket, and that the running one copes with broken peers. The running side lives on the
 * test's thread and works only while that thread turns its event loop, so blocking senders run on
 * a second thread while spinUntil serves them. A request is a list of file URLs, one per line,
 * closed by an empty line and answered with ok. The last group of tests covers where the socket is
 * placed, by changing environment variables that hold for the whole process.
 */
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using nimbra::SingleInstance;

namespace {

// Runs the event loop until the condition holds or the time is up.
bool spinUntil(const std::function<bool()>& done, int ms = 5000)
{
    // Each pass handles the events already pending, for up to 10 ms, and does not sleep until new
    // ones come, so the loop polls. The condition is asked once more at the end, so one that
    // became true in the last pass still counts.
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The sending side blocks, so it runs on a thread of its own while this one serves.
bool sendFromAnotherThread(const QString& socketPath, const QStringList& paths,
                           int timeoutMs = 3000)
{
    // The launch policy matters: a deferred task would never report ready, and the wait below
    // would run to its limit. The sender is created inside the task so that it belongs to the
    // thread that uses it. Capturing by reference holds because get() waits for the task before
    // this function returns.
    auto sent = std::async(std::launch::async, [&] {
        SingleInstance sender(socketPath);
        return sender.sendToRunningInstance(paths, timeoutMs);
    });
    // The extra 5 s let the sender reach its own time limit first, so a slow answer shows as its
    // return value.
    spinUntil([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
              timeoutMs + 5000);
    return sent.get();
}

// Works like sendFromAnotherThread but goes through start(), so the caller sees which role the
// second program would take.
SingleInstance::Role startFromAnotherThread(const QString& socketPath, const QStringList& paths,
                                            int timeoutMs = 3000)
{
    auto role = std::async(std::launch::async, [&] {
        SingleInstance other(socketPath);
        return other.start(paths, timeoutMs);
    });
    spinUntil([&] { return role.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
              timeoutMs + 5000);
    return role.get();
}

class SingleInstanceTest : public testing::Test
{
protected:
    QString socketPath() const { return dir_.filePath(QStringLiteral("nimbra.socket")); }

    // A new folder for each test, so no test meets a socket left by another.
    QTemporaryDir dir_;
};

TEST_F(SingleInstanceTest, HandsFilesToTheRunningInstanceInOrderThenAsksForTheWindow)
{
    SingleInstance running(socketPath());
    ASSERT_TRUE(running.listen()) << running.errorString().toStdString();
    // Both signals write into one list; that is how the order between the files and the activation
    // gets checked, not just the order among the files.
    QStringList events;
    QObject::connect(&running, &SingleInstance::openFileRequested,
                     [&](const QString& path) { events << path; });
    QObject::connect(&running, &SingleInstance::activationRequested,
                     [&] { events << QStringLiteral("<activate>"); });

    // Characters a URL must escape, and a line break that would split a plain line protocol.
    const QStringList paths = {QStringLiteral("/data/cells 1.tif"),
                               QStringLiteral("/data/Zellen größer #2?.png"),
                               QStringLiteral("/data/two\nlines.pct")};
    EXPECT_TRUE(sendFromAnotherThread(socketPath(), paths));
    ASSERT_TRUE(spinUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events, paths + QStringList{QStringLiteral("<activate>")});
}

TEST_F(SingleInstanceTest, AStartWithoutFilesOnlyRaisesTheWindow)
{
    SingleInstance running(socketPath());
    ASSERT_TRUE(running.listen());
    // The spies have to be in place before the second start, since a signal sent earlier would not
    // be counted.
    QSignalSpy opened(&running, &SingleInstance::openFileRequested);
    QSignalSpy activated(&running, &SingleInstance::activationRequested);
    EXPECT_EQ(startFromAnotherThread(socketPath(), {}), SingleInstance::Role::HandedOff);
    ASSERT_TRUE(spinUntil([&] { return activated.count() == 1; }));
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(SingleInstanceTest, ManyFilesTravelInSeveralRequests)
{
    SingleInstance running(socketPath());
    ASSERT_TRUE(running.listen());
    QStringList received;
    QObject::connect(&running, &SingleInstance::openFileRequested,
                     [&](const QString& path) { received << path; });
    QStringList paths;
    // Five more than one request may hold, so the sender has to split the list. The running side
    // opens nothing from a request that is over the limit, as the peer cases below show, and the
    // order must hold across the requests.
    for (int i = 0; i < SingleInstance::maxFilesPerRequest + 5; ++i)
        paths << QStringLiteral("/images/%1.tif").arg(i);
    EXPECT_TRUE(sendFromAnotherThread(socketPath(), paths));
    ASSERT_TRUE(spinUntil([&] { return received.size() == paths.size(); }));
    EXPECT_EQ(received, paths);
}

TEST_F(SingleInstanceTest, FirstStartListensAndASecondStartHandsOff)
{
    SingleInstance first(socketPath());
    ASSERT_EQ(first.start({QStringLiteral("/a.tif")}), SingleInstance::Role::Primary);
    EXPECT_TRUE(first.isListening());
    // Attached after the first start, so the count of 1 below comes from the second start's file.
    QSignalSpy opened(&first, &SingleInstance::openFileRequested);

    EXPECT_EQ(startFromAnotherThread(socketPath(), {QStringLiteral("/b.tif")}),
              SingleInstance::Role::HandedOff);
    ASSERT_TRUE(spinUntil([&] { return opened.count() == 1; }));
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("/b.tif"));
}

TEST_F(SingleInstanceTest, OnlyTheUserCanReachTheSocket)
{
    SingleInstance running(socketPath());
    ASSERT_TRUE(running.listen());
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(socketPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask 077 keeps the group's and others' bits: 0700 gives 0, while 0755 would give 055 and
    // fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashIsReplaced)
{
    // A socket file that nobody listens on, as a crashed program leaves it.
    const QByteArray path = QFile::encodeName(socketPath());
    // A bare socket is used because closing its descriptor leaves the file behind, whereas
    // QLocalServer removes its own file when it closes.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero byte of the cleared address remains after the
    // copied path and ends it.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(socketPath()));

    SingleInstance restarted(socketPath());
    // Binding to a path that exists fails, so becoming Primary proves that the dead file was
    // removed. The file sent afterwards shows that the new socket really serves.
    ASSERT_EQ(restarted.start({}), SingleInstance::Role::Primary)
        << restarted.errorString().toStdString();
    QSignalSpy opened(&restarted, &SingleInstance::openFileRequested);
    EXPECT_TRUE(sendFromAnotherThread(socketPath(), {QStringLiteral("/c.tif")}));
    EXPECT_TRUE(spinUntil([&] { return opened.count() == 1; }));
}

TEST_F(SingleInstanceTest, AProgramThatAcceptsButNeverAnswersKeepsItsSocket)
{
    // Connecting succeeds as soon as the system queues the connection, even though nobody accepts
    // it in the program. The second start therefore finds a living socket and can only learn from
    // the missing answer that something is wrong.
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(socketPath()));

    auto role = std::async(std::launch::async, [&] {
        SingleInstance other(socketPath());
        return other.start({QStringLiteral("/d.tif")}, 300);
    });
    // The hung program's event loop is this thread's; it never reads.
    ASSERT_EQ(role.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Standalone and not Primary: silence is not taken as a crash, so the second program runs
    // alone and leaves the other one's socket in place.
    EXPECT_EQ(role.get(), SingleInstance::Role::Standalone);
    EXPECT_TRUE(hung.isListening());
    EXPECT_TRUE(QFile::exists(socketPath()));
}

TEST_F(SingleInstanceTest, NoSocketPathMeansStandalone)
{
    // The braces are needed: with round brackets this line would declare a function.
    SingleInstance nowhere{QString()};
    EXPECT_EQ(nowhere.start({}), SingleInstance::Role::Standalone);
    EXPECT_FALSE(nowhere.errorString().isEmpty());
}

// What a peer sends, and what the running instance makes of it.
struct PeerCase
{
    // Also becomes the test's name, with other characters than letters and digits turned into
    // underscores, so names must still differ after that.
    const char* name;
    QByteArray sent;
    QStringList opened;
    // Stands for the ok reply and for the one activation together; the test expects both or
    // neither.
    bool answered;
    bool hangsUpEarly = false;
    // Long enough that only the limits under test cut a peer off.
    int requestTimeoutMs = 60000;
};

// GoogleTest finds this by its name and argument type; without it a failure would print the struct
// as raw bytes.
void PrintTo(const PeerCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray repeated(const QByteArray& line, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

class PeerTest : public SingleInstanceTest, public testing::WithParamInterface<PeerCase>
{
};

TEST_P(PeerTest, BadLinesAreIgnoredAndAbusivePeersCutOff)
{
    const PeerCase& c = GetParam();
    SingleInstance running(socketPath());
    running.setRequestTimeout(c.requestTimeoutMs);
    ASSERT_TRUE(running.listen());
    QStringList opened;
    int activations = 0;
    QObject::connect(&running, &SingleInstance::openFileRequested,
                     [&](const QString& path) { opened << path; });
    QObject::connect(&running, &SingleInstance::activationRequested, [&] { ++activations; });

    QLocalSocket peer;
    peer.connectToServer(socketPath());
    ASSERT_TRUE(peer.waitForConnected(1000));
    peer.write(c.sent);
    peer.flush();
    if (c.hangsUpEarly) {
        // The bytes must have left before the peer hangs up, so that the running side gets a good
        // line and then the end of the connection in place of the empty line.
        spinUntil([&] { return peer.bytesToWrite() == 0; });
        peer.disconnectFromServer();
    }
    // The running side has to close the connection in each case. The wait of 3 s is far below the
    // usual request limit of 60 s, so a cut seen here comes from the size limits or the finished
    // request; the case with 300 ms tests the time limit itself.
    ASSERT_TRUE(spinUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 3000))
        << "the running instance kept the connection open";
    QCoreApplication::processEvents();
    EXPECT_EQ(peer.readAll(), c.answered ? QByteArray("ok\n") : QByteArray());
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(activations, c.answered ? 1 : 0);

    // Whatever the peer did, the next start is still served.
    EXPECT_TRUE(sendFromAnotherThread(socketPath(), {QStringLiteral("/next.tif")}));
    EXPECT_TRUE(spinUntil([&] { return opened.endsWith(QStringLiteral("/next.tif")); }));
}

// Eight characters of prefix push the line past the limit. The good line and the empty line after
// it must have no effect: an overlong line ends the connection and is not skipped like other bad
// lines.
const QByteArray longLine =
    "file:///" + QByteArray(SingleInstance::maxLineLength, 'a') + "\nfile:///late.tif\n\n";

// Two kinds of failure are kept apart. A line that is not a plain local file URL is skipped and
// the rest goes on: the first case opens 2 of its 8 lines, with %20 decoded to a space, and is
// answered. Breaking a limit, or leaving before the empty line, discards the whole request,
// including good files that had already arrived.
INSTANTIATE_TEST_SUITE_P(
    SingleInstance, PeerTest,
    testing::Values(
        PeerCase{"bad lines between good ones",
                 "garbage\nfile:///good.tif\nfile:relative.tif\nfile://otherhost/x.tif\n"
                 "https://example.org/y.tif\nfile:///z.tif?q=1\n\x01\xff\xfe\n"
                 "file:///also%20good.tif\n\n",
                 {"/good.tif", "/also good.tif"},
                 true},
        PeerCase{"lines after the end are not read",
                 "file:///a.tif\n\nfile:///b.tif\n\n",
                 {"/a.tif"},
                 true},
        PeerCase{"a line longer than the limit", longLine, {}, false},
        PeerCase{"an endless line", QByteArray(8 * SingleInstance::maxLineLength, 'x'), {}, false},
        PeerCase{"more files than one request holds",
                 repeated("file:///many.tif\n", SingleInstance::maxFilesPerRequest + 1) + "\n",
                 {},
                 false},
        PeerCase{"a request that never ends", "file:///waiting.tif\n", {}, false, false, 300},
        PeerCase{"a peer that hangs up before the end", "file:///gone.tif\n", {}, false, true}),
    [](const testing::TestParamInfo<PeerCase>& info) {
        // GoogleTest allows only letters, digits and underscores here. The cast is needed because
        // isalnum is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The runtime folder is taken from the environment only when it is private.
class RuntimeFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        savedTemp_ = qgetenv("TMPDIR");
        // Moves the fallback into the test's own folder, so the real temporary folder is not
        // touched.
        qputenv("TMPDIR", QFile::encodeName(dir_.path()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        if (savedTemp_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTemp_);
    }

    QString folder(const QString& name, QFile::Permissions permissions)
    {
        const QString path = dir_.filePath(name);
        QDir().mkpath(path);
        // Set explicitly because the mode that mkpath gives depends on the process's umask.
        QFile::setPermissions(path, permissions);
        return path;
    }

    QString ownFallback() const
    {
        // Must match the name the program builds from the temporary folder and the effective user
        // id.
        return dir_.filePath(QStringLiteral("tandrel-nimbra-%1").arg(::geteuid()));
    }

    QTemporaryDir dir_;
    QByteArray savedRuntime_;
    QByteArray savedTemp_;
};

TEST_F(RuntimeFolderTest, APrivateRuntimeFolderIsUsed)
{
    const QString runtime =
        folder(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    EXPECT_EQ(SingleInstance::privateRuntimeFolder(), runtime);
    EXPECT_EQ(SingleInstance::defaultSocketPath(),
              runtime + QStringLiteral("/org.tandrel.nimbra.socket"));
}

TEST_F(RuntimeFolderTest, AnUnsafeOrMissingRuntimeFolderFallsBackToAPrivateFolderOfOurOwn)
{
    const QString open =
        folder(QStringLiteral("open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);
    // The target itself is private, so only being a link can be the reason to refuse this one.
    const QString link = dir_.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(
        folder(QStringLiteral("target"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
        link));
    // All four share one fallback folder: the first pass finds none and gets it created, the later
    // ones must accept the folder that is already there.
    for (const QString& runtime : {open, link, QString(), QStringLiteral("relative/run")}) {
        SCOPED_TRACE(runtime.toStdString());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        EXPECT_EQ(SingleInstance::privateRuntimeFolder(), ownFallback());
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(ownFallback()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST_F(RuntimeFolderTest, AFallbackFolderOthersCanEnterIsRefused)
{
    qunsetenv("XDG_RUNTIME_DIR");
    folder(QStringLiteral("tandrel-nimbra-%1").arg(::geteuid()),
           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
               QFile::WriteOther | QFile::ExeOther);
    // The folder exists with access for others (mode 0707) and is refused, not tightened. No
    // folder means no socket path, and an empty path makes a start Standalone.
    EXPECT_EQ(SingleInstance::privateRuntimeFolder(), QString());
    EXPECT_EQ(SingleInstance::defaultSocketPath(), QString());
}

} // namespace
