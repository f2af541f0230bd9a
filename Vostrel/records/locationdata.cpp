#include "Vostrel/records/locationdata.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>

namespace Vostrel {

LocationData LocationData::fromMapItem(const MapItem &item)
{
    const MapItem::Coordinate coordinate = item.coordinate().value_or(MapItem::Coordinate{});
    return LocationData(coordinate.latitude, coordinate.longitude,
                        item.name().value_or(QStringLiteral("N/A")));
}

MapItem LocationData::toMapItem() const
{
    return MapItem(MapItem::Coordinate{m_latitude, m_longitude}, m_name);
}

QJsonValue LocationData::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("latitude"), m_latitude);
    object.insert(QStringLiteral("longitude"), m_longitude);
    if (m_name)
        object.insert(QStringLiteral("name"), *m_name);
    return object;
}

std::expected<LocationData, Platform::JsonError> LocationData::fromJson(const QJsonValue &value,
                                                                        const Platform::JsonCoder &)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("LocationData: expected an object.")});
    const QJsonObject object = value.toObject();
    const QJsonValue latitude = object.value(QStringLiteral("latitude"));
    const QJsonValue longitude = object.value(QStringLiteral("longitude"));
    if (!latitude.isDouble())
        return std::unexpected(
            Platform::JsonError{QStringLiteral("LocationData: missing or mistyped key \"latitude\".")});
    if (!longitude.isDouble())
        return std::unexpected(
            Platform::JsonError{QStringLiteral("LocationData: missing or mistyped key \"longitude\".")});
    const QJsonValue name = object.value(QStringLiteral("name"));
    std::optional<QString> decodedName;
    if (name.isString())
        decodedName = name.toString();
    else if (!name.isNull() && !name.isUndefined())
        return std::unexpected(
            Platform::JsonError{QStringLiteral("LocationData: mistyped key \"name\".")});
    return LocationData(latitude.toDouble(), longitude.toDouble(), std::move(decodedName));
}

size_t qHash(const LocationData &location, size_t seed) noexcept
{
    // Negative zero equals zero, so it must hash alike.
    const auto normalized = [](double v) { return v == 0.0 ? 0.0 : v; };
    QtPrivate::QHashCombine combine;
    seed = combine(seed, normalized(location.latitude()));
    seed = combine(seed, normalized(location.longitude()));
    seed = combine(seed, location.name().has_value());
    if (location.name())
        seed = combine(seed, *location.name());
    return seed;
}

} // namespace Vostrel
