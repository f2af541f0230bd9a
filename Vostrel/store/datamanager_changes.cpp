// Applying the changes that agents and the voice capture describe, each with its own undo.

#include "Vostrel/store/datamanager.h"

#include "NoteEditor/store/notestore.h"
#include "Vostrel/calendar/datachange.h"
#include "Vostrel/calendar/event.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/values/rank.h"
#include "platform/calendarstore.h"
#include "platform/settings.h"
#include "platform/undomanager.h"
#include "platform/uuid.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>

namespace Vostrel {

namespace {

constexpr qsizetype taskCap = 10'000;
constexpr double defaultEventSeconds = 3600;

std::unexpected<DataChangeError> failure(DataChangeError::Code code, const QString &message)
{
    return std::unexpected(DataChangeError{code, message});
}

} // namespace

std::expected<void, DataChangeError> DataManager::applyChangeEvent(DataChange &change, DataChangeCaller *caller)
{
    // The item is copied: applying may change the caches its records live in.
    const DataChange::Item item = change.item();
    return std::visit(
        [&](const auto &values) -> std::expected<void, DataChangeError> {
            using Values = std::decay_t<decltype(values)>;
            if constexpr (std::is_same_v<Values, DataChangeTask>)
                return applyTaskChange(change, values, caller);
            else if constexpr (std::is_same_v<Values, DataChangeList>)
                return applyListChange(change, values, caller);
            else if constexpr (std::is_same_v<Values, DataChangeFocusSegment>)
                return applySegmentChange(change, values);
            else if constexpr (std::is_same_v<Values, DataChangeEvent>)
                return applyEventChange(change, values);
            else
                return applyNoteChange(change, values);
        },
        item);
}

std::expected<Task *, DataChangeError> DataManager::createTaskFromValues(const QString &id, const DataChangeTask &values)
{
    const std::optional<QString> userId = signedInUserId();
    if (!userId)
        return failure(DataChangeError::Code::notSignedIn, QStringLiteral("Nobody is signed in."));
    if (m_tasks.size() > taskCap)
        return failure(DataChangeError::Code::tooManyTasks, QStringLiteral("Too many tasks to add another."));
    // A second create of the same id would put a new object where views hold the old one.
    if (m_tasks.contains(id))
        return failure(DataChangeError::Code::alreadyExists, QStringLiteral("A task with this id exists."));
    undo().removeAllActions();

    Status *status = values.status ? values.status.data() : defaultStatus(StatusCategory::notStarted);
    const Platform::Date now = Platform::Date::now();
    auto task = std::make_unique<Task>();
    task->setAutoSaveEnabled(false);
    task->setId(id);
    task->setCreatedAt(now);
    task->setList(values.list);
    task->setTitle(values.title);
    task->setNotes(values.notes);
    task->setDate(values.date);
    task->setDeadline(values.deadline);
    task->setDuration(values.duration);
    task->setHasTime(values.hasTime);
    task->setPriority(values.priority);
    task->setRecurrence(values.recurrence);
    task->setSubtasks(values.subtasks);
    task->setAttachments(values.attachments);
    task->setAssignment(values.assignment);
    if (status) {
        task->linkStatus(status);
        task->setStatusId(status->id());
        if (status->isClosed())
            task->setClosedAt(now);
    }
    task->setCreatedBy(userId);
    task->setWorkspaceId(activeWorkspaceId());
    const QString rankInList = generateRank(now);
    task->setRankInList(rankInList);
    task->setRankInDate(generateRank(now));
    task->setAutoSaveEnabled(true);
    return cacheNewTask(std::move(task));
}

void DataManager::applyTaskValues(const DataChangeTask &values, Task &task)
{
    task.setTitle(values.title);
    task.setDate(values.date);
    task.setHasTime(values.hasTime);
    task.setDeadline(values.deadline);
    task.setDuration(values.duration);
    task.setPriority(values.priority);
    task.setList(values.list);
    task.setNotes(values.notes);
    task.setRecurrence(values.recurrence);
    task.setSubtasks(values.subtasks);
    task.setAttachments(values.attachments);
    task.setAssignment(values.assignment);
    if (!values.status)
        return;
    const Status *current = task.pendingStatus() ? task.pendingStatus() : task.status();
    // An agent's edit is a finished change: a closing status applies at once, not through the
    // queue that gives a person a second to take a click back.
    if (!current || current->id() != values.status->id())
        setStatusWithoutDelay({&task}, *values.status);
}

std::expected<void, DataChangeError> DataManager::applyTaskChange(DataChange &change, const DataChangeTask &values,
                                                                  DataChangeCaller *caller)
{
    const QString id = change.entityId();
    QPointer<DataManager> self = this;
    switch (change.operation()) {
    case DataChangeOperation::create: {
        if (caller)
            caller->suppressNextInsertedSelection = true;
        const auto created = createTaskFromValues(id, values);
        if (!created)
            return std::unexpected(created.error());
        QPointer<Task> task = *created;
        change.setUndo([self, task] {
            if (self && task)
                self->deleteTasks({task.data()});
        });
        return {};
    }
    case DataChangeOperation::edit: {
        QPointer<Task> task = m_tasks.value(id);
        if (!task)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The task is not there any more."));
        const DataChangeTask before = DataChangeTask::fromTask(*task);
        applyTaskValues(values, *task);
        change.setUndo([self, task, before] {
            if (self && task)
                self->applyTaskValues(before, *task);
        });
        return {};
    }
    case DataChangeOperation::delete_: {
        QPointer<Task> task = m_tasks.value(id);
        if (!task)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The task is not there any more."));
        deleteTasks({task.data()});
        change.setUndo([self, task] {
            if (self && task)
                self->restoreTasks({task.data()});
        });
        return {};
    }
    }
    return failure(DataChangeError::Code::failed, QStringLiteral("Unknown operation."));
}

std::expected<void, DataChangeError> DataManager::applyListChange(DataChange &change, const DataChangeList &values,
                                                                  DataChangeCaller *caller)
{
    const QString id = change.entityId();
    QPointer<DataManager> self = this;
    switch (change.operation()) {
    case DataChangeOperation::create: {
        if (m_lists.contains(id))
            return failure(DataChangeError::Code::alreadyExists, QStringLiteral("A list with this id exists."));
        NewList fresh;
        fresh.id = id;
        fresh.parent = values.parentList;
        fresh.title = values.title;
        fresh.cover = values.cover;
        fresh.icon = values.icon;
        fresh.color = values.color;
        fresh.recordEvent = true;
        QPointer<List> list = createList(fresh);
        if (!list)
            return failure(DataChangeError::Code::notSignedIn, QStringLiteral("Nobody is signed in."));
        change.setUndo([self, list] {
            if (self && list)
                self->deleteList(*list);
        });
        return {};
    }
    case DataChangeOperation::edit: {
        QPointer<List> list = m_lists.value(id);
        if (!list)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The list is not there any more."));
        const DataChangeList before = DataChangeList::fromList(*list);
        const auto assign = [](List &target, const DataChangeList &from) {
            target.setTitle(from.title);
            target.setColor(from.color);
            target.setIcon(from.icon);
            target.setCover(from.cover);
            target.setParentList(from.parentList);
        };
        assign(*list, values);
        change.setUndo([self, list, before, assign] {
            if (self && list)
                assign(*list, before);
        });
        return {};
    }
    case DataChangeOperation::delete_: {
        QPointer<List> list = m_lists.value(id);
        if (!list)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The list is not there any more."));
        // Without the caller's data manager nothing would be deleted: that is no success.
        if (!caller || !caller->dataManager)
            return failure(DataChangeError::Code::noTaskManager, QStringLiteral("The list cannot be deleted from here."));
        QList<List *> affected{list.data()};
        affected.append(childLists(*list));
        QList<QPointer<List>> keptLists;
        for (List *current : std::as_const(affected))
            keptLists.append(current);
        QList<QPointer<Task>> keptTasks;
        for (Task *task : tasksInLists(affected))
            keptTasks.append(task);
        caller->dataManager->deleteList(*list);
        change.setUndo([self, keptLists, keptTasks] {
            if (!self)
                return;
            for (const QPointer<List> &current : keptLists) {
                if (current)
                    self->restoreList(*current);
            }
            QList<Task *> tasks;
            for (const QPointer<Task> &task : keptTasks) {
                if (task)
                    tasks.append(task.data());
            }
            self->restoreTasks(tasks);
        });
        return {};
    }
    }
    return failure(DataChangeError::Code::failed, QStringLiteral("Unknown operation."));
}

std::expected<void, DataChangeError> DataManager::applySegmentChange(DataChange &change,
                                                                     const DataChangeFocusSegment &values)
{
    const QString id = change.entityId();
    QPointer<DataManager> self = this;
    switch (change.operation()) {
    case DataChangeOperation::create: {
        if (m_segments.contains(id))
            return failure(DataChangeError::Code::alreadyExists, QStringLiteral("A focus segment with this id exists."));
        std::unique_ptr<FocusSegment> segment = makeFocusSegment(id, values.startDate, values.endDate);
        std::optional<FocusItem> item = values.focusedItem;
        if (!item && !values.title.isEmpty()) {
            DataChangeTask taskValues;
            taskValues.title = values.title;
            if (const auto created = createTaskFromValues(Platform::newUuidString(), taskValues))
                item = FocusItem::task(*created);
        }
        segment->setFocusedItem(item);
        QPointer<FocusSegment> cached = createFocusSegment(std::move(segment), false);
        change.setUndo([self, cached] {
            if (self && cached)
                self->deleteFocusSegment(*cached);
        });
        return {};
    }
    case DataChangeOperation::edit: {
        QPointer<FocusSegment> segment = m_segments.value(id);
        if (!segment)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The focus segment is not there any more."));
        const DataChangeFocusSegment before = DataChangeFocusSegment::fromSegment(*segment);
        const auto assign = [](FocusSegment &target, const DataChangeFocusSegment &from) {
            target.setCreatedAt(from.startDate);
            target.setCompletedAt(from.endDate);
            target.setFocusedItem(from.focusedItem);
        };
        assign(*segment, values);
        change.setUndo([self, segment, before, assign] {
            if (self && segment)
                assign(*segment, before);
        });
        return {};
    }
    case DataChangeOperation::delete_: {
        QPointer<FocusSegment> segment = m_segments.value(id);
        if (!segment)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The focus segment is not there any more."));
        deleteFocusSegment(*segment);
        change.setUndo([self, segment] {
            if (self && segment)
                self->restoreFocusSegment(*segment);
        });
        return {};
    }
    }
    return failure(DataChangeError::Code::failed, QStringLiteral("Unknown operation."));
}

// --- calendar events

namespace {

std::unexpected<DataChangeError> calendarFailure(const Platform::CalendarStoreError &error)
{
    return failure(DataChangeError::Code::failed, error.message);
}

Platform::CalendarStoreError noCalendarStore()
{
    return {Platform::CalendarStoreError::Code::unavailable, QStringLiteral("No calendar store is open.")};
}

} // namespace

Platform::CalendarStore *DataManager::calendarStore() const
{
    return m_calendarStore;
}

void DataManager::setCalendarStore(Platform::CalendarStore *store)
{
    if (m_calendarStore == store)
        return;
    disconnect(m_calendarStoreConnection);
    m_calendarStore = store;
    if (store) {
        m_calendarStoreConnection = connect(store, &Platform::CalendarStore::changed, this, [this] {
            reloadCalendars();
            setCalendarStoreRevision(m_calendarStoreRevision + 1);
            if (onCalendarStoreChanged)
                onCalendarStoreChanged();
        });
    }
    reloadCalendars();
}

void DataManager::reloadCalendars()
{
    QList<EventCalendar> calendars;
    if (m_calendarStore) {
        // A store that cannot be read keeps the calendars listed last.
        const auto stored = m_calendarStore->calendars();
        if (!stored) {
            qCWarning(lcStore) << "calendars could not be read:" << stored.error().message;
            return;
        }
        for (const Platform::StoredCalendar &calendar : *stored)
            calendars.append(EventCalendar(calendar));
    }
    setAllCalendars(calendars);
}

void DataManager::setAllCalendars(const QList<EventCalendar> &calendars)
{
    const bool same = m_allCalendars == calendars;
    // Kept even when equal: titles and colours may have changed under the same ids.
    m_allCalendars = calendars;
    if (!same)
        Q_EMIT allCalendarsChanged();
}

void DataManager::setVisibleCalendars(const QList<EventCalendar> &calendars)
{
    const bool same = QSet<EventCalendar>(m_visibleCalendars.cbegin(), m_visibleCalendars.cend())
                      == QSet<EventCalendar>(calendars.cbegin(), calendars.cend());
    m_visibleCalendars = calendars;
    QJsonArray ids;
    for (const EventCalendar &calendar : calendars)
        ids.append(calendar.id());
    Platform::Settings::standard().setValue(QStringLiteral("visibleCalendarIDs"), ids);
    if (!same)
        Q_EMIT visibleCalendarsChanged();
    if (onCalendarSelectionChanged)
        onCalendarSelectionChanged();
}

std::optional<EventCalendar> DataManager::calendarForNewEvents() const
{
    const auto isVisible = [this](const EventCalendar &calendar) {
        return m_visibleCalendars.isEmpty() || m_visibleCalendars.contains(calendar);
    };
    const auto listed = [&](const QString &id) -> std::optional<EventCalendar> {
        for (const EventCalendar &calendar : m_allCalendars) {
            if (calendar.id() == id && isVisible(calendar))
                return calendar;
        }
        return std::nullopt;
    };
    if (m_preferredCalendarIdentifier) {
        if (auto preferred = listed(*m_preferredCalendarIdentifier))
            return preferred;
    }
    if (m_calendarStore) {
        if (const auto fallback = m_calendarStore->defaultCalendarForNewEvents()) {
            if (auto calendar = listed(fallback->identifier))
                return calendar;
        }
    }
    if (!m_visibleCalendars.isEmpty())
        return m_visibleCalendars.first();
    return std::nullopt;
}

std::shared_ptr<Event> DataManager::eventForIdentifier(const QString &identifier) const
{
    if (!m_calendarStore || identifier.isEmpty())
        return nullptr;
    std::optional<Platform::CalendarEvent> stored = m_calendarStore->event(identifier);
    if (!stored)
        return nullptr;
    auto event = std::make_shared<Event>(*stored);
    resolveEventCalendar(*event);
    return event;
}

void DataManager::resolveEventCalendar(Event &event) const
{
    const QString id = event.source().calendarIdentifier;
    if (id.isEmpty())
        return;
    for (const EventCalendar &calendar : m_allCalendars) {
        if (calendar.id() == id) {
            event.setCalendar(calendar);
            return;
        }
    }
}

std::expected<void, Platform::CalendarStoreError> DataManager::saveEvent(Event &event)
{
    if (const QList<EventSpan> spans = event.spansToConfirm(); !spans.isEmpty())
        return holdEventSave(event, spans);
    return saveEventForSpan(event, EventSpan::thisEvent);
}

std::expected<void, Platform::CalendarStoreError> DataManager::saveEventForSpan(Event &event, EventSpan span)
{
    if (!m_calendarStore)
        return std::unexpected(noCalendarStore());
    countEventWrite();
    Platform::CalendarEvent written = event.source();
    const auto saved = m_calendarStore->saveEvent(
        written, span == EventSpan::thisEvent ? Platform::CalendarSpan::thisEvent : Platform::CalendarSpan::futureEvents);
    if (!saved)
        return saved;
    event.setSource(written);
    return {};
}

std::expected<void, Platform::CalendarStoreError> DataManager::deleteEvents(const QList<std::shared_ptr<Event>> &events,
                                                                           EventSpan span)
{
    if (!m_calendarStore)
        return std::unexpected(noCalendarStore());
    const Platform::CalendarSpan storeSpan =
        span == EventSpan::thisEvent ? Platform::CalendarSpan::thisEvent : Platform::CalendarSpan::futureEvents;
    QList<std::shared_ptr<Event>> removed;
    std::expected<void, Platform::CalendarStoreError> result;
    for (const std::shared_ptr<Event> &event : events) {
        if (!event)
            continue;
        countEventWrite();
        if (auto done = m_calendarStore->removeEvent(event->eventIdentifier(), storeSpan); !done) {
            if (result)
                result = done;
            continue;
        }
        removed.append(event);
    }
    if (removed.isEmpty())
        return result;
    QPointer<DataManager> self = this;
    undo().registerUndo(this, [self, removed, span] {
        if (!self || !self->m_calendarStore)
            return;
        // A removed event comes back as a new store event; its wrapper follows the new id.
        for (const std::shared_ptr<Event> &event : removed) {
            Platform::CalendarEvent again = event->source();
            again.eventIdentifier.clear();
            event->setSource(again);
            if (auto saved = self->saveEvent(*event); !saved)
                qCWarning(lcStore) << "a deleted event could not be restored:" << saved.error().message;
        }
        // Redo removes them again (and registers the next undo itself).
        self->undo().registerUndo(self, [self, removed, span] {
            if (self)
                (void)self->deleteEvents(removed, span);
        });
        self->undo().setActionName(QStringLiteral("Delete Event(s)"));
    });
    undo().setActionName(QStringLiteral("Delete Event(s)"));
    return result;
}

std::optional<QString> DataManager::updateEvent(const QString &identifier, const DataChangeEvent &values)
{
    const std::shared_ptr<Event> event = eventForIdentifier(identifier);
    if (!event)
        return std::nullopt;
    event->setTitle(values.title);
    if (values.startDate)
        event->setStartDate(*values.startDate);
    if (values.endDate)
        event->setEndDate(*values.endDate);
    event->setIsAllDay(values.isAllDay);
    event->setNotes(values.notes.value_or(QString()));
    event->setLocationText(values.location);
    if (values.calendarId) {
        for (const EventCalendar &calendar : std::as_const(m_allCalendars)) {
            if (calendar.id() == *values.calendarId) {
                event->setCalendar(calendar);
                break;
            }
        }
    }
    if (!saveEventForSpan(*event, EventSpan::thisEvent))
        return std::nullopt;
    if (event->eventIdentifier().isEmpty())
        return std::nullopt;
    return event->eventIdentifier();
}

std::expected<std::shared_ptr<Event>, DataChangeError> DataManager::createEvent(const DataChangeEvent &values,
                                                                                const std::optional<EventCalendar> &calendar)
{
    if (!m_calendarStore)
        return calendarFailure(noCalendarStore());
    const Platform::Date start = values.startDate.value_or(Platform::Date::now());
    Platform::CalendarEvent source;
    source.startDate = start;
    source.endDate = values.endDate.value_or(start.addingSeconds(defaultEventSeconds));
    source.isAllDay = values.isAllDay;
    if (calendar) {
        source.calendarIdentifier = calendar->id();
    } else if (const auto fallback = m_calendarStore->defaultCalendarForNewEvents()) {
        source.calendarIdentifier = fallback->identifier;
    }
    auto event = std::make_shared<Event>(source);
    resolveEventCalendar(*event);
    event->setTitle(values.title);
    event->setNotes(values.notes.value_or(QString()));
    event->setLocationText(values.location);
    if (auto saved = saveEvent(*event); !saved)
        return calendarFailure(saved.error());
    return event;
}

std::expected<void, DataChangeError> DataManager::applyEventChange(DataChange &change, const DataChangeEvent &values)
{
    const QString id = change.entityId();
    QPointer<DataManager> self = this;
    QPointer<DataChange> record = &change;
    switch (change.operation()) {
    case DataChangeOperation::create: {
        std::optional<EventCalendar> calendar;
        if (values.calendarId) {
            for (const EventCalendar &candidate : std::as_const(m_allCalendars)) {
                if (candidate.id() == *values.calendarId) {
                    calendar = candidate;
                    break;
                }
            }
        }
        if (!calendar)
            calendar = calendarForNewEvents();
        const auto created = createEvent(values, calendar);
        if (!created)
            return std::unexpected(created.error());
        const std::shared_ptr<Event> event = *created;
        change.setEntityId(event->eventIdentifier().isEmpty() ? id : event->eventIdentifier());
        change.setUndo([self, event] {
            if (self)
                (void)self->deleteEvents({event}, EventSpan::thisEvent);
        });
        return {};
    }
    case DataChangeOperation::edit: {
        const std::shared_ptr<Event> event = eventForIdentifier(id);
        if (!event)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The event is not there any more."));
        const DataChangeEvent before = event->changeValues();
        const std::optional<QString> saved = updateEvent(id, values);
        if (!saved)
            return failure(DataChangeError::Code::failed, QStringLiteral("The event could not be saved."));
        change.setEntityId(*saved);
        const QString savedId = *saved;
        change.setUndo([self, record, savedId, before] {
            if (!self)
                return;
            const QString current = record ? record->entityId() : savedId;
            if (const std::optional<QString> again = self->updateEvent(current, before); again && record)
                record->setEntityId(*again);
        });
        return {};
    }
    case DataChangeOperation::delete_: {
        const std::shared_ptr<Event> event = eventForIdentifier(id);
        if (!event)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The event is not there any more."));
        const DataChangeEvent before = event->changeValues();
        const std::optional<EventCalendar> calendar = event->calendar();
        // An event that stays in the store must not get an undo that would copy it.
        if (auto removed = deleteEvents({event}, EventSpan::thisEvent); !removed)
            return calendarFailure(removed.error());
        change.setUndo([self, record, before, calendar] {
            if (!self)
                return;
            const auto made = self->createEvent(before, calendar ? calendar : self->calendarForNewEvents());
            if (made && record && !(*made)->eventIdentifier().isEmpty())
                record->setEntityId((*made)->eventIdentifier());
        });
        return {};
    }
    }
    return failure(DataChangeError::Code::failed, QStringLiteral("Unknown operation."));
}

// --- notes

NoteEditor::NoteStore *DataManager::noteStore() const
{
    return m_noteStore;
}

void DataManager::setNoteStore(NoteEditor::NoteStore *store)
{
    m_noteStore = store;
}

std::expected<void, DataChangeError> DataManager::applyNoteChange(DataChange &change, const DataChangeNote &values)
{
    if (change.operation() != DataChangeOperation::create)
        return failure(DataChangeError::Code::unsupported, QStringLiteral("Notes can only be created this way."));
    QPointer<NoteEditor::NoteStore> store = noteStore();
    if (!store)
        return failure(DataChangeError::Code::unsupported, QStringLiteral("No note store is open."));
    const QString markdown = QStringLiteral("# ") + values.title + QLatin1Char('\n') + values.text.value_or(QString());
    const QUuid id = store->create(markdown, std::nullopt);
    if (id.isNull())
        return failure(DataChangeError::Code::failed, QStringLiteral("The note could not be created."));
    change.setEntityId(id.toString(QUuid::WithoutBraces).toUpper());
    QPointer<DataManager> self = this;
    change.setUndo([self, store, id] {
        if (self && store)
            store->deleteNote(id);
    });
    return {};
}

} // namespace Vostrel
