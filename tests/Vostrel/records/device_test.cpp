#include "Vostrel/records/device.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

Platform::RowCursor row(const QVariant &id, const QVariant &platform, const QVariant &name, const QVariant &model,
                        const QVariant &remote)
{
    return Platform::RowCursor({"device_id", "platform", "name", "model", "remote_control"},
                               {id, platform, name, model, remote});
}

const QVariant null;

} // namespace

TEST(DeviceModel, RawValuesAndSymbols)
{
    struct Case
    {
        DeviceModel model;
        const char *raw;
        const char *symbol;
    };
    const Case cases[] = {
        {DeviceModel::macBook, "macbook", "macbook"},
        {DeviceModel::iMac, "imac", "desktopcomputer"},
        {DeviceModel::macMini, "macmini", "macmini.fill"},
        {DeviceModel::macStudio, "macstudio", "macstudio.fill"},
        {DeviceModel::macPro, "macpro", "macpro.gen3.fill"},
        {DeviceModel::iPhone, "iphone", "iphone"},
        {DeviceModel::iPad, "ipad", "ipad"},
    };
    ASSERT_EQ(allDeviceModels().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < allDeviceModels().size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(allDeviceModels()[i], c.model);
        EXPECT_EQ(toString(c.model), QString::fromUtf8(c.raw));
        EXPECT_EQ(deviceModelFromString(QString::fromUtf8(c.raw)), c.model);
        EXPECT_EQ(systemSymbolName(c.model), QString::fromUtf8(c.symbol));
    }
    for (const char *text : {"MacBook", "macBook", "IPHONE", "", "mac"})
        EXPECT_FALSE(deviceModelFromString(QString::fromUtf8(text)).has_value()) << text;
}

TEST(Device, ReadsRows)
{
    struct Case
    {
        Platform::RowCursor cursor;
        Device expected;
        const char *title;
        const char *symbol;
    };
    const Case cases[] = {
        {row("d1", "macos", "Work Mac", "macstudio", 1),
         Device("d1", QStringLiteral("macos"), QStringLiteral("Work Mac"), DeviceModel::macStudio, true), "Work Mac",
         "macstudio.fill"},
        {row("d2", null, null, null, null), Device("d2"), "Mac", "macbook"},
        // A model written with capitals names no model and is pictured as a MacBook.
        {row("d3", "macos", "Laptop", "MacBook", 0),
         Device("d3", QStringLiteral("macos"), QStringLiteral("Laptop"), std::nullopt, false), "Laptop", "macbook"},
        {row("d4", "ios", "", "iphone", null), Device("d4", QStringLiteral("ios"), QString(), DeviceModel::iPhone),
         "", "iphone"},
    };
    for (const Case &c : cases) {
        const auto device = Device::fromRow(c.cursor);
        ASSERT_TRUE(device.has_value()) << qPrintable(device.error().message);
        EXPECT_EQ(*device, c.expected);
        EXPECT_EQ(device->pickerEntryTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(device->selectedTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(device->pickerEntryIcon(), Icon::systemSymbol(QString::fromUtf8(c.symbol)));
        EXPECT_EQ(device->selectedIcon(), device->pickerEntryIcon());
        EXPECT_FALSE(device->pickerSubtitle().has_value());
        EXPECT_FALSE(device->tint().has_value());
    }
}

TEST(Device, RefusesRowsWithoutAnId)
{
    EXPECT_FALSE(Device::fromRow(row(null, "macos", "Mac", "macbook", 1)).has_value());
    EXPECT_FALSE(Device::fromRow(Platform::RowCursor({"platform", "name", "model", "remote_control"},
                                                     {"macos", "Mac", "macbook", 1}))
                     .has_value());
}

TEST(Device, PickerTexts)
{
    EXPECT_EQ(Device::pickerTitle(), "Runs on");
    EXPECT_EQ(Device::pickerIcon(), Icon::symbol("ryx.route.fill"));
}

TEST(Device, EqualityAndHashCoverEveryField)
{
    const Device base("d", QStringLiteral("macos"), QStringLiteral("Mac"), DeviceModel::macBook, true);
    const Device variants[] = {
        Device("e", QStringLiteral("macos"), QStringLiteral("Mac"), DeviceModel::macBook, true),
        Device("d", std::nullopt, QStringLiteral("Mac"), DeviceModel::macBook, true),
        Device("d", QStringLiteral("macos"), std::nullopt, DeviceModel::macBook, true),
        Device("d", QStringLiteral("macos"), QStringLiteral("Mac"), DeviceModel::iMac, true),
        Device("d", QStringLiteral("macos"), QStringLiteral("Mac"), DeviceModel::macBook, false),
        Device("d", QStringLiteral("macos"), QStringLiteral("Mac"), DeviceModel::macBook, std::nullopt),
    };
    for (const Device &other : variants) {
        EXPECT_NE(base, other);
        EXPECT_NE(qHash(base), qHash(other));
    }
    EXPECT_EQ(qHash(base), qHash(Device("d", QStringLiteral("macos"), QStringLiteral("Mac"), DeviceModel::macBook, true)));
}
