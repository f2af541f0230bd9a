#include "Vostrel/focus/analyticsmanager.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/store/datamanager.h"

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

AnalyticsManager::AnalyticsManager(QObject *parent) : QObject(parent) {}

AnalyticsManager::~AnalyticsManager() = default;

DataManager *AnalyticsManager::dataManager() const
{
    return m_dataManager;
}

void AnalyticsManager::setDataManager(DataManager *manager)
{
    m_dataManager = manager;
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
