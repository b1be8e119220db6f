#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace nimbra {

// One running program per user: the first start listens on a local socket in the user's private
// runtime folder, a later start hands its files to it and ends.
//
// A request is a series of lines in UTF-8, one "file:" URL of an absolute path per file, ended by
// an empty line; the running program answers "ok" and then reports the files. Lines that are not
// URLs of absolute local files are ignored. A peer whose line grows past maxLineLength, that sends
// more than maxFilesPerRequest files or that takes longer than the request timeout is cut off,
// and its request is dropped.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        Primary,   // listening: this program shows the window
        HandedOff, // a running program took the files: this one should end
        Standalone // neither worked (see errorString()): run alone
    };

    static constexpr qsizetype maxLineLength = 16 * 1024;
    static constexpr int maxFilesPerRequest = 1000;
    static constexpr int maxConnections = 16;

    // socketPath is the full path of the socket, usually defaultSocketPath().
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the files to a running program, or else starts listening. A socket left by a program
    // that crashed is removed. Blocks for at most about timeoutMs per attempt.
    Role start(const QStringList& absolutePaths, int timeoutMs = 5000);

    // true when a running program answered the request; serverFound() then tells whether one at
    // least took the connection.
    bool sendToRunningInstance(const QStringList& absolutePaths, int timeoutMs);
    // Starts listening, replacing a stale socket. false when another program listens or the
    // socket cannot be made.
    bool listen();
    bool isListening() const;
    bool serverFound() const { return serverFound_; }

    // How long a peer may take to finish its request.
    void setRequestTimeout(int ms) { requestTimeoutMs_ = ms; }

    QString socketPath() const { return socketPath_; }
    QString errorString() const { return error_; }

    // "<private runtime folder>/org.tandrel.nimbra.socket", or empty when there is no private
    // folder to put it in.
    static QString defaultSocketPath();
    // XDG_RUNTIME_DIR when it is a folder that only this user can enter; else a folder of our own,
    // mode 0700, in the temporary folder. Empty when neither can be had safely.
    static QString privateRuntimeFolder();

signals:
    // A later start asked to open this file.
    void openFileRequested(const QString& path);
    // A later start ended its request: bring the window forward.
    void activationRequested();

private:
    struct Request;

    void acceptConnections();
    void readRequest(QLocalSocket* socket, Request& request);

    QString socketPath_;
    QString error_;
    bool serverFound_ = false;
    int requestTimeoutMs_ = 10000;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace nimbra
