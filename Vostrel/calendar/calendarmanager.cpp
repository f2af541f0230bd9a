#include "Vostrel/calendar/calendarmanager.h"

#include "Vostrel/calendar/event.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/soundmanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/calendarstore.h"
#include "platform/settings.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

#include <algorithm>

namespace Vostrel {

namespace {

const QString showEventsKey = QStringLiteral("showEvents");
const QString showTasksKey = QStringLiteral("showTasks");
const QString showCompletedTasksKey = QStringLiteral("showCompletedTasks");
const QString showFocusKey = QStringLiteral("showFocus");
const QString layoutKey = QStringLiteral("calendarLayout");
const QString meetingProviderKey = QStringLiteral("preferredMeetingProvider");
const QString faceTimeLink = QStringLiteral("facetime://");

QString meetingLinkKey(MeetingProvider provider)
{
    return QStringLiteral("newMeetingLink.") + toString(provider);
}

QString defaultMeetingLink(MeetingProvider provider)
{
    switch (provider) {
    case MeetingProvider::googleMeet:
        return QStringLiteral("https://meet.google.com/new");
    case MeetingProvider::zoom:
        return QStringLiteral("https://zoom.us/start/videomeeting");
    case MeetingProvider::microsoftTeams:
        return QStringLiteral("https://teams.microsoft.com/l/meeting/new");
    case MeetingProvider::faceTime:
        return faceTimeLink;
    case MeetingProvider::none:
        break;
    }
    return {};
}

// Callers report what is on screen; a window wider than this is no screen's and is refused
// before it can overflow the day arithmetic or load decades of events.
constexpr qint64 maximumWindowDays = 3660;
constexpr auto paddingDelay = std::chrono::milliseconds(300);

bool boolOrTrue(const QJsonValue &value)
{
    return value.isBool() ? value.toBool() : true;
}

// Whether the event overlaps [start, end); an event of no length at the start counts.
bool liesIn(const Event &event, const Platform::Date &start, const Platform::Date &end)
{
    return event.startDate() < end && (event.endDate() > start || event.startDate() >= start);
}

} // namespace

CalendarManager::CalendarManager(Platform::Settings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_selectedDate(Platform::Date::now())
{
    setShowEvents(boolOrTrue(settings.value(showEventsKey)));
    setShowTasks(boolOrTrue(settings.value(showTasksKey)));
    setShowCompletedTasks(settings.value(showCompletedTasksKey).toBool(false));
    setShowFocus(boolOrTrue(settings.value(showFocusKey)));
    if (const QJsonValue stored = settings.value(layoutKey); stored.isString()) {
        if (const auto layout = CalendarLayout::fromRawValue(stored.toString()))
            setLayout(*layout);
    }
    if (const QJsonValue stored = settings.value(meetingProviderKey); stored.isString()) {
        if (const auto provider = meetingProviderFromString(stored.toString()))
            m_meetingProvider = *provider;
    }
    m_openURL = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

void CalendarManager::setMeetingProvider(MeetingProvider provider)
{
    m_settings.setValue(meetingProviderKey, toString(provider));
    if (m_meetingProvider == provider)
        return;
    m_meetingProvider = provider;
    Q_EMIT meetingProviderChanged();
}

QUrl CalendarManager::newMeetingLink(MeetingProvider provider) const
{
    if (provider == MeetingProvider::none)
        return {};
    if (provider == MeetingProvider::faceTime)
        return QUrl(faceTimeLink);
    const QJsonValue stored = m_settings.value(meetingLinkKey(provider));
    return QUrl(stored.isString() ? stored.toString() : defaultMeetingLink(provider), QUrl::StrictMode);
}

bool CalendarManager::setNewMeetingLink(MeetingProvider provider, const QUrl &link)
{
    if (provider == MeetingProvider::none || provider == MeetingProvider::faceTime)
        return false;
    if (!isOpenableMeetingLink(link) || link.scheme() != u"https")
        return false;
    m_settings.setValue(meetingLinkKey(provider), link.toString(QUrl::FullyEncoded));
    return true;
}

bool CalendarManager::isOpenableMeetingLink(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (url.scheme() == u"https")
        return !url.host().isEmpty();
    return url.toString() == faceTimeLink;
}

std::expected<void, QString> CalendarManager::openNewMeeting(MeetingProvider provider) const
{
    if (provider == MeetingProvider::none)
        return {};
    const QUrl link = newMeetingLink(provider);
    if (!isOpenableMeetingLink(link))
        return std::unexpected(tr("Vostrel opens only https meeting links."));
    if (!m_openURL || !m_openURL(link))
        return std::unexpected(tr("No application on this computer opens %1 links.").arg(link.scheme()));
    return {};
}

void CalendarManager::setURLOpener(std::function<bool(const QUrl &)> opener)
{
    m_openURL = std::move(opener);
}

CalendarManager::~CalendarManager()
{
    m_paddingWork.cancel();
}

DataManager *CalendarManager::dataManager() const
{
    return m_dataManager;
}

void CalendarManager::setDataManager(DataManager *manager)
{
    m_dataManager = manager;
}

FeatureManager *CalendarManager::featureManager() const
{
    return m_featureManager;
}

void CalendarManager::setFeatureManager(FeatureManager *manager)
{
    m_featureManager = manager;
}

void CalendarManager::setSelectedItems(const QSet<CalendarItem> &items)
{
    if (m_selectedItems == items)
        return;
    m_selectedItems = items;
    Q_EMIT selectedItemsChanged();
}

void CalendarManager::setEditedItem(const std::optional<CalendarItem> &item)
{
    if (m_editedItem == item)
        return;
    m_editedItem = item;
    Q_EMIT editedItemChanged();
}

void CalendarManager::setIsEditedItemNew(bool isNew)
{
    if (m_isEditedItemNew == isNew)
        return;
    m_isEditedItemNew = isNew;
    Q_EMIT isEditedItemNewChanged();
}

void CalendarManager::setShowEvents(bool show)
{
    const bool changed = m_showEvents != show;
    m_showEvents = show;
    m_settings.setValue(showEventsKey, show);
    if (changed)
        Q_EMIT showEventsChanged();
    reloadEvents();
}

void CalendarManager::setShowTasks(bool show)
{
    const bool changed = m_showTasks != show;
    m_showTasks = show;
    m_settings.setValue(showTasksKey, show);
    if (changed)
        Q_EMIT showTasksChanged();
}

void CalendarManager::setShowCompletedTasks(bool show)
{
    const bool changed = m_showCompletedTasks != show;
    m_showCompletedTasks = show;
    m_settings.setValue(showCompletedTasksKey, show);
    if (changed)
        Q_EMIT showCompletedTasksChanged();
}

void CalendarManager::setShowFocus(bool show)
{
    const bool changed = m_showFocus != show;
    m_showFocus = show;
    m_settings.setValue(showFocusKey, show);
    if (changed)
        Q_EMIT showFocusChanged();
}

bool CalendarManager::isShowingTasks() const
{
    return m_showTasks && (!m_featureManager || m_featureManager->isEnabled(Feature::tasks));
}

bool CalendarManager::isShowingFocus() const
{
    return m_showFocus && (!m_featureManager || m_featureManager->isEnabled(Feature::timeTracking));
}

void CalendarManager::setSelectedDate(const Platform::Date &date)
{
    if (m_selectedDate == date)
        return;
    m_selectedDate = date;
    Q_EMIT selectedDateChanged();
}

void CalendarManager::showDate(const Platform::Date &date)
{
    if (m_layout.isSamePeriod(date.toLocalDateTime().date(), m_selectedDate.toLocalDateTime().date()))
        return;
    setSelectedDate(date);
}

void CalendarManager::setLayout(const CalendarLayout &layout)
{
    const bool changed = !(m_layout == layout);
    m_layout = layout;
    m_settings.setValue(layoutKey, layout.rawValue());
    if (changed)
        Q_EMIT layoutChanged();
}

void CalendarManager::setEvents(QList<std::shared_ptr<Event>> events)
{
    m_events = std::move(events);
    Q_EMIT eventsChanged();
}

void CalendarManager::select(const CalendarItem &item, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier)) {
        QSet<CalendarItem> items = m_selectedItems;
        if (!items.remove(item))
            items.insert(item);
        setSelectedItems(items);
    } else {
        setSelectedItems({item});
    }
}

void CalendarManager::select(const CalendarItem &item)
{
    select(item, QGuiApplication::queryKeyboardModifiers());
}

void CalendarManager::clearSelection()
{
    setSelectedItems({});
}

void CalendarManager::newEvent()
{
    if (m_layout.isMonth())
        newEventAt(m_selectedDate, true);
    else
        newEventAt(Platform::Date::now(), false);
}

void CalendarManager::newEventAt(const Platform::Date &date, bool allDay)
{
    Platform::Date start = date;
    Platform::Date end = date.addingSeconds(3600);
    if (allDay) {
        start = startOfDay(dayIndex(date));
        end = start;
    }
    if (auto event = draftEvent(start, end, allDay))
        setEditedItem(CalendarItem::event(std::move(event)));
}

std::shared_ptr<Event> CalendarManager::draftEvent(const Platform::Date &start, const Platform::Date &end, bool allDay)
{
    if (!m_dataManager || !m_dataManager->calendarStore())
        return nullptr;
    Platform::CalendarEvent source;
    source.startDate = start;
    source.endDate = end;
    source.isAllDay = allDay;
    const std::optional<EventCalendar> calendar = m_dataManager->calendarForNewEvents();
    if (calendar)
        source.calendarIdentifier = calendar->id();
    else if (const auto fallback = m_dataManager->calendarStore()->defaultCalendarForNewEvents())
        source.calendarIdentifier = fallback->identifier;
    auto event = std::make_shared<Event>(source);
    m_dataManager->resolveEventCalendar(*event);
    m_dataManager->soundManager().playVariation(QStringLiteral("tap"), 3, 5);
    QList<std::shared_ptr<Event>> events = m_events;
    events.append(event);
    setEvents(std::move(events));
    setSelectedItems({CalendarItem::event(event)});
    setIsEditedItemNew(true);
    return event;
}

void CalendarManager::discardUnsavedEvents()
{
    QList<std::shared_ptr<Event>> kept;
    kept.reserve(m_events.size());
    for (const auto &event : std::as_const(m_events)) {
        if (!event->isDraft())
            kept.append(event);
    }
    if (kept.size() != m_events.size())
        setEvents(std::move(kept));
}

qint64 CalendarManager::dayIndex(const Platform::Date &date)
{
    return date.toLocalDateTime().date().toJulianDay();
}

Platform::Date CalendarManager::startOfDay(qint64 day)
{
    return Platform::Date::fromQDateTime(QDate::fromJulianDay(day).startOfDay());
}

QList<CalendarManager::DayRange> CalendarManager::missingEventRanges(qint64 lower, qint64 upper) const
{
    QList<DayRange> ranges;
    if (lower > upper || upper - lower > maximumWindowDays)
        return ranges;
    for (qint64 day = lower; day <= upper; ++day) {
        if (m_loadedEventDays.contains(day) || m_loadingEventDays.contains(day))
            continue;
        if (!ranges.isEmpty() && ranges.back().upper == day - 1)
            ranges.back().upper = day;
        else
            ranges.append(DayRange{day, day});
    }
    return ranges;
}

void CalendarManager::loadNow(DayRange range)
{
    if (!m_dataManager)
        return;
    const Platform::Date start = startOfDay(range.lower);
    const Platform::Date end = startOfDay(range.upper + 1);
    const QList<Platform::CalendarEvent> fetched = m_dataManager->calendarStoreEvents(start, end);
    for (qint64 day = range.lower; day <= range.upper; ++day)
        m_loadedEventDays.insert(day);
    mergeEvents(fetched, start, end);
}

bool CalendarManager::setVisibleEventDays(qint64 lower, qint64 upper, qint64 padding)
{
    // Refuse what no screen shows: reversed or huge ranges and negative or huge padding.
    if (lower > upper || upper - lower > maximumWindowDays || padding < 0 || padding > maximumWindowDays)
        return false;
    m_visibleEventDays = DayRange{lower, upper};
    m_eventPaddingDays = padding;
    if (!m_showEvents)
        return false;
    dropEventsOutside(lower - 3 * padding, upper + 3 * padding);
    const QList<DayRange> missing = missingEventRanges(lower, upper);
    for (const DayRange &range : missing)
        loadNow(range);
    schedulePaddingLoad();
    return !missing.isEmpty();
}

bool CalendarManager::isHeld(const Event &event) const
{
    const QString id = event.id();
    for (const CalendarItem &item : m_selectedItems) {
        if (!item.isTask() && item.recordId() == id)
            return true;
    }
    return m_editedItem && !m_editedItem->isTask() && m_editedItem->recordId() == id;
}

void CalendarManager::dropEventsOutside(qint64 lower, qint64 upper)
{
    const bool anyOutside = std::any_of(m_loadedEventDays.cbegin(), m_loadedEventDays.cend(),
                                        [&](qint64 day) { return day < lower || day > upper; });
    if (!anyOutside)
        return;
    for (auto it = m_loadedEventDays.begin(); it != m_loadedEventDays.end();) {
        if (*it < lower || *it > upper)
            it = m_loadedEventDays.erase(it);
        else
            ++it;
    }
    const Platform::Date start = startOfDay(lower);
    const Platform::Date end = startOfDay(upper + 1);
    QList<std::shared_ptr<Event>> kept;
    kept.reserve(m_events.size());
    for (const auto &event : std::as_const(m_events)) {
        const bool outside = event->startDate() >= end || event->endDate() <= start;
        if (!event->isDraft() && outside && !isHeld(*event))
            continue;
        kept.append(event);
    }
    if (kept.size() != m_events.size())
        setEvents(std::move(kept));
}

void CalendarManager::schedulePaddingLoad()
{
    m_paddingWork.cancel();
    m_paddingWork = Platform::Clock::current().schedule(paddingDelay, this, [this] { loadPaddedEventDays(); });
}

void CalendarManager::loadPaddedEventDays()
{
    if (!m_visibleEventDays)
        return;
    const qint64 padding = m_eventPaddingDays;
    for (const DayRange &range :
         missingEventRanges(m_visibleEventDays->lower - padding, m_visibleEventDays->upper + padding)) {
        if (!m_dataManager)
            return;
        const Platform::Date start = startOfDay(range.lower);
        const Platform::Date end = startOfDay(range.upper + 1);
        const qint64 generation = m_eventLoadGeneration;
        const qint64 writeCount = m_dataManager->eventWriteCount();
        for (qint64 day = range.lower; day <= range.upper; ++day)
            m_loadingEventDays.insert(day);
        m_dataManager->loadCalendarStoreEvents(
            start, end,
            [self = QPointer<CalendarManager>(this), generation, range, writeCount, start,
             end](const QList<Platform::CalendarEvent> &fetched) {
                if (self)
                    self->finishPaddingLoad(fetched, generation, range, writeCount, start, end);
            });
    }
}

void CalendarManager::finishPaddingLoad(const QList<Platform::CalendarEvent> &fetched, qint64 generation,
                                        DayRange range, qint64 writeCount, Platform::Date start, Platform::Date end)
{
    if (generation != m_eventLoadGeneration)
        return;
    for (qint64 day = range.lower; day <= range.upper; ++day)
        m_loadingEventDays.remove(day);
    // An event written while the load ran may be missing from its answer or stale in it; the
    // days stay unloaded for a later pass.
    if (!m_dataManager || m_dataManager->eventWriteCount() != writeCount)
        return;
    for (qint64 day = range.lower; day <= range.upper; ++day)
        m_loadedEventDays.insert(day);
    mergeEvents(fetched, start, end);
}

void CalendarManager::mergeEvents(const QList<Platform::CalendarEvent> &fetched, Platform::Date start,
                                  Platform::Date end)
{
    if (!m_dataManager || !m_showEvents)
        return;
    QHash<QString, std::shared_ptr<Event>> byKey;
    byKey.reserve(m_events.size());
    for (const auto &event : std::as_const(m_events))
        byKey.insert(event->occurrenceKey(), event);

    QSet<QString> fetchedKeys;
    QList<std::shared_ptr<Event>> added;
    for (const Platform::CalendarEvent &source : fetched) {
        const QString key = Event::systemOccurrenceKey(source);
        fetchedKeys.insert(key);
        if (const auto existing = byKey.value(key)) {
            // Refreshed in place so views, the selection and the open popover keep the object;
            // an event the store did not change keeps its unsaved edits.
            if (!(existing->storedSource() == source))
                existing->setSource(source);
            m_dataManager->resolveEventCalendar(*existing);
        } else {
            auto event = std::make_shared<Event>(source);
            m_dataManager->resolveEventCalendar(*event);
            added.append(std::move(event));
        }
    }

    QList<std::shared_ptr<Event>> kept;
    kept.reserve(m_events.size() + added.size());
    for (const auto &event : std::as_const(m_events)) {
        if (!event->isDraft() && !fetchedKeys.contains(event->occurrenceKey()) && liesIn(*event, start, end))
            continue;
        kept.append(event);
    }
    const bool removed = kept.size() != m_events.size();
    if (removed)
        setEvents(kept);
    if (!added.isEmpty()) {
        kept.append(added);
        setEvents(std::move(kept));
    }
}

void CalendarManager::reloadEvents()
{
    ++m_eventLoadGeneration;
    m_paddingWork.cancel();
    m_loadedEventDays.clear();
    m_loadingEventDays.clear();
    if (m_showEvents)
        loadPaddedEventDays();
    else if (!m_events.isEmpty())
        setEvents({});
}

std::shared_ptr<Event> CalendarManager::loadedEvent(const std::shared_ptr<Event> &event)
{
    if (!event)
        return event;
    if (m_showEvents) {
        const qint64 day = dayIndex(event->startDate());
        for (const DayRange &range : missingEventRanges(day, day))
            loadNow(range);
    }
    const QString key = event->occurrenceKey();
    for (const auto &loaded : std::as_const(m_events)) {
        if (loaded->occurrenceKey() == key)
            return loaded;
    }
    return event;
}

} // namespace Vostrel
