/*
 * Encodes text as UTF-8 and sends it to stdout.
 */
#include "diagnostic.h"

#include <cstdio>

namespace orx {

void print_diagnostic(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Piped stdout is usually block-buffered, so unflushed lines would arrive late.
    std::fflush(stdout);
}

}  // namespace orx
