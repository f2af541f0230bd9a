#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed C4 diagram: people, systems, containers and components (aliases unique) and the
// relations between them, which may name aliases never declared.
struct C4Diagram
{
    enum class ElementKind { person, system, container, component };

    struct Element
    {
        QString alias;
        QString label;
        std::optional<QString> technology; // containers and components only
        std::optional<QString> descr;
        ElementKind kind = ElementKind::system;
        bool external = false;

        friend bool operator==(const Element &, const Element &);
    };

    struct Relation
    {
        QString from;
        QString to;
        QString label;
        std::optional<QString> technology;

        friend bool operator==(const Relation &, const Relation &);
    };

    std::optional<QString> title;
    QList<Element> elements;
    QList<Relation> relations;

    friend bool operator==(const C4Diagram &, const C4Diagram &);
};

size_t qHash(const C4Diagram::Element &value, size_t seed = 0);
size_t qHash(const C4Diagram::Relation &value, size_t seed = 0);
size_t qHash(const C4Diagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
