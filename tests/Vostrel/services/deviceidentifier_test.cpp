#include "Vostrel/services/usermanager.h"
#include "platform/secretstore.h"
#include "platform/settings.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

const QString key = QStringLiteral("vostrel_device_identifier");

class DeviceIdentifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetDeviceIdentifierForTesting();
        Platform::Settings::standard().remove(key);
    }
    void TearDown() override
    {
        resetDeviceIdentifierForTesting();
        Platform::Settings::standard().remove(key);
    }
    QString load()
    {
        std::optional<QString> loaded;
        loadDeviceIdentifier(store, &context, [&](QString id) { loaded = id; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return loaded.has_value(); }, 5000));
        return loaded.value_or(QString());
    }
    std::optional<QByteArray> stored()
    {
        std::optional<std::optional<QByteArray>> value;
        store.read(key, &context, [&](auto r) { value = r.value_or(std::nullopt); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return value.has_value(); }, 5000));
        return value.value_or(std::nullopt);
    }

    Platform::SecretStore store{QStringLiteral("test"), Platform::SecretStore::Mode::MemoryOnly};
    QObject context;
};

} // namespace

TEST_F(DeviceIdentifierTest, AFirstRunMakesAnUpperCaseIdKeptOnlyInTheSecretStore)
{
    // An id given out before the store answers is the one that gets stored.
    const QString early = deviceIdentifier();
    const QString id = load();
    EXPECT_EQ(id, early);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(stored(), id.toUtf8());
    EXPECT_FALSE(Platform::Settings::standard().contains(key));
    EXPECT_EQ(deviceIdentifier(), id);
}

TEST_F(DeviceIdentifierTest, TheSecretStoreWinsAndAnEarlierSettingIsMigratedUnchanged)
{
    store.write(key, "from-the-store", &context);
    Platform::Settings::standard().setValue(key, QStringLiteral("from-settings"));
    EXPECT_EQ(load(), QStringLiteral("from-the-store"));

    resetDeviceIdentifierForTesting();
    store.write(key, "", &context); // an empty item counts as none
    EXPECT_EQ(load(), QStringLiteral("from-settings"));
    EXPECT_EQ(stored(), QByteArray("from-settings"));
    EXPECT_EQ(Platform::Settings::standard().value(key).toString(), QStringLiteral("from-settings"));
}

TEST_F(DeviceIdentifierTest, OnceLoadedTheIdNoLongerFollowsTheSetting)
{
    const QString id = load();
    Platform::Settings::standard().setValue(key, QStringLiteral("changed-later"));
    EXPECT_EQ(deviceIdentifier(), id);
    EXPECT_EQ(load(), id);
}
