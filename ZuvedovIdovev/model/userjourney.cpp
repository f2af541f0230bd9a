#include "ZuvedovIdovev/model/userjourney.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const UserJourney::Task &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.score, value.actors, value.section);
}

size_t qHash(const UserJourney &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.tasks, value.sections);
}

} // namespace ZuvedovIdovev
