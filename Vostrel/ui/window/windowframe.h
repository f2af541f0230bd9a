#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <optional>

namespace Platform {
class Settings;
}

namespace Vostrel {

// Where the main window stood when it last closed: its normal (not maximised) geometry and
// whether it was maximised. Stored as one JSON object so that it comes back with its types.
struct WindowFrame
{
    static const QString settingsKey;

    QRect geometry;
    bool maximized = false;

    QJsonValue toJson() const;
    // None for anything but an object with four whole numbers and a positive size.
    static std::optional<WindowFrame> fromJson(const QJsonValue &value);
    static std::optional<WindowFrame> stored(const Platform::Settings &settings);
    void store(Platform::Settings &settings) const;

    // `saved` as it may be shown on screens whose available areas are `screens`: kept as it is
    // while it lies wholly on them; otherwise moved onto the screen it overlaps most (the
    // nearest one when it overlaps none), no larger than that screen and no smaller than
    // `minimum` allows. With no screens at all it is kept.
    static QRect placedOnScreens(const QRect &saved, const QList<QRect> &screens, const QSize &minimum);

    bool operator==(const WindowFrame &) const = default;
};

} // namespace Vostrel
