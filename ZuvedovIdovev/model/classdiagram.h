#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed class diagram: classes with their members, and the relations between them.
class ClassDiagram
{
public:
    enum class RelationKind { inheritance, realization, composition, aggregation, association,
                              dependency, link };

    // Realisations and dependencies are drawn with a dashed line.
    static bool dashed(RelationKind kind);

    struct Class
    {
        QString name;
        std::optional<QString> generic;
        QList<QString> attributes;
        QList<QString> methods;

        // The name as drawn, with its type parameter between angle brackets.
        QString label() const;

        friend bool operator==(const Class &, const Class &);
    };

    struct Relation
    {
        QString from;
        QString to;
        RelationKind kind = RelationKind::association;
        std::optional<QString> label;

        friend bool operator==(const Relation &, const Relation &);
    };

    // Paired "~" of a generic become angle brackets ("List~int~" -> "List<int>"); a text
    // without "~" comes back unchanged.
    static QString genericDisplayText(const QString &generic);

    QList<Class> classes;
    QList<Relation> relations;

    friend bool operator==(const ClassDiagram &, const ClassDiagram &);
};

size_t qHash(const ClassDiagram::Class &value, size_t seed = 0);
size_t qHash(const ClassDiagram::Relation &value, size_t seed = 0);
size_t qHash(const ClassDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
