#include "ZuvedovIdovev/model/wardleymap.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

namespace {

constexpr const char16_t *decorators[] = {u"build", u"buy", u"outsource", u"market"};

} // namespace

QString WardleyMap::decoratorText(Decorator decorator)
{
    return EnumText::text(decorators, decorator);
}

std::optional<WardleyMap::Decorator> WardleyMap::decoratorFromText(QStringView text)
{
    return EnumText::fromText<Decorator>(decorators, text);
}

bool operator==(const WardleyMap::Component &a, const WardleyMap::Component &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.name, v.visibility, v.evolution, v.isAnchor, v.inertia, v.decorator);
    });
}

size_t qHash(const WardleyMap::Component &value, size_t seed)
{
    std::optional<QString> decorator;
    if (value.decorator)
        decorator = WardleyMap::decoratorText(*value.decorator);
    return ModelHashing::fields(seed, value.name, value.visibility, value.evolution,
                                value.isAnchor, value.inertia, decorator);
}

bool operator==(const WardleyMap::Link &a, const WardleyMap::Link &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.isFlow);
    });
}

size_t qHash(const WardleyMap::Link &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.isFlow);
}

bool operator==(const WardleyMap::Evolve &a, const WardleyMap::Evolve &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.name, v.target); });
}

size_t qHash(const WardleyMap::Evolve &value, size_t seed)
{
    return ModelHashing::fields(seed, value.name, value.target);
}

bool operator==(const WardleyMap::Note &a, const WardleyMap::Note &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.text, v.visibility, v.evolution);
    });
}

size_t qHash(const WardleyMap::Note &value, size_t seed)
{
    return ModelHashing::fields(seed, value.text, value.visibility, value.evolution);
}

bool operator==(const WardleyMap &a, const WardleyMap &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.components, v.links, v.evolves, v.notes);
    });
}

size_t qHash(const WardleyMap &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.components, value.links, value.evolves,
                                value.notes);
}

} // namespace ZuvedovIdovev
