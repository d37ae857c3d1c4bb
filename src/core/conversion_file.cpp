#include "conversion_file.h"

#include <QUuid>

namespace orx {

const QStringList& accepted_extensions() {
    static const QStringList extensions{".mkv", ".mp4", ".mov", ".avi", ".flv", ".mp3", ".wav"};
    return extensions;
}

bool is_accepted_path(const QString& path) {
    for (const QString& ext : accepted_extensions()) {
        if (path.endsWith(ext, Qt::CaseInsensitive)) return true;
    }
    return false;
}

QString new_job_id() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(9);
}

QString file_name_of(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

JobPtr make_job(const QString& path) {
    auto job = std::make_shared<ConversionFile>();
    job->id = new_job_id();
    job->path = path;
    job->name = file_name_of(path);
    return job;
}

}  // namespace orx
