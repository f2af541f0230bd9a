#pragma once

#include "Vostrel/records/mentionicon.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class QRegularExpression;
class QRegularExpressionMatch;

namespace Vostrel {

// What a mention refers to. The raw value is the case name; matching is exact.
enum class MentionKind { agent, mcpAgent, list, task, note, member };

QString toString(MentionKind kind);
std::optional<MentionKind> mentionKindFromString(QStringView text);

inline size_t qHash(MentionKind kind, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(kind), seed);
}

// A reference to an agent, outside agent, list, task, note or member placed inside text,
// stored as a Markdown link "[title](vostrel://<kind>/<percent-encoded id>)". Identified by
// `id` alone; it has no equality of its own.
struct Mention
{
    using Kind = MentionKind;

    // What a chip shows for a mention when it is drawn.
    struct Display
    {
        QString title;
        MentionIcon icon;
    };

    MentionKind kind = MentionKind::agent;
    QString id;    // agent, list, task: record id; mcpAgent: name; note: upper-case UUID; member: user id
    QString title; // the text shown when it was mentioned

    // "vostrel://" + kind + "/" + id with everything but letters, marks, digits and "-"
    // percent-encoded (UTF-8), so the address never holds ")" or white space.
    QString urlString() const;
    // "[" + title without "[", "]" and line feeds + "](" + urlString() + ")".
    QString markdown() const;

    // Reads a match of mentionLinkPattern(); the id's escapes are decoded, or the id is kept
    // as written when they do not decode. Nothing for a match of another pattern.
    static std::optional<Mention> fromMatch(const QRegularExpressionMatch &match);
};

// The mention link: capture 1 the title, 2 the kind, 3 the encoded id. Made once, shared.
const QRegularExpression &mentionLinkPattern();

} // namespace Vostrel
