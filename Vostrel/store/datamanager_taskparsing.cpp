// Parsing a typed task title with the backend function "parse-and-clarify". The answer is
// outside input: every value is checked before it reaches the task, and what the user
// changed while the request ran stays as the user left it.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskassignee.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/vostrelfunctions.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/values/datetexts.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Vostrel {

namespace {

const QString functionName = QStringLiteral("parse-and-clarify");
constexpr qsizetype promptCharacters = 500;
constexpr qsizetype listTitleCount = 100;
constexpr qsizetype listTitleBudget = 2000;
constexpr std::chrono::milliseconds updateSpacing{250};
// A parsed duration longer than this (or not positive) is no duration a task can have.
constexpr double maxParsedDurationSeconds = 31.0 * 24 * 3600;
// A title longer than this is not a title the backend could have made from the prompt.
constexpr qsizetype maxParsedTitleLength = 2000;

// The first `count` characters (grapheme clusters) of `text`.
QString firstCharacters(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (seen < count && finder.toNextBoundary() >= 0)
        ++seen;
    if (seen < count || finder.position() < 0)
        return text;
    return text.left(finder.position());
}

qsizetype graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

std::optional<Priority> priorityFromWord(const QString &word)
{
    const QString lower = word.toLower();
    if (lower == u"critical")
        return Priority::critical;
    if (lower == u"important")
        return Priority::important;
    if (lower == u"low")
        return Priority::low;
    return std::nullopt;
}

// The identifier the backend names an assignee by.
QString assigneeIdentifier(const TaskAssignee &assignee)
{
    switch (assignee.kind()) {
    case TaskAssignee::Kind::member: {
        const WorkspaceMember member = *assignee.workspaceMember();
        return member.userId.value_or(member.email);
    }
    case TaskAssignee::Kind::agent: return assignee.agentId().value_or(QString());
    case TaskAssignee::Kind::mcpAgent: return assignee.mcpAgentValue()->name;
    }
    return {};
}

TaskParseSnapshot snapshotOf(const Task &task)
{
    return TaskParseSnapshot{task.title(),    task.listId(),   task.priority(), task.date(),
                             task.hasTime(),  task.duration(), task.deadline(), task.recurrence(),
                             task.notes(),    task.assignment()};
}

} // namespace

void DataManager::parseAndClarifyTask(Task &task, std::function<void()> done)
{
    const auto finish = [&done] {
        if (done)
            done();
    };
    UserManager *users = userManager();
    const UserProfile *profile = users ? users->profile() : nullptr;
    const bool parses = profile && profile->preferences().parseTaskEnabled;
    const bool clarifies = profile && profile->preferences().clarifyTaskEnabled;
    if (!parses && !clarifies)
        return finish();
    if (task.title().isEmpty() || !users)
        return finish();
    Platform::BackendClient *client = users->backendClient();
    if (!client)
        return finish();
    // One run per task: a second answer would overwrite the first with values the user
    // never saw coming.
    if (m_parsingTaskIds.contains(task.id()))
        return finish();

    QList<QPointer<List>> candidates;
    for (List *list : std::as_const(m_lists)) {
        if (!list->deletedAt())
            candidates.append(list);
    }
    task.setIsProcessing(true);
    m_parsingTaskIds.insert(task.id());

    const QString title = task.title();
    QJsonObject body{
        {QStringLiteral("prompt"), firstCharacters(title, promptCharacters)},
        {QStringLiteral("dateFormatted"),
         Platform::sharedCalendar().localDateTime(Platform::Date::now()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
        {QStringLiteral("parseTitle"), parses},
        {QStringLiteral("clarifyTitle"), clarifies},
    };
    if (title.contains(QLatin1Char('/'))) {
        QJsonArray titles;
        qsizetype used = 0;
        for (qsizetype i = 0; i < candidates.size() && i < listTitleCount; ++i) {
            const QString listTitle = candidates.at(i)->title();
            if (listTitle.isEmpty())
                continue;
            const qsizetype length = graphemes(listTitle);
            if (used + length > listTitleBudget)
                break;
            used += length;
            titles.append(listTitle);
        }
        if (!titles.isEmpty())
            body.insert(QStringLiteral("lists"), titles);
    }
    const Workspace *workspace = workspaceManager() ? workspaceManager()->activeWorkspace() : nullptr;
    if (workspace && workspace->members().size() >= 2) {
        QJsonArray members;
        for (const WorkspaceMember &member : workspace->members()) {
            const std::optional<QString> name = member.fullName();
            if (name && member.userId)
                members.append(QJsonObject{{QStringLiteral("name"), *name}, {QStringLiteral("userId"), *member.userId}});
        }
        if (!members.isEmpty())
            body.insert(QStringLiteral("members"), members);
    }
    QJsonArray agentsArray;
    for (const Agent *agent : agents()) {
        if (!agent->name().isEmpty())
            agentsArray.append(QJsonObject{{QStringLiteral("name"), agent->name()}, {QStringLiteral("id"), agent->id()}});
    }
    QStringList mcpNames;
    for (const MCPAgent &agent : mcpAgents()) {
        if (!mcpNames.contains(agent.name))
            mcpNames.append(agent.name);
    }
    std::sort(mcpNames.begin(), mcpNames.end());
    for (const QString &name : std::as_const(mcpNames))
        agentsArray.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("id"), name}});
    if (!agentsArray.isEmpty())
        body.insert(QStringLiteral("agents"), agentsArray);

    const TaskParseSnapshot sent = snapshotOf(task);
    const QPointer<Task> guarded(&task);
    const QString taskId = task.id();
    VostrelFunctions::invoke(
        functionName, body, std::nullopt, *client, this,
        [this, guarded, taskId, candidates, sent, done](VostrelFunctions::Reply reply) {
            m_parsingTaskIds.remove(taskId);
            if (!guarded) {
                if (done)
                    done();
                return;
            }
            if (!reply) {
                qCInfo(lcStore).noquote() << "parsing a task failed:" << reply.error().code;
                guarded->setIsProcessing(false);
                if (done)
                    done();
                return;
            }
            QList<List *> lists;
            for (const QPointer<List> &list : candidates) {
                if (list)
                    lists.append(list.data());
            }
            applyParsedTask(*guarded, *reply, lists, sent, done);
        });
}

void DataManager::applyParsedTask(Task &task, const QJsonObject &reply, const QList<List *> &lists,
                                  const std::optional<TaskParseSnapshot> &sent, std::function<void()> done)
{
    task.setIsProcessing(false);
    // A field counts as the user's once it differs from what was sent.
    const auto untouched = [sent](auto current, auto TaskParseSnapshot::*field) {
        return !sent || current == (*sent).*field;
    };

    const QJsonValue title = reply.value(QLatin1String("title"));
    if (title.isString() && !title.toString().trimmed().isEmpty() && title.toString().size() <= maxParsedTitleLength
        && untouched(task.title(), &TaskParseSnapshot::title))
        task.setTitle(title.toString());

    const QJsonValue listTitle = reply.value(QLatin1String("list"));
    if (listTitle.isString() && untouched(task.listId(), &TaskParseSnapshot::listId)) {
        for (List *list : lists) {
            if (list->title() == listTitle.toString()) {
                // An archived list is no place for a new task; the task stays where it is.
                if (!list->archivedAt() && !isListArchived(*list))
                    task.setList(list);
                break;
            }
        }
    }

    const QJsonValue priorityWord = reply.value(QLatin1String("priority"));
    if (priorityWord.isString() && untouched(task.priority(), &TaskParseSnapshot::priority)) {
        if (const std::optional<Priority> priority = priorityFromWord(priorityWord.toString()))
            task.setPriority(priority);
    }

    // Changes that follow one another, 250 ms apart, so that each shows as it lands.
    std::vector<std::function<void(Task &)>> queued;

    const QJsonValue dateText = reply.value(QLatin1String("date"));
    if (dateText.isString()) {
        if (const std::optional<Platform::Date> date = parseFlexibleDate(dateText.toString())) {
            const QJsonValue hasTimeValue = reply.value(QLatin1String("hasTime"));
            const std::optional<bool> hasTime = hasTimeValue.isBool() ? std::optional<bool>(hasTimeValue.toBool())
                                                                      : std::nullopt;
            queued.push_back([date, hasTime, untouched](Task &t) {
                if (!untouched(t.date(), &TaskParseSnapshot::date) || !untouched(t.hasTime(), &TaskParseSnapshot::hasTime))
                    return;
                const bool keepsTime = hasTime.value_or(t.hasTime());
                t.setDate(date);
                t.setHasTime(keepsTime);
            });
        }
    }

    std::optional<Task::Duration> parsedDuration;
    const QJsonValue durationValue = reply.value(QLatin1String("duration"));
    if (durationValue.isDouble()) {
        const double seconds = durationValue.toDouble();
        if (std::isfinite(seconds) && seconds == std::floor(seconds) && seconds > 0 && seconds <= maxParsedDurationSeconds)
            parsedDuration = Task::Duration(seconds);
    }
    if (parsedDuration) {
        queued.push_back([parsedDuration, untouched](Task &t) {
            if (untouched(t.duration(), &TaskParseSnapshot::duration))
                t.setDuration(parsedDuration);
        });
    }

    if (reply.value(QLatin1String("isFocused")).toBool(false)) {
        if (FocusManager *focus = focusManager()) {
            const std::optional<Task::Duration> length = parsedDuration ? parsedDuration : task.duration();
            focus->focus(task, length ? std::optional<std::chrono::seconds>(
                                            std::chrono::seconds(qint64(std::llround(length->count()))))
                                      : std::nullopt);
        }
    }

    const QJsonValue agentId = reply.value(QLatin1String("assignedAgentId"));
    if (agentId.isString() && untouched(task.assignment(), &TaskParseSnapshot::assignment)) {
        QList<TaskAssignee> assignees;
        for (const MCPAgent &agent : mcpAgents())
            assignees.append(TaskAssignee::mcpAgent(agent.name));
        for (Agent *agent : agents())
            assignees.append(TaskAssignee::agent(agent));
        const Workspace *workspace = workspaceManager() ? workspaceManager()->activeWorkspace() : nullptr;
        if (workspace && workspace->members().size() > 1) {
            for (const WorkspaceMember &member : workspace->members())
                assignees.append(TaskAssignee::member(member));
        }
        for (const TaskAssignee &assignee : std::as_const(assignees)) {
            if (assigneeIdentifier(assignee) == agentId.toString()) {
                TaskAssignment assignment = task.assignment();
                assignment.assign(assignee, currentUserAssigneeId());
                task.setAssignment(assignment);
                break;
            }
        }
    }

    const QJsonValue deadlineText = reply.value(QLatin1String("deadline"));
    if (deadlineText.isString()) {
        if (const std::optional<Platform::Date> deadline = parseFlexibleDate(deadlineText.toString())) {
            queued.push_back([deadline, untouched](Task &t) {
                if (untouched(t.deadline(), &TaskParseSnapshot::deadline))
                    t.setDeadline(deadline);
            });
        }
    }

    const QJsonValue recurrenceWord = reply.value(QLatin1String("recurrence"));
    if (recurrenceWord.isString()) {
        const QString word = recurrenceWord.toString();
        if (word == u"daily" || word == u"weekly" || word == u"monthly" || word == u"yearly") {
            const std::optional<Recurrence> rule = Recurrence::fromFrequencyName(word);
            queued.push_back([rule, untouched](Task &t) {
                if (rule && untouched(t.recurrence(), &TaskParseSnapshot::recurrence))
                    t.setRecurrence(rule);
            });
        }
    }

    const QJsonValue notes = reply.value(QLatin1String("notes"));
    if (notes.isString()) {
        const QString text = notes.toString();
        queued.push_back([text, untouched](Task &t) {
            if (untouched(t.notes(), &TaskParseSnapshot::notes))
                t.setNotes(text);
        });
    }

    const QJsonValue userId = reply.value(QLatin1String("assignedUserId"));
    if (userId.isString()) {
        // Only a member of the workspace can be responsible for one of its tasks.
        const Workspace *workspace = workspaceManager() ? workspaceManager()->activeWorkspace() : nullptr;
        if (workspace && workspace->memberWithUserId(userId.toString())) {
            const QString id = userId.toString();
            queued.push_back([id, untouched](Task &t) {
                if (!untouched(t.assignment(), &TaskParseSnapshot::assignment))
                    return;
                TaskAssignment assignment = t.assignment();
                assignment.setAssigneeId(id);
                t.setAssignment(assignment);
            });
        }
    }

    // Played back one after the other on the clock; a task gone meanwhile ends the run.
    struct Playback
    {
        std::vector<std::function<void(Task &)>> updates;
        size_t next = 0;
        QPointer<Task> task;
        std::function<void()> done;
    };
    auto playback = std::make_shared<Playback>(Playback{std::move(queued), 0, &task, std::move(done)});
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, playback, weakStep = std::weak_ptr<std::function<void()>>(step)] {
        if (playback->task && playback->next < playback->updates.size())
            playback->updates.at(playback->next++)(*playback->task);
        if (!playback->task || playback->next >= playback->updates.size()) {
            if (playback->done)
                playback->done();
            return;
        }
        if (auto again = weakStep.lock())
            Platform::Clock::current().schedule(updateSpacing, this, [again] { (*again)(); });
    };
    // The first update lands now; each waiting timer holds the step alive until it runs.
    (*step)();
}

} // namespace Vostrel
