#include "ZuvedovIdovev/model/architecturediagram.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelequality.h"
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

bool operator==(const ArchitectureDiagram::Group &a, const ArchitectureDiagram::Group &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.icon, v.label);
    });
}

size_t qHash(const ArchitectureDiagram::Group &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.icon, value.label);
}

bool operator==(const ArchitectureDiagram::Service &a, const ArchitectureDiagram::Service &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.icon, v.label, v.group, v.isJunction);
    });
}

size_t qHash(const ArchitectureDiagram::Service &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.icon, value.label, value.group,
                                value.isJunction);
}

bool operator==(const ArchitectureDiagram::Edge &a, const ArchitectureDiagram::Edge &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.fromSide, v.to, v.toSide, v.arrow);
    });
}

size_t qHash(const ArchitectureDiagram::Edge &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.fromSide, value.to, value.toSide,
                                value.arrow);
}

bool operator==(const ArchitectureDiagram &a, const ArchitectureDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.groups, v.services, v.edges);
    });
}

size_t qHash(const ArchitectureDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.groups, value.services, value.edges);
}

} // namespace ZuvedovIdovev
