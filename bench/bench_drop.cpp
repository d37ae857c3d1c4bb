// Prints what dropping folders costs: folders of 5,000 and of 100,000 media files, and a tree of
// 100,000 entries with few media files among them: from the drop until every file is in the queue
// and shown, and how late the UI thread answers a 10 ms timer meanwhile; with the queue kept in
// its journal, as the program keeps it, and how long after the drop the journal has caught up.
// With --no-journal, the same without the journal, for comparison.
// Run with QT_QPA_PLATFORM=offscreen (or under a display).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "media_converter_app.h"
#include "queue_journal.h"
#include "theme.h"

namespace {

void touch(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
}

double ms_since(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

// Drops `folder` and waits for its files to be in the queue and shown; returns the UI timer's
// lateness samples in `late`.
double drop_and_wait(orx::MediaConverterApp& app, const QString& folder, qsizetype expect,
                     std::vector<double>& late) {
    QElapsedTimer timer, tick;
    QTimer probe;
    probe.setInterval(10);
    tick.start();
    QObject::connect(&probe, &QTimer::timeout, [&] {
        late.push_back(std::max(0.0, ms_since(tick) - 10.0));
        tick.restart();
    });
    probe.start();
    timer.start();
    app.drop_paths({folder});
    while (app.queue.size() < expect) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    const double ms = ms_since(timer);
    probe.stop();
    return ms;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    orx::apply_app_theme(application);
    QTemporaryDir base, media, data;
    const bool journal = !QCoreApplication::arguments().contains(QStringLiteral("--no-journal"));

    const QString flat = media.filePath("flat");
    QDir().mkpath(flat);
    for (int i = 0; i < 5000; ++i) touch(QStringLiteral("%1/clip %2.mkv").arg(flat).arg(i));
    const QString big = media.filePath("big");
    QDir().mkpath(big);
    for (int i = 0; i < 100000; ++i) touch(QStringLiteral("%1/clip %2.mkv").arg(big).arg(i));

    // 1,000 folders of 100 entries: 99 other files and 1 media file each.
    const QString tree = media.filePath("tree");
    for (int d = 0; d < 1000; ++d) {
        const QString dir = QStringLiteral("%1/d%2/e%3").arg(tree).arg(d / 100).arg(d);
        QDir().mkpath(dir);
        for (int f = 0; f < 99; ++f) touch(QStringLiteral("%1/note%2.txt").arg(dir).arg(f));
        touch(dir + "/video.mp4");
    }

    std::printf("%-28s %10s %10s %12s %12s %12s\n", "drop", "files", "total ms", "p99 late ms",
                "worst late", "journal ms");
    for (const auto& [name, folder, expect] : {std::tuple{"5,000 media files", flat, 5000},
                                               {"100,000 media files", big, 100000},
                                               {"100,000 entries, 1,000 media", tree, 1000}}) {
        orx::SilentDialogs dialogs;
        orx::MediaConverterApp app(dialogs, base.path());
        if (journal) app.keep_journal(data.path(), QStringLiteral("bench"));
        app.root->show();
        while (app.is_adding()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::vector<double> late;
        QElapsedTimer since_drop;
        since_drop.start();
        const double ms = drop_and_wait(app, folder, expect, late);
        if (journal) app.journal()->flush();
        const double journal_ms = journal ? ms_since(since_drop) : 0.0;
        std::sort(late.begin(), late.end());
        const double p99 = late.empty() ? 0.0 : late[late.size() * 99 / 100];
        const double worst = late.empty() ? 0.0 : late.back();
        std::printf("%-28s %10d %10.1f %12.1f %12.1f %12.1f\n", name, expect, ms, p99, worst,
                    journal_ms);
        std::fflush(stdout);
        app.root->close();  // the clean end: the next case starts with an empty journal
    }
    return 0;
}
