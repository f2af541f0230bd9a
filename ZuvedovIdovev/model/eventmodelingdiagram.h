#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed event model: user interfaces, commands, read models, events and processors placed
// along numbered time frames.
struct EventModelingDiagram
{
    enum class Kind { ui, command, readmodel, event, processor };

    // The text form of a kind ("ui", "command", "readmodel", "event", "processor"), and the kind
    // of an exact, case-sensitive text (short words are the grammar's business).
    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromText(QStringView text);

    struct Frame
    {
        // As written; may be zero or negative.
        qint64 timeframe = 0;
        Kind kind = Kind::ui;
        // Never empty.
        QString entity;

        friend bool operator==(const Frame &, const Frame &);
    };

    // Never empty in a parsed diagram; by time frame, equal time frames in source order.
    QList<Frame> frames;

    friend bool operator==(const EventModelingDiagram &, const EventModelingDiagram &);
};

size_t qHash(const EventModelingDiagram::Frame &value, size_t seed = 0);
size_t qHash(const EventModelingDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
