#pragma once

#include <QtCore/QObject>

#include <functional>

namespace Vostrel {

// Whether a collection's Completed section is expanded, how many tasks it holds and what a
// toggle does. Owned by the collection; the header never changes it. Setting a value it already
// has notifies nobody.
class CompletedSectionState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(int completedCount READ completedCount WRITE setCompletedCount NOTIFY completedCountChanged)
public:
    explicit CompletedSectionState(QObject *parent = nullptr) : QObject(parent) {}

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    int completedCount() const { return m_count; }
    void setCompletedCount(int count);
    void setOnToggle(std::function<void()> onToggle);
    void toggle() const
    {
        if (m_onToggle)
            m_onToggle();
    }

Q_SIGNALS:
    void isExpandedChanged();
    void completedCountChanged();
    void onToggleChanged();

private:
    bool m_expanded = false;
    int m_count = 0;
    std::function<void()> m_onToggle;
};

} // namespace Vostrel
