#include "ZuvedovIdovev/model/statediagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

StateDiagram::Kind::Kind(Case plainCase)
    : m_case(plainCase == Case::composite ? Case::simple : plainCase)
{
}

StateDiagram::Kind StateDiagram::Kind::composite(StateDiagram nested)
{
    Kind kind;
    kind.m_case = Case::composite;
    kind.m_nested = std::make_shared<const StateDiagram>(std::move(nested));
    return kind;
}

bool operator==(const StateDiagram::Kind &a, const StateDiagram::Kind &b)
{
    if (a.m_case != b.m_case)
        return false;
    if (a.m_case != StateDiagram::Kind::Case::composite || a.m_nested == b.m_nested)
        return true;
    return *a.m_nested == *b.m_nested;
}

bool operator==(const StateDiagram::Edge &a, const StateDiagram::Edge &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.label);
    });
}

size_t qHash(const StateDiagram::Edge &edge, size_t seed)
{
    return ModelHashing::fields(seed, edge.from, edge.to, edge.label);
}

size_t qHash(const StateDiagram::Kind &kind, size_t seed)
{
    seed = qHashMulti(seed, static_cast<int>(kind.kindCase()));
    if (const StateDiagram *nested = kind.nested())
        seed = qHash(*nested, seed);
    return seed;
}

bool operator==(const StateDiagram::Node &a, const StateDiagram::Node &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.label, v.kind);
    });
}

size_t qHash(const StateDiagram::Node &node, size_t seed)
{
    return ModelHashing::fields(seed, node.id, node.label, node.kind);
}

bool operator==(const StateDiagram &a, const StateDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.direction, v.nodes, v.edges);
    });
}

size_t qHash(const StateDiagram &diagram, size_t seed)
{
    return ModelHashing::fields(qHashMulti(seed, Flowchart::text(diagram.direction)),
                                diagram.nodes, diagram.edges);
}

} // namespace ZuvedovIdovev
