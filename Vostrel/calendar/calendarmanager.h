#pragma once

#include "Vostrel/calendar/calendaritem.h"
#include "Vostrel/calendar/eventspan.h"
#include "Vostrel/navigation/meetingprovider.h"
#include "platform/clock.h"
#include "platform/date.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class Settings;
struct CalendarEvent;
}

namespace Vostrel {

class DataManager;
class Event;
class FeatureManager;
class Task;

// The state behind the calendar page: selection, the open edit popover, the show switches
// and layout (kept in the settings), the current date, and the events of a window of days
// around what is on screen. Main thread only.
class CalendarManager : public QObject
{
    Q_OBJECT
public:
    // A closed range of day numbers (local days, counted like QDate's Julian days).
    struct DayRange
    {
        qint64 lower = 0;
        qint64 upper = 0;
        bool operator==(const DayRange &) const = default;
    };

    // Reads "showEvents", "showTasks", "showCompletedTasks", "showFocus" and "calendarLayout"
    // from `settings` (kept by reference; it must outlive the manager).
    explicit CalendarManager(Platform::Settings &settings, QObject *parent = nullptr);
    ~CalendarManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *manager);
    FeatureManager *featureManager() const;
    void setFeatureManager(FeatureManager *manager);

    const QSet<CalendarItem> &selectedItems() const { return m_selectedItems; }
    void setSelectedItems(const QSet<CalendarItem> &items);
    // The item whose edit popover is open; none closes it.
    const std::optional<CalendarItem> &editedItem() const { return m_editedItem; }
    void setEditedItem(const std::optional<CalendarItem> &item);
    // The edited item is a draft that was just made.
    bool isEditedItemNew() const { return m_isEditedItemNew; }
    void setIsEditedItemNew(bool isNew);

    bool showEvents() const { return m_showEvents; }
    // Stored on every call, and the events are reloaded.
    void setShowEvents(bool show);
    bool showTasks() const { return m_showTasks; }
    void setShowTasks(bool show);
    bool showCompletedTasks() const { return m_showCompletedTasks; }
    void setShowCompletedTasks(bool show);
    bool showFocus() const { return m_showFocus; }
    void setShowFocus(bool show);
    // The show switches together with the feature switches.
    bool isShowingTasks() const;
    bool isShowingFocus() const;

    Platform::Date selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const Platform::Date &date);
    // Moves there unless the date lies in the period already shown.
    void showDate(const Platform::Date &date);
    const CalendarLayout &layout() const { return m_layout; }
    void setLayout(const CalendarLayout &layout);

    // The preferred provider of instant meetings, kept under "preferredMeetingProvider".
    MeetingProvider meetingProvider() const { return m_meetingProvider; }
    void setMeetingProvider(MeetingProvider provider);
    // The provider's new-meeting link: a setting for the web providers (with a default),
    // "facetime://" for FaceTime, none for none.
    QUrl newMeetingLink(MeetingProvider provider) const;
    // Stores a web provider's new-meeting link; FaceTime and none have fixed links and refuse.
    bool setNewMeetingLink(MeetingProvider provider, const QUrl &link);
    // Only https links with a host and the fixed "facetime://" are handed on.
    static bool isOpenableMeetingLink(const QUrl &url);
    // Hands the provider's new-meeting link to the desktop; the reason when nothing opens.
    std::expected<void, QString> openNewMeeting(MeetingProvider provider) const;
    // Replaces the desktop's link opener (tests); it answers whether something opened.
    void setURLOpener(std::function<bool(const QUrl &)> opener);

    // The loaded events: never sorted here, and a loaded event keeps its object while it stays.
    const QList<std::shared_ptr<Event>> &events() const { return m_events; }

    // --- selection
    // With Ctrl (the platform's Command) held the item is toggled, else it alone is selected.
    void select(const CalendarItem &item, Qt::KeyboardModifiers modifiers);
    void select(const CalendarItem &item);
    void clearSelection();

    // --- new events
    // The New Event command: an all-day event on the selected date in the month layout, else
    // an event from now to an hour later; its edit popover opens.
    void newEvent();
    void newEventAt(const Platform::Date &date, bool allDay);
    // An unsaved event in the calendar for new events (or the store's default), appended to
    // the events and selected alone; none without a data manager or a calendar store.
    std::shared_ptr<Event> draftEvent(const Platform::Date &start, const Platform::Date &end, bool allDay);
    // Removes every unsaved draft from the events.
    void discardUnsavedEvents();

    // --- the loading window
    // Records the days on screen and loads the missing ones now; padding days follow 0.3 s
    // after the last report. True when a visible day was loaded during the call.
    bool setVisibleEventDays(qint64 lower, qint64 upper, qint64 padding);
    // Forgets what was loaded and loads the window again.
    void reloadEvents();
    // Loads the day the event starts on, then gives the loaded object for the same occurrence,
    // or the event itself when none is loaded.
    std::shared_ptr<Event> loadedEvent(const std::shared_ptr<Event> &event);
    // Days of lower..upper neither loaded nor loading, as maximal runs in ascending order.
    QList<DayRange> missingEventRanges(qint64 lower, qint64 upper) const;
    bool isDayLoaded(qint64 day) const { return m_loadedEventDays.contains(day); }

    static qint64 dayIndex(const Platform::Date &date);
    static Platform::Date startOfDay(qint64 day);

    // --- waiting for confirmation: deletions the app-wide alerts ask about
    // The user asked to delete the event: at once when it is the user's own without
    // attendees, else after the attendee alert (declining when someone else organizes it).
    void requestEventDeletion(const std::shared_ptr<Event> &event);
    // A repeating event waits for the span; any other is deleted for this occurrence.
    void deleteEvent(const std::shared_ptr<Event> &event);
    void deleteRecurringEvent(EventSpan span);
    void confirmAttendeeDeletion();
    // One selected event goes through requestEventDeletion; otherwise the events are deleted
    // at once (this occurrence) and the tasks wait for the task alert.
    void deleteSelection();
    void unschedulePendingTasks();
    void deletePendingTasks();
    bool showRecurringDeleteAlert() const { return m_showRecurringDeleteAlert; }
    void setShowRecurringDeleteAlert(bool show);
    const std::shared_ptr<Event> &eventPendingDeletion() const { return m_eventPendingDeletion; }
    void setEventPendingDeletion(const std::shared_ptr<Event> &event);
    bool showAttendeeDeleteAlert() const { return m_showAttendeeDeleteAlert; }
    void setShowAttendeeDeleteAlert(bool show);
    bool attendeeDeleteIsDecline() const { return m_attendeeDeleteIsDecline; }
    void setAttendeeDeleteIsDecline(bool decline);
    const std::shared_ptr<Event> &eventPendingAttendeeDeletion() const { return m_eventPendingAttendeeDeletion; }
    void setEventPendingAttendeeDeletion(const std::shared_ptr<Event> &event);
    bool showTaskDeleteAlert() const { return m_showTaskDeleteAlert; }
    void setShowTaskDeleteAlert(bool show);
    // Tasks deleted meanwhile drop out.
    QList<Task *> tasksPendingDeletion() const;
    void setTasksPendingDeletion(const QList<Task *> &tasks);
    // --- refreshing
    // True while the calendars and events are being read again from the calendar store.
    bool isRefreshing() const { return m_isRefreshing; }
    void setIsRefreshing(bool refreshing);
    // Reads the loaded events again on the next turn of the event loop; a
    // refresh asked for while one runs is dropped.
    void refreshCalendars();

Q_SIGNALS:
    void selectedItemsChanged();
    void editedItemChanged();
    void isEditedItemNewChanged();
    void showEventsChanged();
    void showTasksChanged();
    void showCompletedTasksChanged();
    void showFocusChanged();
    void selectedDateChanged();
    void layoutChanged();
    void eventsChanged();
    void meetingProviderChanged();
    // Waiting for confirmation
    void showRecurringDeleteAlertChanged();
    void eventPendingDeletionChanged();
    void showAttendeeDeleteAlertChanged();
    void attendeeDeleteIsDeclineChanged();
    void eventPendingAttendeeDeletionChanged();
    void showTaskDeleteAlertChanged();
    void tasksPendingDeletionChanged();
    void isRefreshingChanged();

private:
    void setEvents(QList<std::shared_ptr<Event>> events);
    void dropEventsOutside(qint64 lower, qint64 upper);
    void schedulePaddingLoad();
    void loadPaddedEventDays();
    void finishPaddingLoad(const QList<Platform::CalendarEvent> &fetched, qint64 generation, DayRange range,
                           qint64 writeCount, Platform::Date start, Platform::Date end);
    void mergeEvents(const QList<Platform::CalendarEvent> &fetched, Platform::Date start, Platform::Date end);
    void loadNow(DayRange range);
    bool isHeld(const Event &event) const;

    Platform::Settings &m_settings;
    QPointer<DataManager> m_dataManager;
    QPointer<FeatureManager> m_featureManager;
    QSet<CalendarItem> m_selectedItems;
    std::optional<CalendarItem> m_editedItem;
    bool m_isEditedItemNew = false;
    bool m_showEvents = true;
    bool m_showTasks = true;
    bool m_showCompletedTasks = false;
    bool m_showFocus = true;
    Platform::Date m_selectedDate;
    CalendarLayout m_layout = CalendarLayout::timeGrid(7);
    MeetingProvider m_meetingProvider = MeetingProvider::googleMeet;
    std::function<bool(const QUrl &)> m_openURL;
    QList<std::shared_ptr<Event>> m_events;

    std::optional<DayRange> m_visibleEventDays;
    qint64 m_eventPaddingDays = 0;
    QSet<qint64> m_loadedEventDays;
    QSet<qint64> m_loadingEventDays;
    Platform::TimerHandle m_paddingWork;
    qint64 m_eventLoadGeneration = 0;
    // Waiting for confirmation
    void finishPendingTasks(bool remove);
    bool m_showRecurringDeleteAlert = false;
    std::shared_ptr<Event> m_eventPendingDeletion;
    bool m_showAttendeeDeleteAlert = false;
    bool m_attendeeDeleteIsDecline = false;
    std::shared_ptr<Event> m_eventPendingAttendeeDeletion;
    bool m_showTaskDeleteAlert = false;
    QList<QPointer<Task>> m_tasksPendingDeletion;
    bool m_isRefreshing = false;
};

} // namespace Vostrel
