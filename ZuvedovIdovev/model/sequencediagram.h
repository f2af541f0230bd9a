#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <variant>

namespace ZuvedovIdovev {

// A parsed sequence diagram: lifelines, boxes, notes, fragments, and the events that fix the
// vertical order of everything.
class SequenceDiagram
{
public:
    struct Participant
    {
        enum class Kind { participant, actor, database, queue, collections, boundary, control,
                          entity };

        static QString kindText(Kind kind);
        static std::optional<Kind> kindFromText(QStringView text);

        QString id;
        QString label;
        bool isActor = false;
        Kind kind = Kind::participant;

        friend bool operator==(const Participant &, const Participant &);
    };

    struct Note
    {
        enum class Position { leftOf, rightOf, over };

        static QString positionText(Position position);
        static std::optional<Position> positionFromText(QStringView text);

        Position position = Position::over;
        QList<QString> ids;
        QString text;
        qint64 afterMessage = 0;

        friend bool operator==(const Note &, const Note &);
    };

    struct Message
    {
        enum class ArrowHead { none, filled, cross, open, both };

        static QString headText(ArrowHead head);
        static std::optional<ArrowHead> arrowHeadFromText(QStringView text);

        QString from;
        QString to;
        QString text;
        bool dashed = false;
        ArrowHead head = ArrowHead::filled;
        std::optional<qint64> number;
        bool activatesTarget = false;
        bool deactivatesSender = false;

        friend bool operator==(const Message &, const Message &);
    };

    struct Fragment
    {
        enum class Kind { loop, alt, opt, par, critical, breakBlock, rect };

        // "break" is a C++ keyword; the case is spelled breakBlock and its text is "break".
        static QString kindText(Kind kind);
        static std::optional<Kind> kindFromText(QStringView text);

        Kind kind = Kind::loop;
        std::optional<QString> label;

        friend bool operator==(const Fragment &, const Fragment &);
    };

    struct Box
    {
        std::optional<QString> label;
        QList<QString> memberIDs;

        friend bool operator==(const Box &, const Box &);
    };

    // Each event names what is drawn at its place in the vertical order.
    struct Event
    {
        struct Message { qint64 index = 0; friend bool operator==(const Message &, const Message &) = default; };
        struct Note { qint64 index = 0; friend bool operator==(const Note &, const Note &) = default; };
        struct Open { qint64 fragment = 0; friend bool operator==(const Open &, const Open &) = default; };
        struct Divider
        {
            qint64 fragment = 0;
            std::optional<QString> label;
            friend bool operator==(const Divider &, const Divider &);
        };
        struct Close { qint64 fragment = 0; friend bool operator==(const Close &, const Close &) = default; };
        struct Activate { QString id; friend bool operator==(const Activate &, const Activate &); };
        struct Deactivate { QString id; friend bool operator==(const Deactivate &, const Deactivate &); };
        struct Create { QString id; friend bool operator==(const Create &, const Create &); };
        struct Destroy { QString id; friend bool operator==(const Destroy &, const Destroy &); };

        std::variant<Message, Note, Open, Divider, Close, Activate, Deactivate, Create, Destroy>
            value;

        friend bool operator==(const Event &, const Event &) = default;
    };

    QList<Participant> participants;
    QList<Box> boxes;
    QList<Note> notes;
    QList<Fragment> fragments;
    QList<Event> events;
    QList<Message> messages;

    friend bool operator==(const SequenceDiagram &, const SequenceDiagram &);
};

size_t qHash(const SequenceDiagram::Participant &value, size_t seed = 0);
size_t qHash(const SequenceDiagram::Note &value, size_t seed = 0);
size_t qHash(const SequenceDiagram::Message &value, size_t seed = 0);
size_t qHash(const SequenceDiagram::Fragment &value, size_t seed = 0);
size_t qHash(const SequenceDiagram::Box &value, size_t seed = 0);
size_t qHash(const SequenceDiagram::Event &value, size_t seed = 0);
size_t qHash(const SequenceDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
