#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace orx {

// What the user wants of an output: the picture and sound kept as they are where they already
// fit (Same), or encoded small, balanced or high. Balanced is the base argument lists exactly.
enum class Quality { Balanced, Small, High, Same };

// The names orx-convert and the journal spell them with, in the window's order: "balanced",
// "small", "high", "same".
const QStringList& quality_names();
QString quality_name(Quality quality);
std::optional<Quality> find_quality(QStringView name);

// What a completed conversion copied packet for packet rather than encoded again.
enum class Copied {
    Nothing,     // every stream was encoded (or there was nothing to copy)
    Everything,  // every stream written was copied
    Picture,     // the picture was copied, the sound encoded
    Sound,       // the sound was copied, the picture encoded
};

}  // namespace orx
