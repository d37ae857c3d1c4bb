#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace orx {

// One format a file can be converted to: what the format menu, the command line, the argument
// lists and the stream plan all read, so that a format is added or changed in one place.
struct OutputFormat {
    const char* extension;      // the menu's text and the output's extension: "mp4"
    const char* muxer;          // FFmpeg's name of the container, for "-f": "matroska"
    const char* video_encoder;  // null for a sound-only format
    const char* audio_encoder;
    bool has_video() const { return video_encoder != nullptr; }
};

// The seven formats, in the menu's order.
std::span<const OutputFormat> output_formats();
// The format whose extension is exactly `extension` (case included); null for any other text.
const OutputFormat* find_output_format(QStringView extension);
// The extensions, in the menu's order.
const QStringList& output_format_names();

}  // namespace orx
