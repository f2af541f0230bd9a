#include "Vostrel/agents/agentroutine.h"
#include "Vostrel/agents/agentroutinetrigger.h"

#include "platform/clock.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using namespace Vostrel;

namespace {

Platform::Date utc(const char *text)
{
    return *Platform::Date::parseISO8601(QString::fromLatin1(text));
}

QJsonValue json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QString plain(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace

TEST(AgentRoutineTrigger, JsonHasExactlyOneKnownMember)
{
    const QString keys = QStringLiteral("Invalid number of keys found, expected one.");
    for (const char *bad : {R"({})", R"({"unknown":{}})", R"({"schedule":{"cron":"x","timeZone":"UTC"},"at":{"date":"2026-01-01T00:00:00Z"}})"}) {
        const auto decoded = AgentRoutineTrigger::fromJson(json(bad));
        ASSERT_FALSE(decoded) << bad;
        EXPECT_EQ(decoded.error().message, keys) << bad;
    }
    const auto at = AgentRoutineTrigger::fromJson(json(R"({"at":{"date":"2026-01-01T10:00:00.000Z"},"extra":1})"));
    ASSERT_TRUE(at);
    EXPECT_EQ(at->kind, AgentRoutineTrigger::Kind::at);
    const auto event = AgentRoutineTrigger::fromJson(
        json(R"({"event":{"app":"gmail","trigger":"NEW_MAIL","id":"","config":null}})"));
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->config);
    EXPECT_FALSE(event->toJson().toObject().value(QStringLiteral("event")).toObject().contains(QStringLiteral("config")));
    EXPECT_FALSE(AgentRoutineTrigger::fromJson(json(R"({"event":{"app":"gmail","trigger":"NEW_MAIL"}})")));
    const AgentRoutineTrigger schedule = AgentRoutineTrigger::schedule(QStringLiteral("0 9 * * *"), QStringLiteral("UTC"));
    EXPECT_EQ(AgentRoutineTrigger::fromJson(schedule.toJson()), schedule);
}

TEST(AgentRoutineTrigger, EveryIntervalsAreFiniteAndCapped)
{
    const struct
    {
        QString text;
        std::optional<double> seconds;
    } cases[] = {
        {QStringLiteral("@every 30m"), 1800},
        {QStringLiteral("@EVERY 30M"), 1800},
        {QStringLiteral("@every  1.5h\t"), 5400},
        {QStringLiteral("@every 2d"), 172800},
        {QStringLiteral("@every 1464d"), 1464.0 * 86400},
        {QStringLiteral("@every 1465d"), std::nullopt},
        {QStringLiteral("@every 1e300d"), std::nullopt},
        {QStringLiteral("@every infd"), std::nullopt},
        {QStringLiteral("@every nanm"), std::nullopt},
        {QStringLiteral("@every 0m"), std::nullopt},
        {QStringLiteral("@every -5m"), std::nullopt},
        {QStringLiteral("@every 30"), std::nullopt},
        {QStringLiteral("@every 30s"), std::nullopt},
        {QStringLiteral("@every 30 m"), std::nullopt},
        {QStringLiteral("@every30m"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AgentRoutineTrigger::everyInterval(c.text), c.seconds) << c.text.toStdString();
}

TEST(AgentRoutineTrigger, SummariesInTwoLocales)
{
    Platform::ScopedManualClock clock(utc("2026-01-05T12:00:00.000Z"));
    const QTimeZone newYork("America/New_York");
    const struct
    {
        const char *locale;
        AgentRoutineTrigger trigger;
        const char *text;
    } cases[] = {
        {"en_US", AgentRoutineTrigger::schedule(QStringLiteral("@every 1.5h"), QStringLiteral("America/New_York")),
         "Every 1 hour, 30 minutes"},
        {"de_DE", AgentRoutineTrigger::schedule(QStringLiteral("@every 1.5h"), QStringLiteral("America/New_York")),
         "Every 1 Stunde, 30 Minuten"},
        {"en_US", AgentRoutineTrigger::schedule(QStringLiteral("0 9 * * 1-5"), QStringLiteral("America/New_York")),
         "Weekdays at 9:00 AM"},
        {"de_DE", AgentRoutineTrigger::schedule(QStringLiteral("0 9 * * 1-5"), QStringLiteral("America/New_York")),
         "Weekdays at 09:00"},
        {"en_US", AgentRoutineTrigger::schedule(QStringLiteral("0 9 * * 1-5"), QStringLiteral("Europe/Prague")),
         "Weekdays at 9:00 AM (CET)"},
        {"en_US", AgentRoutineTrigger::schedule(QStringLiteral("nonsense"), QStringLiteral("America/New_York")),
         "Custom schedule"},
        {"en_US", AgentRoutineTrigger::at(utc("2026-03-05T14:05:00.000Z")), "Once March 5, 9:05 AM"},
        {"de_DE", AgentRoutineTrigger::at(utc("2026-03-05T14:05:00.000Z")), "Once 5. März, 09:05"},
        {"en_US", AgentRoutineTrigger::event(QStringLiteral("gmail"), QStringLiteral("NEW_GMAIL_MESSAGE"), QString()),
         "On new gmail message"},
        {"de_DE", AgentRoutineTrigger::webhook(QStringLiteral("k")), "When a webhook fires"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(plain(c.trigger.summary(QLocale(QString::fromLatin1(c.locale)), newYork)).toStdString(),
                  std::string(c.text))
            << c.locale;
    }
    // An unknown zone is read in the current one, whose abbreviation it then shows.
    const QString unknown = AgentRoutineTrigger::schedule(QStringLiteral("0 9 * * *"), QStringLiteral("Mars/Olympus"))
                                .summary(QLocale(QStringLiteral("en_US")), newYork);
    EXPECT_EQ(plain(unknown), QStringLiteral("Every day at 9:00 AM (EST)"));
}

TEST(AgentRoutineTrigger, WebhookURLEndsInTheKey)
{
    EXPECT_EQ(AgentRoutineTrigger::webhookURL(QUrl(QStringLiteral("https://p.example.co")), QStringLiteral("abc")),
              QUrl(QStringLiteral("https://p.example.co/functions/v1/routine-webhook/abc")));
    EXPECT_EQ(AgentRoutineTrigger::webhookURL(QUrl(QStringLiteral("https://p.example.co/base")), QStringLiteral("a b")),
              QUrl(QStringLiteral("https://p.example.co/base/functions/v1/routine-webhook/a%20b")));
    EXPECT_FALSE(AgentRoutineTrigger::at(utc("2026-01-01T00:00:00.000Z")).webhookURL());
}

TEST(AgentRoutine, NextRunDateAndEnabling)
{
    Platform::ScopedManualClock clock(utc("2026-01-05T12:00:00.000Z"));
    AgentRoutine routine;
    routine.scheduledFrom = utc("2026-01-05T10:00:30.000Z");
    routine.triggers = {AgentRoutineTrigger::schedule(QStringLiteral("@every 30m"), QStringLiteral("UTC"))};
    EXPECT_EQ(routine.nextRunDate(), utc("2026-01-05T10:30:00.000Z"));
    routine.triggers.append(AgentRoutineTrigger::at(utc("2026-01-05T10:10:00.000Z")));
    EXPECT_EQ(routine.nextRunDate(), utc("2026-01-05T10:10:00.000Z"));
    routine.triggers = {AgentRoutineTrigger::at(routine.scheduledFrom)};
    EXPECT_FALSE(routine.nextRunDate()) << "a moment equal to scheduledFrom is past";
    routine.triggers = {AgentRoutineTrigger::webhook(QStringLiteral("k"))};
    EXPECT_FALSE(routine.nextRunDate());

    routine.triggers = {AgentRoutineTrigger::schedule(QStringLiteral("0 9 * * *"), QStringLiteral("UTC"))};
    routine.setEnabled(false);
    EXPECT_FALSE(routine.nextRunDate());
    EXPECT_EQ(routine.scheduledFrom, utc("2026-01-05T10:00:30.000Z"));
    routine.setEnabled(true);
    EXPECT_EQ(routine.scheduledFrom, clock->now()) << "runs missed while off are not made up";
    routine.triggers.append(AgentRoutineTrigger::at(utc("2026-02-01T00:00:00.000Z")));
    routine.setEnabled(false);
    clock->advance(std::chrono::hours(1));
    routine.setEnabled(true);
    EXPECT_EQ(routine.scheduledFrom, utc("2026-01-05T12:00:00.000Z")) << "kept with a one-time trigger";
}
