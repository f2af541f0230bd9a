#include "ZuvedovIdovev/model/sequencediagram.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelequality.h"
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

bool operator==(const SequenceDiagram::Participant &a, const SequenceDiagram::Participant &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.label, v.isActor, v.kind);
    });
}

size_t qHash(const SequenceDiagram::Participant &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label, value.isActor,
                                SequenceDiagram::Participant::kindText(value.kind));
}

bool operator==(const SequenceDiagram::Note &a, const SequenceDiagram::Note &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.position, v.ids, v.text, v.afterMessage);
    });
}

size_t qHash(const SequenceDiagram::Note &value, size_t seed)
{
    return ModelHashing::fields(seed, SequenceDiagram::Note::positionText(value.position), value.ids,
                                value.text, value.afterMessage);
}

bool operator==(const SequenceDiagram::Message &a, const SequenceDiagram::Message &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.text, v.dashed, v.head, v.number, v.activatesTarget,
                        v.deactivatesSender);
    });
}

size_t qHash(const SequenceDiagram::Message &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.text, value.dashed,
                                SequenceDiagram::Message::headText(value.head), value.number,
                                value.activatesTarget, value.deactivatesSender);
}

bool operator==(const SequenceDiagram::Fragment &a, const SequenceDiagram::Fragment &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.kind, v.label); });
}

size_t qHash(const SequenceDiagram::Fragment &value, size_t seed)
{
    return ModelHashing::fields(seed, SequenceDiagram::Fragment::kindText(value.kind), value.label);
}

bool operator==(const SequenceDiagram::Box &a, const SequenceDiagram::Box &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.label, v.memberIDs);
    });
}

size_t qHash(const SequenceDiagram::Box &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.memberIDs);
}

bool operator==(const SequenceDiagram::Event::Divider &a, const SequenceDiagram::Event::Divider &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.fragment, v.label); });
}

bool operator==(const SequenceDiagram::Event::Activate &a,
                const SequenceDiagram::Event::Activate &b)
{
    return ModelEquality::same(a.id, b.id);
}

bool operator==(const SequenceDiagram::Event::Deactivate &a,
                const SequenceDiagram::Event::Deactivate &b)
{
    return ModelEquality::same(a.id, b.id);
}

bool operator==(const SequenceDiagram::Event::Create &a, const SequenceDiagram::Event::Create &b)
{
    return ModelEquality::same(a.id, b.id);
}

bool operator==(const SequenceDiagram::Event::Destroy &a, const SequenceDiagram::Event::Destroy &b)
{
    return ModelEquality::same(a.id, b.id);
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
                return ModelHashing::feed(seed, carried.id);
        },
        value.value);
}

bool operator==(const SequenceDiagram &a, const SequenceDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.participants, v.boxes, v.notes, v.fragments, v.events, v.messages);
    });
}

size_t qHash(const SequenceDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.participants, value.boxes, value.notes,
                                value.fragments, value.events, value.messages);
}

} // namespace ZuvedovIdovev
