#include "output_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "file_identity.h"
#include "safe_output.h"

namespace orx {

namespace {

bool ends_in_separator(const QString& folder) {
#ifdef Q_OS_WIN
    return folder.endsWith(u'/') || folder.endsWith(u'\\');
#else
    return folder.endsWith(u'/');
#endif
}

}  // namespace

QString OutputNames::numbered(const QString& path, int n) {
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    if (dot <= slash + 1) return path + suffix;  // no extension, or a name that is only one
    return path.left(dot) + suffix + path.mid(dot);
}

bool OutputNames::taken(const QString& output, const QString& input) const {
    const QString key = path_key(output);
    if (writing_.contains(key)) return true;
    const auto holder = holders_.constFind(key);
    return holder != holders_.cend() && *holder != file_key(input);
}

bool OutputNames::wrote_for(const QString& output, const QString& input) const {
    const QString key = path_key(output);
    if (!written_.contains(key)) return false;
    const auto holder = holders_.constFind(key);
    return holder != holders_.cend() && *holder == file_key(input);
}

QString OutputNames::choose(const QString& wanted, const QString& input,
                            const NameLimit& limit) const {
    if (isEmpty()) return wanted;
    QString candidate = wanted;
    for (int n = 2; taken(candidate, input); ++n) candidate = fit_name(numbered(wanted, n), limit);
    return candidate;
}

void OutputNames::begin_writing(const QString& output) {
    writing_.insert(path_key(output));
}

void OutputNames::end_writing(const QString& output) {
    writing_.remove(path_key(output));
}

void OutputNames::hold(const QString& output, const QString& input) {
    holders_.insert(path_key(output), file_key(input));
}

void OutputNames::wrote(const QString& output, const QString& input) {
    const QString key = path_key(output);
    holders_.insert(key, file_key(input));
    written_.insert(key);
}

NameLimit NameLimits::of(const QString& folder) {
    const auto known = known_.constFind(folder);
    if (known != known_.cend()) return *known;
    // A tree's folders are made by the first job that needs them; until then their file system
    // is their nearest existing parent's.
    QString asked = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(asked).isDir()) {
        const QString parent = QFileInfo(asked).path();
        if (parent == asked) break;
        asked = parent;
    }
    const NameLimit limit = name_limit(asked);
    known_.insert(folder, limit);
    return limit;
}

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

QString output_folder_of(const QString& folder, const QString& subfolder) {
    QStringList parts;
    for (const QString& part : subfolder.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String("..")) continue;
#ifdef Q_OS_WIN
        if (part.contains(u'\\') || part.contains(u':')) continue;
#endif
        parts << part;
    }
    if (parts.isEmpty()) return folder;
    QString out = folder;
    if (!ends_in_separator(out)) out += u'/';
    return out + parts.join(u'/');
}

QString job_output_folder(const Settings& settings, const ConversionFile& job) {
    if (!job.target.beside) return output_folder_of(settings.output_folder, job.subfolder);
    return job.elsewhere.isEmpty() ? QFileInfo(job.path).absolutePath() : job.elsewhere;
}

QString usual_output(const Settings& settings, const ConversionFile& job) {
    return output_path(job_output_folder(settings, job), job.path,
                       format_for(settings, job.target));
}

WantedOutput wanted_output(const Settings& settings, const ConversionFile& job,
                           NameLimits& limits) {
    const QString usual = usual_output(settings, job);
    const NameLimit limit = limits.of(QFileInfo(usual).path());
    return {job.path, fit_name(usual, limit), limit};
}

std::vector<QString> assign_outputs(OutputNames& names, const std::vector<WantedOutput>& wanted) {
    QSet<QString> inputs;
    for (const WantedOutput& w : wanted) inputs.insert(file_key(w.input));
    std::vector<QString> assigned;
    assigned.reserve(wanted.size());
    for (const WantedOutput& w : wanted) {
        assigned.push_back(names.choose(w.usual, w.input, w.limit));
        if (!inputs.contains(file_key(assigned.back()))) names.hold(assigned.back(), w.input);
    }
    return assigned;
}

RunOutputs assign_run_outputs(const ConversionQueue& queue, const std::stop_token& stop) {
    RunOutputs found;
    found.settings = queue.settings();
    const Settings& settings = found.settings;
    for (const auto& [output, input] : queue.held_outputs()) found.names.hold(output, input);
    std::vector<ConversionFile> to_run;
    std::vector<size_t> at;  // where in `found.jobs` each of `to_run` is
    for (const JobInput& input : queue.inputs_after(0)) {
        queue.with_job(input.job, [&](const ConversionFile& f) {
            const QString format = format_for(settings, f.target);
            if (f.restored_finished) {
                if (f.status != kStatusCompleted) return;
                found.names.hold(!f.output.isEmpty()    ? f.output
                                 : f.saved_as.isEmpty() ? usual_output(settings, f)
                                                        : f.saved_as,
                                 f.path);
            } else if (f.status == kStatusSkipped && !f.output.isEmpty()) {
                // Its output stays its own; a run asks about it again where it is.
                found.names.hold(f.output, f.path);
                found.jobs.push_back({input.job, f.path, format, f.output});
            } else {
                at.push_back(found.jobs.size());
                to_run.push_back(f);
                found.jobs.push_back({input.job, f.path, format, {}});
            }
        });
    }
    // The file system is asked for name limits without the queue's lock held.
    NameLimits limits;
    std::vector<WantedOutput> wanted;
    wanted.reserve(to_run.size());
    for (const ConversionFile& f : to_run) {
        if (stop.stop_requested()) return found;
        wanted.push_back(wanted_output(settings, f, limits));
    }
    const std::vector<QString> names = assign_outputs(found.names, wanted);
    for (size_t i = 0; i < names.size(); ++i) found.jobs[at[i]].output = names[i];
    return found;
}

namespace {

// Whether `head`, the first bytes of a file, is how a file of `format` begins as FFmpeg's muxer
// for it writes one: enough to tell a conversion from an empty file or a text under its name,
// without reading more than a few bytes of each of ten thousand files.
bool begins_as(const QByteArray& head, const QString& format) {
    const auto at = [&](qsizetype offset, const char* text) {
        return head.mid(offset, qsizetype(qstrlen(text))) == text;
    };
    if (format == QLatin1String("mp4") || format == QLatin1String("mov")) {
        // An ISO/QuickTime file is a list of boxes: a 4-byte size, then the box's type.
        for (const char* box : {"ftyp", "moov", "mdat", "free", "wide", "skip"})
            if (at(4, box)) return true;
        return false;
    }
    if (format == QLatin1String("mkv")) return at(0, "\x1a\x45\xdf\xa3");
    if (format == QLatin1String("avi")) return at(0, "RIFF") && at(8, "AVI ");
    if (format == QLatin1String("wav"))
        return (at(0, "RIFF") || at(0, "RF64") || at(0, "BW64")) && at(8, "WAVE");
    if (format == QLatin1String("flv")) return at(0, "FLV");
    if (format == QLatin1String("mp3")) {
        if (at(0, "ID3")) return true;
        // A frame header: eleven set bits of sync, then a layer that is not "reserved".
        return head.size() >= 2 && quint8(head[0]) == 0xff && (quint8(head[1]) & 0xe0) == 0xe0 &&
               (quint8(head[1]) & 0x06) != 0;
    }
    return false;
}

}  // namespace

bool converted_before(const QString& input, const QString& output, const QString& format) {
    const QFileInfo out(output);
    const QFileInfo in(input);
    if (!out.isFile() || !in.isFile() || out.size() == 0) return false;
    if (out.lastModified() < in.lastModified()) return false;
    // An input that is its own output (its folder the output folder, under a link or not) was
    // never converted: writing it would destroy it.
    const auto out_id = file_identity(output);
    if (out_id && out_id == file_identity(input)) return false;
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return begins_as(file.read(12), format);
}

}  // namespace orx
