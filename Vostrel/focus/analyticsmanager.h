#pragma once

#include "Vostrel/focus/analyticsexport.h"
#include "Vostrel/focus/analyticslistselection.h"
#include "Vostrel/focus/analyticsstatistics.h"
#include "Vostrel/focus/focussegmentmodalmode.h"
#include "Vostrel/values/frequency.h"
#include "platform/date.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

namespace Platform {
class Settings;
}

namespace Vostrel {

class DataManager;
class FocusSegment;

// The shared state of the analytics page: the period shown (a date and a length), the list
// it is narrowed to and the focus-segment sheet that is open; the segments of the period and
// of the one before; the statistics of the period; the export of the focus report. Nothing is
// cached: each read derives its answer from the data manager's caches, so a view reads what
// it needs once per drawing and hands the result on. Main thread only.
class AnalyticsManager : public QObject
{
    Q_OBJECT
public:
    explicit AnalyticsManager(QObject *parent = nullptr);
    // Takes the frequency stored under "analyticsFrequency" and keeps each new one there
    // (`settings` must outlive the manager).
    explicit AnalyticsManager(Platform::Settings &settings, QObject *parent = nullptr);
    ~AnalyticsManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *manager);

    // The focus-segment sheet the page shows; none shows none. An equal mode does not notify.
    const std::optional<FocusSegmentModalMode> &focusSegmentModalMode() const { return m_focusSegmentModalMode; }
    void setFocusSegmentModalMode(const std::optional<FocusSegmentModalMode> &mode);

    // Any moment inside the period the page shows; an equal date does not notify.
    Platform::Date selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const Platform::Date &date);
    // The period length. Every assignment (an equal one too) is stored and moves the page to
    // the period holding now.
    Frequency selectedFrequency() const { return m_selectedFrequency; }
    void setSelectedFrequency(Frequency frequency);
    // Whether the selected date and now lie in one period of the selected frequency.
    bool isShowingCurrentPeriod() const;
    // The list the page is narrowed to; a selection of the same list id (also another object)
    // does not notify.
    const AnalyticsListSelection &selectedList() const { return m_selectedList; }
    void setSelectedList(const AnalyticsListSelection &selection);

    // Focus report export
    // The segments the page shows for its period and list filter (deleted ones left out),
    // newest first; none without a data manager.
    QList<FocusSegment *> periodSegments() const;
    // The same for the period before (one day, week, month or year earlier).
    QList<FocusSegment *> previousPeriodSegments() const;
    // The statistic cards of the period for these segments (periodSegments(), read once by
    // the caller) at `now`; computed in one pass. Without a data manager no task counts.
    AnalyticsStatistics statistics(const QList<FocusSegment *> &segments, const Platform::Date &now) const;
    // Builds the report of the selected period, asks where to save it as "Vostrel Focus - "
    // and the period's label, and writes it. The path written, none when the user cancelled,
    // or why nothing was saved.
    std::expected<std::optional<QString>, AnalyticsExportError> exportFocusReport(AnalyticsExport::Format format);
    // Where exports are saved; the desktop's save dialog by default.
    void setSaveLocationChooser(AnalyticsExport::SaveLocationChooser chooser);

Q_SIGNALS:
    void focusSegmentModalModeChanged();
    void selectedDateChanged();
    void selectedFrequencyChanged();
    void selectedListChanged();

private:
    QList<FocusSegment *> segmentsOfPeriod(const Platform::Date &date) const;

    QPointer<DataManager> m_dataManager;
    std::optional<FocusSegmentModalMode> m_focusSegmentModalMode;
    Platform::Settings *m_settings = nullptr;
    Platform::Date m_selectedDate = Platform::Date::now();
    Frequency m_selectedFrequency = Frequency::daily;
    AnalyticsListSelection m_selectedList;
    AnalyticsExport::SaveLocationChooser m_saveLocationChooser;
};

} // namespace Vostrel
