#include "ZuvedovIdovev/model/sequencediagram.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

namespace {

constexpr const char16_t *participantKinds[] = {u"participant", u"actor",    u"database",
                                                u"queue",       u"collections", u"boundary",
                                                u"control",     u"entity"};
constexpr const char16_t *notePositions[] = {u"leftOf", u"rightOf", u"over"};
constexpr const char16_t *arrowHeads[] = {u"none", u"filled", u"cross", u"open", u"both"};
constexpr const char16_t *fragmentKinds[] = {u"loop",     u"alt",   u"opt", u"par",
                                             u"critical", u"break", u"rect"};

} // namespace

QString SequenceDiagram::Participant::kindText(Kind kind)
{
    return EnumText::text(participantKinds, kind);
}

std::optional<SequenceDiagram::Participant::Kind>
SequenceDiagram::Participant::kindFromText(QStringView text)
{
    return EnumText::fromText<Kind>(participantKinds, text);
}

QString SequenceDiagram::Note::positionText(Position position)
{
    return EnumText::text(notePositions, position);
}

std::optional<SequenceDiagram::Note::Position>
SequenceDiagram::Note::positionFromText(QStringView text)
{
    return EnumText::fromText<Position>(notePositions, text);
}

QString SequenceDiagram::Message::headText(ArrowHead head)
{
    return EnumText::text(arrowHeads, head);
}

std::optional<SequenceDiagram::Message::ArrowHead>
SequenceDiagram::Message::arrowHeadFromText(QStringView text)
{
    return EnumText::fromText<ArrowHead>(arrowHeads, text);
}

QString SequenceDiagram::Fragment::kindText(Kind kind)
{
    return EnumText::text(fragmentKinds, kind);
}

std::optional<SequenceDiagram::Fragment::Kind>
SequenceDiagram::Fragment::kindFromText(QStringView text)
{
    return EnumText::fromText<Kind>(fragmentKinds, text);
}

size_t qHash(const SequenceDiagram::Participant &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label, value.isActor,
                                SequenceDiagram::Participant::kindText(value.kind));
}

size_t qHash(const SequenceDiagram::Note &value, size_t seed)
{
    return ModelHashing::fields(seed, SequenceDiagram::Note::positionText(value.position), value.ids,
                                value.text, value.afterMessage);
}

size_t qHash(const SequenceDiagram::Message &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.text, value.dashed,
                                SequenceDiagram::Message::headText(value.head), value.number,
                                value.activatesTarget, value.deactivatesSender);
}

size_t qHash(const SequenceDiagram::Fragment &value, size_t seed)
{
    return ModelHashing::fields(seed, SequenceDiagram::Fragment::kindText(value.kind), value.label);
}

size_t qHash(const SequenceDiagram::Box &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.memberIDs);
}

size_t qHash(const SequenceDiagram::Event &value, size_t seed)
{
    using Event = SequenceDiagram::Event;
    seed = qHashMulti(seed, int(value.value.index()));
    return std::visit(
        [seed](const auto &carried) -> size_t {
            using T = std::decay_t<decltype(carried)>;
            if constexpr (std::is_same_v<T, Event::Message> || std::is_same_v<T, Event::Note>)
                return qHashMulti(seed, carried.index);
            else if constexpr (std::is_same_v<T, Event::Divider>)
                return ModelHashing::fields(seed, carried.fragment, carried.label);
            else if constexpr (std::is_same_v<T, Event::Open> || std::is_same_v<T, Event::Close>)
                return qHashMulti(seed, carried.fragment);
            else
                return qHashMulti(seed, carried.id);
        },
        value.value);
}

size_t qHash(const SequenceDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.participants, value.boxes, value.notes,
                                value.fragments, value.events, value.messages);
}

} // namespace ZuvedovIdovev
