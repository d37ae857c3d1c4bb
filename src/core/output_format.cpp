/*
 * Answers every question about formats from one constant table, so a row's place there is also its
 * place in the span and in the list of names.
 */
#include "output_format.h"

#include <array>

namespace orx {

namespace {

// The size must match the rows: a spare element would have a null extension.
constexpr std::array<OutputFormat, 7> kFormats{{
    {"mp4", "mp4", "libx264", "aac"},
    {"mov", "mov", "libx264", "aac"},
    {"avi", "avi", "libx264", "aac"},
    {"flv", "flv", "libx264", "aac"},
    {"mp3", "mp3", nullptr, "libmp3lame"},
    {"wav", "wav", nullptr, "pcm_s16le"},
    {"mkv", "matroska", "libx264", "aac"},
}};

}  // namespace

std::span<const OutputFormat> output_formats() {
    return kFormats;
}

const OutputFormat* find_output_format(QStringView extension) {
    for (const OutputFormat& format : kFormats) {
        // Points into the static table, so callers never free it.
        if (extension == QLatin1StringView(format.extension)) return &format;
    }
    return nullptr;
}

const QStringList& output_format_names() {
    // Built once, on the first call; later calls share it.
    static const QStringList names = [] {
        QStringList list;
        for (const OutputFormat& format : kFormats) list << QString::fromLatin1(format.extension);
        return list;
    }();
    return names;
}

}  // namespace orx
