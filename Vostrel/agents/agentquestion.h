#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <expected>
#include <optional>

namespace Vostrel {

// A question an agent puts to the user: {"text", "options", "allowsMultiple", "selection" and
// "customAnswer" (both left out while absent)}.
struct AgentQuestion
{
    QString text;
    QStringList options;
    bool allowsMultiple = false;
    std::optional<QList<int>> selection; // none while unanswered
    std::optional<QString> customAnswer;

    bool operator==(const AgentQuestion &) const = default;

    // The chosen options (positions out of range dropped) and the custom answer, joined by ", ".
    QString answerText(const QList<int> &selection) const;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentQuestion, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                      const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
