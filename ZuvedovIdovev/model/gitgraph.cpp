#include "ZuvedovIdovev/model/gitgraph.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const GitGraph::Commit &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.branch, value.tag, value.isMerge,
                                value.parents, value.hasExplicitID);
}

size_t qHash(const GitGraph &value, size_t seed)
{
    return ModelHashing::fields(seed, value.commits, value.branches);
}

} // namespace ZuvedovIdovev
