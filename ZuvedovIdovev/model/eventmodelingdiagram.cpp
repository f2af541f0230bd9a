#include "ZuvedovIdovev/model/eventmodelingdiagram.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

namespace {

constexpr const char16_t *kindNames[] = {u"ui", u"command", u"readmodel", u"event",
                                         u"processor"};

} // namespace

QString EventModelingDiagram::rawValue(Kind kind)
{
    return EnumText::text(kindNames, kind);
}

std::optional<EventModelingDiagram::Kind> EventModelingDiagram::kindFromText(QStringView text)
{
    return EnumText::fromText<Kind>(kindNames, text);
}

bool operator==(const EventModelingDiagram::Frame &a, const EventModelingDiagram::Frame &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.timeframe, v.kind, v.entity);
    });
}

size_t qHash(const EventModelingDiagram::Frame &value, size_t seed)
{
    return ModelHashing::fields(seed, value.timeframe, EventModelingDiagram::rawValue(value.kind),
                                value.entity);
}

bool operator==(const EventModelingDiagram &a, const EventModelingDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.frames); });
}

size_t qHash(const EventModelingDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.frames);
}

} // namespace ZuvedovIdovev
