#include "ZuvedovIdovev/model/userjourney.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const UserJourney::Task &a, const UserJourney::Task &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.label, v.score, v.actors, v.section);
    });
}

size_t qHash(const UserJourney::Task &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.score, value.actors, value.section);
}

bool operator==(const UserJourney &a, const UserJourney &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.tasks, v.sections);
    });
}

size_t qHash(const UserJourney &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.tasks, value.sections);
}

} // namespace ZuvedovIdovev
