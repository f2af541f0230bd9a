#pragma once

#include "Vostrel/records/mention.h"

#include <QtCore/QString>

#include <variant>

namespace Vostrel {

// A piece of a comment's text as it is drawn: a run of plain text, or one mention link.
class TaskCommentSegment
{
public:
    static TaskCommentSegment text(const QString &text) { return TaskCommentSegment(text); }
    static TaskCommentSegment mention(const Mention &mention) { return TaskCommentSegment(mention); }

    bool isText() const { return std::holds_alternative<QString>(m_value); }
    bool isMention() const { return std::holds_alternative<Mention>(m_value); }
    // The payload of the case, or null for the other case.
    const QString *textValue() const { return std::get_if<QString>(&m_value); }
    const Mention *mentionValue() const { return std::get_if<Mention>(&m_value); }

private:
    explicit TaskCommentSegment(std::variant<QString, Mention> value) : m_value(std::move(value)) {}
    std::variant<QString, Mention> m_value;
};

} // namespace Vostrel
