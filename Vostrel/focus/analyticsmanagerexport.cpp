#include "Vostrel/focus/analyticsmanager.h"

#include "Vostrel/records/list.h"
#include "Vostrel/store/datamanager.h"

namespace Vostrel {

QList<FocusSegment *> AnalyticsManager::periodSegments() const
{
    if (!m_dataManager)
        return {};
    return segmentsOfPeriod(m_selectedDate);
}

QList<FocusSegment *> AnalyticsManager::segmentsOfPeriod(const Platform::Date &date) const
{
    if (m_selectedList.isAll())
        return m_dataManager->focusSegmentsInPeriod(m_selectedFrequency, date, nullptr);
    // A selected list that is no longer cached has no time to show; it never widens to all.
    const List *list = m_dataManager->list(m_selectedList.listId());
    if (!list)
        list = m_selectedList.selectedList();
    if (!list)
        return {};
    return m_dataManager->focusSegmentsInPeriod(m_selectedFrequency, date, list);
}

QList<FocusSegment *> AnalyticsManager::previousPeriodSegments() const
{
    if (!m_dataManager)
        return {};
    return segmentsOfPeriod(steppedDate(m_selectedFrequency, m_selectedDate, -1));
}

AnalyticsStatistics AnalyticsManager::statistics(const QList<FocusSegment *> &segments, const Platform::Date &now) const
{
    const std::optional<QString> listId =
        m_selectedList.isAll() ? std::nullopt : std::optional<QString>(m_selectedList.listId());
    return AnalyticsStatistics::compute(segments, m_dataManager ? m_dataManager->allTasks() : QHash<QString, Task *>(),
                                        m_selectedFrequency, m_selectedDate, listId, now);
}

std::expected<std::optional<QString>, AnalyticsExportError> AnalyticsManager::exportFocusReport(AnalyticsExport::Format format)
{
    const Frequency frequency = m_selectedFrequency;
    const Platform::Date date = m_selectedDate;
    const QString fileName = AnalyticsExport::fileStem(frequency, date) + AnalyticsExport::fileExtension(format);
    const QList<FocusSegment *> segments = periodSegments();
    QByteArray data;
    if (format == AnalyticsExport::Format::csv) {
        data = AnalyticsExport::csvData(segments, frequency, date);
    } else {
        std::optional<QByteArray> pdf = AnalyticsExport::pdfData(segments, frequency, date);
        if (!pdf)
            return std::unexpected(AnalyticsExportError{AnalyticsExportError::Code::pdfFailed,
                                                        tr("Vostrel could not make the PDF of this report.")});
        data = std::move(*pdf);
    }
    return AnalyticsExport::save(data, fileName, format,
                                 m_saveLocationChooser ? m_saveLocationChooser : AnalyticsExport::fileDialogChooser());
}

void AnalyticsManager::setSaveLocationChooser(AnalyticsExport::SaveLocationChooser chooser)
{
    m_saveLocationChooser = std::move(chooser);
}

} // namespace Vostrel
