#include "ZuvedovIdovev/model/kanbanboard.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const KanbanBoard::Card &a, const KanbanBoard::Card &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.text, v.ticket, v.priority);
    });
}

size_t qHash(const KanbanBoard::Card &value, size_t seed)
{
    return ModelHashing::fields(seed, value.text, value.ticket, value.priority);
}

bool operator==(const KanbanBoard::Column &a, const KanbanBoard::Column &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.title, v.cards); });
}

size_t qHash(const KanbanBoard::Column &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.cards);
}

bool operator==(const KanbanBoard &a, const KanbanBoard &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.columns); });
}

size_t qHash(const KanbanBoard &value, size_t seed)
{
    return ModelHashing::fields(seed, value.columns);
}

} // namespace ZuvedovIdovev
