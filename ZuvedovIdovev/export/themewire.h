#pragma once

#include "ZuvedovIdovev/export/wirecoding.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>

namespace ZuvedovIdovev {

struct RenderTheme;

// The interchange form of a render theme: every colour a "#RRGGBBAA" string, as one flat keyed
// object. Unversioned.
struct ThemeWire
{
    struct DecodeError
    {
        QString string; // the string that is no colour
        friend bool operator==(const DecodeError &, const DecodeError &) = default;
    };

    QString ink;
    QString accent;
    QString canvas;
    QString hairline;
    QString secondaryText;
    QString tertiaryText;
    QList<QString> palette;
    bool prefersDark = false;

    ThemeWire() = default;
    ThemeWire(QString ink, QString accent, QString canvas, QString hairline, QString secondaryText,
              QString tertiaryText, QList<QString> palette, bool prefersDark);
    explicit ThemeWire(const RenderTheme &theme);

    // The named colours in field order, then the palette; the first bad string fails.
    std::expected<RenderTheme, DecodeError> renderTheme() const;

    QJsonObject toJson() const;
    static WireDecoded<ThemeWire> fromJson(const QJsonObject &object);

    friend bool operator==(const ThemeWire &, const ThemeWire &) = default;
};

} // namespace ZuvedovIdovev
