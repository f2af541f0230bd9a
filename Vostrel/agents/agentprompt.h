#pragma once

#include "Vostrel/records/attachment.h"

#include <QtCore/QList>

#include <expected>

namespace Vostrel {

// A prompt as the user composes it: {"text", "attachments"}, both required.
struct AgentPrompt
{
    QString text;
    QList<Attachment> attachments;

    bool operator==(const AgentPrompt &) const = default;

    // No text but white space and no attachment.
    bool isEmpty() const;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentPrompt, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
