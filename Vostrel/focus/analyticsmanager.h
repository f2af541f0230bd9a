#pragma once

#include "Vostrel/focus/focussegmentmodalmode.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

namespace Vostrel {

class DataManager;

// The shared state of the analytics page.
class AnalyticsManager : public QObject
{
    Q_OBJECT
public:
    explicit AnalyticsManager(QObject *parent = nullptr);
    ~AnalyticsManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *manager);

    // The focus-segment sheet the page shows; none shows none. An equal mode does not notify.
    const std::optional<FocusSegmentModalMode> &focusSegmentModalMode() const { return m_focusSegmentModalMode; }
    void setFocusSegmentModalMode(const std::optional<FocusSegmentModalMode> &mode);

Q_SIGNALS:
    void focusSegmentModalModeChanged();

private:
    QPointer<DataManager> m_dataManager;
    std::optional<FocusSegmentModalMode> m_focusSegmentModalMode;
};

} // namespace Vostrel
