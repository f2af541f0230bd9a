#include "ZuvedovIdovev/model/gitgraph.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const GitGraph::Commit &a, const GitGraph::Commit &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.branch, v.tag, v.isMerge, v.parents, v.hasExplicitID);
    });
}

size_t qHash(const GitGraph::Commit &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.branch, value.tag, value.isMerge,
                                value.parents, value.hasExplicitID);
}

bool operator==(const GitGraph &a, const GitGraph &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.commits, v.branches);
    });
}

size_t qHash(const GitGraph &value, size_t seed)
{
    return ModelHashing::fields(seed, value.commits, value.branches);
}

} // namespace ZuvedovIdovev
