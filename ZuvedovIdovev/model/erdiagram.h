#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed entity-relationship diagram.
class ERDiagram
{
public:
    enum class Cardinality { one, zeroOrOne, oneOrMore, zeroOrMore };

    struct Attribute
    {
        enum class Key { primary, foreign, unique };

        // "PK", "FK", "UK".
        static QString text(Key key);
        static std::optional<Key> keyFromText(QStringView text);

        QString type;
        QString name;
        QList<Key> keys;

        // The key markers in list order, joined by ",": what the entity box shows.
        QString keyBadge() const;

        friend bool operator==(const Attribute &, const Attribute &);
    };

    struct Entity
    {
        QString name;
        QList<Attribute> attributes;

        friend bool operator==(const Entity &, const Entity &);
    };

    struct Relation
    {
        QString from;
        QString to;
        Cardinality fromCard = Cardinality::one;
        Cardinality toCard = Cardinality::one;
        QString label;
        bool identifying = false;

        friend bool operator==(const Relation &, const Relation &);
    };

    QList<Entity> entities;
    QList<Relation> relations;

    friend bool operator==(const ERDiagram &, const ERDiagram &);
};

size_t qHash(const ERDiagram::Attribute &value, size_t seed = 0);
size_t qHash(const ERDiagram::Entity &value, size_t seed = 0);
size_t qHash(const ERDiagram::Relation &value, size_t seed = 0);
size_t qHash(const ERDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
