#include <QDir>
#include <QFile>

#include "check.h"
#include "conversion_run.h"
#include "output_format.h"
#include "safe_output.h"

namespace orx::fuzz {

namespace {

bool is_separator(QChar c) {
#ifdef Q_OS_WIN
    return c == u'/' || c == u'\\';
#else
    return c == u'/';
#endif
}

bool whole_utf16(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (text[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// A real folder, so that its file system's limit is the one a run meets.
const QString& output_folder() {
    static const QString folder = QDir::cleanPath(QDir::tempPath());
    return folder;
}

void check_output(const QString& input, const QString& fmt, const NameLimit& limit,
                  bool same_folder) {
    const QString folder = output_folder();
    const QString base = output_base_name(input);
    for (const QChar c : base) check(!is_separator(c), "a base name holds no separator", base);

    const QString usual = output_path(folder, input, fmt);
    const QString fitted = fit_name(usual, limit);
    check(fitted.startsWith(folder + u'/'), "the output is in the output folder", fitted);
    const QString name = fitted.mid(folder.size() + 1);
    for (const QChar c : name)
        check(!is_separator(c), "the output's name holds no separator", name);
    check(!name.isEmpty() && name != u"." && name != u"..", "the output's name is a file's", name);
    check(name.endsWith(u'.' + fmt), "the output keeps the format's extension", name);
    check(limit.size_of(name) <= limit.most, "the output's name fits the file system", name);
    check(whole_utf16(name), "the output's name has no half characters", name);
    check(QDir::cleanPath(fitted) == fitted, "the output's path has no . or .. in it", fitted);
    check(!is_partial_name(name), "an output is never taken for a partial file", name);
    check(fitted != input || (same_folder && usual == input),
          "only an input in the output folder under the output's own name is its output", fitted);
    // A name that fits is kept as it is.
    if (limit.size_of(usual.mid(folder.size() + 1)) <= limit.most)
        check(fitted == usual, "a name that fits is not shortened", usual);
}

}  // namespace

int fuzz_output_names(const uint8_t* data, size_t size) {
    const QByteArray bytes = bytes_of(data, size);
    // No file's name holds a NUL byte, or is longer than its file system takes.
    if (bytes.contains('\0') || bytes.size() - bytes.lastIndexOf('/') - 1 > 255) return 0;
    static const NameLimit limit = name_limit(output_folder());
    // The bytes as the file system gives a name, under a folder elsewhere and in the output
    // folder itself; a separator in them stands for folders above the file.
    const QString name = QFile::decodeName(bytes);
    const QStringList formats = output_format_names();
    const QString fmt = formats[qsizetype(size % size_t(formats.size()))];
    check_output(QStringLiteral("/media/in/") + name, fmt, limit, false);
    check_output(output_folder() + u'/' + name, fmt, limit, true);
    // A file system with a smaller limit (a name of a few units still fits).
    check_output(output_folder() + u'/' + name, fmt, NameLimit{16}, true);
    return 0;
}

}  // namespace orx::fuzz
