#include "Vostrel/records/locationdata.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using Vostrel::LocationData;
using Vostrel::MapItem;

TEST(LocationData, FromMapItemFillsMissingPartsWithDefaults)
{
    struct Case
    {
        const char *what;
        MapItem item;
        LocationData expected;
    };
    const Case cases[] = {
        {"full", MapItem(MapItem::Coordinate{50.08, 14.42}, QStringLiteral("Prague")),
         LocationData(50.08, 14.42, QStringLiteral("Prague"))},
        {"no location", MapItem(std::nullopt, QStringLiteral("Somewhere")),
         LocationData(0, 0, QStringLiteral("Somewhere"))},
        {"no name", MapItem(MapItem::Coordinate{-33.9, 151.2}, std::nullopt),
         LocationData(-33.9, 151.2, QStringLiteral("N/A"))},
        {"nothing", MapItem(), LocationData(0, 0, QStringLiteral("N/A"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LocationData::fromMapItem(c.item), c.expected);
    }
}

TEST(LocationData, ToMapItemKeepsAnAbsentName)
{
    const MapItem item = LocationData(1.5, 2.5).toMapItem();
    ASSERT_TRUE(item.coordinate().has_value());
    EXPECT_EQ(item.coordinate()->latitude, 1.5);
    EXPECT_EQ(item.coordinate()->longitude, 2.5);
    EXPECT_EQ(item.name(), std::nullopt);
}

TEST(LocationData, CodedFormLeavesOutAnAbsentName)
{
    const QJsonObject unnamed = LocationData(1, 2).toJson().toObject();
    EXPECT_EQ(unnamed.keys(), QStringList({"latitude", "longitude"}));
    const QJsonObject named = LocationData(1, 2, QStringLiteral("Home")).toJson().toObject();
    EXPECT_EQ(named.value("name").toString(), QStringLiteral("Home"));

    for (const LocationData &value : {LocationData(1, 2), LocationData(-0.5, 179.25, QStringLiteral("x"))}) {
        const auto decoded = LocationData::fromJson(value.toJson());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, value);
    }
}

TEST(LocationData, ReadingNeedsBothCoordinatesAsNumbers)
{
    const std::pair<const char *, bool> cases[] = {
        {R"({"latitude":1,"longitude":2})", true},
        {R"({"latitude":1,"longitude":2,"name":null})", true},
        {R"({"latitude":1,"longitude":2,"unknown":"x"})", true},
        {R"({"longitude":2})", false},
        {R"({"latitude":1})", false},
        {R"({"latitude":"1","longitude":2})", false},
        {R"({"latitude":1,"longitude":2,"name":5})", false},
    };
    for (const auto &[json, readable] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(LocationData::fromJson(QJsonDocument::fromJson(json).object()).has_value(), readable);
    }
    EXPECT_FALSE(LocationData::fromJson(QJsonValue(3)).has_value());
}

TEST(LocationData, EqualityAndHashCoverTheName)
{
    const LocationData named(1, 2, QStringLiteral("x"));
    const LocationData unnamed(1, 2);
    EXPECT_NE(named, unnamed);
    EXPECT_EQ(unnamed, LocationData(1, 2));
    EXPECT_EQ(qHash(unnamed), qHash(LocationData(1, 2)));
    // Negative zero is the same coordinate and must land in the same hash bucket.
    EXPECT_EQ(LocationData(-0.0, 0.0), LocationData(0.0, 0.0));
    EXPECT_EQ(qHash(LocationData(-0.0, 0.0)), qHash(LocationData(0.0, 0.0)));
}
