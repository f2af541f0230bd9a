#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed Wardley map: components placed by visibility (vertical) and evolution (horizontal),
// both from 0 to 1, with dependency links, evolution arrows and free notes.
struct WardleyMap
{
    enum class Decorator { build, buy, outsource, market };

    static QString decoratorText(Decorator decorator);
    static std::optional<Decorator> decoratorFromText(QStringView text);

    // Identified by its name; names are not de-duplicated.
    struct Component
    {
        QString name;
        double visibility = 0;
        double evolution = 0;
        bool isAnchor = false;
        bool inertia = false;
        std::optional<Decorator> decorator;

        friend bool operator==(const Component &, const Component &);
    };

    // Names as written; they need not name a component.
    struct Link
    {
        QString from;
        QString to;
        bool isFlow = false;

        friend bool operator==(const Link &, const Link &);
    };

    struct Evolve
    {
        QString name;
        double target = 0;

        friend bool operator==(const Evolve &, const Evolve &);
    };

    struct Note
    {
        QString text;
        double visibility = 0;
        double evolution = 0;

        friend bool operator==(const Note &, const Note &);
    };

    std::optional<QString> title;
    QList<Component> components;
    QList<Link> links;
    QList<Evolve> evolves;
    QList<Note> notes;

    friend bool operator==(const WardleyMap &, const WardleyMap &);
};

size_t qHash(const WardleyMap::Component &value, size_t seed = 0);
size_t qHash(const WardleyMap::Link &value, size_t seed = 0);
size_t qHash(const WardleyMap::Evolve &value, size_t seed = 0);
size_t qHash(const WardleyMap::Note &value, size_t seed = 0);
size_t qHash(const WardleyMap &value, size_t seed = 0);

} // namespace ZuvedovIdovev
