#include "ZuvedovIdovev/model/wardleymap.h"

#include "ZuvedovIdovev/model/enumtext.h"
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

size_t qHash(const WardleyMap::Component &value, size_t seed)
{
    std::optional<QString> decorator;
    if (value.decorator)
        decorator = WardleyMap::decoratorText(*value.decorator);
    return ModelHashing::fields(seed, value.name, value.visibility, value.evolution,
                                value.isAnchor, value.inertia, decorator);
}

size_t qHash(const WardleyMap::Link &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.isFlow);
}

size_t qHash(const WardleyMap::Evolve &value, size_t seed)
{
    return ModelHashing::fields(seed, value.name, value.target);
}

size_t qHash(const WardleyMap::Note &value, size_t seed)
{
    return ModelHashing::fields(seed, value.text, value.visibility, value.evolution);
}

size_t qHash(const WardleyMap &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.components, value.links, value.evolves,
                                value.notes);
}

} // namespace ZuvedovIdovev
