#include "Vostrel/services/jsonvalue.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Vostrel::JSONValue;

namespace {

std::expected<JSONValue, Platform::JsonError> decode(const char *text)
{
    const auto json = Platform::decodeJSONText(QString::fromUtf8(text));
    EXPECT_TRUE(json.has_value()) << text;
    return JSONValue::fromJson(json.value_or(QJsonValue()));
}

} // namespace

TEST(JSONValue, DecodesEachShapeToItsCase)
{
    const struct
    {
        const char *json;
        JSONValue expected;
    } cases[] = {
        {"true", JSONValue::boolean(true)},
        {"false", JSONValue::boolean(false)},
        {"1", JSONValue::number(1.0)},
        {"-2.5e3", JSONValue::number(-2500)},
        {"\"1\"", JSONValue::string(u"1"_qs)},
        {"null", JSONValue::null()},
        {"[]", JSONValue::array({})},
        {"{}", JSONValue::object({})},
        {R"({"a":[{"b":null,"c":[1,"x",true]}]})",
         JSONValue::object({{u"a"_qs, JSONValue::array({JSONValue::object(
                                          {{u"b"_qs, JSONValue::null()},
                                           {u"c"_qs, JSONValue::array({JSONValue::number(1), JSONValue::string(u"x"_qs),
                                                                       JSONValue::boolean(true)})}})})}})},
    };
    for (const auto &c : cases) {
        const auto value = decode(c.json);
        ASSERT_TRUE(value.has_value()) << c.json;
        EXPECT_EQ(*value, c.expected) << c.json;
    }
    EXPECT_NE(*decode("true"), JSONValue::number(1));
}

TEST(JSONValue, UndefinedIsUnsupported)
{
    const auto value = JSONValue::fromJson(QJsonValue(QJsonValue::Undefined));
    ASSERT_FALSE(value.has_value());
    EXPECT_EQ(value.error().message, u"Unsupported JSON value."_qs);
}

TEST(JSONValue, EncodesBackToTheSameContent)
{
    const char *texts[] = {R"({"a":[{"b":null,"c":[1,"x",true]}],"z":-0.5})", R"([3,{"k":"v"},[]])", R"("text")",
                           "null"};
    for (const char *text : texts) {
        const auto value = decode(text);
        ASSERT_TRUE(value.has_value()) << text;
        const auto encoded = Platform::encodeJSONText(value->toJson());
        ASSERT_TRUE(encoded.has_value()) << text;
        EXPECT_EQ(*encoded, QString::fromUtf8(text));
        const auto again = JSONValue::fromJson(*Platform::decodeJSONText(*encoded));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, *value);
    }
    EXPECT_FALSE(Platform::encodeJSONText(JSONValue::number(std::nan("")).toJson()).has_value());
}

TEST(JSONValue, Equality)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(JSONValue::number(nan), JSONValue::number(nan));
    EXPECT_EQ(JSONValue::number(0.0), JSONValue::number(-0.0));
    EXPECT_NE(JSONValue::number(1), JSONValue::boolean(true));
    EXPECT_NE(JSONValue::string(u""_qs), JSONValue::null());
    EXPECT_EQ(JSONValue::null(), JSONValue());
    EXPECT_NE(JSONValue::array({JSONValue::number(1), JSONValue::number(2)}),
              JSONValue::array({JSONValue::number(2), JSONValue::number(1)}));
    EXPECT_NE(JSONValue::object({{u"a"_qs, JSONValue::null()}}), JSONValue::object({}));
}

TEST(JSONValue, IntValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        JSONValue value;
        std::optional<qint64> expected;
    } cases[] = {
        {JSONValue::number(2.5), 3},
        {JSONValue::number(-2.5), -3},
        {JSONValue::number(-0.5), -1},
        {JSONValue::number(2.4), 2},
        {JSONValue::number(42), 42},
        {JSONValue::number(1e19), std::nullopt},
        {JSONValue::number(9223372036854775808.0), std::nullopt},
        {JSONValue::number(-9223372036854775808.0), std::numeric_limits<qint64>::min()},
        {JSONValue::number(nan), std::nullopt},
        {JSONValue::number(std::numeric_limits<double>::infinity()), std::nullopt},
        {JSONValue::string(u"1"_qs), std::nullopt},
        {JSONValue::boolean(true), std::nullopt},
        {JSONValue::null(), std::nullopt},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].value.intValue(), cases[i].expected) << "case " << i;
}

TEST(JSONValue, ValueForKey)
{
    const JSONValue object = JSONValue::object({{u"a"_qs, JSONValue::number(1)}, {u"n"_qs, JSONValue::null()}});
    EXPECT_EQ(object.valueForKey(u"a"_qs), JSONValue::number(1));
    EXPECT_TRUE(object.valueForKey(u"n"_qs).isNull());
    EXPECT_TRUE(object.valueForKey(u"A"_qs).isNull());
    EXPECT_TRUE(JSONValue::object({}).valueForKey(u"a"_qs).isNull());
    EXPECT_TRUE(JSONValue::array({JSONValue::number(1)}).valueForKey(u"0"_qs).isNull());
    EXPECT_TRUE(JSONValue::string(u"a"_qs).valueForKey(u"a"_qs).isNull());
}

TEST(JSONValue, FromUntypedParserOutput)
{
    EXPECT_EQ(JSONValue::fromAny(QVariant()), JSONValue::null());
    EXPECT_EQ(JSONValue::fromAny(QVariant::fromValue(nullptr)), JSONValue::null());
    EXPECT_EQ(JSONValue::fromAny(QVariant(true)), JSONValue::boolean(true));
    EXPECT_EQ(JSONValue::fromAny(QVariant(1)), JSONValue::number(1.0));
    EXPECT_EQ(JSONValue::fromAny(QVariant(qint64(7))), JSONValue::number(7.0));
    EXPECT_EQ(JSONValue::fromAny(QVariant(u"s"_qs)), JSONValue::string(u"s"_qs));
    EXPECT_EQ(JSONValue::fromAny(QVariant(QDate(2026, 1, 2))), JSONValue::string(u"2026-01-02"_qs));

    const char *text = R"({"args":{"deep":[{"none":null,"ok":false}],"ids":["a","b"],"limit":5}})";
    const QVariant parsed = QJsonDocument::fromJson(text).toVariant();
    const JSONValue value = JSONValue::fromAny(parsed);
    EXPECT_EQ(value.valueForKey(u"args"_qs).valueForKey(u"limit"_qs).intValue(), 5);
    const auto direct = decode(text);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(value, *direct);
    EXPECT_EQ(*Platform::encodeJSONText(value.toJson()), QString::fromUtf8(text));
}
