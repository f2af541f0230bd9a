#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <functional>


namespace Vostrel {

class GlyphButton;
class ToolbarDotsButton;

// The toolbar's period stepping: previous and next chevrons, the period picker and "Today".
// It owns no date: the page's manager does, through the callbacks.
class ToolbarDateNavigation : public QWidget
{
    Q_OBJECT
public:
    struct Period
    {
        QString title;
        std::function<void()> choose;
        bool isCurrent = false;
        // The symbol the period button shows for it; alone in the compact toolbar.
        QString symbol = {};
    };
    struct Actions
    {
        std::function<void(int steps)> step;
        std::function<void()> today;
    };
    ToolbarDateNavigation(Actions actions, QWidget *parent = nullptr);

    // The options in picker order; the current one titles the picker.
    void setPeriods(const QList<Period> &periods);
    // "Today" is usable only away from the present period.
    void setIsCurrentPeriod(bool current);
    // The compact toolbar: the period button shows its symbol alone and "Today" a small circle.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    GlyphButton *previousButton() const { return m_previous; }
    GlyphButton *nextButton() const { return m_next; }
    ToolbarDotsButton *periodButton() const { return m_period; }
    ToolbarDotsButton *todayButton() const { return m_today; }

private:
    void showPeriodMenu();
    void updateLabels();
    void applyCompact();

    Actions m_actions;
    QList<Period> m_periods;
    GlyphButton *m_previous;
    GlyphButton *m_next;
    ToolbarDotsButton *m_period;
    ToolbarDotsButton *m_today;
    bool m_compact = false;
    QIcon m_todayCircle;
};

} // namespace Vostrel
