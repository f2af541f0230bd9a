#pragma once

#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/localschema.h"
#include "platform/clock.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

// An in-memory local database with the application's schema, the shared batch save manager
// writing into it, and a manual clock. Sync completions are played by emitting the sync
// client's status change with a new last-synced time.
class SyncStoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto opened = Platform::SyncDatabase::open(Vostrel::makeLocalSchema(), QStringLiteral(":memory:"));
        ASSERT_TRUE(opened.has_value()) << opened.error().message.toStdString();
        db = std::move(*opened);
        Vostrel::BatchSaveManager::shared().setDatabase(&db->database());
    }
    void TearDown() override
    {
        settle();
        Vostrel::BatchSaveManager::shared().setDatabase(nullptr);
    }

    void execute(const QString &sql, const QVariantList &params = {})
    {
        auto done = db->database().writeTransactionSync(
            [&](Platform::Transaction &t) { return t.execute(sql, params); });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    // Lets every queued read finish and its result reach the main thread (each applied read
    // may queue the next one).
    void settle()
    {
        for (int round = 0; round < 30; ++round) {
            db->database().waitForIdle();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void completeSync(qint64 secondsAfterStart)
    {
        Platform::SyncStatus status = db->currentStatus();
        status.lastSyncedAt = clock->now().addingMicroseconds(secondsAfterStart * 1'000'000);
        Q_EMIT db->statusChanged(status);
    }
    void emitStatus(const Platform::SyncStatus &status) { Q_EMIT db->statusChanged(status); }

    Platform::ScopedManualClock clock;
    std::unique_ptr<Platform::SyncDatabase> db;
};
