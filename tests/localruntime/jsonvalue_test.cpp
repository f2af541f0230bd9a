#include "localruntime/jsonvalue.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using LocalRuntime::JSONValue;

TEST(JSONValue, ReadsEachKindAndTellsBooleansFromNumbers)
{
    struct Case
    {
        const char *text;
        JSONValue::Kind kind;
    };
    const Case cases[] = {
        {"true", JSONValue::Kind::boolean}, {"1", JSONValue::Kind::number},   {"1.5e3", JSONValue::Kind::number},
        {"\"a/b\"", JSONValue::Kind::string}, {"null", JSONValue::Kind::null}, {"[1,true]", JSONValue::Kind::array},
        {"{\"a\":{}}", JSONValue::Kind::object},
    };
    for (const Case &c : cases) {
        const auto value = JSONValue::parse(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->kind(), c.kind) << c.text;
    }
    EXPECT_EQ(JSONValue::parse("true")->boolean(), true);
    EXPECT_EQ(JSONValue::parse("1")->number(), 1.0);
    EXPECT_FALSE(JSONValue::parse("1")->boolean().has_value());
}

TEST(JSONValue, RefusesWhatIsNotOneJsonValue)
{
    for (const char *text : {"", "{", "1 2", "nul", "{\"a\":}", "[1,]", "\xff"}) {
        const auto value = JSONValue::parse(text);
        ASSERT_FALSE(value.has_value()) << text;
        EXPECT_EQ(value.error(), QStringLiteral("Unsupported JSON value."));
    }
}

TEST(JSONValue, NestedTreesSurviveBothDirections)
{
    const QByteArray text = R"({"a":[1,"x",null,{"b":false,"c":[[]]}],"d":{"e":-2.5},"f":"/path"})";
    const JSONValue value = *JSONValue::parse(text);
    EXPECT_EQ(JSONValue::fromJson(value.toJson()), value);
    EXPECT_EQ(*JSONValue::parse(value.serialize()), value);
    // "/" stays as it is in the compact text.
    EXPECT_TRUE(value.serialize().contains("\"/path\""));
    EXPECT_EQ(value[QStringLiteral("d")][QStringLiteral("e")].number(), -2.5);
    EXPECT_TRUE(value[QStringLiteral("missing")].isNull());
}

TEST(JSONValue, NullIsWrittenAsJsonNull)
{
    EXPECT_EQ(JSONValue().serialize(), "null");
    EXPECT_TRUE(JSONValue().toJson().isNull());
    EXPECT_EQ(JSONValue(JSONValue::Object{{QStringLiteral("a"), JSONValue()}}).serialize(), "{\"a\":null}");
}

TEST(JSONValue, LargeIntegersLosePrecisionAsDoubles)
{
    const JSONValue value = *JSONValue::parse("9007199254740993");
    EXPECT_EQ(value.number(), 9007199254740992.0);
}

TEST(JSONValue, CheckedIntegerRefusesWhatCannotBeAnInteger)
{
    struct Case
    {
        double value;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {1.0, 1},
        {0.6, 1},
        {-0.5, -1},
        {2.5, 3},
        {-7.0, -7},
        {9.2e18, qint64(9.2e18)},
        {9.3e18, std::nullopt},
        {-9.3e18, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LocalRuntime::checkedInteger(c.value), c.expected) << c.value;
    EXPECT_EQ(LocalRuntime::checkedInteger(70000.0, 0, 65535), std::nullopt);
    EXPECT_EQ(LocalRuntime::checkedInteger(443.0, 0, 65535), 443);
}
