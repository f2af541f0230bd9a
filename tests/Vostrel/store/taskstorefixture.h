#pragma once

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/soundmanager.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/localschema.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/rowcursor.h"
#include "platform/settings.h"
#include "platform/sharedcalendar.h"
#include "platform/sync/syncdatabase.h"
#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// A data manager over a real local store in a temporary SQLite file, with the shared batch
// save manager writing into it, a signed-in user in an active workspace, the undo manager of
// a window, a toast manager, a recording sound player and a manual clock.
class TaskStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace Vostrel;
        ASSERT_TRUE(folder.isValid());
        auto opened = Platform::SyncDatabase::open(makeLocalSchema(), folder.filePath(QStringLiteral("vostrel.sqlite")));
        ASSERT_TRUE(opened.has_value()) << opened.error().message.toStdString();
        db = std::move(*opened);
        BatchSaveManager::shared().setDatabase(&db->database());
        Platform::Settings::standard().remove(SoundManager::enabledSettingKey);
        Platform::Analytics::shared().clear();

        sounds.setPlayer([this](const QUrl &, const QString &name, double volume) {
            played.append(name);
            lastVolume = volume;
        });
        users.setAuthUser(AuthUser{userId, std::nullopt});
        auto *profile = new UserProfile;
        profile->setFirstName(QStringLiteral("Ada"));
        users.setProfile(std::unique_ptr<UserProfile>(profile));
        workspace = new Workspace;
        workspace->setId(workspaceId);
        workspaces.setWorkspaces({workspace});
        workspaces.setActiveWorkspace(workspace);

        manager.setUserManager(&users);
        manager.setWorkspaceManager(&workspaces);
        manager.setUndoManager(&undo);
        manager.setToastManager(&toasts);
        manager.setSoundManager(&sounds);
        todo = manager.addStatus(Status::makeDefault(StatusCategory::notStarted, workspaceId));
        active = manager.addStatus(Status::makeDefault(StatusCategory::active, workspaceId));
        done = manager.addStatus(Status::makeDefault(StatusCategory::done, workspaceId));
        cancelled = manager.addStatus(Status::makeDefault(StatusCategory::cancelled, workspaceId));
    }

    void TearDown() override
    {
        settle();
        undo.removeAllActions();
        Vostrel::BatchSaveManager::shared().setDatabase(nullptr);
    }

    // A cached open task at the to-do status, saved like any new task.
    Vostrel::Task *addTask(const QString &title = QStringLiteral("Task"), Vostrel::List *list = nullptr)
    {
        using namespace Vostrel;
        auto task = std::make_unique<Task>();
        task->setAutoSaveEnabled(false);
        task->setTitle(title);
        task->setList(list);
        task->setWorkspaceId(workspaceId);
        task->setRankInList(QStringLiteral("m") + QString::number(manager.allTasks().size()).rightJustified(6, u'0'));
        task->setRankInDate(task->rankInList());
        task->linkStatus(todo);
        task->setStatusId(todo->id());
        task->setAutoSaveEnabled(true);
        Task *cached = manager.addTask(std::move(task));
        BatchSaveManager::shared().save(cached);
        return cached;
    }

    Vostrel::List *addList(const QString &title, const QString &rank = QStringLiteral("n"))
    {
        auto list = std::make_unique<Vostrel::List>();
        list->setAutoSaveEnabled(false);
        list->setTitle(title);
        list->setRank(rank);
        list->setAutoSaveEnabled(true);
        return manager.addList(std::move(list));
    }

    // Lets posted save hand-offs run, the save debounce pass and every write finish.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QCoreApplication::processEvents();
            clock->advance(std::chrono::milliseconds(600));
            if (db)
                db->database().waitForIdle();
            QCoreApplication::processEvents();
        }
    }

    // One row of a table as column values; none when there is no such row.
    std::optional<QVariantMap> row(const QString &table, const QString &id)
    {
        std::optional<QVariantMap> found;
        auto read = db->database().readSync([&](Platform::Transaction &t) {
            return t.query(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id},
                           [&found](const Platform::RowCursor &cursor) {
                               QVariantMap values;
                               for (const QString &column : cursor.columnNames())
                                   values.insert(column, cursor.value(column));
                               found = values;
                           });
        });
        EXPECT_TRUE(read.has_value());
        return found;
    }

    int rowCount(const QString &table)
    {
        int count = 0;
        auto read = db->database().readSync([&](Platform::Transaction &t) {
            return t.query(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table), {},
                           [&count](const Platform::RowCursor &cursor) { count = cursor.value(u"n").toInt(); });
        });
        EXPECT_TRUE(read.has_value());
        return count;
    }

    void execute(const QString &sql)
    {
        auto done = db->database().writeTransactionSync([&](Platform::Transaction &t) { return t.execute(sql); });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    QString toastTitle() const { return toasts.toast() ? toasts.toast()->title() : QString(); }

    const QString userId = QStringLiteral("5f0c9a3e-1111-4a2b-9c3d-000000000001");
    const QString workspaceId = QStringLiteral("7a1b2c3d-2222-4e5f-8a9b-000000000002");
    QTemporaryDir folder;
    Platform::ScopedManualClock clock;
    std::unique_ptr<Platform::SyncDatabase> db;
    Platform::UndoManager undo;
    Vostrel::UserManager users;
    Vostrel::WorkspaceManager workspaces;
    Vostrel::ToastManager toasts;
    Vostrel::SoundManager sounds;
    QStringList played;
    double lastVolume = 0;
    Vostrel::Workspace *workspace = nullptr;
    Vostrel::DataManager manager;
    Vostrel::Status *todo = nullptr;
    Vostrel::Status *active = nullptr;
    Vostrel::Status *done = nullptr;
    Vostrel::Status *cancelled = nullptr;
};
