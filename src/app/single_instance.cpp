#include "single_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "media_converter_app.h"

namespace orx {

void take_hand_overs(HandOverServer& server, MediaConverterApp& app, const QStringList& own,
                     const JobTarget& own_target, quint64 own_started, const QString& program) {
    const QString starts_of = program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
    struct Settling {
        QElapsedTimer clock;
        HandOverHold hold;
        QTimer timer;
        explicit Settling(const QString& starts_of)
            : hold([this] { return clock.elapsed(); },
                   [starts_of] { return other_starts(starts_of); }) {
            clock.start();
        }
    };
    auto settling = std::make_shared<Settling>(starts_of);
    settling->timer.setSingleShot(true);
    // The timer goes with `settling`, which the hand-overs' connection keeps.
    QObject::connect(&settling->timer, &QTimer::timeout, &app, [&app, held = settling.get()] {
        // Each start's files join as a drop of their own, with their own target; a run they ask
        // for starts with the first of them and the others join it.
        for (const HandOverHold::Files& files : held->hold.settle())
            app.drop_paths(files.paths, files.target);
        if (held->hold.holding()) held->timer.start(kHandOverSettleMs / 3);
    });
    auto hold = [settling](const QStringList& paths, const JobTarget& target, quint64 started,
                           qint64 pid) {
        // A start that did not say when it began counts as beginning now.
        if (started == 0) started = hand_over_clock();
        settling->hold.hear({pid, started}, paths, target);
        if (!paths.isEmpty()) settling->timer.start(kHandOverSettleMs);
    };
    hold(own, own_target, own_started, QCoreApplication::applicationPid());
    app.take_held_files = [&app, settling] {
        for (const HandOverHold::Files& files : settling->hold.take())
            app.drop_paths(files.paths, files.target);
    };
    // Held at once, before the start is told its files arrived and goes: a start that has gone
    // is no longer among those on their way, so until then it must be among those heard. (Queued,
    // the settling could come between, and release the files before it.) The drop, which may
    // raise a message box, comes later from the timer, outside the socket's handler.
    QObject::connect(&server, &HandOverServer::handed_over, &app,
                     [&app, hold](const QStringList& paths, const JobTarget& target,
                                  quint64 started, qint64 pid) {
                         hold(paths, target, started, pid);
                         QMetaObject::invokeMethod(
                             &app, [&app] { app.bring_to_front(); }, Qt::QueuedConnection);
                     });
}

}  // namespace orx
