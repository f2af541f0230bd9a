#include "platform/backend/backendclient.h"
#include "platform/clock.h"
#include "platform/settings.h"

#include "support/backendpeer.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class BackendClientTest : public ::testing::Test
{
protected:
    BackendClientTest() : client(peer.url(), peer.apiKey())
    {
        client.setSession(BackendSession{peer.token(), QStringLiteral("user-1")});
    }

    template<typename T>
    T wait(std::optional<T> &slot)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return slot.has_value(); }, 10000));
        return slot.value_or(T(std::unexpected(BackendError{BackendError::Kind::Network, 0, std::nullopt, "no answer", {}, {}})));
    }

    std::expected<void, BackendError> call(const std::function<void(BackendClient::Done)> &start)
    {
        std::optional<std::expected<void, BackendError>> result;
        start([&](std::expected<void, BackendError> r) { result = r; });
        return wait(result);
    }

    std::expected<QJsonArray, BackendError> selectRows(const QString &table, const QList<BackendFilter> &filters,
                                                       const QString &columns = QStringLiteral("*"),
                                                       const QString &order = {})
    {
        std::optional<std::expected<QJsonArray, BackendError>> result;
        client.select(table, filters, &context, [&](std::expected<QJsonArray, BackendError> r) { result = r; }, columns, order);
        return wait(result);
    }

    BackendPeer peer;
    BackendClient client;
    QObject context;
};

TEST_F(BackendClientTest, TableOperationsReachTheBackendInRestForm)
{
    ASSERT_TRUE(call([&](auto done) {
        client.upsert("tasks", QJsonArray{QJsonObject{{"id", "a"}, {"title", "A"}}, QJsonObject{{"id", "b"}, {"title", "B"}}},
                      &context, done);
    }));
    ASSERT_EQ(peer.rowCount("tasks"), 2);
    const auto post = peer.writeRequests().last();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.prefer, "resolution=merge-duplicates,return=minimal");

    ASSERT_TRUE(call([&](auto done) {
        client.update("tasks", QJsonObject{{"title", "A2"}}, {BackendFilter::eq("id", "a")}, &context, done);
    }));
    EXPECT_EQ(peer.row("tasks", "a")->value("title").toString(), "A2");
    EXPECT_EQ(peer.row("tasks", "b")->value("title").toString(), "B");
    EXPECT_EQ(peer.writeRequests().last().query.queryItemValue("id", QUrl::FullyDecoded), "eq.a");

    ASSERT_TRUE(call([&](auto done) { client.remove("tasks", {BackendFilter::in("id", {"a", "b"})}, &context, done); }));
    EXPECT_EQ(peer.rowCount("tasks"), 0);
    EXPECT_EQ(peer.writeRequests().last().query.queryItemValue("id", QUrl::FullyDecoded), "in.(a,b)");
}

TEST_F(BackendClientTest, SelectFiltersByTimeAndOrders)
{
    peer.putRow("tasks", {{"id", "old"}});
    const QString checkpoint = peer.putRow("tasks", {{"id", "mid"}}).value("updated_at").toString();
    peer.putRow("tasks", {{"id", "new"}, {"title", "x"}});

    auto rows = selectRows("tasks", {BackendFilter::gt("updated_at", checkpoint)});
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).toObject().value("id").toString(), "new");

    rows = selectRows("tasks", {}, QStringLiteral("id"), QStringLiteral("updated_at.desc"));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->at(0).toObject(), QJsonObject({{"id", "new"}}));
    EXPECT_EQ(rows->at(2).toObject(), QJsonObject({{"id", "old"}}));
}

TEST_F(BackendClientTest, FilterValuesWithSyntaxCharactersSurviveTheTrip)
{
    peer.putRow("tasks", {{"id", "a,b"}});
    peer.putRow("tasks", {{"id", "c+d (e)"}});
    auto rows = selectRows("tasks", {BackendFilter::in("id", {"a,b", "c+d (e)"})});
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 2);
    rows = selectRows("tasks", {BackendFilter::eq("id", "c+d (e)")});
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 1);
}

TEST_F(BackendClientTest, FailuresAreTyped)
{
    peer.refuse("tasks", "dup", "23505", 409, "duplicate key value");
    auto refused = call([&](auto done) { client.upsert("tasks", QJsonArray{QJsonObject{{"id", "dup"}}}, &context, done); });
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, BackendError::Kind::Rest);
    EXPECT_EQ(refused.error().code, QStringLiteral("23505"));
    EXPECT_EQ(refused.error().httpStatus, 409);
    EXPECT_EQ(refused.error().message, "duplicate key value");

    peer.failNext(500);
    auto server = call([&](auto done) { client.upsert("tasks", QJsonArray{QJsonObject{{"id", "x"}}}, &context, done); });
    ASSERT_FALSE(server.has_value());
    EXPECT_EQ(server.error().kind, BackendError::Kind::Http);
    EXPECT_EQ(server.error().httpStatus, 500);
    EXPECT_EQ(peer.rowCount("tasks"), 0);

    client.setSession(BackendSession{QStringLiteral("stale"), QStringLiteral("user-1")});
    auto unauthorised = call([&](auto done) { client.upsert("tasks", QJsonArray{QJsonObject{{"id", "x"}}}, &context, done); });
    ASSERT_FALSE(unauthorised.has_value());
    EXPECT_EQ(unauthorised.error().httpStatus, 401);

    client.setSession(std::nullopt);
    const int before = int(peer.requests().size());
    auto anonymous = call([&](auto done) { client.upsert("tasks", QJsonArray{QJsonObject{{"id", "x"}}}, &context, done); });
    ASSERT_FALSE(anonymous.has_value());
    EXPECT_EQ(anonymous.error().kind, BackendError::Kind::NotSignedIn);
    EXPECT_EQ(peer.requests().size(), before); // nothing was sent
}

TEST_F(BackendClientTest, AnUnansweredRequestTimesOutOnTheClock)
{
    ScopedManualClock clock;
    client.setTimeout(std::chrono::seconds(10));
    peer.hangNext();
    std::optional<std::expected<void, BackendError>> result;
    client.upsert("tasks", QJsonArray{QJsonObject{{"id", "x"}}}, &context, [&](auto r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.requests().size() == 1; }, 5000));
    clock->advance(std::chrono::seconds(9));
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error().kind, BackendError::Kind::Timeout);
}

TEST_F(BackendClientTest, NoAnswerAfterTheContextIsGone)
{
    bool called = false;
    {
        QObject shortLived;
        client.upsert("tasks", QJsonArray{QJsonObject{{"id", "x"}}}, &shortLived, [&](auto) { called = true; });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.rowCount("tasks") == 1; }, 5000));
    // A later call's answer comes after the first one's would have.
    ASSERT_TRUE(call([&](auto done) { client.upsert("tasks", QJsonArray{QJsonObject{{"id", "y"}}}, &context, done); }));
    EXPECT_FALSE(called);
}

TEST(BackendClientSettingsTest, AddressAndKeyComeFromSettings)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("settings.json"));
    const struct
    {
        QJsonValue url;
        QJsonValue key;
        bool ok;
    } cases[] = {
        {"https://project.example.co", "public", true},
        {QJsonValue(), "public", false},
        {"https://project.example.co", QJsonValue(), false},
        {"not a url", "public", false},
        {"ftp://project.example.co", "public", false},
    };
    for (const auto &c : cases) {
        settings.setValue("backendProjectURL", c.url);
        settings.setValue("backendPublicKey", c.key);
        auto client = BackendClient::fromSettings(settings);
        EXPECT_EQ(client.has_value(), c.ok) << c.url.toString().toStdString();
        if (client) {
            EXPECT_EQ((*client)->baseUrl(), QUrl("https://project.example.co"));
            EXPECT_EQ((*client)->publicKey(), "public");
        } else {
            EXPECT_EQ(client.error().kind, BackendError::Kind::NotConfigured);
        }
    }
}

TEST(BackendFilterTest, QueryValues)
{
    EXPECT_EQ(BackendFilter::eq("id", "x").queryValue(), "eq.x");
    EXPECT_EQ(BackendFilter::gt("updated_at", "2026-01-01T00:00:00Z").queryValue(), "gt.2026-01-01T00:00:00Z");
    EXPECT_EQ(BackendFilter::in("id", {"a", "b"}).queryValue(), "in.(a,b)");
    EXPECT_EQ(BackendFilter::in("id", {"a,b", "q\"x"}).queryValue(), "in.(\"a,b\",\"q\\\"x\")");
}

} // namespace
