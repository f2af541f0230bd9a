#include "Vostrel/records/tasksource.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using Vostrel::TaskSource;

namespace {

std::expected<TaskSource, Platform::JsonError> read(const char *json)
{
    return TaskSource::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

} // namespace

TEST(TaskSource, AppOnlyReadsAndWritesBackAsAppOnly)
{
    const auto source = read(R"({"app":"slack"})");
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->app(), QStringLiteral("slack"));
    EXPECT_EQ(source->url(), std::nullopt);
    EXPECT_EQ(source->accepted(), std::nullopt);
    EXPECT_EQ(source->toJson().toObject().keys(), QStringList({"app"}));
}

TEST(TaskSource, RoundTripsEveryField)
{
    const TaskSource full(QStringLiteral("linear"), QStringLiteral("https://linear.app/i/1"), false);
    const auto decoded = TaskSource::fromJson(full.toJson());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, full);
    EXPECT_EQ(qHash(*decoded), qHash(full));
}

TEST(TaskSource, RefusesDocumentsWithoutAppOrWithMistypedValues)
{
    for (const char *json : {R"({"url":"x"})", R"({"app":3})", R"({"app":"x","url":1})",
                             R"({"app":"x","accepted":"yes"})"}) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(read(json).has_value());
    }
    EXPECT_TRUE(read(R"({"app":"x","unknown":[1,2]})").has_value());
}

TEST(TaskSource, AbsentAndFalseAcceptanceAreDifferentValuesButBothNotAccepted)
{
    const TaskSource absent(QStringLiteral("mail"));
    const TaskSource no(QStringLiteral("mail"), std::nullopt, false);
    const TaskSource yes(QStringLiteral("mail"), std::nullopt, true);
    EXPECT_NE(absent, no);
    EXPECT_NE(no, yes);
    EXPECT_FALSE(absent.isAccepted());
    EXPECT_FALSE(no.isAccepted());
    EXPECT_TRUE(yes.isAccepted());
    EXPECT_NE(qHash(absent), qHash(no));
}

TEST(TaskSource, TagLabelAndLogoName)
{
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"slack", "From Slack", "SlackLogo"},
        {"google calendar", "From Google calendar", "GooglecalendarLogo"},
        {"Linear", "From Linear", "LinearLogo"},
        {"", "From ", "Logo"},
    };
    for (const auto &[app, label, logo] : cases) {
        const TaskSource source{QString::fromUtf8(app)};
        EXPECT_EQ(source.label(), QString::fromUtf8(label));
        EXPECT_EQ(source.logoName(), QString::fromUtf8(logo));
    }
}
