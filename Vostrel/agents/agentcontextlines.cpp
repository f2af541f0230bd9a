#include "Vostrel/agents/agentcontextlines.h"

#include "Vostrel/agents/agentconversation.h"

#include <QtCore/QTextBoundaryFinder>

#include <algorithm>

namespace Vostrel::AgentContextLines {

QString prefix(const QString &text, qsizetype limit)
{
    if (limit >= text.size())
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (count < limit && finder.toNextBoundary() >= 0)
        ++count;
    const qsizetype end = finder.position() < 0 ? text.size() : finder.position();
    return text.left(end);
}

QList<Entry> messageContextLines(const AgentMessage &message, const NameLookup &name, qsizetype limit)
{
    QString label;
    if (message.fromAgentId)
        label = name(*message.fromAgentId) + QStringLiteral(" (agent)");
    else if (message.replyToAgentId)
        label = QStringLiteral("Assistant to ") + name(*message.replyToAgentId);
    else
        label = message.role == AgentMessage::Role::assistant ? QStringLiteral("Assistant") : QStringLiteral("User");
    QList<Entry> entries;
    for (const AgentMessage::Part &part : message.parts) {
        if (part.toAgentId)
            entries.append({message.createdAt, QStringLiteral("Assistant to ") + name(*part.toAgentId)
                                                   + QStringLiteral(": ") + prefix(part.text, limit)});
    }
    const QString text = message.finalText();
    if (!text.isEmpty())
        entries.append({message.createdAt, label + QStringLiteral(": ") + prefix(text, limit)});
    return entries;
}

QList<Entry> contextLines(const QList<AgentMessage> &messages, const Platform::Date &cutoff, qsizetype limit,
                          const AgentConversation &conversation, const NameLookup &name)
{
    QList<Entry> entries;
    for (const AgentMessage &message : messages) {
        if (message.isPending() || message.finalText().trimmed() == QLatin1String("NO_REPLY"))
            continue;
        entries.append(messageContextLines(message, name, limit));
    }
    for (const AgentCall &call : conversation.calls()) {
        if (cutoff < call.createdAt || !call.transcript)
            continue;
        QStringList lines;
        for (const AgentCallTranscript::Line &line : call.transcript->lines)
            lines.append((line.role == AgentMessageRole::assistant ? QStringLiteral("Assistant: ")
                                                                   : QStringLiteral("User: "))
                         + line.text);
        entries.append({call.createdAt, QStringLiteral("Voice call:\n") + prefix(lines.join(QLatin1Char('\n')), limit)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.date < b.date; });
    return entries;
}

} // namespace Vostrel::AgentContextLines
