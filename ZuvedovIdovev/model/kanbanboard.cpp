#include "ZuvedovIdovev/model/kanbanboard.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const KanbanBoard::Card &value, size_t seed)
{
    return ModelHashing::fields(seed, value.text, value.ticket, value.priority);
}

size_t qHash(const KanbanBoard::Column &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.cards);
}

size_t qHash(const KanbanBoard &value, size_t seed)
{
    return ModelHashing::fields(seed, value.columns);
}

} // namespace ZuvedovIdovev
