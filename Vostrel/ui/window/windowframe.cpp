#include "Vostrel/ui/window/windowframe.h"

#include "platform/settings.h"

#include <QtCore/QJsonObject>
#include <QtGui/QRegion>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vostrel {

const QString WindowFrame::settingsKey = QStringLiteral("mainWindowFrame");

namespace {

std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Far beyond any screen, and safe to add and subtract as int.
    constexpr double limit = 1 << 24;
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > limit)
        return std::nullopt;
    return int(number);
}

qint64 area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// How far apart two rectangles are (0 when they touch or overlap).
qint64 gap(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({qint64(0), qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max({qint64(0), qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

QJsonValue WindowFrame::toJson() const
{
    return QJsonObject{{QStringLiteral("x"), geometry.x()},
                       {QStringLiteral("y"), geometry.y()},
                       {QStringLiteral("width"), geometry.width()},
                       {QStringLiteral("height"), geometry.height()},
                       {QStringLiteral("maximized"), maximized}};
}

std::optional<WindowFrame> WindowFrame::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto x = wholeNumber(object.value(QStringLiteral("x")));
    const auto y = wholeNumber(object.value(QStringLiteral("y")));
    const auto width = wholeNumber(object.value(QStringLiteral("width")));
    const auto height = wholeNumber(object.value(QStringLiteral("height")));
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    WindowFrame frame;
    frame.geometry = QRect(*x, *y, *width, *height);
    frame.maximized = object.value(QStringLiteral("maximized")).toBool(false);
    return frame;
}

std::optional<WindowFrame> WindowFrame::stored(const Platform::Settings &settings)
{
    return fromJson(settings.value(settingsKey));
}

void WindowFrame::store(Platform::Settings &settings) const
{
    settings.setValue(settingsKey, toJson());
}

QRect WindowFrame::placedOnScreens(const QRect &saved, const QList<QRect> &screens, const QSize &minimum)
{
    QRegion uncovered(saved);
    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    qint64 bestGap = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        const qint64 overlap = area(saved.intersected(screen));
        uncovered -= QRegion(screen);
        const qint64 distance = gap(saved, screen);
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestGap)) {
            best = &screen;
            bestOverlap = overlap;
            bestGap = distance;
        }
    }
    if (!best || uncovered.isEmpty())
        return saved;
    const QRect &screen = *best;
    const int width = std::max(std::min(saved.width(), screen.width()), std::min(minimum.width(), screen.width()));
    const int height = std::max(std::min(saved.height(), screen.height()), std::min(minimum.height(), screen.height()));
    const int x = std::clamp(saved.x(), screen.left(), screen.left() + screen.width() - width);
    const int y = std::clamp(saved.y(), screen.top(), screen.top() + screen.height() - height);
    return QRect(x, y, width, height);
}

} // namespace Vostrel
