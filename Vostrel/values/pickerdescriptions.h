#pragma once

#include "Vostrel/values/custompickerprotocol.h"

#include "Vostrel/agents/agenteffort.h"
#include "Vostrel/agents/agentpermission.h"
#include "Vostrel/agents/agentvoice.h"
#include "Vostrel/records/priority.h"

#include <chrono>

namespace Platform {
class Date;
}

namespace Vostrel {

class Agent;
class EventCalendar;
class FocusItem;
class MapItem;
class NavigationPage;
class Recurrence;
class Status;
class TaskAssignee;
struct AgentModel;
struct WorkspaceMember;

// How the kinds that cannot answer the picker themselves describe their entries (List and
// Device carry their own members).

// A member's avatar of photo and initial; an agent's avatar; an outside agent's application
// icon when the application is known, else the plug symbol.
Icon taskAssigneeIcon(const TaskAssignee &assignee);

template<>
struct PickerDescription<Agent>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const Agent &agent);  // the title field
    static QString selectedTitle(const Agent &agent);     // the name, or "New Agent"
    static std::optional<Icon> selectedIcon(const Agent &agent);
};

template<>
struct PickerDescription<AgentEffort>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(AgentEffort effort);
};

template<>
struct PickerDescription<AgentModel>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const AgentModel &model);
    static std::optional<Icon> pickerEntryIcon(const AgentModel &model); // the maker's logo
    static std::optional<Icon> selectedIcon(const AgentModel &model) { return pickerEntryIcon(model); }
};

template<>
struct PickerDescription<AgentPermission>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(AgentPermission permission);
    static std::optional<Icon> pickerEntryIcon(AgentPermission permission);
};

template<>
struct PickerDescription<AgentVoice>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(AgentVoice voice);
    static std::optional<QString> pickerSubtitle(AgentVoice voice); // its character ("Airy")
};

template<>
struct PickerDescription<Platform::Date>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const Platform::Date &) { return pickerTitle(); }
};

template<>
struct PickerDescription<std::chrono::duration<double>>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(std::chrono::duration<double> duration);
};

template<>
struct PickerDescription<EventCalendar>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const EventCalendar &calendar);
    static std::optional<Icon> pickerEntryIcon(const EventCalendar &) { return pickerIcon(); }
    static std::optional<QColor> tint(const EventCalendar &calendar);
};

template<>
struct PickerDescription<FocusItem>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const FocusItem &item);
    // A task's list, or "Inbox"; none for a list.
    static std::optional<QString> pickerSubtitle(const FocusItem &item);
    static std::optional<Icon> pickerEntryIcon(const FocusItem &item);
    static std::optional<Icon> selectedIcon(const FocusItem &item) { return pickerEntryIcon(item); }
    static std::optional<QColor> tint(const FocusItem &item);
};

template<>
struct PickerDescription<MapItem>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const MapItem &item);
    // The place's title; this platform's map items carry only a name, so none.
    static std::optional<QString> pickerSubtitle(const MapItem &item);
};

template<>
struct PickerDescription<NavigationPage>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const NavigationPage &) { return pickerTitle(); }
    static std::optional<Icon> pickerEntryIcon(const NavigationPage &page);
    static QString selectedTitle(const NavigationPage &page);
    static std::optional<Icon> selectedIcon(const NavigationPage &page);
    static std::optional<QColor> tint(const NavigationPage &page);
};

template<>
struct PickerDescription<Priority>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(Priority priority);
    static std::optional<Icon> pickerEntryIcon(Priority) { return pickerIcon(); }
    static std::optional<Icon> selectedIcon(Priority) { return pickerIcon(); }
    static std::optional<QColor> tint(Priority priority);
};

template<>
struct PickerDescription<Recurrence>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const Recurrence &recurrence);
};

template<>
struct PickerDescription<Status>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const Status &status);
    static std::optional<Icon> pickerEntryIcon(const Status &status); // by category
};

template<>
struct PickerDescription<TaskAssignee>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const TaskAssignee &assignee);
    static std::optional<Icon> pickerEntryIcon(const TaskAssignee &assignee) { return taskAssigneeIcon(assignee); }
    static std::optional<Icon> selectedIcon(const TaskAssignee &assignee) { return taskAssigneeIcon(assignee); }
};

template<>
struct PickerDescription<WorkspaceMember>
{
    static QString pickerTitle();
    static Icon pickerIcon();
    static QString pickerEntryTitle(const WorkspaceMember &member); // full name, or e-mail
    static std::optional<Icon> pickerEntryIcon(const WorkspaceMember &member);
    static std::optional<Icon> selectedIcon(const WorkspaceMember &member) { return pickerEntryIcon(member); }
};

} // namespace Vostrel
