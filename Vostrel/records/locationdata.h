#pragma once

#include "Vostrel/records/mapitem.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// The stored and coded form of a task's place: a coordinate and an optional name.
class LocationData
{
public:
    LocationData(double latitude, double longitude, std::optional<QString> name = std::nullopt)
        : m_latitude(latitude), m_longitude(longitude), m_name(std::move(name))
    {
    }

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    std::optional<QString> name() const { return m_name; }

    // A place without a coordinate is stored at 0, 0; a place without a name as "N/A".
    static LocationData fromMapItem(const MapItem &item);
    // A place at the stored coordinate, named with the stored name (no name when none).
    MapItem toMapItem() const;

    // {"latitude": number, "longitude": number, "name": text (only when present)}.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<LocationData, Platform::JsonError>
    fromJson(const QJsonValue &value, const Platform::JsonCoder &coder = {});

    bool operator==(const LocationData &) const = default;

private:
    double m_latitude;
    double m_longitude;
    std::optional<QString> m_name;
};

size_t qHash(const LocationData &location, size_t seed = 0) noexcept;

} // namespace Vostrel
