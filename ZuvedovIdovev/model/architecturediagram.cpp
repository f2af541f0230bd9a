#include "ZuvedovIdovev/model/architecturediagram.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

namespace {
constexpr const char16_t *sideNames[] = {u"L", u"R", u"T", u"B"};
}

QString ArchitectureDiagram::text(Side side)
{
    return EnumText::text(sideNames, side);
}

std::optional<ArchitectureDiagram::Side> ArchitectureDiagram::sideFromText(QStringView text)
{
    return EnumText::fromText<Side>(sideNames, text);
}

size_t qHash(const ArchitectureDiagram::Group &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.icon, value.label);
}

size_t qHash(const ArchitectureDiagram::Service &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.icon, value.label, value.group,
                                value.isJunction);
}

size_t qHash(const ArchitectureDiagram::Edge &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.fromSide, value.to, value.toSide,
                                value.arrow);
}

size_t qHash(const ArchitectureDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.groups, value.services, value.edges);
}

} // namespace ZuvedovIdovev
