#pragma once

#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/soundmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/sync/syncdatabase.h"
#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A data manager over a local store in a temporary SQLite file, written through the shared
// batch save manager, with a signed-in user, one active workspace, the agents feature on, a
// manual clock and an undo manager that groups by event-loop turn as the application's does.
class RecordOpsFixture : public ::testing::Test
{
protected:
    static inline const QString kUser = QStringLiteral("8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11");

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto opened = Platform::SyncDatabase::open(Vostrel::makeLocalSchema(), folder.filePath(QStringLiteral("store.sqlite")));
        ASSERT_TRUE(opened.has_value()) << opened.error().message.toStdString();
        db = std::move(*opened);
        Vostrel::BatchSaveManager::shared().setDatabase(&db->database());
        manager = std::make_unique<Vostrel::DataManager>();
        manager->syncManager()->setDatabase(db.get());
        manager->setUndoManager(&undo);
        manager->setUserManager(&users);
        manager->setWorkspaceManager(&workspaces);
        features.setProfile(&profile);
        manager->setFeatureManager(&features);
        Platform::Settings::standard().remove(Vostrel::SoundManager::enabledSettingKey);
        Platform::Analytics::shared().clear();
        sounds.setPlayer([this](const QUrl &, const QString &name, double) { played.append(name); });
        manager->setSoundManager(&sounds);
        users.setAuthUser(Vostrel::AuthUser{kUser, std::nullopt});
        workspace = new Vostrel::Workspace;
        workspaces.setWorkspaces({workspace});
        workspaces.setActiveWorkspace(workspace);
    }

    void TearDown() override
    {
        flush();
        undo.removeAllActions();
        manager.reset();
        flush();
        Vostrel::BatchSaveManager::shared().setDatabase(nullptr);
    }

    // Ends the current event-loop turn: the undo step being built is closed and the records'
    // queued save jobs run.
    void endTurn()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::processEvents();
    }

    // Writes everything queued and waits until the reads queued behind it have answered.
    void flush()
    {
        endTurn();
        Vostrel::BatchSaveManager::shared().flushAndWait();
        settle();
    }

    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            db->database().waitForIdle();
            QCoreApplication::processEvents();
        }
    }

    void execute(const QString &sql, const QVariantList &params = {})
    {
        auto done = db->database().writeTransactionSync([&](Platform::Transaction &t) { return t.execute(sql, params); });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    QList<QVariantMap> rows(const QString &sql, const QVariantList &params = {})
    {
        QList<QVariantMap> out;
        auto read = db->database().readSync([&](Platform::Transaction &t) {
            return t.query(sql, params, [&](const Platform::RowCursor &row) {
                QVariantMap map;
                for (const QString &column : row.columnNames())
                    map.insert(column, row.value(column));
                out.append(map);
            });
        });
        EXPECT_TRUE(read.has_value()) << (read ? "" : read.error().message.toStdString());
        return out;
    }

    qsizetype count(const QString &table, const QString &where = QStringLiteral("1"), const QVariantList &params = {})
    {
        return rows(QStringLiteral("SELECT id FROM %1 WHERE %2").arg(table, where), params).size();
    }

    // Waits for an asynchronous operation's answer.
    template<typename Result>
    Result wait(std::optional<Result> &slot)
    {
        for (int round = 0; round < 200 && !slot; ++round) {
            db->database().waitForIdle();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(slot.has_value()) << "no answer";
        return slot ? std::move(*slot) : Result();
    }

    QTemporaryDir folder;
    Platform::ScopedManualClock clock;
    std::unique_ptr<Platform::SyncDatabase> db;
    Platform::UndoManager undo;
    Vostrel::UserManager users;
    Vostrel::WorkspaceManager workspaces;
    Vostrel::UserProfile profile;
    Vostrel::FeatureManager features;
    Vostrel::SoundManager sounds;
    QStringList played; // the sound resources played, in order
    Vostrel::Workspace *workspace = nullptr;
    std::unique_ptr<Vostrel::DataManager> manager;
};
