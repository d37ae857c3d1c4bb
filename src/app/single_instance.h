#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "conversion_file.h"

class QLocalServer;
class QLocalSocket;

namespace orx {

class MediaConverterApp;

// The hand-over: what a later start of the program sends to the one whose window is open.
//
//   "ORXH"                      4 bytes, the magic
//   version                     uint32, big-endian, kHandOverVersion
//   body length                 uint32, big-endian, at most kMaxHandOverBody
//   body:
//     path count                uint32, big-endian
//     for each path: length     uint32, big-endian, then that many bytes of UTF-8
//
// The paths are absolute; none at all asks only for the window to come forward. The first
// start answers a whole, well-formed message with the single byte kHandOverAck.
//
// Version 2 adds, after the paths:
//     target format length      uint32, big-endian, then that many bytes of UTF-8: one of
//                               output_format_names(), or none for the window's format
//     beside                    uint32, big-endian, 0 or 1: written beside each input
//     started                   uint64, big-endian: when the start's process was made, in
//                               nanoseconds (since boot on Linux, since 1601 on Windows), so that
//                               the window can queue the files of starts that came at once in
//                               the order they came
inline constexpr char kHandOverMagic[] = "ORXH";
inline constexpr quint32 kHandOverVersion = 1;
inline constexpr quint32 kHandOverVersionTargeted = 2;
inline constexpr quint32 kMaxHandOverBody = 16u * 1024 * 1024;
inline constexpr qsizetype kHandOverHeader = 12;
inline constexpr char kHandOverAck = '\x06';

QByteArray encode_hand_over(const QStringList& paths);
// A version 2 message.
QByteArray encode_hand_over(const QStringList& paths, const JobTarget& target, quint64 started);
// Now, by the clock version 2's `started` counts in.
quint64 hand_over_clock();
// When this process was made, by that clock; now when that cannot be read.
quint64 process_started();
// A start of the program: its process and when that was made, by that clock.
struct StartId {
    qint64 pid = 0;
    quint64 started = 0;
    friend bool operator==(const StartId&, const StartId&) = default;
};
// A process of the program other than this one.
struct ProgramProcess {
    StartId start;
    bool window = false;  // past its start: it keeps a window of its own, no start on its way
};
// Each other process of `program` this user runs (on Windows, in this login session, where
// starts meet), with when it was made and whether it has become a window.
std::vector<ProgramProcess> other_starts(const QString& program);

// What the bytes read so far amount to.
struct HandOverRead {
    enum class State {
        Incomplete,  // a prefix of a possible message: read on
        Complete,    // `paths` is the message
        Bad          // never a message, whatever follows; `error` says why
    };
    State state = State::Incomplete;
    quint32 version = 0;
    QStringList paths;
    JobTarget target;
    quint64 started = 0;  // 0 in a version 1 message
    QString error;
};
// Judges `bytes`, everything the sender has sent so far. An oversized message is refused from
// its header, before its body has come.
HandOverRead decode_hand_over(const QByteArray& bytes);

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

// Holds the files of starts that come at once, so that they join the queue in the order the
// starts were made however the starts' connections happen to come. Driven by a clock and by the
// program's processes, so that any order of events can be played to it.
//
// The files wait kHandOverSettleMs after the last start heard, and for as long as a process of
// the program made before the newest start heard is still on its way: neither heard nor given up
// on, nor a window (of another display or session, which its own starts meet). Nothing is held for
// ever: once no start has been heard for kHandOverSettleLongestMs the files go in, and the starts
// still on their way then are not waited for again.
class HandOverHold {
  public:
    using Clock = std::function<qint64()>;  // milliseconds, never going back
    using Processes = std::function<std::vector<ProgramProcess>()>;
    struct Files {
        QStringList paths;
        JobTarget target;
    };
    HandOverHold(Clock now_ms, Processes processes);

    // The files of `start`, heard now; with none, it only brought the window forward.
    void hear(const StartId& start, const QStringList& paths, const JobTarget& target);
    bool holding() const { return !held_.empty(); }
    // Everything held, in the order the starts were made, once nothing is waited for any more;
    // nothing while the files wait.
    std::vector<Files> settle();
    // Everything held, in the order the starts were made, at once: Start was pressed, and
    // converts them rather than find the queue empty.
    std::vector<Files> take();

  private:
    struct Held {
        StartId start;
        Files files;
    };

    Clock now_ms_;
    Processes processes_;
    std::vector<Held> held_;       // in the order heard
    std::vector<StartId> heard_;   // the starts heard whose processes may still be there
    std::vector<StartId> passed_;  // the starts on their way that were given up on
    qint64 last_heard_ms_ = 0;
};

// Makes every hand-over to `server` a drop of its paths on `app`'s window, and brings the
// window to the front. Files with their own target start converting at once, or join the run.
// Starts that come at once (a file manager starting the program once per selected file) are
// heard in whatever order their connections happen to come: their files are held by a
// HandOverHold, which watches the processes of `program` (this program when empty), and are
// queued in the order the starts were made.
// `own` are the first start's files, which take their place among them by `started`.
inline constexpr int kHandOverSettleMs = 150;
inline constexpr int kHandOverSettleLongestMs = 3000;
void take_hand_overs(HandOverServer& server, MediaConverterApp& app, const QStringList& own = {},
                     const JobTarget& own_target = {}, quint64 own_started = 0,
                     const QString& program = {});

}  // namespace orx
