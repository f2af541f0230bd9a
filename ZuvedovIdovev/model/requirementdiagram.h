#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// Requirements, design elements and typed relations between them. Relation ends are names
// that nothing checks against the declared blocks.
struct RequirementDiagram
{
    // The text form of a kind is also its block keyword.
    enum class Kind { requirement, functional, performance, interface, physical, designConstraint };

    enum class RelationKind { satisfies, traces, derives, refines, contains, copies, verifies };

    // Exact, case-sensitive text forms ("functionalRequirement", "satisfies").
    static QString kindText(Kind kind);
    static std::optional<Kind> kindFromText(QStringView text);
    static QString relationKindText(RelationKind kind);
    static std::optional<RelationKind> relationKindFromText(QStringView text);

    struct Requirement
    {
        QString name;
        Kind kind = Kind::requirement;
        std::optional<QString> id;
        std::optional<QString> text;
        std::optional<QString> risk;
        std::optional<QString> verifyMethod;

        friend bool operator==(const Requirement &, const Requirement &);
    };

    struct Element
    {
        QString name;
        std::optional<QString> type;
        std::optional<QString> docRef;

        friend bool operator==(const Element &, const Element &);
    };

    struct Relation
    {
        QString source;
        QString dest;
        RelationKind kind = RelationKind::satisfies;

        friend bool operator==(const Relation &, const Relation &);
    };

    QList<Requirement> requirements;
    QList<Element> elements;
    QList<Relation> relations;

    friend bool operator==(const RequirementDiagram &, const RequirementDiagram &);
};

size_t qHash(const RequirementDiagram::Requirement &value, size_t seed = 0);
size_t qHash(const RequirementDiagram::Element &value, size_t seed = 0);
size_t qHash(const RequirementDiagram::Relation &value, size_t seed = 0);
size_t qHash(const RequirementDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
