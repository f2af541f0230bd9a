#pragma once

#include "Vostrel/values/colorscheme.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <optional>

namespace Vostrel {

// A colour set of the application's asset catalogue: one value per appearance.
struct NamedColor
{
    QColor light;
    QColor dark;

    QColor in(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark : light; }
    bool operator==(const NamedColor &) const = default;
};

// The named colours shipped in the ":/colors/colors.json" resource, read once on first use.
// A missing or unreadable resource leaves the catalogue empty (and says so in the log).
class NamedColors
{
public:
    static std::optional<NamedColor> find(QStringView name);
    // Invalid QColor when the name is unknown.
    static QColor color(QStringView name, ColorScheme scheme);
    static QStringList names();

    // {"Name": {"light": "#RRGGBB" or "#AARRGGBB", "dark": ...}}; entries that do not
    // parse are left out. Exposed so that the resource reader can be checked on bad input.
    static QHash<QString, NamedColor> parse(const QByteArray &json, QString *error = nullptr);
};

} // namespace Vostrel
