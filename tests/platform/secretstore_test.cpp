#include "platform/secretstore.h"

#include <QtCore/QUuid>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Run for real by tests/support/secretservice.sh, which sets VOSTREL_SECRET_STORE_TEST to
// the environment it made.
bool inEnvironment(const char *name)
{
    return qgetenv("VOSTREL_SECRET_STORE_TEST") == name;
}

class SecretStoreFixture : public ::testing::Test
{
protected:
    std::expected<std::optional<QByteArray>, SecretStoreError> read(SecretStore &store, const QString &key)
    {
        std::optional<std::expected<std::optional<QByteArray>, SecretStoreError>> result;
        store.read(key, &context, [&](auto r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(std::unexpected(SecretStoreError{"no answer"}));
    }
    std::expected<void, SecretStoreError> write(SecretStore &store, const QString &key, const QByteArray &value)
    {
        std::optional<std::expected<void, SecretStoreError>> result;
        store.write(key, value, &context, [&](auto r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(std::unexpected(SecretStoreError{"no answer"}));
    }
    std::expected<void, SecretStoreError> remove(SecretStore &store, const QString &key)
    {
        std::optional<std::expected<void, SecretStoreError>> result;
        store.remove(key, &context, [&](auto r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(std::unexpected(SecretStoreError{"no answer"}));
    }
    QObject context;
};

using SecretStoreServiceTest = SecretStoreFixture;
using SecretStoreFallbackTest = SecretStoreFixture;
using SecretStoreMemoryTest = SecretStoreFixture;

TEST_F(SecretStoreServiceTest, SecretsOutliveTheStoreObject)
{
    if (!inEnvironment("service"))
        GTEST_SKIP() << "needs the Secret Service that tests/support/secretservice.sh starts";
    const QString service = QStringLiteral("com.brenvik.Vostrel.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        SecretStore store(service);
        QSignalSpy unavailable(&store, &SecretStore::persistenceUnavailable);
        ASSERT_TRUE(read(store, "session").value() == std::nullopt);
        ASSERT_TRUE(write(store, "session", QByteArray("{\"refresh_token\":\"r1\"}\0x", 25)));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(unavailable.count(), 0);
    }
    SecretStore again(service);
    EXPECT_EQ(read(again, "session").value(), QByteArray("{\"refresh_token\":\"r1\"}\0x", 25));
    ASSERT_TRUE(write(again, "session", "replaced"));
    EXPECT_EQ(read(again, "session").value(), QByteArray("replaced"));
    ASSERT_TRUE(remove(again, "session"));
    EXPECT_EQ(read(again, "session").value(), std::nullopt);
    EXPECT_TRUE(remove(again, "session")) << "removing what is not there is no error";
}

TEST_F(SecretStoreFallbackTest, WithoutAServiceSecretsLiveForThisRunAndTheUserIsToldOnce)
{
    if (!inEnvironment("fallback"))
        GTEST_SKIP() << "needs the service-less session that tests/support/secretservice.sh makes";
    SecretStore store(QStringLiteral("com.brenvik.Vostrel.test"));
    QSignalSpy unavailable(&store, &SecretStore::persistenceUnavailable);
    ASSERT_TRUE(write(store, "session", "token"));
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(read(store, "session").value(), QByteArray("token"));
    ASSERT_TRUE(write(store, "device", "id"));
    EXPECT_EQ(read(store, "device").value(), QByteArray("id"));
    EXPECT_EQ(unavailable.count(), 1);

    SecretStore nextRun(QStringLiteral("com.brenvik.Vostrel.test"));
    EXPECT_EQ(read(nextRun, "session").value(), std::nullopt) << "nothing was kept anywhere";
}

TEST_F(SecretStoreMemoryTest, MemoryStoreAnswersLaterAndNotAfterItsContext)
{
    SecretStore store(QStringLiteral("memory"), SecretStore::Mode::MemoryOnly);
    ASSERT_TRUE(write(store, "k", "v"));
    EXPECT_EQ(read(store, "k").value(), QByteArray("v"));
    bool answered = false;
    {
        QObject gone;
        store.read("k", &gone, [&](auto) { answered = true; });
    }
    QTest::qWait(10);
    EXPECT_FALSE(answered);
}

} // namespace
