#pragma once

#include "Vostrel/values/icon.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <expected>
#include <optional>

namespace Vostrel {

struct SymbolImageError
{
    enum class Code { unknownName, emptySize, unreadable };
    Code code;
    QString message;
};

// The pictures behind the named images of icons: the application's own "ryx." symbols, the
// system symbol names the application uses and the logos of outside services. Each name maps
// to one SVG compiled into the program.
class SymbolImages
{
public:
    enum class Catalogue { symbol, systemSymbol, logo };

    // The catalogue an icon case draws from: symbol, systemSymbol and logo; none for the others.
    static std::optional<Catalogue> catalogue(Icon::Kind kind);

    // Every mapped name, sorted.
    static QStringList names(Catalogue catalogue);
    // ":/symbols/<file>.svg" for a mapped name; none for an unknown one.
    static std::optional<QString> resourcePath(Catalogue catalogue, QStringView name);

    // The picture drawn into `size` pixels, keeping its proportions, in `tint` when that is
    // valid. Unknown names, empty sizes and unreadable pictures are refused.
    static std::expected<QImage, SymbolImageError> image(Catalogue catalogue, QStringView name, QSize size,
                                                         const QColor &tint = QColor());
    // A scalable icon; a null QIcon for an unknown name.
    static QIcon icon(Catalogue catalogue, QStringView name, const QColor &tint = QColor());
    // The picture of a symbol, system symbol or logo icon; a null QIcon for other cases.
    static QIcon icon(const Icon &icon, const QColor &tint = QColor());
};

} // namespace Vostrel
