#include "ZuvedovIdovev/model/zenuml.h"

#include "ZuvedovIdovev/model/enumtext.h"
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

size_t qHash(const ZenUML::Participant &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.name,
                                ZenUML::participantKindText(value.kind));
}

size_t qHash(const ZenUML::Message &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.text, value.isSelf);
}

size_t qHash(const ZenUML &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.participants, value.messages);
}

} // namespace ZuvedovIdovev
