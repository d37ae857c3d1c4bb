// A program for the journal's tests to kill: a window that keeps its queue in a journal, brought
// to a known state and then left waiting for its SIGKILL.
//
//   journal_victim FOLDER NAME hold FILE...
//       queues the files; prints "restored N", "journal PATH" and, once all of it is written,
//       "ready".
//   journal_victim FOLDER NAME run OUTPUT-FOLDER FILE...
//       queues the files and converts them with the fake FFmpeg (FAKE_FFMPEG_DIR), one at a time:
//       the first two complete, the third fails, the fourth is cut short while converting by
//       the kill, the rest are never reached. Once that state is written it prints
//       "state JSON", every job as the queue holds it, and "ready".
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>

#include "media_converter_app.h"
#include "queue_journal.h"
#include "session_end.h"
#include "test_support.h"

namespace {

void say(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString state_of(orx::ConversionQueue& queue) {
    QJsonArray jobs;
    for (const orx::JobInput& input : queue.inputs_after(0)) {
        queue.with_job(input.job, [&](const orx::ConversionFile& f) {
            jobs.append(QJsonObject{{"order", QString::number(f.order)},
                                    {"id", f.id},
                                    {"path", f.path},
                                    {"status", f.status},
                                    {"progress", f.progress},
                                    {"error_message", f.error_message},
                                    {"error_reason", f.error_reason},
                                    {"error_details", f.error_details},
                                    {"saved_as", f.saved_as}});
        });
    }
    return QString::fromUtf8(QJsonDocument(jobs).toJson(QJsonDocument::Compact));
}

// Steps the run through its jobs by the fake FFmpeg's hang files: each probe waits until this
// job's conversion is scripted, each conversion until the next probe is held again, so that the
// outcomes fall on the jobs they are meant for.
class Driver {
  public:
    enum class Outcome { Complete, Fail, CutShort };
    Driver(orx::MediaConverterApp& app, QString dir) : app_(app), dir_(std::move(dir)) {}

    void begin() {
        put("probe.err", "  Duration: 00:00:10.00, start: 0.000000, bitrate: 1 kb/s\n");
        put("probe.hang", "");
        put("convert.hang", "");
        app_.ffmpeg_path = orx::test::kFakeFfmpeg;
        // The steps below follow the calls one by one: each probe just before its conversion.
        app_.probe_ahead = false;
        app_.start_conversion();
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start(10);
    }

  private:
    int calls() const {
        int n = 0;
        while (QFile::exists(QDir(dir_).filePath(QStringLiteral("argv.%1").arg(n)))) ++n;
        return n;
    }
    void put(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(dir_).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
    }
    void drop(const QString& name) { orx::test::remove_file(QDir(dir_).filePath(name)); }

    void script(Outcome outcome) {
        switch (outcome) {
            case Outcome::Complete:
                put("convert.err", "time=00:00:10.00\r");
                put("convert.exit", "0");
                put("convert.output", "converted");
                break;
            case Outcome::Fail:
                put("convert.err",
                    "[matroska,webm @ 0x1] Invalid data found when processing input\n"
                    "Error opening input files: Invalid data found when processing input\n");
                put("convert.exit", "1");
                drop("convert.output");
                break;
            case Outcome::CutShort:
                put("convert.err", "time=00:00:04.00\r");
                put("convert.exit", "0");
                drop("convert.output");
                break;
        }
    }

    void step() {
        const int probe = 2 * job_;  // the calls so far when this job's probe has begun
        switch (phase_) {
            case Phase::Probing:
                if (calls() <= probe) return;
                put("convert.hang", "");
                script(kOutcomes[job_]);
                drop("probe.hang");
                phase_ = Phase::Converting;
                return;
            case Phase::Converting:
                if (calls() <= probe + 1) return;
                put("probe.hang", "");
                if (kOutcomes[job_] == Outcome::CutShort) {
                    phase_ = Phase::Waiting;
                    return;
                }
                drop("convert.hang");
                ++job_;
                phase_ = Phase::Probing;
                return;
            case Phase::Waiting: {
                // Cut short while it shows its progress.
                const auto view = app_.queue.take_view(job_, 1);
                if (view.empty() || view[0].status != orx::kStatusConverting ||
                    view[0].progress <= 0.0)
                    return;
                timer_.stop();
                app_.journal()->flush();
                say(QStringLiteral("state ") + state_of(app_.queue));
                say(QStringLiteral("ready"));
                return;
            }
        }
    }

    static constexpr Outcome kOutcomes[] = {Outcome::Complete, Outcome::Complete, Outcome::Fail,
                                            Outcome::CutShort};
    enum class Phase { Probing, Converting, Waiting };
    orx::MediaConverterApp& app_;
    QString dir_;
    QTimer timer_;
    int job_ = 0;
    Phase phase_ = Phase::Probing;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) return 2;
    const QString mode = args[3];
    orx::SilentDialogs dialogs;
    orx::MediaConverterApp app(dialogs, QDir::tempPath());
    app.keep_journal(args[1], args[2]);
    while (app.is_adding()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!app.journal()) return 3;
    say(QStringLiteral("restored %1").arg(app.queue.size()));
    say(QStringLiteral("journal ") + app.journal()->path());
    app.root->show();
    // As the program does: SIGTERM is the end of the user's session.
    orx::SessionEnd session_end(app);
    std::unique_ptr<Driver> driver;
    if (mode == QStringLiteral("hold")) {
        app.add_files(args.mid(4));
        app.journal()->flush();
        say(QStringLiteral("ready"));
    } else if (mode == QStringLiteral("run") && args.size() > 5) {
        app.queue.set_output_folder(args[4]);
        app.add_files(args.mid(5));
        driver = std::make_unique<Driver>(app, qEnvironmentVariable("FAKE_FFMPEG_DIR"));
        driver->begin();
    } else {
        return 2;
    }
    return QApplication::exec();
}
