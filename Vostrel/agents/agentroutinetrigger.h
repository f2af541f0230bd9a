#pragma once

#include "Vostrel/agents/schedulecalendar.h"
#include "platform/jsoncoder.h"

#include <QtCore/QUrl>

#include <expected>
#include <optional>

namespace Vostrel {

// When a routine runs: a repeating schedule (an "@every" interval or a cron expression, read in
// a time zone), once at a moment, on an event of a connected application, or when its webhook
// is called. JSON: one member named after the case holding its fields.
struct AgentRoutineTrigger
{
    enum class Kind { schedule, at, event, webhook };

    Kind kind = Kind::schedule;
    // schedule
    QString cron;
    QString timeZone;
    // at
    Platform::Date date;
    // event
    QString app;
    QString trigger;
    QString eventId;
    std::optional<QString> config;
    std::optional<QString> source;
    // webhook
    QString key;

    // The longest "@every" interval: as far as a schedule looks ahead.
    static constexpr double longestInterval = 1464.0 * 86400.0;

    static AgentRoutineTrigger schedule(const QString &cron, const QString &timeZone);
    static AgentRoutineTrigger at(const Platform::Date &date);
    static AgentRoutineTrigger event(const QString &app, const QString &trigger, const QString &id,
                                     const std::optional<QString> &config = std::nullopt,
                                     const std::optional<QString> &source = std::nullopt);
    static AgentRoutineTrigger webhook(const QString &key);

    bool operator==(const AgentRoutineTrigger &other) const;

    // One line that says when the trigger runs, in `locale`; a schedule read in a zone other
    // than `currentZone` names the zone's abbreviation.
    QString summary(const QLocale &locale = QLocale(), const QTimeZone &currentZone = QTimeZone::systemTimeZone()) const;
    // The URL whose requests fire a webhook trigger; none for the other cases.
    std::optional<QUrl> webhookURL() const;
    // The next fire date strictly after `after`; none for events and webhooks.
    std::optional<Platform::Date> nextDate(const Platform::Date &after, const QLocale &locale = QLocale(),
                                           const QTimeZone &currentZone = QTimeZone::systemTimeZone()) const;

    // The seconds of an "@every <number><m|h|d>" text: finite, above zero and at most
    // longestInterval; none for any other text.
    static std::optional<double> everyInterval(const QString &cron);
    static ScheduleCalendar scheduleCalendar(const QString &timeZone, const QLocale &locale = QLocale(),
                                             const QTimeZone &currentZone = QTimeZone::systemTimeZone());
    // The backend project URL with "functions/v1/routine-webhook/" and `key` appended.
    static QUrl webhookURL(const QUrl &projectURL, const QString &key);

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentRoutineTrigger, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                            const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
