#include "Vostrel/records/changelogupdate.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace changelogupdate_test {

QJsonValue parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(ChangelogUpdate, DecodesRows)
{
    const auto full = ChangelogUpdate::fromJson(
        parse(R"({"id":"r1","number":42,"date":"2026-03-01T09:30:00.250Z","body":"Faster sync","version":"2.4"})"),
        Platform::JsonCoder::row());
    ASSERT_TRUE(full.has_value()) << qPrintable(full.error().message);
    EXPECT_EQ(full->id, "r1");
    EXPECT_EQ(full->number, 42);
    EXPECT_EQ(full->date, *Platform::Date::parseISO8601(u"2026-03-01T09:30:00.250Z"));
    EXPECT_EQ(full->body, "Faster sync");
    EXPECT_EQ(full->version, QStringLiteral("2.4"));

    for (const char *json : {R"({"id":"r2","number":-3,"date":"2026-03-01T09:30:00Z","body":""})",
                             R"({"id":"r2","number":-3,"date":"2026-03-01T09:30:00Z","body":"","version":null})"}) {
        const auto decoded = ChangelogUpdate::fromJson(parse(json), Platform::JsonCoder::row());
        ASSERT_TRUE(decoded.has_value()) << json;
        EXPECT_EQ(decoded->number, -3);
        EXPECT_FALSE(decoded->version.has_value());
    }
}

TEST(ChangelogUpdate, DatesFollowTheCallersCoder)
{
    const auto decoded = ChangelogUpdate::fromJson(parse(R"({"id":"r","number":1,"date":0,"body":"b"})"),
                                                   Platform::JsonCoder::pasteboard());
    ASSERT_TRUE(decoded.has_value()) << qPrintable(decoded.error().message);
    EXPECT_EQ(decoded->date, Platform::Date::fromSecondsSinceReferenceDate(0));
    EXPECT_FALSE(ChangelogUpdate::fromJson(parse(R"({"id":"r","number":1,"date":0,"body":"b"})"),
                                           Platform::JsonCoder::row())
                     .has_value());
}

TEST(ChangelogUpdate, RefusesIncompleteOrWrongRows)
{
    const char *cases[] = {
        R"({"id":"r","date":"2026-03-01T09:30:00Z","body":"b"})",
        R"({"number":1,"date":"2026-03-01T09:30:00Z","body":"b"})",
        R"({"id":"r","number":1,"body":"b"})",
        R"({"id":"r","number":1,"date":"2026-03-01T09:30:00Z"})",
        R"({"id":"r","number":1.5,"date":"2026-03-01T09:30:00Z","body":"b"})",
        R"({"id":"r","number":"1","date":"2026-03-01T09:30:00Z","body":"b"})",
        R"({"id":"r","number":1,"date":"yesterday","body":"b"})",
        R"({"id":"r","number":1,"date":"2026-03-01T09:30:00Z","body":"b","version":2})",
        R"({"id":"r","number":1e300,"date":"2026-03-01T09:30:00Z","body":"b"})",
    };
    for (const char *json : cases)
        EXPECT_FALSE(ChangelogUpdate::fromJson(parse(json), Platform::JsonCoder::row()).has_value()) << json;
}

} // namespace changelogupdate_test
