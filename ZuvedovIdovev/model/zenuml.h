#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed ZenUML diagram: a sequence diagram written as method calls. Control blocks are not
// kept; their messages stand in source order as if written at top level.
struct ZenUML
{
    enum class ParticipantKind { actor, boundary, control, entity, database, plain };

    static QString participantKindText(ParticipantKind kind);
    static std::optional<ParticipantKind> participantKindFromText(QStringView text);

    // Identified by its id; the name is the same text.
    struct Participant
    {
        QString id;
        QString name;
        ParticipantKind kind = ParticipantKind::plain;

        friend bool operator==(const Participant &, const Participant &);
    };

    struct Message
    {
        QString from;
        QString to;
        QString text;
        bool isSelf = false;

        friend bool operator==(const Message &, const Message &);
    };

    std::optional<QString> title;
    // In order of first mention.
    QList<Participant> participants;
    QList<Message> messages;

    friend bool operator==(const ZenUML &, const ZenUML &);
};

size_t qHash(const ZenUML::Participant &value, size_t seed = 0);
size_t qHash(const ZenUML::Message &value, size_t seed = 0);
size_t qHash(const ZenUML &value, size_t seed = 0);

} // namespace ZuvedovIdovev
