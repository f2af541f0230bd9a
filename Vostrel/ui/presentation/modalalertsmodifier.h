#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

class QMessageBox;
class QWidget;

namespace Vostrel {

class Agent;
class AgentsManager;
class CalendarManager;
class DataManager;
class FilesManager;
class MCPManager;
class ModalAlert;
class TaskManager;

// The app-wide confirmation alerts of a window: each shows while its manager property holds a
// value (or its flag is raised), runs the operation of the button pressed and then clears the
// property. One alert is on screen at a time; the others wait in catalogue order. Managers may
// be missing (an alert whose manager is gone never shows). Lives as long as `content`.
class ModalAlertsModifier : public QObject
{
    Q_OBJECT
public:
    // In catalogue order.
    enum class Alert {
        clientConsent,
        unresponsiveAgent,
        deleteList,
        archiveList,
        deleteAgent,
        deleteGroup,
        resetAgent,
        archiveAgent,
        delegateTask,
        harnessNotSetUp,
        fileRefused,
        deleteRepeatingEvent,
        changeRepeatingEvent,
        deleteEventWithAttendees,
        deleteCalendarTasks,
    };
    static constexpr int alertCount = int(Alert::deleteCalendarTasks) + 1;

    // `files` defaults to FilesManager::shared().
    ModalAlertsModifier(QWidget *content, TaskManager *tasks, CalendarManager *calendar, AgentsManager *agents,
                        DataManager *data, MCPManager *mcp, FilesManager *files = nullptr);
    ~ModalAlertsModifier() override;

    ModalAlert *alert(Alert alert) const { return m_alerts.at(int(alert)); }
    // The alert on screen and its box; none when nothing is asked.
    std::optional<Alert> openAlert() const;
    QMessageBox *openBox() const;

    // The reset of a confirmed agent, after the button has returned: its turn stops, its
    // conversation is cleared when the data manager is there, then it greets the user anew.
    static void startReset(AgentsManager *agents, Agent *agent);

public Q_SLOTS:
    // Closes alerts whose value went and shows the first one waiting when none is shown.
    void refresh();

private:
    void addAlerts(QWidget *content);

    QPointer<TaskManager> m_tasks;
    QPointer<CalendarManager> m_calendar;
    QPointer<AgentsManager> m_agents;
    QPointer<DataManager> m_data;
    QPointer<MCPManager> m_mcp;
    QPointer<FilesManager> m_files;
    QList<ModalAlert *> m_alerts;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};

} // namespace Vostrel
