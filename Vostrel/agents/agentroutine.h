#pragma once

#include "Vostrel/agents/agentroutinetrigger.h"

#include <QtCore/QStringList>
#include <QtCore/QUuid>

namespace Vostrel {

// A saved prompt an agent runs by itself when one of its triggers fires. JSON: all seven
// fields, each required.
struct AgentRoutine
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString prompt;
    QList<AgentRoutineTrigger> triggers;
    QStringList apps;
    bool isEnabled = true;
    Platform::Date scheduledFrom = Platform::Date::now(); // schedules count from after this

    bool operator==(const AgentRoutine &) const = default;

    // The earliest next fire date of its triggers after scheduledFrom; none when disabled.
    std::optional<Platform::Date> nextRunDate(const QLocale &locale = QLocale(),
                                              const QTimeZone &currentZone = QTimeZone::systemTimeZone()) const;
    // Enabling a routine without one-time triggers makes its schedules count from now, so runs
    // missed while it was off are not made up.
    void setEnabled(bool enabled);
    // The URL of the first webhook trigger.
    std::optional<QUrl> webhookURL() const;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentRoutine, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                     const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
