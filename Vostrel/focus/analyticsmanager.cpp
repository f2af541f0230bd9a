#include "Vostrel/focus/analyticsmanager.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

namespace Vostrel {

FocusSegmentModalMode FocusSegmentModalMode::edit(FocusSegment *segment)
{
    return {Edit{segment}};
}

bool FocusSegmentModalMode::Edit::operator==(const Edit &other) const
{
    if (segment == other.segment)
        return true;
    // Two loads of one segment are one segment.
    return segment && other.segment && segment->id() == other.segment->id();
}

AnalyticsListSelection AnalyticsListSelection::list(List *list)
{
    AnalyticsListSelection selection;
    selection.m_list = list;
    selection.m_listId = list ? list->id() : QString();
    return selection;
}

List *AnalyticsListSelection::selectedList() const
{
    return m_list;
}

size_t qHash(const AnalyticsListSelection &selection, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, selection.isAll() ? 0 : 1);
    return selection.isAll() ? seed : combine(seed, selection.listId());
}

namespace {
const QString frequencyKey = QStringLiteral("analyticsFrequency");
}

AnalyticsManager::AnalyticsManager(QObject *parent) : QObject(parent) {}

AnalyticsManager::AnalyticsManager(Platform::Settings &settings, QObject *parent)
    : QObject(parent), m_settings(&settings)
{
    if (const QJsonValue stored = settings.value(frequencyKey); stored.isString()) {
        if (const auto frequency = frequencyFromString(stored.toString()))
            setSelectedFrequency(*frequency);
    }
}

void AnalyticsManager::setSelectedDate(const Platform::Date &date)
{
    if (m_selectedDate == date)
        return;
    m_selectedDate = date;
    Q_EMIT selectedDateChanged();
}

void AnalyticsManager::setSelectedFrequency(Frequency frequency)
{
    const bool changed = m_selectedFrequency != frequency;
    m_selectedFrequency = frequency;
    if (m_settings)
        m_settings->setValue(frequencyKey, toString(frequency));
    if (changed)
        Q_EMIT selectedFrequencyChanged();
    setSelectedDate(Platform::Date::now());
}

bool AnalyticsManager::isShowingCurrentPeriod() const
{
    return periodBounds(m_selectedFrequency, m_selectedDate) == periodBounds(m_selectedFrequency, Platform::Date::now());
}

AnalyticsManager::~AnalyticsManager() = default;

DataManager *AnalyticsManager::dataManager() const
{
    return m_dataManager;
}

void AnalyticsManager::setDataManager(DataManager *manager)
{
    m_dataManager = manager;
}

void AnalyticsManager::setSelectedList(const AnalyticsListSelection &selection)
{
    const bool changed = !(m_selectedList == selection);
    m_selectedList = selection;
    if (changed)
        Q_EMIT selectedListChanged();
}

void AnalyticsManager::setFocusSegmentModalMode(const std::optional<FocusSegmentModalMode> &mode)
{
    if (m_focusSegmentModalMode == mode) {
        m_focusSegmentModalMode = mode;
        return;
    }
    m_focusSegmentModalMode = mode;
    Q_EMIT focusSegmentModalModeChanged();
}

} // namespace Vostrel
