#include "Vostrel/ui/presentation/modalalertcatalogue.h"

#include <QtCore/QLocale>

namespace Vostrel {

namespace {

using Role = AlertContent::Role;

AlertContent::Button cancelButton(ModalAlertCatalogue::Action action = {})
{
    return {QStringLiteral("Cancel"), Role::cancel, std::move(action)};
}

AlertContent::Button okButton()
{
    return {QStringLiteral("OK"), Role::cancel, {}};
}

} // namespace

QString ModalAlertCatalogue::harnessName(Harness harness)
{
    switch (harness) {
    case Harness::vostrel:
        return QStringLiteral("Vostrel");
    case Harness::claudeCode:
        return QStringLiteral("Claude Code");
    case Harness::codex:
        return QStringLiteral("Codex");
    case Harness::cursor:
        return QStringLiteral("Cursor");
    }
    return {};
}

AlertContent ModalAlertCatalogue::clientConsent(const QString &clientName, Action allow, Action deny)
{
    return {QStringLiteral("Allow ") + clientName + QStringLiteral(" to use Vostrel?"),
            QStringLiteral("It can see and change your tasks and lists."),
            {{QStringLiteral("Allow"), Role::none, std::move(allow)}, {QStringLiteral("Deny"), Role::cancel, std::move(deny)}}};
}

AlertContent ModalAlertCatalogue::unresponsiveAgent(const QString &agentName)
{
    return {agentName + QStringLiteral(" isn't responding"), QStringLiteral("Check its connection in Settings."),
            {okButton()}};
}

AlertContent ModalAlertCatalogue::deleteList(const QString &listTitle, Action remove)
{
    return {QStringLiteral("Delete ") + quoted(listTitle) + QStringLiteral("?"),
            QStringLiteral("This will permanently delete the list, all nested lists, and all tasks in them. This "
                           "action cannot be undone."),
            {{QStringLiteral("Delete"), Role::destructive, std::move(remove)}, cancelButton()}};
}

AlertContent ModalAlertCatalogue::archiveList(const QString &listTitle, Action archive)
{
    return {QStringLiteral("Archive ") + quoted(listTitle) + QStringLiteral("?"),
            QStringLiteral("This hides the list and any nested lists from the sidebar. You can restore it anytime "
                           "from the sidebar settings."),
            {{QStringLiteral("Archive"), Role::none, std::move(archive)}, cancelButton()}};
}

AlertContent ModalAlertCatalogue::deleteAgent(const QString &agentName, Action remove)
{
    return {QStringLiteral("Delete ") + quoted(agentName) + QStringLiteral("?"),
            QStringLiteral("This deletes the agent and its conversation."),
            {{QStringLiteral("Delete"), Role::destructive, std::move(remove)}, cancelButton()}};
}

AlertContent ModalAlertCatalogue::deleteGroup(const QString &groupTitle, Action remove)
{
    return {QStringLiteral("Delete ") + quoted(groupTitle) + QStringLiteral("?"),
            QStringLiteral("This deletes the group and its messages. The agents stay."),
            {{QStringLiteral("Delete"), Role::destructive, std::move(remove)}, cancelButton()}};
}

AlertContent ModalAlertCatalogue::resetAgent(const QString &agentName, Action reset)
{
    return {QStringLiteral("Reset ") + quoted(agentName) + QStringLiteral("?"),
            QStringLiteral("This deletes the agent's conversation and starts a new one."),
            {{QStringLiteral("Reset"), Role::destructive, std::move(reset)}, cancelButton()}};
}

AlertContent ModalAlertCatalogue::archiveAgent(const QString &agentName, Action archive)
{
    return {QStringLiteral("Archive ") + quoted(agentName) + QStringLiteral("?"),
            QStringLiteral("This hides the agent from the sidebar. You can restore it anytime from the sidebar "
                           "settings."),
            {{QStringLiteral("Archive"), Role::none, std::move(archive)}, cancelButton()}};
}

AlertContent ModalAlertCatalogue::delegateTask(const QString &taskTitle, const QString &agentName, Action delegate)
{
    return {QStringLiteral("Delegate ") + quoted(taskTitle) + QStringLiteral(" to ") + agentName + QStringLiteral("?"),
            QStringLiteral("It moves to In Progress and ") + agentName + QStringLiteral(" starts working on it."),
            {{QStringLiteral("Delegate"), Role::none, std::move(delegate)}, cancelButton()}};
}

AlertContent ModalAlertCatalogue::harnessNotSetUp(Harness harness)
{
    const QString name = harnessName(harness);
    return {name + QStringLiteral(" isn't set up"),
            QStringLiteral("Set up ") + name + QStringLiteral(" in Settings, or choose another provider there."),
            {okButton()}};
}

AlertContent ModalAlertCatalogue::fileRefused(const QString &fileName, const QString &limitMessage)
{
    return {quoted(fileName) + QStringLiteral(" can't be attached"), limitMessage, {okButton()}};
}

AlertContent ModalAlertCatalogue::deleteRepeatingEvent(Action onlyThis, Action future, Action cancel)
{
    return {QStringLiteral("You're deleting an event."),
            QStringLiteral("Do you want to delete this and all future occurrences of this event, or only the "
                           "selected occurrence?"),
            {{QStringLiteral("Delete Only This Event"), Role::none, std::move(onlyThis)},
             {QStringLiteral("Delete All Future Events"), Role::destructive, std::move(future)},
             cancelButton(std::move(cancel))}};
}

AlertContent ModalAlertCatalogue::changeRepeatingEvent(const QList<Span> &spans, Action onlyThis, Action following,
                                                       Action cancel)
{
    AlertContent content{QStringLiteral("You're changing a repeating event."), std::nullopt, {}};
    if (spans.contains(Span::thisEvent))
        content.buttons.append({QStringLiteral("Only This Event"), Role::none, std::move(onlyThis)});
    if (spans.contains(Span::futureEvents))
        content.buttons.append({QStringLiteral("This and Following Events"), Role::none, std::move(following)});
    content.buttons.append(cancelButton(std::move(cancel)));
    return content;
}

AlertContent ModalAlertCatalogue::deleteEventWithAttendees(bool declining, Action confirm, Action cancel)
{
    if (declining) {
        return {QStringLiteral("Are you sure you want to decline this event?"),
                QStringLiteral("If you decline this event, the organizer will be notified. You can't undo this "
                               "action."),
                {{QStringLiteral("Decline"), Role::destructive, std::move(confirm)}, cancelButton(std::move(cancel))}};
    }
    return {QStringLiteral("Are you sure you want to delete this event?"),
            QStringLiteral("Deleting this event will remove it from your calendar and notify the invitees. You "
                           "can't undo this action."),
            {{QStringLiteral("Delete"), Role::destructive, std::move(confirm)}, cancelButton(std::move(cancel))}};
}

AlertContent ModalAlertCatalogue::deleteCalendarTasks(qsizetype count, Action unschedule, Action remove,
                                                      Action cancel)
{
    // Zero reads as one task too.
    const bool single = count < 2;
    return {single ? QStringLiteral("You're deleting a task.")
                   : QStringLiteral("You're deleting ") + QString::number(count) + QStringLiteral(" tasks."),
            single ? QStringLiteral("Do you want to unschedule this task, or permanently delete it?")
                   : QStringLiteral("Do you want to unschedule these tasks, or permanently delete them?"),
            {{single ? QStringLiteral("Unschedule Task") : QStringLiteral("Unschedule Tasks"), Role::none,
              std::move(unschedule)},
             {single ? QStringLiteral("Delete Task") : QStringLiteral("Delete Tasks"), Role::destructive,
              std::move(remove)},
             cancelButton(std::move(cancel))}};
}

QString ModalAlertCatalogue::attachmentLimitMessage(qint64 limitBytes)
{
    const QString size = QLocale(QLocale::English).formattedDataSize(limitBytes, 0, QLocale::DataSizeTraditionalFormat);
    return QStringLiteral("Attachments are single files up to ") + size + QStringLiteral(".");
}

} // namespace Vostrel
