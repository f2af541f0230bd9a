#pragma once

#include "Vostrel/focus/analyticsexport.h"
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

// The shared state of the analytics page.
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

    // Focus report export
    // The segments the page shows for its period and list filter (deleted ones left out),
    // newest first; none without a data manager.
    QList<FocusSegment *> periodSegments() const;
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

private:
    QPointer<DataManager> m_dataManager;
    std::optional<FocusSegmentModalMode> m_focusSegmentModalMode;
    Platform::Settings *m_settings = nullptr;
    Platform::Date m_selectedDate = Platform::Date::now();
    Frequency m_selectedFrequency = Frequency::daily;
    AnalyticsExport::SaveLocationChooser m_saveLocationChooser;
};

} // namespace Vostrel
