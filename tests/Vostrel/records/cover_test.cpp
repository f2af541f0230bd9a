#include "Vostrel/records/cover.h"
#include "platform/jsoncoder.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace cover_test {

QJsonValue parse(const char *text)
{
    const auto value = Platform::decodeJSONText(QString::fromUtf8(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(QJsonValue());
}

TEST(Cover, EncodesOnlyPresentCreditsAndSortedSource)
{
    const Cover wallpaper{std::nullopt, std::nullopt, CoverSource::resourceName(u"dunes"_qs)};
    auto text = Platform::encodeJSONText(wallpaper.toJson({}));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, uR"({"source":{"resourceName":{"_0":"dunes"}}})"_qs);

    const Cover photo{u"Ann"_qs, u"https://x.test/ann"_qs, CoverSource::urlString(u"https://img.test/1.jpg"_qs)};
    text = Platform::encodeJSONText(photo.toJson({}));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, uR"({"authorName":"Ann","authorURL":"https:\/\/x.test\/ann","source":{"urlString":{"_0":"https:\/\/img.test\/1.jpg"}}})"_qs);
    const auto back = Cover::fromJson(photo.toJson({}), {});
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, photo);
}

TEST(Cover, DecodingTable)
{
    const struct
    {
        const char *json;
        bool ok;
        const char *error; // expected message when it fails, or nullptr for any
    } cases[] = {
        {R"({"source":{"resourceName":{"_0":"a"}}})", true, nullptr},
        {R"({"source":{"resourceName":{"_0":"a"},"other":1}})", true, nullptr},
        {R"({"source":{"urlString":{"_0":"u"}},"authorName":null})", true, nullptr},
        {R"({"source":{"resourceName":{"_0":"a"},"urlString":{"_0":"b"}}})", false,
         "Invalid number of keys found, expected one."},
        {R"({"source":{}})", false, "Invalid number of keys found, expected one."},
        {R"({"source":{"other":{"_0":"a"}}})", false, "Invalid number of keys found, expected one."},
        {R"({"authorName":"x"})", false, nullptr},
        {R"({"source":{"urlString":{}}})", false, nullptr},
        {R"({"source":{"urlString":{"_0":5}}})", false, nullptr},
        {R"({"source":{"urlString":{"_0":"u"}},"authorURL":3})", false, nullptr},
        {R"([1])", false, nullptr},
    };
    for (const auto &c : cases) {
        const auto cover = Cover::fromJson(parse(c.json), {});
        EXPECT_EQ(cover.has_value(), c.ok) << c.json;
        if (!c.ok && c.error && !cover) {
            EXPECT_EQ(cover.error().message, QString::fromUtf8(c.error)) << c.json;
        }
    }
}

TEST(Cover, EqualityComparesEveryField)
{
    const Cover base{std::nullopt, std::nullopt, CoverSource::urlString(u"a"_qs)};
    Cover named = base;
    named.authorName = u"Ann"_qs;
    Cover other = base;
    other.source = CoverSource::resourceName(u"a"_qs);
    EXPECT_EQ(base, base);
    EXPECT_NE(base, named);
    EXPECT_NE(base, other); // same text, different case
}

} // namespace cover_test
