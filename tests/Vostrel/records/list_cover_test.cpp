#include "Vostrel/records/cover.h"
#include "Vostrel/store/jsoncolumn.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using Vostrel::Cover;
using Vostrel::CoverSource;

namespace list_cover_test {

QJsonValue parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(ListCover, ColumnTextHasSortedKeysAndLeavesOutAbsentCredits)
{
    const std::pair<Cover, const char *> cases[] = {
        {Cover{{}, {}, CoverSource::resourceName(QStringLiteral("dunes"))}, R"({"source":{"resourceName":{"_0":"dunes"}}})"},
        {Cover{QStringLiteral("Ann"), QStringLiteral("https://u/ann"), CoverSource::urlString(QStringLiteral("https://p/1.jpg"))},
         R"({"authorName":"Ann","authorURL":"https:\/\/u\/ann","source":{"urlString":{"_0":"https:\/\/p\/1.jpg"}}})"},
        {Cover{QStringLiteral("Ann"), {}, CoverSource::urlString(QString())}, R"({"authorName":"Ann","source":{"urlString":{"_0":""}}})"},
    };
    for (const auto &[cover, text] : cases) {
        EXPECT_EQ(Vostrel::jsonColumnText(cover), QString::fromLatin1(text));
        auto back = Cover::fromJson(cover.toJson(Platform::JsonCoder::row()), Platform::JsonCoder::row());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, cover);
    }
}

TEST(ListCover, EqualityComparesEveryField)
{
    const Cover base{QStringLiteral("Ann"), {}, CoverSource::resourceName(QStringLiteral("a"))};
    EXPECT_EQ(base, (Cover{QStringLiteral("Ann"), {}, CoverSource::resourceName(QStringLiteral("a"))}));
    EXPECT_NE(base, (Cover{{}, {}, CoverSource::resourceName(QStringLiteral("a"))}));
    EXPECT_NE(base, (Cover{QStringLiteral("Ann"), QString(), CoverSource::resourceName(QStringLiteral("a"))}));
    EXPECT_NE(base, (Cover{QStringLiteral("Ann"), {}, CoverSource::urlString(QStringLiteral("a"))}));
    EXPECT_NE(base, (Cover{QStringLiteral("Ann"), {}, CoverSource::resourceName(QStringLiteral("b"))}));
}

TEST(ListCover, DecodingTable)
{
    const char *invalidKeys = "Invalid number of keys found, expected one.";
    struct Case
    {
        const char *json;
        std::optional<Cover> expected;
        const char *message = nullptr;
    };
    const Case cases[] = {
        {R"({"source":{"resourceName":{"_0":"a"},"other":1}})", Cover{{}, {}, CoverSource::resourceName(QStringLiteral("a"))}},
        {R"({"source":{"urlString":{"_0":"u"}},"authorName":null,"authorURL":"x"})",
         Cover{{}, QStringLiteral("x"), CoverSource::urlString(QStringLiteral("u"))}},
        {R"({"source":{"resourceName":{"_0":"a"},"urlString":{"_0":"u"}}})", std::nullopt, invalidKeys},
        {R"({"source":{}})", std::nullopt, invalidKeys},
        {R"({"source":{"other":{"_0":"a"}}})", std::nullopt, invalidKeys},
        {R"({"authorName":"Ann"})", std::nullopt},
        {R"({"source":{"resourceName":{}}})", std::nullopt},
        {R"({"source":{"resourceName":{"_0":3}}})", std::nullopt},
        {R"({"source":{"resourceName":"a"}})", std::nullopt},
        {R"({"source":{"resourceName":{"_0":"a"}},"authorName":5})", std::nullopt},
    };
    for (const Case &c : cases) {
        auto decoded = Cover::fromJson(parse(c.json), Platform::JsonCoder::row());
        ASSERT_EQ(decoded.has_value(), c.expected.has_value()) << c.json;
        if (c.expected) {
            EXPECT_EQ(*decoded, *c.expected) << c.json;
        } else if (c.message) {
            EXPECT_EQ(decoded.error().message, QString::fromLatin1(c.message)) << c.json;
        }
    }
    EXPECT_FALSE(Cover::fromJson(QJsonValue(QStringLiteral("dunes")), Platform::JsonCoder::row()).has_value());
}

} // namespace list_cover_test
