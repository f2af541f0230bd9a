#pragma once

#include "Vostrel/agents/agentmessage.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <limits>

namespace Vostrel {

class AgentConversation;

// A conversation as dated, speaker-labelled lines of text for a model turn. Replies of exactly
// "NO_REPLY" (an agent declining to speak in a group) are left out of every context.
namespace AgentContextLines {

struct Entry
{
    Platform::Date date;
    QString line;
    bool operator==(const Entry &) const = default;
};

using NameLookup = std::function<QString(const QString &agentId)>;
inline constexpr qsizetype noLimit = std::numeric_limits<qsizetype>::max();

// The entries of `messages` (pending ones and NO_REPLY replies left out) and of the
// conversation's calls up to `cutoff`, ordered by date; each text cut to `limit` characters.
QList<Entry> contextLines(const QList<AgentMessage> &messages, const Platform::Date &cutoff, qsizetype limit,
                          const AgentConversation &conversation, const NameLookup &name);
// The hand-off lines of one message, then its own line.
QList<Entry> messageContextLines(const AgentMessage &message, const NameLookup &name, qsizetype limit);
// The first `limit` characters (grapheme clusters) of `text`.
QString prefix(const QString &text, qsizetype limit);

} // namespace AgentContextLines

} // namespace Vostrel
