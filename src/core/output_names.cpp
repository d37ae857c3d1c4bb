#include "output_names.h"

#include "file_identity.h"

namespace orx {

namespace {
// "folder/name.ext" with " (n)" put before the last extension: "folder/name (n).ext".
QString numbered_path(const QString& path, int n) {
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    if (dot <= slash + 1) return path + suffix;  // no extension, or a name that is only one
    return path.left(dot) + suffix + path.mid(dot);
}
}  // namespace

QString OutputNames::choose(const QString& wanted, const QString& input) const {
    if (writers_.isEmpty() && writing_.isEmpty()) return wanted;
    const QString input_key = file_key(input);
    QString candidate = wanted;
    for (int n = 2;; ++n) {
        const QString key = path_key(candidate);
        if (!writing_.contains(key)) {
            const auto writer = writers_.constFind(key);
            if (writer == writers_.cend() || *writer == input_key) return candidate;
        }
        candidate = numbered_path(wanted, n);
    }
}

void OutputNames::begin_writing(const QString& output) {
    writing_.insert(path_key(output));
}

void OutputNames::end_writing(const QString& output) {
    writing_.remove(path_key(output));
}

void OutputNames::wrote(const QString& output, const QString& input) {
    writers_.insert(path_key(output), file_key(input));
}

}  // namespace orx
