/*
 * Converts qualities to names and back through one list, a name's index being its enumerator's
 * value.
 */
#include "quality.h"

namespace orx {

const QStringList& quality_names() {
    // Must keep the enum's order: "high" sits at 2, as Quality::High does.
    static const QStringList names{QStringLiteral("balanced"), QStringLiteral("small"),
                                   QStringLiteral("high"), QStringLiteral("same")};
    return names;
}

QString quality_name(Quality quality) {
    return quality_names().at(int(quality));
}

std::optional<Quality> find_quality(QStringView name) {
    const qsizetype at = quality_names().indexOf(name.toString());
    // The match is exact, so "High" or an empty name gives nothing.
    if (at < 0) return std::nullopt;
    return Quality(at);
}

}  // namespace orx
