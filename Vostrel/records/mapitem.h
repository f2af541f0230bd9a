#pragma once

#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// A place as the map search and the task's location hold it: an optional name and the
// coordinate of its placemark, which a place may lack. Plain value; no map service behind it.
class MapItem
{
public:
    struct Coordinate
    {
        double latitude = 0;
        double longitude = 0;
        bool operator==(const Coordinate &) const = default;
    };

    MapItem() = default;
    MapItem(std::optional<Coordinate> coordinate, std::optional<QString> name)
        : m_coordinate(coordinate), m_name(std::move(name))
    {
    }

    std::optional<Coordinate> coordinate() const { return m_coordinate; }
    void setCoordinate(std::optional<Coordinate> coordinate) { m_coordinate = coordinate; }
    std::optional<QString> name() const { return m_name; }
    void setName(std::optional<QString> name) { m_name = std::move(name); }

    bool operator==(const MapItem &) const = default;

private:
    std::optional<Coordinate> m_coordinate;
    std::optional<QString> m_name;
};

} // namespace Vostrel
