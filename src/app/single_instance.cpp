#include "app/single_instance.h"

#include "app/localization.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbra {
namespace {

const QByteArray answerLine = QByteArrayLiteral("ok\n");

// A folder only this user can enter; lstat so that a planted symbolic link is refused.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st = {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

QByteArray requestLine(const QString& path)
{
    return QUrl::fromLocalFile(path).toEncoded() + '\n';
}

std::optional<QString> pathOfLine(QByteArray line)
{
    line.chop(1);
    const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty() || url.hasQuery() ||
        url.hasFragment())
        return std::nullopt;
    const QString path = url.toLocalFile();
    if (!QDir::isAbsolutePath(path))
        return std::nullopt;
    return path;
}

bool waitForAnswer(QLocalSocket& socket, const QDeadlineTimer& deadline)
{
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < answerLine.size()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(deadline.remainingTime()))
            return false;
        answer += socket.read(answerLine.size() - answer.size());
    }
    return answer == answerLine;
}

void dropPeer(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

// The state of one peer's request while its lines arrive.
struct SingleInstance::Request
{
    QStringList paths;
    bool finished = false;
};

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath))
{}

SingleInstance::~SingleInstance()
{
    // The peers are children of the server: end them while this object is whole.
    if (server_)
        server_->close();
    server_.reset();
}

SingleInstance::Role SingleInstance::start(const QStringList& absolutePaths, int timeoutMs)
{
    if (socketPath_.isEmpty()) {
        error_ = localized("There is no private runtime folder for the program's socket.");
        return Role::Standalone;
    }
    // Two programs started at once would each find no one listening and both listen; the lock
    // makes the second wait and then hand its files to the first.
    QLockFile lock(socketPath_ + QStringLiteral(".lock"));
    if (!lock.tryLock(timeoutMs)) {
        error_ = localized("Another start of the program holds the start-up lock.");
        return Role::Standalone;
    }
    if (sendToRunningInstance(absolutePaths, timeoutMs))
        return Role::HandedOff;
    // One answered the connection but not the request: it hangs, so do not take its place.
    if (serverFound_)
        return Role::Standalone;
    return listen() ? Role::Primary : Role::Standalone;
}

bool SingleInstance::sendToRunningInstance(const QStringList& absolutePaths, int timeoutMs)
{
    serverFound_ = false;
    // Each request holds at most maxFilesPerRequest files; at least one request raises the window.
    qsizetype next = 0;
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (!socket.waitForConnected(timeoutMs)) {
            error_ = socket.errorString();
            return false;
        }
        serverFound_ = true;
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray request;
        for (int n = 0; n < maxFilesPerRequest && next < absolutePaths.size(); ++next) {
            const QByteArray line = requestLine(absolutePaths[next]);
            // Longer than any path the system can open; the peer would cut us off for it.
            if (line.size() > maxLineLength + 1)
                continue;
            request += line;
            ++n;
        }
        request += '\n';
        socket.write(request);
        while (socket.bytesToWrite() > 0)
            if (!socket.waitForBytesWritten(deadline.remainingTime())) {
                error_ = socket.errorString();
                return false;
            }
        if (!waitForAnswer(socket, deadline)) {
            error_ = localized("The running program did not answer.");
            return false;
        }
    } while (next < absolutePaths.size());
    return true;
}

bool SingleInstance::listen()
{
    serverFound_ = false;
    if (socketPath_.isEmpty()) {
        error_ = localized("There is no private runtime folder for the program's socket.");
        return false;
    }
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(maxConnections);
    if (!server->listen(socketPath_)) {
        if (server->serverError() != QAbstractSocket::AddressInUseError) {
            error_ = server->errorString();
            return false;
        }
        // Either a program listens there, or one crashed and left its socket behind.
        QLocalSocket probe;
        probe.connectToServer(socketPath_);
        if (probe.waitForConnected(1000)) {
            serverFound_ = true;
            error_ = localized("Another program already listens on the socket.");
            return false;
        }
        QLocalServer::removeServer(socketPath_);
        if (!server->listen(socketPath_)) {
            error_ = server->errorString();
            return false;
        }
    }
    connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    server_ = std::move(server);
    return true;
}

bool SingleInstance::isListening() const
{
    return server_ && server_->isListening();
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        const auto peers = server_->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
        if (peers.size() > maxConnections) {
            dropPeer(socket);
            continue;
        }
        // Bounds what an endless line can pile up before readRequest() sees it.
        socket->setReadBufferSize(4 * maxLineLength);
        auto request = std::make_shared<Request>();
        QTimer::singleShot(requestTimeoutMs_, socket, [socket] { dropPeer(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
            if (!request->finished)
                readRequest(socket, *request);
        });
        readRequest(socket, *request);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket, Request& request)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(maxLineLength + 2);
        if (!line.endsWith('\n') || line.size() > maxLineLength + 1) {
            dropPeer(socket);
            return;
        }
        if (line == "\n") {
            request.finished = true;
            const QStringList paths = std::move(request.paths);
            socket->write(answerLine);
            socket->flush();
            socket->disconnectFromServer();
            // Reported after the answer, so the sender is not kept waiting while files open.
            for (const QString& path : paths)
                emit openFileRequested(path);
            emit activationRequested();
            return;
        }
        if (request.paths.size() >= maxFilesPerRequest) {
            dropPeer(socket);
            return;
        }
        if (const std::optional<QString> path = pathOfLine(line))
            request.paths << *path;
    }
    if (socket->bytesAvailable() > maxLineLength)
        dropPeer(socket);
}

QString SingleInstance::defaultSocketPath()
{
    const QString folder = privateRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/org.tandrel.nimbra.socket");
}

QString SingleInstance::privateRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    const QByteArray own = QFile::encodeName(QDir::tempPath()) + "/tandrel-nimbra-" +
                           QByteArray::number(static_cast<qulonglong>(::geteuid()));
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(own) ? QFile::decodeName(own) : QString();
}

} // namespace nimbra
