#include "platform/jsoncoder.h"

#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using Platform::Date;
using Platform::JsonCoder;

namespace {

QJsonValue parse(const char *json)
{
    return *Platform::decodeJSONText(QString::fromUtf8(json));
}

// A small value type written the way the program's records are.
struct Sample
{
    QString name;
    Date at;
    QJsonValue toJson(const JsonCoder &coder) const
    {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("at"), coder.encodeDate(at)}};
    }
    static std::expected<Sample, Platform::JsonError> fromJson(const QJsonValue &value, const JsonCoder &coder)
    {
        const QJsonObject object = value.toObject();
        if (!object.value(QStringLiteral("name")).isString())
            return std::unexpected(Platform::JsonError{QStringLiteral("name missing")});
        auto at = coder.decodeDate(object.value(QStringLiteral("at")));
        if (!at)
            return std::unexpected(at.error());
        return Sample{object.value(QStringLiteral("name")).toString(), *at};
    }
    bool operator==(const Sample &) const = default;
};

} // namespace

TEST(JsonText, WritesCompactSortedEscapedText)
{
    struct Case
    {
        QJsonValue value;
        const char *expected;
    } const cases[] = {
        {parse(R"({"b":1,"a":{"z":true,"c":null},"A":[]})"), R"({"A":[],"a":{"c":null,"z":true},"b":1})"},
        {QJsonValue(QStringLiteral("a/b\\c\"d")), R"("a\/b\\c\"d")"},
        {QJsonValue(QStringLiteral("line\nbreak\ttab\u0001")), R"("line\nbreak\ttab\u0001")"},
        {QJsonValue(QStringLiteral("Zürich 日本 🙂")), "\"Zürich 日本 🙂\""},
        {QJsonValue(1.5), "1.5"},
        {QJsonValue(-3), "-3"},
        {QJsonValue(0.1), "0.1"},
        {QJsonValue(1767225600.25), "1767225600.25"},
        {QJsonValue(1e300), "1e+300"},
        {parse("[1,[2,[3]],\"x\"]"), R"([1,[2,[3]],"x"])"},
        {QJsonValue(false), "false"},
        {QJsonValue(), "null"},
    };
    for (const auto &c : cases) {
        const auto text = Platform::encodeJSONText(c.value);
        ASSERT_TRUE(text.has_value()) << c.expected;
        EXPECT_EQ(*text, QString::fromUtf8(c.expected));
        // Whatever is written reads back to the same value.
        const auto back = Platform::decodeJSONText(*text);
        ASSERT_TRUE(back.has_value()) << c.expected;
        EXPECT_EQ(*back, c.value) << c.expected;
    }
}

TEST(JsonText, RefusesNumbersThatAreNotFiniteAnywhere)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QJsonValue cases[] = {
        QJsonValue(nan),
        QJsonValue(-inf),
        QJsonArray{1, QJsonArray{2, inf}},
        QJsonObject{{QStringLiteral("ok"), 1}, {QStringLiteral("deep"), QJsonObject{{QStringLiteral("x"), nan}}}},
    };
    for (const auto &value : cases)
        EXPECT_FALSE(Platform::encodeJSONText(value).has_value());
}

TEST(JsonText, ReadsAnyJsonValueAndRefusesMalformedText)
{
    EXPECT_EQ(*Platform::decodeJSONText(u"\"x\""), QJsonValue(QStringLiteral("x")));
    EXPECT_EQ(*Platform::decodeJSONText(u" 42 "), QJsonValue(42));
    EXPECT_EQ(*Platform::decodeJSONText(u"null"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(*Platform::decodeJSONText(u"{\"a\":\"\\/\"}"), QJsonValue(QJsonObject{{QStringLiteral("a"), QStringLiteral("/")}}));

    const char16_t *const bad[] = {u"", u"{", u"[1,]", u"1,2", u"{\"a\":1}x", u"'single'", u"]["};
    for (const char16_t *text : bad) {
        const auto decoded = Platform::decodeJSONText(QStringView(text));
        ASSERT_FALSE(decoded.has_value()) << QString::fromUtf16(text).toStdString();
        EXPECT_FALSE(decoded.error().message.isEmpty());
    }
}

TEST(JsonCoder, DatesInEachStyle)
{
    const Date date = *Date::parseISO8601(u"2025-01-01T00:00:00.250Z");
    EXPECT_EQ(JsonCoder().dateStyle(), JsonCoder::DateStyle::Iso8601);
    EXPECT_EQ(JsonCoder::row().encodeDate(date), QJsonValue(QStringLiteral("2025-01-01T00:00:00.250Z")));
    EXPECT_DOUBLE_EQ(JsonCoder::pasteboard().encodeDate(date).toDouble(), 757'382'400.25);

    for (const JsonCoder coder : {JsonCoder::row(), JsonCoder::pasteboard()}) {
        const auto back = coder.decodeDate(coder.encodeDate(date));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, date);
    }

    const QJsonValue badRows[] = {QJsonValue(12.0), QJsonValue(QStringLiteral("yesterday")),
                                  QJsonValue(QStringLiteral("2025-01-01")), QJsonValue()};
    for (const auto &value : badRows)
        EXPECT_FALSE(JsonCoder::row().decodeDate(value).has_value());
    const QJsonValue badPasteboard[] = {QJsonValue(QStringLiteral("2025-01-01T00:00:00Z")), QJsonValue(true), QJsonValue()};
    for (const auto &value : badPasteboard)
        EXPECT_FALSE(JsonCoder::pasteboard().decodeDate(value).has_value());
}

TEST(JsonCoder, ListsRoundTripAndStopAtTheFirstBadElement)
{
    const QList<Sample> samples = {{QStringLiteral("a"), Date::fromMicrosecondsSinceEpoch(1'000)},
                                   {QStringLiteral("b/c"), Date::fromMicrosecondsSinceEpoch(2'000'000)}};
    const QJsonArray encoded = Platform::encodeList(samples, JsonCoder::row());
    EXPECT_EQ(*Platform::encodeJSONText(encoded),
              QStringLiteral(R"([{"at":"1970-01-01T00:00:00.001Z","name":"a"},{"at":"1970-01-01T00:00:02.000Z","name":"b\/c"}])"));
    const auto decoded = Platform::decodeList<Sample>(encoded, JsonCoder::row());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, samples);

    QJsonArray broken = encoded;
    broken.append(QJsonObject{{QStringLiteral("at"), QStringLiteral("2025-01-01T00:00:00Z")}});
    const auto refused = Platform::decodeList<Sample>(broken, JsonCoder::row());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, QStringLiteral("name missing"));
    EXPECT_FALSE(Platform::decodeList<Sample>(QJsonValue(QJsonObject()), JsonCoder::row()).has_value());
}
