#pragma once

#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/analytics.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/secretstore.h"
#include "platform/settings.h"
#include "platform/sync/syncdatabase.h"

#include "support/backendpeer.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// The account managers wired as the application wires them, over an in-memory synchronised
// store, a loopback backend and a secret store kept in memory.
class AccountTest : public ::testing::Test
{
protected:
    static inline const BackendPeer::User ada{QStringLiteral("6f0c1f38-3b6a-4a58-9f3e-0d5b2a9c7e11"),
                                              QStringLiteral("ada@example.com")};

    AccountTest()
    {
        auto opened = Platform::SyncDatabase::open(Vostrel::makeLocalSchema(), QStringLiteral(":memory:"));
        EXPECT_TRUE(opened.has_value());
        if (opened)
            database = std::move(*opened);
        data.syncManager()->setDatabase(database.get());
        Vostrel::BatchSaveManager::shared().setDatabase(&database->database());
        data.setUserManager(&users);
        data.setWorkspaceManager(&workspaces);
        data.setToastManager(&toasts);
        workspaces.setDataManager(&data);
        workspaces.setUserManager(&users);
        users.setDataManager(&data);
        users.setWorkspaceManager(&workspaces);
        users.setToastManager(&toasts);
        users.setSecretStore(&secrets);
        users.setBackendClient(&client);
        Platform::Settings::standard().remove(Vostrel::WorkspaceManager::activeWorkspaceIdKey);
        Platform::Analytics::shared().clear();
    }
    ~AccountTest() override
    {
        Vostrel::BatchSaveManager::shared().flushAndWait();
        Vostrel::BatchSaveManager::shared().setDatabase(nullptr);
        if (database)
            database->database().waitForIdle();
    }

    // Signed in at the backend and in the manager, with a profile row.
    void signIn(const std::optional<QString> &firstName = QStringLiteral("Ada"))
    {
        QJsonObject row{{QStringLiteral("id"), ada.id}, {QStringLiteral("email"), ada.email}};
        if (firstName)
            row.insert(QStringLiteral("first_name"), *firstName);
        peer.putRow(QStringLiteral("profiles"), row);
        client.setSession(*Platform::BackendSession::fromTokenReply(peer.issueSession(ada), Platform::Date::now()));
        users.setAuthUser(Vostrel::AuthUser{ada.id, ada.email});
    }

    template<typename T>
    T wait(std::optional<T> &slot, int ms = 10000)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return slot.has_value(); }, ms));
        return slot.value_or(T(std::unexpected(Vostrel::AuthenticationError::tokenError(QStringLiteral("no answer")))));
    }

    std::expected<void, Vostrel::AuthenticationError> loadProfile(const std::optional<QString> &first,
                                                                   const std::optional<QString> &last)
    {
        std::optional<std::expected<void, Vostrel::AuthenticationError>> result;
        users.loadProfile(first, last, [&](auto r) { result = r; });
        return wait(result);
    }

    void settle()
    {
        for (int round = 0; round < 10; ++round) {
            database->database().waitForIdle();
            QCoreApplication::processEvents();
        }
    }

    QList<QVariantMap> rows(const QString &sql)
    {
        settle();
        QList<QVariantMap> out;
        const auto read = database->database().readSync([&](Platform::Transaction &t) {
            return t.query(sql, {}, [&out](const Platform::RowCursor &row) {
                QVariantMap values;
                for (const QString &column : row.columnNames())
                    values.insert(column, row.value(column));
                out << values;
            });
        });
        EXPECT_TRUE(read.has_value());
        return out;
    }

    Platform::ScopedManualClock clock;
    BackendPeer peer;
    Platform::BackendClient client{peer.url(), peer.apiKey()};
    Platform::SecretStore secrets{QStringLiteral("test"), Platform::SecretStore::Mode::MemoryOnly};
    std::unique_ptr<Platform::SyncDatabase> database;
    Vostrel::ToastManager toasts;
    Vostrel::UserManager users;
    Vostrel::WorkspaceManager workspaces;
    Vostrel::DataManager data;
};
