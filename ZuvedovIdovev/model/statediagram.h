#pragma once

#include "ZuvedovIdovev/model/flowchart.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace ZuvedovIdovev {

// A parsed state diagram. A composite state carries a whole nested diagram; nesting has no
// limit here (the grammar stops at its own depth).
class StateDiagram
{
public:
    struct Edge
    {
        QString from;
        QString to;
        std::optional<QString> label;

        friend bool operator==(const Edge &, const Edge &);
    };

    // simple, start, end, choice, fork, join, or composite carrying a nested diagram. The
    // nested diagram is shared immutably, so copies behave as independent values.
    class Kind
    {
    public:
        enum class Case { simple, start, end, choice, fork, join, composite };

        Kind(Case plainCase = Case::simple);
        static Kind composite(StateDiagram nested);

        Case kindCase() const { return m_case; }
        // The nested diagram of a composite state; nullptr for the other cases.
        const StateDiagram *nested() const { return m_nested.get(); }

        friend bool operator==(const Kind &a, const Kind &b);

    private:
        Case m_case = Case::simple;
        std::shared_ptr<const StateDiagram> m_nested;
    };

    struct Node
    {
        QString id;
        QString label;
        Kind kind;

        friend bool operator==(const Node &, const Node &);
    };

    Flowchart::Direction direction = Flowchart::Direction::topDown;
    QList<Node> nodes;
    QList<Edge> edges;

    friend bool operator==(const StateDiagram &, const StateDiagram &);
};

size_t qHash(const StateDiagram::Edge &edge, size_t seed = 0);
size_t qHash(const StateDiagram::Kind &kind, size_t seed = 0);
size_t qHash(const StateDiagram::Node &node, size_t seed = 0);
size_t qHash(const StateDiagram &diagram, size_t seed = 0);

} // namespace ZuvedovIdovev
