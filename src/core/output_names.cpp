#include "output_names.h"

#include "file_identity.h"
#include "safe_output.h"

namespace orx {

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
    const auto writer = writers_.constFind(key);
    return writer != writers_.cend() && *writer != file_key(input);
}

bool OutputNames::wrote_for(const QString& output, const QString& input) const {
    const auto writer = writers_.constFind(path_key(output));
    return writer != writers_.cend() && *writer == file_key(input);
}

QString OutputNames::choose(const QString& wanted, const QString& input,
                            const NameLimit& limit) const {
    if (writers_.isEmpty() && writing_.isEmpty()) return wanted;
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

void OutputNames::wrote(const QString& output, const QString& input) {
    writers_.insert(path_key(output), file_key(input));
}

}  // namespace orx
