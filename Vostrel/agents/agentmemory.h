#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QUuid>

#include <expected>

namespace Vostrel {

// One fact an agent remembers: {"id", "text"}, both required.
struct AgentMemory
{
    QUuid id = QUuid::createUuid();
    QString text;

    bool operator==(const AgentMemory &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentMemory, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
