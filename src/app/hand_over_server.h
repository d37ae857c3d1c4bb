#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "conversion_file.h"

class QLocalServer;
class QLocalSocket;

namespace orx {

// Where the starts of one user's session meet: the local server's name and the lock file that
// decides, without races, which start is the first. Per user (and, on Windows, per login
// session), so that no other user can reach or take over the window. ORX_INSTANCE_SUFFIX, when
// set, is appended to both, so that separate test runs and a user's own window never meet.
struct InstanceAddress {
    QString server_name;
    QString lock_path;
};
InstanceAddress instance_address();
// The name's ending that keeps test runs and deliberate second windows apart: "-" and
// ORX_INSTANCE_SUFFIX with only its letters, digits, '-', '_' and '.', as it ends up in file and
// pipe names; empty when that is not set.
QString instance_suffix();

// The first start's end: takes hand-overs from later starts.
class HandOverServer : public QObject {
    Q_OBJECT
  public:
    explicit HandOverServer(QObject* parent = nullptr);
    ~HandOverServer() override;

    // Listens under `name`, reachable by this user only; a server left there by a program that
    // died is removed first. The caller holds the instance lock, so nobody else listens there.
    bool listen(const QString& name);
    void close();
    // The socket's path (Unix) or the pipe's name (Windows) while listening.
    QString full_server_name() const;

    // How long a sender may take to send its whole message once connected.
    int read_timeout_ms = 3000;

  signals:
    // A well-formed hand-over has come; `paths` are absolute, perhaps none. `started` is 0 when
    // the other start did not say when it began; `pid` is its process, 0 when that cannot be
    // told.
    void handed_over(const QStringList& paths, const orx::JobTarget& target, quint64 started,
                     qint64 pid);

  private:
    struct Pending;
    void take_connection();
    void read_from(QLocalSocket* socket, Pending& pending);
    void refuse(QLocalSocket* socket, Pending& pending, const QString& why);

    std::unique_ptr<QLocalServer> server_;
};

// Sends `paths` to the first start listening under `server_name` and waits for its answer.
enum class HandOverResult {
    Delivered,  // the first start has taken them
    NoServer,   // nobody listens there (none, or one that died)
    NoAnswer,   // connected, but the message was not taken in time
    Foreign     // what listens there runs as another user (Windows): nothing was sent
};
HandOverResult hand_over(const QString& server_name, const QStringList& paths, int timeout_ms);
// The same with the files' own target and the start's beginning (a version 2 message).
HandOverResult hand_over(const QString& server_name, const QStringList& paths,
                         const JobTarget& target, quint64 started, int timeout_ms);

// Decides, for one start of the program, whether it is the first start of the session, which
// keeps its window and takes later starts' files, or a later one, which hands its files over.
class SingleInstance {
  public:
    enum class Role {
        First,   // holds the lock and listens: open the window
        Handed,  // the files went to the first start: end now
        Alone    // neither could be done in time: open a window of its own
    };
    explicit SingleInstance(InstanceAddress address);
    ~SingleInstance();

    // `paths` must be absolute. Tries for `patience_ms` at most, while a first start that has
    // just taken the lock comes to listen.
    Role start(const QStringList& paths, int patience_ms = 5000);
    // The same for files with their own target, from a start that began at `started`
    // (hand_over_clock()). A start that keeps a window (First, Alone) says so to other_starts()
    // from then on.
    Role start(const QStringList& paths, const JobTarget& target, quint64 started,
               int patience_ms = 5000);
    HandOverServer& server() { return server_; }
    // Stops listening and lets the next start be first; before the program's long way out (a
    // run's children being stopped), so that a start meanwhile opens a window of its own.
    void release();

  private:
    Role meet(const QStringList& paths, const JobTarget& target, quint64 started, int patience_ms);

    InstanceAddress address_;
    QLockFile lock_;
    HandOverServer server_;
};

}  // namespace orx
