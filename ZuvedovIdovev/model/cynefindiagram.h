#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed Cynefin diagram: the items placed in the framework's domains and labelled moves
// between domains.
struct CynefinDiagram
{
    enum class Domain { complex, complicated, clear, chaotic, confusion };

    // Every domain, in case order.
    static const QList<Domain> &allDomains();
    // The text form of a domain ("complex" ... "confusion"), and the domain of an exact,
    // case-sensitive text.
    static QString rawValue(Domain domain);
    static std::optional<Domain> domainFromText(QStringView text);
    // The domain's response pattern, such as "probe · sense · respond".
    static QString heuristic(Domain domain);

    struct Transition
    {
        Domain from = Domain::complex;
        Domain to = Domain::complex;
        // Absent when the line has no colon; may be empty.
        std::optional<QString> label;

        friend bool operator==(const Transition &, const Transition &);
    };

    std::optional<QString> title;
    // Only the domains that have a header line have a key; their items in source order.
    QMap<Domain, QList<QString>> items;
    QList<Transition> transitions;

    friend bool operator==(const CynefinDiagram &, const CynefinDiagram &);
};

size_t qHash(const CynefinDiagram::Transition &value, size_t seed = 0);
size_t qHash(const CynefinDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
