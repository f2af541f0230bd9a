#include "localruntime/jsonvalue.h"
#include "localruntime/usage/harnessusage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace LocalRuntime;
using Window = HarnessUsage::Window;

namespace {

JSONValue json(const char *text)
{
    const auto parsed = JSONValue::parse(QByteArray(text));
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(JSONValue());
}

Platform::Date at(double seconds)
{
    return Platform::Date::fromSecondsSinceEpoch(seconds);
}

const QString noBalance = QStringLiteral("Claude Code hasn\u2019t returned a usage balance. Reopen to retry.");
const QString noWeekly = QStringLiteral("Codex isn\u2019t reporting weekly usage right now. Reopen to retry, or check your CLI sign-in.");
const QString cursorFailure = QStringLiteral("Cursor isn\u2019t reporting usage for this plan. Reopen to retry.");

} // namespace

TEST(HarnessUsageWindows, RemainingIsKeptWithinZeroAndAHundred)
{
    EXPECT_EQ((Window{"a", "A", 120, {}}).remainingPercent(), 0);
    EXPECT_EQ((Window{"a", "A", -5, {}}).remainingPercent(), 100);
    EXPECT_EQ((Window{"a", "A", 37.5, {}}).remainingPercent(), 62.5);
    EXPECT_EQ(dateFromEpochSeconds(86400.25), at(86400.25));
    for (double bad : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300, -1e300, 9.3e18})
        EXPECT_EQ(dateFromEpochSeconds(bad), std::nullopt) << bad;
}

TEST(ClaudeUsageMapping, TurnsRateLimitsIntoWindowsInFixedOrder)
{
    struct Case
    {
        const char *name;
        const char *response;
        HarnessUsage expected;
    };
    const QString dot = QStringLiteral(" \u00b7 ");
    const Case cases[] = {
        {"all kinds",
         R"({"subscription_type": "max", "rate_limits": {
              "seven_day_sonnet": {"utilization": 5},
              "seven_day": {"utilization": 120, "resets_at": 0},
              "seven_day_opus": {"utilization": -5, "resets_at": "1970-01-02T00:00:00Z"},
              "seven_day_oauth_apps": {"utilization": 1.5, "resets_at": "soon"},
              "extra_usage": {"is_enabled": true, "utilization": 7, "resets_at": 86400.5}}})",
         {"Claude Max",
          {{"seven_day", "Weekly", 120, at(0)},
           {"seven_day_oauth_apps", "Apps" + dot + "Weekly", 1.5, std::nullopt},
           {"seven_day_opus", "Opus" + dot + "Weekly", -5, at(86400)},
           {"seven_day_sonnet", "Sonnet" + dot + "Weekly", 5, std::nullopt},
           {"extra", "Extra usage" + dot + "Monthly", 7, at(86400.5)}},
          std::nullopt}},
        {"model-scoped windows replace Opus and Sonnet",
         R"({"rate_limits": {"seven_day_opus": {"utilization": 1},
              "model_scoped": [{"display_name": "Fable", "utilization": 3}, {"utilization": 4}, {}]}})",
         {"Claude Pro", {{"model.0", "Fable" + dot + "Weekly", 3, {}}, {"model.1", "Model" + dot + "Weekly", 4, {}}}, std::nullopt}},
        {"an empty model list falls back",
         R"({"rate_limits": {"model_scoped": [], "seven_day_sonnet": {"utilization": 9}}})",
         {"Claude Pro", {{"seven_day_sonnet", "Sonnet" + dot + "Weekly", 9, {}}}, std::nullopt}},
        {"one empty model gives no window and no fallback",
         R"({"rate_limits": {"model_scoped": [{}], "seven_day_opus": {"utilization": 1}}})", {"Claude Pro", {}, noBalance}},
        {"extra usage only when switched on with a boolean",
         R"({"rate_limits": {"extra_usage": {"is_enabled": 1, "utilization": 2}}})", {"Claude Pro", {}, noBalance}},
        {"extra usage on without utilization",
         R"({"rate_limits": {"extra_usage": {"is_enabled": true}}})", {"Claude Pro", {}, noBalance}},
        {"unusable utilizations",
         R"({"rate_limits": {"seven_day": {"utilization": "50"}, "seven_day_opus": null, "seven_day_sonnet": {}}})",
         {"Claude Pro", {}, noBalance}},
        {"no rate limits", R"({"subscription_type": "team"})",
         {"Claude Team", {}, QStringLiteral("Claude Code isn\u2019t reporting usage right now. Reopen to retry, or check your CLI sign-in.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HarnessUsage usage = claudeUsage(json(c.response), "Claude Pro");
        EXPECT_EQ(usage.plan, c.expected.plan);
        EXPECT_EQ(usage.note, c.expected.note);
        ASSERT_EQ(usage.windows.size(), c.expected.windows.size());
        for (qsizetype i = 0; i < usage.windows.size(); ++i) {
            EXPECT_EQ(usage.windows[i].id, c.expected.windows[i].id);
            EXPECT_EQ(usage.windows[i].title, c.expected.windows[i].title);
            EXPECT_EQ(usage.windows[i].usedPercent, c.expected.windows[i].usedPercent);
            EXPECT_EQ(usage.windows[i].resetsAt, c.expected.windows[i].resetsAt) << usage.windows[i].id.toStdString();
        }
    }
}

TEST(CodexUsageMapping, KeepsOnlyWeeklyWindowsOfTheCodexSnapshot)
{
    struct Case
    {
        const char *name;
        const char *account;
        const char *limits;
        HarnessUsage expected;
    };
    const Case cases[] = {
        {"by limit id", R"({"type": "chatgpt", "planType": "plus"})",
         R"({"rateLimitsByLimitId": {"codex": {"primary": {"windowDurationMins": 300, "usedPercent": 12},
              "secondary": {"windowDurationMins": 10080, "usedPercent": 40, "resetsAt": 86400}}}})",
         {"ChatGPT Plus", {{"codex.secondary", "Weekly", 40, at(86400)}}, std::nullopt}},
        {"halves round to a week", R"({"planType": "pro"})",
         R"({"rateLimits": {"primary": {"windowDurationMins": 10079.5, "usedPercent": 1, "resetsAt": "tomorrow"},
              "secondary": {"windowDurationMins": 10080.4, "usedPercent": 2}}})",
         {"ChatGPT Pro", {{"codex.primary", "Weekly", 1, {}}, {"codex.secondary", "Weekly", 2, {}}}, std::nullopt}},
        {"just short of a week", R"({})", R"({"rateLimits": {"primary": {"windowDurationMins": 10079.4, "usedPercent": 1}}})",
         {"Plan unavailable", {}, noWeekly}},
        {"huge and odd numbers never become integers", R"({})",
         R"({"rateLimits": {"primary": {"windowDurationMins": 1e300, "usedPercent": 1},
              "secondary": {"windowDurationMins": -9.3e18, "usedPercent": 1}}})",
         {"Plan unavailable", {}, noWeekly}},
        {"a reset past any date is none", R"({})",
         R"({"rateLimits": {"primary": {"windowDurationMins": 10080, "usedPercent": 3, "resetsAt": 1e300}}})",
         {"Plan unavailable", {{"codex.primary", "Weekly", 3, {}}}, std::nullopt}},
        {"a non-empty map without codex ignores rateLimits", R"({})",
         R"({"rateLimitsByLimitId": {"other": {}}, "rateLimits": {"primary": {"windowDurationMins": 10080, "usedPercent": 1}}})",
         {"Plan unavailable", {}, noWeekly}},
        {"an empty map falls back", R"({})",
         R"({"rateLimitsByLimitId": {}, "rateLimits": {"primary": {"windowDurationMins": 10080, "usedPercent": 1}}})",
         {"Plan unavailable", {{"codex.primary", "Weekly", 1, {}}}, std::nullopt}},
        {"another limit id", R"({})",
         R"({"rateLimits": {"limitId": "other", "primary": {"windowDurationMins": 10080, "usedPercent": 1}}})",
         {"Plan unavailable", {}, noWeekly}},
        {"text numbers drop their window only", R"({})",
         R"({"rateLimits": {"primary": {"windowDurationMins": 10080, "usedPercent": "5"},
              "secondary": {"usedPercent": 5}}})",
         {"Plan unavailable", {}, noWeekly}},
        {"api key in any case", R"({"type": "ApiKey", "planType": "pro"})",
         R"({"rateLimits": {"primary": {"windowDurationMins": 10080, "usedPercent": 1}}})",
         {"API billing", {}, QStringLiteral("API usage is billed separately from ChatGPT subscription limits.")}},
        {"no account", "null", "null", {"Not signed in", {}, QStringLiteral("Sign in to Codex to view your plan and usage.")}},
        {"rate limits failed", R"({"planType": "plus"})", "null", {"ChatGPT Plus", {}, noWeekly}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codexUsage(json(c.account), json(c.limits)), c.expected);
    }
}

TEST(CursorUsageMapping, ReadsTheMonthlyPercentAndTheCycleEnd)
{
    struct Case
    {
        const char *body;
        std::optional<double> percent;
        std::optional<Platform::Date> resets;
    };
    const Case cases[] = {
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500}})", 25, {}},
        {R"({"planUsage": {"limit": 0, "totalPercentUsed": 12.5}})", 12.5, {}},
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500, "totalPercentUsed": 40}})", 40, {}},
        {R"({"planUsage": {"limit": 2000}})", 0, {}},
        {R"({"planUsage": {"limit": 0}})", std::nullopt, {}},
        {R"({"planUsage": {}})", std::nullopt, {}},
        {R"([])", std::nullopt, {}},
        {R"({"planUsage": {"totalPercentUsed": "40"}})", std::nullopt, {}},
        {R"({"planUsage": {"limit": 1e-320, "includedSpend": 1e300}})", std::nullopt, {}},
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500}, "billingCycleEnd": "86400000"})", 25, at(86400)},
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500}, "billingCycleEnd": 86400000})", 25, at(86400)},
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500}, "billingCycleEnd": "0"})", 25, {}},
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500}, "billingCycleEnd": -5})", 25, {}},
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500}, "billingCycleEnd": " 86400000"})", 25, {}},
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500}, "billingCycleEnd": "86400000 "})", 25, {}},
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500}, "billingCycleEnd": "1e400"})", 25, {}},
        {R"({"planUsage": {"limit": 2000, "includedSpend": 500, "billingCycleEnd": 86400000}})", 25, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        const HarnessUsage usage = cursorUsage("Cursor Pro", json(c.body));
        EXPECT_EQ(usage.plan, "Cursor Pro");
        if (!c.percent) {
            EXPECT_EQ(usage, (HarnessUsage{"Cursor Pro", {}, cursorFailure}));
            continue;
        }
        EXPECT_EQ(usage, (HarnessUsage{"Cursor Pro", {{"cursor.monthly", "Monthly", *c.percent, c.resets}}, std::nullopt}));
    }
}
