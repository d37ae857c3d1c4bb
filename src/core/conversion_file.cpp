#include "conversion_file.h"

#include <QCoreApplication>
#include <QUuid>
#include <algorithm>

namespace orx {

const QStringList& video_extensions() {
    static const QStringList extensions{".mkv", ".mp4", ".mov", ".avi", ".flv", ".webm", ".m4v",
                                        ".wmv", ".asf", ".mpg", ".mpeg", ".vob", ".ts", ".m2ts",
                                        ".mts", ".3gp", ".3g2", ".ogv", ".dv", ".mxf", ".f4v",
                                        ".rm", ".rmvb",
                                        // Raw elementary streams, as CCTV, dashcam, drone and
                                        // small cameras export them.
                                        ".h264", ".264", ".h265", ".265", ".hevc"};
    return extensions;
}

const QStringList& audio_extensions() {
    static const QStringList extensions{".mp3", ".wav",  ".m4a", ".m4b", ".aac",  ".flac", ".ogg",
                                        ".oga", ".opus", ".wma", ".aif", ".aiff", ".aifc", ".ape",
                                        ".wv",  ".mpc",  ".mp2", ".ac3", ".eac3", ".dts",  ".amr",
                                        ".caf", ".mka",  ".au",  ".w64", ".tta",  ".spx"};
    return extensions;
}

const QStringList& accepted_extensions() {
    static const QStringList extensions = [] {
        // The seven output formats keep their places at the head.
        QStringList all{".mkv", ".mp4", ".mov", ".avi", ".flv", ".mp3", ".wav"};
        for (const QStringList* list : {&video_extensions(), &audio_extensions()})
            for (const QString& ext : *list)
                if (!all.contains(ext)) all << ext;
        return all;
    }();
    return extensions;
}

bool is_accepted_path(const QString& path) {
    // Every extension is a point and two to four letters or digits: only the last point can
    // start one.
    // Compared in place, without a copy: a drop of a hundred thousand files asks this of each.
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || path.size() - dot > 5) return false;
    const QStringView ext = QStringView(path).mid(dot);
    return std::any_of(
        accepted_extensions().cbegin(), accepted_extensions().cend(), [&](const QString& accepted) {
            return accepted.size() == ext.size() && ext.compare(accepted, Qt::CaseInsensitive) == 0;
        });
}

LeftOutReason left_out_reason(const QString& path) {
    if (!is_accepted_path(path)) return LeftOutReason::NotMedia;
    // A name that was not valid UTF-8 on disk comes with replacement characters in it, and no
    // program could open it by the name it was decoded to.
    if (path.contains(QChar::ReplacementCharacter)) return LeftOutReason::UnreadableName;
    return LeftOutReason::None;
}

void LeftOutFiles::add(const QString& path, LeftOutReason reason) {
    if (reason == LeftOutReason::None) return;
    ++count_;
    const bool not_media = reason == LeftOutReason::NotMedia;
    QStringList& names = not_media ? not_media_names_ : unreadable_names_;
    ++(not_media ? not_media_ : unreadable_);
    if (names.size() < kNamesShown) names << file_name_of(path);
}

void LeftOutFiles::merge(const LeftOutFiles& other) {
    count_ += other.count_;
    not_media_ += other.not_media_;
    unreadable_ += other.unreadable_;
    for (const QString& name : other.not_media_names_)
        if (not_media_names_.size() < kNamesShown) not_media_names_ << name;
    for (const QString& name : other.unreadable_names_)
        if (unreadable_names_.size() < kNamesShown) unreadable_names_ << name;
}

QString LeftOutFiles::text() const {
    if (count_ == 0) return {};
    // A few names in all, those of the larger group first; the rest only counted.
    QStringList parts;
    int shown = 0;
    const auto part = [&](const QStringList& names, int total, const QString& why) {
        if (total == 0) return;
        const QStringList taken = names.mid(0, std::max(0, kNamesShown - shown));
        shown += int(taken.size());
        QString text = taken.join(QStringLiteral(", "));
        const int more = total - int(taken.size());
        if (more > 0) {
            if (!text.isEmpty()) text += u' ';
            text += taken.isEmpty()
                        ? QCoreApplication::translate("orx::LeftOutFiles", "%n more", nullptr, more)
                        : QCoreApplication::translate("orx::LeftOutFiles", "and %n more", nullptr,
                                                      more);
        }
        parts << text + QStringLiteral(" (") + why + u')';
    };
    part(not_media_names_, not_media_,
         QCoreApplication::translate("orx::LeftOutFiles", "not audio or video"));
    part(unreadable_names_, unreadable_,
         QCoreApplication::translate("orx::LeftOutFiles", "name is not valid UTF-8"));
    return QCoreApplication::translate("orx::LeftOutFiles", "%n files not added: %1", nullptr,
                                       count_)
        .arg(parts.join(QStringLiteral("; ")));
}

QString new_job_id() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(9);
}

QString file_name_of(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString job_name(const QString& path, const QString& subfolder) {
    const qsizetype slash = subfolder.indexOf(u'/');
    const QString within = slash < 0 ? QString() : subfolder.mid(slash + 1) + u'/';
    return within + file_name_of(path);
}

JobPtr make_job(const QString& path, const QString& subfolder, const JobTarget& target) {
    auto job = std::make_shared<ConversionFile>();
    job->target = target;
    job->id = new_job_id();
    job->path = path;
    job->subfolder = subfolder;
    job->name = job_name(path, subfolder);
    return job;
}

}  // namespace orx
