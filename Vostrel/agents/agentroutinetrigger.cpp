#include "Vostrel/agents/agentroutinetrigger.h"

#include "Vostrel/agents/agentjson.h"
#include "Vostrel/agents/cronschedule.h"
#include "Vostrel/app/globalconstants.h"
#include "platform/clock.h"
#include "platform/try.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

#include <cmath>

namespace Vostrel {

namespace {

// Unit words of the interval text; English unless the locale has its own here.
QString unitText(const QLocale &locale, qint64 count, int unit)
{
    struct Words
    {
        const char *one;
        const char *many;
    };
    static const Words english[] = {{"day", "days"}, {"hour", "hours"}, {"minute", "minutes"}};
    static const Words german[] = {{"Tag", "Tage"}, {"Stunde", "Stunden"}, {"Minute", "Minuten"}};
    const Words &words = locale.language() == QLocale::German ? german[unit] : english[unit];
    return locale.toString(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? words.one : words.many);
}

QString intervalText(double seconds, const QLocale &locale)
{
    // Whole minutes; the smallest unit shows no fraction.
    const qint64 totalMinutes = qint64(std::floor(seconds / 60.0));
    const qint64 parts[] = {totalMinutes / 1440, (totalMinutes / 60) % 24, totalMinutes % 60};
    QStringList texts;
    for (int unit = 0; unit < 3; ++unit) {
        if (parts[unit] != 0)
            texts.append(unitText(locale, parts[unit], unit));
    }
    if (texts.isEmpty())
        texts.append(unitText(locale, 0, 2));
    return texts.join(QStringLiteral(", "));
}

// Month name, day, hour and minute in the locale's order, without year or weekday.
QString onceText(const Platform::Date &date, const QLocale &locale, const QTimeZone &zone)
{
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*"));
    static const QRegularExpression year(QStringLiteral("[,.]?\\s*y+[.]?"));
    dateFormat.remove(weekday);
    dateFormat.remove(year);
    dateFormat = dateFormat.trimmed();
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[.:]?s+"));
    timeFormat.remove(seconds);
    const QDateTime local = date.toQDateTime().toTimeZone(zone);
    return locale.toString(local.date(), dateFormat) + QStringLiteral(", ") + locale.toString(local.time(), timeFormat);
}

} // namespace

AgentRoutineTrigger AgentRoutineTrigger::schedule(const QString &cron, const QString &timeZone)
{
    AgentRoutineTrigger t;
    t.kind = Kind::schedule;
    t.cron = cron;
    t.timeZone = timeZone;
    return t;
}

AgentRoutineTrigger AgentRoutineTrigger::at(const Platform::Date &date)
{
    AgentRoutineTrigger t;
    t.kind = Kind::at;
    t.date = date;
    return t;
}

AgentRoutineTrigger AgentRoutineTrigger::event(const QString &app, const QString &trigger, const QString &id,
                                               const std::optional<QString> &config,
                                               const std::optional<QString> &source)
{
    AgentRoutineTrigger t;
    t.kind = Kind::event;
    t.app = app;
    t.trigger = trigger;
    t.eventId = id;
    t.config = config;
    t.source = source;
    return t;
}

AgentRoutineTrigger AgentRoutineTrigger::webhook(const QString &key)
{
    AgentRoutineTrigger t;
    t.kind = Kind::webhook;
    t.key = key;
    return t;
}

bool AgentRoutineTrigger::operator==(const AgentRoutineTrigger &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::schedule:
        return cron == other.cron && timeZone == other.timeZone;
    case Kind::at:
        return date == other.date;
    case Kind::event:
        return app == other.app && trigger == other.trigger && eventId == other.eventId && config == other.config
               && source == other.source;
    case Kind::webhook:
        return key == other.key;
    }
    return false;
}

std::optional<double> AgentRoutineTrigger::everyInterval(const QString &text)
{
    const QString lower = text.toLower();
    if (!lower.startsWith(QLatin1String("@every ")))
        return std::nullopt;
    QString rest = lower.mid(7);
    while (!rest.isEmpty() && (rest.front() == QLatin1Char(' ') || rest.front() == QLatin1Char('\t')))
        rest.remove(0, 1);
    while (!rest.isEmpty() && (rest.back() == QLatin1Char(' ') || rest.back() == QLatin1Char('\t')))
        rest.chop(1);
    if (rest.size() < 2)
        return std::nullopt;
    const QString numberText = rest.left(rest.size() - 1);
    // The number stands right before its unit: a blank between them is no interval.
    if (numberText.isEmpty() || numberText.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double number = numberText.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number <= 0)
        return std::nullopt;
    double unit = 0;
    switch (rest.back().unicode()) {
    case 'm':
        unit = 60;
        break;
    case 'h':
        unit = 3600;
        break;
    case 'd':
        unit = 86400;
        break;
    default:
        return std::nullopt;
    }
    const double seconds = number * unit;
    // Beyond the schedule's look-ahead an interval never fires; it is no interval.
    if (!std::isfinite(seconds) || seconds > longestInterval)
        return std::nullopt;
    return seconds;
}

ScheduleCalendar AgentRoutineTrigger::scheduleCalendar(const QString &timeZone, const QLocale &locale,
                                                       const QTimeZone &currentZone)
{
    return ScheduleCalendar::forIdentifier(timeZone, locale, currentZone);
}

QUrl AgentRoutineTrigger::webhookURL(const QUrl &projectURL, const QString &key)
{
    QUrl url = projectURL;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("functions/v1/routine-webhook/") + key, QUrl::DecodedMode);
    return url;
}

std::optional<QUrl> AgentRoutineTrigger::webhookURL() const
{
    if (kind != Kind::webhook)
        return std::nullopt;
    return webhookURL(backendProjectURL(), key);
}

QString AgentRoutineTrigger::summary(const QLocale &locale, const QTimeZone &currentZone) const
{
    switch (kind) {
    case Kind::webhook:
        return QStringLiteral("When a webhook fires");
    case Kind::at:
        return QStringLiteral("Once ") + onceText(date, locale, currentZone);
    case Kind::event:
        return QStringLiteral("On ") + trigger.toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    case Kind::schedule:
        break;
    }
    const ScheduleCalendar calendar = scheduleCalendar(timeZone, locale, currentZone);
    QString text;
    if (const std::optional<double> interval = everyInterval(cron)) {
        text = QStringLiteral("Every ") + intervalText(*interval, locale);
    } else {
        text = QStringLiteral("Custom schedule");
        if (const std::optional<CronSchedule> parsed = CronSchedule::parse(cron)) {
            if (const std::optional<QString> sentence = parsed->describe(calendar))
                text = *sentence;
        }
    }
    if (timeZone != QString::fromUtf8(currentZone.id())) {
        const QString abbreviation =
            calendar.timeZone.abbreviation(Platform::Clock::current().now().toQDateTime());
        if (!abbreviation.isEmpty())
            text += QStringLiteral(" (") + abbreviation + QLatin1Char(')');
    }
    return text;
}

std::optional<Platform::Date> AgentRoutineTrigger::nextDate(const Platform::Date &after, const QLocale &locale,
                                                            const QTimeZone &currentZone) const
{
    switch (kind) {
    case Kind::event:
    case Kind::webhook:
        return std::nullopt;
    case Kind::at:
        return after < date ? std::optional<Platform::Date>(date) : std::nullopt;
    case Kind::schedule:
        break;
    }
    const ScheduleCalendar calendar = scheduleCalendar(timeZone, locale, currentZone);
    if (const std::optional<double> interval = everyInterval(cron)) {
        const double seconds = after.secondsSinceEpoch() + *interval;
        return Platform::Date::fromSecondsSinceEpoch(std::floor(seconds / 60.0) * 60.0);
    }
    const std::optional<CronSchedule> parsed = CronSchedule::parse(cron);
    if (!parsed)
        return std::nullopt;
    return parsed->nextDate(after, calendar);
}

QJsonValue AgentRoutineTrigger::toJson(const Platform::JsonCoder &coder) const
{
    switch (kind) {
    case Kind::schedule:
        return ValueCoding::keyedCase(QStringLiteral("schedule"),
                                      {{QStringLiteral("cron"), cron}, {QStringLiteral("timeZone"), timeZone}});
    case Kind::at:
        return ValueCoding::keyedCase(QStringLiteral("at"), {{QStringLiteral("date"), coder.encodeDate(date)}});
    case Kind::event: {
        QJsonObject payload{{QStringLiteral("app"), app},
                            {QStringLiteral("trigger"), trigger},
                            {QStringLiteral("id"), eventId}};
        if (config)
            payload.insert(QStringLiteral("config"), *config);
        if (source)
            payload.insert(QStringLiteral("source"), *source);
        return ValueCoding::keyedCase(QStringLiteral("event"), payload);
    }
    case Kind::webhook:
        break;
    }
    return ValueCoding::keyedCase(QStringLiteral("webhook"), {{QStringLiteral("key"), key}});
}

std::expected<AgentRoutineTrigger, Platform::JsonError> AgentRoutineTrigger::fromJson(const QJsonValue &value,
                                                                                      const Platform::JsonCoder &coder)
{
    const ValueCoding::KeyedCase found =
        VTRY(ValueCoding::singleKeyedCase(value, {u"schedule", u"at", u"event", u"webhook"}));
    const QJsonObject &payload = found.payload;
    if (found.name == u"schedule")
        return schedule(VTRY(ValueCoding::requiredString(payload, u"cron")),
                        VTRY(ValueCoding::requiredString(payload, u"timeZone")));
    if (found.name == u"at")
        return at(VTRY(AgentJson::requiredDate(payload, u"date", coder)));
    if (found.name == u"event")
        return event(VTRY(ValueCoding::requiredString(payload, u"app")),
                     VTRY(ValueCoding::requiredString(payload, u"trigger")),
                     VTRY(ValueCoding::requiredString(payload, u"id")),
                     VTRY(ValueCoding::optionalString(payload, u"config")),
                     VTRY(ValueCoding::optionalString(payload, u"source")));
    return webhook(VTRY(ValueCoding::requiredString(payload, u"key")));
}

} // namespace Vostrel
