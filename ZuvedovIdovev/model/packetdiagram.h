#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed packet diagram: named bit ranges of a protocol header.
struct PacketDiagram
{
    struct Field
    {
        qint64 startBit = 0;
        qint64 endBit = 0; // inclusive
        QString label;

        friend bool operator==(const Field &, const Field &);
    };

    std::optional<QString> title;
    QList<Field> fields;

    friend bool operator==(const PacketDiagram &, const PacketDiagram &);
};

size_t qHash(const PacketDiagram::Field &value, size_t seed = 0);
size_t qHash(const PacketDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
