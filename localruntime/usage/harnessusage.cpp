#include "localruntime/usage/harnessusage.h"

#include "localruntime/harnessstatus.h"
#include "localruntime/jsonvalue.h"

#include "runtime/runtimeharness.h"

#include <QtCore/QLocale>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace LocalRuntime {

using AgentRuntime::RuntimeHarness;

double HarnessUsage::Window::remainingPercent() const
{
    const double remaining = 100.0 - usedPercent;
    if (remaining < 0)
        return 0;
    if (remaining > 100)
        return 100;
    return remaining;
}

std::optional<Platform::Date> dateFromEpochSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return std::nullopt;
    // Beyond the year 9999 either way is no reset time anyone reports.
    const auto microseconds = checkedInteger(seconds * 1e6, -62'135'596'800'000'000LL, 253'402'300'799'000'000LL);
    if (!microseconds)
        return std::nullopt;
    return Platform::Date::fromMicrosecondsSinceEpoch(*microseconds);
}

namespace {

bool isNonEmptyObject(const JSONValue &value)
{
    return value.object() && !value.object()->isEmpty();
}

std::optional<double> finiteNumber(const JSONValue &value)
{
    const auto number = value.number();
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

const QString middleDot = QStringLiteral(" \u00b7 ");

} // namespace

HarnessUsage claudeUsage(const JSONValue &response, const QString &givenPlan)
{
    QString plan = givenPlan;
    if (const auto type = response[QStringLiteral("subscription_type")].string())
        plan = planLabel(*type, RuntimeHarness::claudeCode);
    const JSONValue &limits = response[QStringLiteral("rate_limits")];
    if (!response.isObject() || !limits.isObject())
        return {plan, {},
                QStringLiteral("Claude Code isn\u2019t reporting usage right now. Reopen to retry, or check your CLI sign-in.")};

    struct Candidate
    {
        QString id;
        QString title;
        JSONValue value;
    };
    QList<Candidate> candidates{
        {QStringLiteral("seven_day"), QStringLiteral("Weekly"), limits[QStringLiteral("seven_day")]},
        {QStringLiteral("seven_day_oauth_apps"), QStringLiteral("Apps") + middleDot + QStringLiteral("Weekly"),
         limits[QStringLiteral("seven_day_oauth_apps")]},
    };
    const JSONValue::Array *models = limits[QStringLiteral("model_scoped")].array();
    if (models && !models->isEmpty()) {
        for (qsizetype i = 0; i < models->size(); ++i) {
            const JSONValue &model = models->at(i);
            const QString name = model[QStringLiteral("display_name")].string().value_or(QStringLiteral("Model"));
            candidates.append({QStringLiteral("model.") + QString::number(i), name + middleDot + QStringLiteral("Weekly"), model});
        }
    } else {
        candidates.append({QStringLiteral("seven_day_opus"), QStringLiteral("Opus") + middleDot + QStringLiteral("Weekly"),
                           limits[QStringLiteral("seven_day_opus")]});
        candidates.append({QStringLiteral("seven_day_sonnet"), QStringLiteral("Sonnet") + middleDot + QStringLiteral("Weekly"),
                           limits[QStringLiteral("seven_day_sonnet")]});
    }
    const JSONValue &extra = limits[QStringLiteral("extra_usage")];
    if (extra.isObject() && extra[QStringLiteral("is_enabled")].boolean() == std::optional<bool>(true))
        candidates.append({QStringLiteral("extra"), QStringLiteral("Extra usage") + middleDot + QStringLiteral("Monthly"), extra});

    HarnessUsage usage{plan, {}, std::nullopt};
    for (const Candidate &candidate : candidates) {
        if (!isNonEmptyObject(candidate.value))
            continue;
        const auto used = finiteNumber(candidate.value[QStringLiteral("utilization")]);
        if (!used)
            continue;
        std::optional<Platform::Date> resets;
        const JSONValue &reset = candidate.value[QStringLiteral("resets_at")];
        if (const auto seconds = reset.number()) {
            resets = dateFromEpochSeconds(*seconds);
        } else if (const auto text = reset.string()) {
            if (const auto parsed = Platform::Date::parseISO8601(*text))
                resets = *parsed;
        }
        usage.windows.append({candidate.id, candidate.title, *used, resets});
    }
    if (usage.windows.isEmpty())
        usage.note = QStringLiteral("Claude Code hasn\u2019t returned a usage balance. Reopen to retry.");
    return usage;
}

std::optional<HarnessUsage::Window> codexWeeklyWindow(const QString &key, const JSONValue &snapshot)
{
    if (!isNonEmptyObject(snapshot))
        return std::nullopt;
    const JSONValue &window = snapshot[key];
    if (!isNonEmptyObject(window))
        return std::nullopt;
    // Outside numbers become integers only once checked to be finite and in range.
    const auto minutes = window[QStringLiteral("windowDurationMins")].number();
    if (!minutes || checkedInteger(*minutes) != std::optional<qint64>(10080))
        return std::nullopt;
    const auto used = finiteNumber(window[QStringLiteral("usedPercent")]);
    if (!used)
        return std::nullopt;
    std::optional<Platform::Date> resets;
    if (const auto seconds = window[QStringLiteral("resetsAt")].number())
        resets = dateFromEpochSeconds(*seconds);
    return HarnessUsage::Window{QStringLiteral("codex.") + key, QStringLiteral("Weekly"), *used, resets};
}

HarnessUsage codexUsage(const JSONValue &account, const JSONValue &rateLimits)
{
    if (!account.isObject())
        return {QStringLiteral("Not signed in"), {}, QStringLiteral("Sign in to Codex to view your plan and usage.")};
    const auto type = account[QStringLiteral("type")].string();
    if (type && type->toLower() == QStringLiteral("apikey"))
        return {QStringLiteral("API billing"), {}, QStringLiteral("API usage is billed separately from ChatGPT subscription limits.")};
    const auto planType = account[QStringLiteral("planType")].string();
    const QString plan = planType ? planLabel(*planType, RuntimeHarness::codex) : QStringLiteral("Plan unavailable");

    JSONValue::Object snapshots;
    if (rateLimits.isObject()) {
        const JSONValue &byId = rateLimits[QStringLiteral("rateLimitsByLimitId")];
        if (isNonEmptyObject(byId)) {
            snapshots = *byId.object();
        } else if (const JSONValue &single = rateLimits[QStringLiteral("rateLimits")]; single.isObject()) {
            snapshots.insert(single[QStringLiteral("limitId")].string().value_or(QStringLiteral("codex")), single);
        }
    }
    const JSONValue snapshot = snapshots.value(QStringLiteral("codex"));
    HarnessUsage usage{plan, {}, std::nullopt};
    for (const QString &key : {QStringLiteral("primary"), QStringLiteral("secondary")}) {
        if (auto window = codexWeeklyWindow(key, snapshot))
            usage.windows.append(*window);
    }
    if (usage.windows.isEmpty())
        usage.note = QStringLiteral("Codex isn\u2019t reporting weekly usage right now. Reopen to retry, or check your CLI sign-in.");
    return usage;
}

HarnessUsage cursorUsage(const QString &plan, const JSONValue &body)
{
    const HarnessUsage failure{plan, {}, QStringLiteral("Cursor isn\u2019t reporting usage for this plan. Reopen to retry.")};
    if (!isNonEmptyObject(body))
        return failure;
    const JSONValue &planUsage = body[QStringLiteral("planUsage")];
    if (!isNonEmptyObject(planUsage))
        return failure;
    std::optional<double> percent;
    const auto limit = planUsage[QStringLiteral("limit")].number();
    if (limit && *limit > 0)
        percent = planUsage[QStringLiteral("includedSpend")].number().value_or(0.0) / *limit * 100.0;
    if (const auto total = planUsage[QStringLiteral("totalPercentUsed")].number())
        percent = *total;
    if (!percent || !std::isfinite(*percent))
        return failure;

    std::optional<double> end;
    const JSONValue &cycleEnd = body[QStringLiteral("billingCycleEnd")];
    if (const auto number = cycleEnd.number()) {
        end = *number;
    } else if (const auto text = cycleEnd.string()) {
        // The whole text must read as a C-locale number; a blank on either side does not.
        const QByteArray bytes = text->toUtf8();
        if (!bytes.isEmpty() && !std::isspace(static_cast<unsigned char>(bytes.front()))) {
            static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
            char *stop = nullptr;
            const double value = ::strtod_l(bytes.constData(), &stop, cLocale);
            if (stop == bytes.constData() + bytes.size())
                end = value;
        }
    }
    std::optional<Platform::Date> resets;
    if (end && std::isfinite(*end) && *end > 0)
        resets = dateFromEpochSeconds(*end / 1000.0);
    return {plan, {{QStringLiteral("cursor.monthly"), QStringLiteral("Monthly"), *percent, resets}}, std::nullopt};
}

} // namespace LocalRuntime
