#include "ZuvedovIdovev/model/zenuml.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

namespace {

constexpr const char16_t *participantKinds[] = {u"actor",  u"boundary", u"control",
                                                u"entity", u"database", u"plain"};

} // namespace

QString ZenUML::participantKindText(ParticipantKind kind)
{
    return EnumText::text(participantKinds, kind);
}

std::optional<ZenUML::ParticipantKind> ZenUML::participantKindFromText(QStringView text)
{
    return EnumText::fromText<ParticipantKind>(participantKinds, text);
}

bool operator==(const ZenUML::Participant &a, const ZenUML::Participant &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.name, v.kind);
    });
}

size_t qHash(const ZenUML::Participant &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.name,
                                ZenUML::participantKindText(value.kind));
}

bool operator==(const ZenUML::Message &a, const ZenUML::Message &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.text, v.isSelf);
    });
}

size_t qHash(const ZenUML::Message &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.text, value.isSelf);
}

bool operator==(const ZenUML &a, const ZenUML &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.participants, v.messages);
    });
}

size_t qHash(const ZenUML &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.participants, value.messages);
}

} // namespace ZuvedovIdovev
