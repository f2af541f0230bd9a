#pragma once

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Both managers over a data manager's caches (no database), an active workspace, switchable
// features and settings in a temporary file.
class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace Vostrel;
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<Platform::Settings>(settingsPath());
        workspace = new Workspace;
        workspace->setId(workspaceId);
        workspaces.setWorkspaces({workspace});
        workspaces.setActiveWorkspace(workspace);
        data.setWorkspaceManager(&workspaces);
        features.setProfile(&profile);
        makeManagers();
    }

    QString settingsPath() const { return folder.filePath(QStringLiteral("settings.json")); }

    // New managers over the same caches, as after a restart (the settings file is read again).
    void makeManagers()
    {
        using namespace Vostrel;
        tasks.reset();
        navigation.reset();
        settings = std::make_unique<Platform::Settings>(settingsPath());
        navigation = std::make_unique<NavigationManager>(*settings);
        tasks = std::make_unique<TaskManager>(*settings);
        navigation->setDataManager(&data);
        navigation->setTaskManager(tasks.get());
        navigation->setFeatureManager(&features);
        tasks->setDataManager(&data);
        tasks->setNavigationManager(navigation.get());
        tasks->setFeatureManager(&features);
    }

    void disable(std::initializer_list<Vostrel::Feature> disabled)
    {
        Vostrel::UserPreferences preferences = profile.preferences();
        preferences.disabledFeatures = QSet<Vostrel::Feature>(disabled);
        profile.setPreferences(preferences);
    }

    Vostrel::List *addList(const QString &id, const QString &title = QStringLiteral("List"))
    {
        Vostrel::List::Init init;
        init.id = id;
        init.title = title;
        init.rank = id;
        init.workspaceId = workspaceId;
        auto list = std::make_unique<Vostrel::List>(init);
        list->setAutoSaveEnabled(false);
        return data.addList(std::move(list));
    }

    Vostrel::Note *addNote(const std::optional<QString> &listId = std::nullopt)
    {
        auto note = std::make_unique<Vostrel::Note>(workspaceId, std::nullopt, QStringLiteral("Note"), QString());
        note->setAutoSaveEnabled(false);
        note->setListId(listId);
        return data.addNote(std::move(note));
    }

    static Vostrel::NavigationPage page(const char *id)
    {
        return *Vostrel::NavigationPage::builtInPage(QString::fromLatin1(id));
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (const Vostrel::NavigationTab *tab : navigation->tabs()) {
            QStringList panes;
            for (const Vostrel::TabPane &pane : tab->panes())
                panes.append(pane.page.id());
            ids.append(panes.join(u'|'));
        }
        return ids;
    }

    const QString workspaceId = QStringLiteral("w1");
    QTemporaryDir folder;
    std::unique_ptr<Platform::Settings> settings;
    Vostrel::WorkspaceManager workspaces;
    Vostrel::Workspace *workspace = nullptr;
    Vostrel::UserProfile profile;
    Vostrel::FeatureManager features;
    Vostrel::DataManager data;
    std::unique_ptr<Vostrel::NavigationManager> navigation;
    std::unique_ptr<Vostrel::TaskManager> tasks;
};
