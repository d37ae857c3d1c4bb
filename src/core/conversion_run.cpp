#include "conversion_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unordered_set>

#include "ffmpeg_dialogue.h"

namespace orx {

namespace {

const QString kNoDuration = QStringLiteral("Could not determine file duration.");
const QString kUnknownError = QStringLiteral("Unknown FFmpeg error");
const QString kWouldOverwrite = QStringLiteral("Output file would overwrite an input file.");

bool ends_in_separator(const QString& folder) {
#ifdef Q_OS_WIN
    return folder.endsWith(u'/') || folder.endsWith(u'\\');
#else
    return folder.endsWith(u'/');
#endif
}

// The file a path names once links and relative parts are resolved; for a file that does not
// exist yet, its resolved folder and its name.
QString resolved_file(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
    return folder + u'/' + info.fileName();
}

constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

void fail_job(ConversionQueue& queue, const JobPtr& job, const QString& message) {
    queue.with_job(job, [&](ConversionFile& f) {
        f.status = kStatusError;
        f.error_message = message;
    });
}

// Runs FFmpeg on one job after its probe; returns normally for both success and FFmpeg's own
// failure, throws for everything else.
void convert_job(ConversionQueue& queue, const JobPtr& job, const QString& ffmpeg_path,
                 const RunHooks& hooks, const std::stop_token& stop) {
    QString path, name;
    queue.with_job(job, [&](const ConversionFile& f) {
        path = f.path;
        name = f.name;
    });

    const double duration = get_file_duration(ffmpeg_path, path, stop);
    if (duration == 0.0) {
        fail_job(queue, job, kNoDuration);
        hooks.refresh();
        return;
    }
    queue.with_job(job, [&](ConversionFile& f) {
        f.total_duration = duration;
        f.status = kStatusConverting;
    });
    hooks.refresh();

    const Settings settings = queue.settings();
    const QString outfile = output_path(settings.output_folder, path, settings.output_format);
    const QStringList argv = ffmpeg_command(ffmpeg_path, path, outfile, settings.output_format);
    QStringList inputs = queue.with_files([](const std::vector<JobPtr>& files) {
        QStringList paths;
        paths.reserve(qsizetype(files.size()));
        for (const JobPtr& f : files) paths.push_back(f->path);
        return paths;
    });
    inputs.push_back(path);
    if (would_overwrite_input(outfile, inputs)) throw ConversionError(kWouldOverwrite);

    QString diagnostic;
    int exit_code = -1;
    try {
        ConverterProcess child(argv);
        QString line;
        bool ended = false;
        while (child.read_line(line, ended, stop)) {
            diagnostic += line;
            if (ended) diagnostic += u'\n';
            const auto time_text = find_time_text(time_pattern(), line);
            if (!time_text) continue;
            const double progress = std::min(hms_to_seconds(*time_text) / duration * 100.0, 100.0);
            queue.with_job(job, [&](ConversionFile& f) { f.progress = progress; });
            hooks.refresh();
        }
        exit_code = child.wait_for_exit(stop);
    } catch (const RunStopped&) {
        // The child is gone by now; what it wrote is unfinished.
        QFile::remove(outfile);
        throw;
    }

    if (exit_code == 0 && QFileInfo::exists(outfile)) {
        queue.with_job(job, [&](ConversionFile& f) {
            f.status = kStatusCompleted;
            f.progress = 100.0;
        });
    } else {
        const QString message = diagnostic.isEmpty() ? kUnknownError : diagnostic.trimmed();
        fail_job(queue, job, message);
        print_diagnostic(QStringLiteral("Conversion failed for ") + name + QStringLiteral(": ") +
                         message);
    }
    hooks.refresh();
}

}  // namespace

QString output_base_name(const QString& path) {
    const QString name = file_name_of(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return name;
    for (qsizetype i = 0; i < dot; ++i) {
        if (name[i] != u'.') return name.left(dot);
    }
    return name;
}

QString output_path(const QString& folder, const QString& path, const QString& fmt) {
    QString out = folder;
    if (!ends_in_separator(out)) out += u'/';
    return out + output_base_name(path) + u'.' + fmt;
}

bool would_overwrite_input(const QString& outfile, const QStringList& inputs) {
    // Writing a file that does not exist yet cannot destroy an input.
    if (!QFileInfo::exists(outfile)) return false;
    const QString target = resolved_file(outfile);
    for (const QString& input : inputs) {
        if (resolved_file(input).compare(target, kPathCase) == 0) return true;
    }
    return false;
}

void print_diagnostic(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void conversion_worker(ConversionQueue& queue, const QString& ffmpeg_path, const RunHooks& hooks,
                       std::stop_token stop) {
    // Visited jobs stay alive for the whole run so that no new job can take a visited address.
    std::unordered_set<const ConversionFile*> visited;
    std::vector<JobPtr> keep_alive;
    while (!stop.stop_requested()) {
        const JobPtr job = queue.first_unvisited(visited);
        if (!job) break;
        visited.insert(job.get());
        keep_alive.push_back(job);
        QString failure;
        try {
            convert_job(queue, job, ffmpeg_path, hooks, stop);
            continue;
        } catch (const RunStopped&) {
            return;
        } catch (const ConversionError& e) {
            failure = e.text();
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = QStringLiteral("Unknown error");
        }
        fail_job(queue, job, failure);
        QString name;
        queue.with_job(job, [&](const ConversionFile& f) { name = f.name; });
        print_diagnostic(QStringLiteral("Conversion failed with exception for ") + name +
                         QStringLiteral(": ") + failure);
        hooks.refresh();
    }
    if (!stop.stop_requested()) hooks.end_of_run();
}

}  // namespace orx
