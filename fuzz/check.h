#pragma once

#include <QByteArray>
#include <QString>

#include "fuzz_targets.h"

namespace orx::fuzz {

// Throws InvariantBroken naming the promise and the value that broke it.
[[noreturn]] inline void broken(const char* promise, const QString& detail) {
    throw InvariantBroken(std::string(promise) + ": " + detail.toStdString());
}

inline void check(bool holds, const char* promise, const QString& detail = QString()) {
    if (!holds) broken(promise, detail);
}

inline QByteArray bytes_of(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace orx::fuzz
