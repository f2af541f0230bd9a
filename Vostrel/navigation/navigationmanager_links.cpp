// Opening records, notes and links, and the new-item command.

#include "Vostrel/navigation/navigationmanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/notesmanager.h"
#include "Vostrel/store/datamanager.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace Vostrel {

void NavigationManager::openRecord(MentionKind kind, const QString &id)
{
    if (!m_dataManager)
        return;
    // The id is only a cache key: it never reaches a query or a path.
    switch (kind) {
    case MentionKind::agent:
        if (Agent *agent = m_dataManager->agent(id); agent && !agent->deletedAt())
            setCurrentPage(NavigationPage::agent(agent));
        break;
    case MentionKind::list:
        if (List *list = m_dataManager->list(id); list && !list->deletedAt())
            setCurrentPage(NavigationPage::items(ItemCollection::list(list)));
        break;
    case MentionKind::task:
        if (Task *task = m_dataManager->task(id); task && !task->deletedAt()) {
            if (m_taskManager)
                m_taskManager->setSelectedTasks({task});
            if (m_taskManager)
                m_taskManager->setTaskModalMode(TaskModalMode{TaskModalMode::Edit{task}});
        }
        break;
    case MentionKind::note:
        if (Note *note = m_dataManager->note(id.toLower()))
            setCurrentPage(NavigationPage::note(note, focusedItemCollection()));
        break;
    case MentionKind::mcpAgent:
    case MentionKind::member: break;
    }
}

void NavigationManager::openNote(const QUuid &noteId)
{
    if (!m_dataManager || noteId.isNull())
        return;
    Note *note = m_dataManager->note(noteId.toString(QUuid::WithoutBraces).toLower());
    if (!note)
        return;
    const NavigationPage page = NavigationPage::note(note, focusedItemCollection());
    if (m_taskManager)
        m_taskManager->setTaskModalMode(std::nullopt);
    setCurrentPage(page);
}

NotesManager *NavigationManager::notesManager() const
{
    return m_notesManager;
}

void NavigationManager::setNotesManager(NotesManager *manager)
{
    m_notesManager = manager;
}

void NavigationManager::setCalendarManager(CalendarManager *manager)
{
    m_calendarManager = manager;
}

void NavigationManager::setAnalyticsManager(AnalyticsManager *manager)
{
    m_analyticsManager = manager;
}

void NavigationManager::createItemForCurrentPage()
{
    createItemForCurrentPage(m_calendarManager, m_analyticsManager);
}

void NavigationManager::createItemForCurrentPage(CalendarManager *calendar, AnalyticsManager *analytics)
{
    if (m_taskManager && m_taskManager->newItemIsNote()) {
        if (!m_notesManager)
            return;
        List *list = nullptr;
        if (const auto pane = focusedPane(); pane && pane->page.isItems() && pane->page.collection())
            list = pane->page.collection()->listObject();
        m_notesManager->createNote(list);
        return;
    }
    if (const auto pane = focusedPane()) {
        if (pane->page.kind() == NavigationPage::Kind::calendar) {
            if (calendar)
                calendar->newEvent();
            return;
        }
        if (pane->page.kind() == NavigationPage::Kind::analytics) {
            if (analytics)
                analytics->setFocusSegmentModalMode(FocusSegmentModalMode::create());
            return;
        }
    }
    if (m_featureManager && !m_featureManager->isEnabled(Feature::tasks))
        return;
    if (m_taskManager)
        m_taskManager->setTaskModalMode(TaskModalMode{TaskModalMode::Create{}});
}

void NavigationManager::openURL(const QUrl &url)
{
    if (url.isLocalFile() && QFileInfo(url.path()).suffix() == QLatin1String("vostrelnote")) {
        const QString folder = QFileInfo(QFileInfo(url.path()).path()).fileName();
        if (const QUuid id = QUuid::fromString(folder); !id.isNull()) {
            openNote(id);
            return;
        }
    }
    if (url.scheme() != QLatin1String("vostrel"))
        return;
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return;
    const QString path = url.path(QUrl::FullyDecoded);
    const QString id = path.section(u'/', -1, -1, QString::SectionSkipEmpty);
    if (host == QLatin1String("page")) {
        if (const auto page = NavigationPage::builtInPage(id))
            setCurrentPage(page);
    } else if (host == QLatin1String("new")) {
        openNewTaskFromLink(id);
    } else if (host == QLatin1String("focus")) {
        setPresentedSheet(PresentedSheet::focus());
    } else if (const auto kind = mentionKindFromString(host)) {
        if (!id.isEmpty())
            openRecord(*kind, id);
    }
}

void NavigationManager::openNewTaskFromLink(const QString &id)
{
    List *list = nullptr;
    if (const auto page = NavigationPage::builtInPage(id)) {
        if (!page->isItems())
            return;
        const ItemCollection collection = *page->collection();
        if (collection.kind() == ItemCollection::Kind::scheduled && collection.dateScope() == DateScope::today) {
            if (m_taskManager)
                m_taskManager->openNewTask(Platform::Date::now());
            return;
        }
    } else {
        list = m_dataManager ? m_dataManager->list(id) : nullptr;
        if (!list)
            return;
    }
    if (!m_taskManager)
        return;
    m_taskManager->setSelectedTasks({});
    TaskModalMode::Create create;
    create.defaultList = list;
    m_taskManager->setTaskModalMode(TaskModalMode{create});
}

} // namespace Vostrel
