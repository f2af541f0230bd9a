#include "Vostrel/agents/agentactivitylabel.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

namespace Vostrel {

namespace {

using Kind = AgentMessage::Part::Kind;
using PartStatus = AgentMessage::Part::Status;

struct CommandRow
{
    const char *text;
    std::initializer_list<const char *> names;
};

const QHash<QString, QString> &commandTexts()
{
    static const QHash<QString, QString> table = [] {
        const CommandRow rows[] = {
            {"Looking around your files", {"ls", "find", "fd", "tree", "du", "stat", "pwd", "mdfind"}},
            {"Reading through files", {"cat", "head", "tail", "less", "bat", "wc", "diff"}},
            {"Searching through files", {"grep", "rg", "ag", "ack"}},
            {"Checking in with Git", {"git", "gh"}},
            {"Fetching from the web", {"curl", "wget", "http"}},
            {"Tidying up files", {"mkdir", "touch", "cp", "mv", "rm", "ln", "chmod", "zip", "unzip", "tar"}},
            {"Running a script", {"python", "python3", "node", "deno", "bun", "ruby", "perl", "bash", "sh", "zsh"}},
            {"Working on the project", {"npm", "npx", "yarn", "pnpm", "pip", "pip3", "brew"}},
            {"Building the project", {"xcodebuild", "swift", "make", "cargo", "go"}},
            {"Working in your apps", {"open", "osascript", "shortcuts"}},
        };
        QHash<QString, QString> map;
        for (const CommandRow &row : rows) {
            for (const char *name : row.names) {
                // The first row that lists a name gives its text.
                if (!map.contains(QLatin1String(name)))
                    map.insert(QLatin1String(name), QString::fromUtf8(row.text));
            }
        }
        return map;
    }();
    return table;
}

const QHash<QString, QString> &toolTexts()
{
    static const QHash<QString, QString> table = [] {
        const CommandRow rows[] = {
            {"Checking your tasks", {"list_tasks"}},
            {"Checking your calendar", {"list_events"}},
            {"Checking your focus time", {"list_focus"}},
            {"Creating task", {"create_task"}},
            {"Updating task", {"edit_task"}},
            {"Deleting task", {"delete_task"}},
            {"Creating list", {"create_list"}},
            {"Updating list", {"edit_list"}},
            {"Deleting list", {"delete_list"}},
            {"Creating event", {"create_event"}},
            {"Updating event", {"edit_event"}},
            {"Deleting event", {"delete_event"}},
            {"Logging focus time", {"create_focus_segment"}},
            {"Updating focus time", {"edit_focus_segment"}},
            {"Deleting focus time", {"delete_focus_segment"}},
            {"Starting focus session", {"start_focus_session"}},
            {"Pausing focus session", {"pause_focus_session"}},
            {"Resuming focus session", {"resume_focus_session"}},
            {"Ending focus session", {"end_focus_session"}},
            {"Remembering", {"remember"}},
            {"Forgetting", {"forget"}},
            {"Learning a skill", {"save_skill"}},
            {"Looking back at the conversation", {"search_conversation", "read_message"}},
            {"Creating an agent", {"create_agent"}},
            {"Updating an agent", {"edit_agent"}},
            {"Creating a group", {"create_group"}},
            {"Messaging another agent", {"message_agent"}},
            {"Navigating", {"open_page", "navigate_to_date", "open_task", "close_task"}},
            {"Adjusting layout", {"set_view_period"}},
            {"Updating appearance", {"set_appearance", "set_accent_color"}},
            {"Generating image", {"generate_image"}},
            {"Generating audio", {"generate_audio"}},
            {"Searching products", {"search_products"}},
            {"Sharing file", {"attach_file"}},
            {"Sending a notification", {"send_push_notification"}},
            {"Posting an update", {"post_task_comment"}},
            {"Using your apps", {"list_app_tools", "use_app_tool"}},
            {"Suggesting an app", {"connect_app"}},
            {"Asking a question", {"ask_question"}},
        };
        QHash<QString, QString> map;
        for (const CommandRow &row : rows) {
            for (const char *name : row.names)
                map.insert(QLatin1String(name), QString::fromUtf8(row.text));
        }
        return map;
    }();
    return table;
}

QString lastPathComponent(const QString &path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    return trimmed.section(QLatin1Char('/'), -1);
}

} // namespace

AgentActivityLabel::AgentActivityLabel(QObject *parent)
    : QObject(parent), m_shownAt(Platform::Clock::current().monotonic())
{
}

void AgentActivityLabel::update(const std::optional<AgentMessage> &message)
{
    if (!message) {
        m_nextText.clear();
    } else {
        bool awaitsApproval = false;
        for (const AgentMessage::Part &part : message->parts)
            awaitsApproval = awaitsApproval || part.status == PartStatus::approvalRequested;
        if (message->avatarState() != AgentAvatarState::streaming && !awaitsApproval && message->activity)
            m_nextText = *message->activity;
        else
            m_nextText = messageActivityText(*message);
    }
    if (m_text == m_nextText || m_pendingUpdate.isActive())
        return;
    Platform::Clock &clock = Platform::Clock::current();
    const auto due = m_shownAt + std::chrono::duration_cast<std::chrono::nanoseconds>(minimumDisplayTime);
    const auto wait = std::max(std::chrono::nanoseconds(0), due - clock.monotonic());
    m_pendingUpdate = clock.schedule(std::chrono::ceil<std::chrono::milliseconds>(wait), this,
                                     [this] { applyNextText(); });
}

void AgentActivityLabel::applyNextText()
{
    m_shownAt = Platform::Clock::current().monotonic();
    if (m_text != m_nextText) {
        m_text = m_nextText;
        Q_EMIT textChanged();
    }
}

QString AgentActivityLabel::messageActivityText(const AgentMessage &message)
{
    for (const AgentMessage::Part &part : message.parts) {
        if (part.status == PartStatus::approvalRequested)
            return QStringLiteral("Waiting for approval");
    }
    if (message.avatarState() == AgentAvatarState::streaming)
        return QStringLiteral("Typing\u2026");
    if (message.parts.isEmpty())
        return QStringLiteral("Thinking");
    const AgentMessage::Part *step = nullptr;
    for (auto it = message.parts.crbegin(); it != message.parts.crend(); ++it) {
        if (it->status == PartStatus::inProgress && it->kind != Kind::text) {
            step = &*it;
            break;
        }
    }
    if (!step)
        return QStringLiteral("Thinking");
    switch (step->kind) {
    case Kind::command:
        return commandText(step->input);
    case Kind::tool:
        return toolText(*step);
    case Kind::agent:
        return QStringLiteral("Coordinating the other agents");
    default:
        return stepText(*step).value_or(QStringLiteral("Thinking"));
    }
}

QString AgentActivityLabel::commandText(const std::optional<QString> &commandLine)
{
    static const QRegularExpression separators(QStringLiteral("&&|\\|\\||[;|\\n]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const QString fallback = QStringLiteral("Working on your computer");
    const QStringList pieces = commandLine.value_or(QString()).split(separators, Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        QString word;
        for (const QString &candidate : piece.split(blanks, Qt::SkipEmptyParts)) {
            if (!candidate.contains(QLatin1Char('=')) && candidate != QLatin1String("sudo")) {
                word = candidate;
                break;
            }
        }
        if (word.isEmpty() || word == QLatin1String("cd"))
            continue;
        const QStringList steps = word.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (steps.isEmpty())
            return fallback;
        return commandTexts().value(steps.last(), fallback);
    }
    return fallback;
}

QString AgentActivityLabel::toolText(const AgentMessage::Part &part)
{
    const QString name = part.input.value_or(QString()).toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
    const auto found = toolTexts().constFind(name);
    if (found != toolTexts().cend())
        return *found;
    return stepText(part).value_or(QStringLiteral("Using a tool"));
}

std::optional<QString> AgentActivityLabel::stepText(const AgentMessage::Part &part)
{
    const QString input = part.input.value_or(QString()).trimmed();
    const bool empty = input.isEmpty();
    switch (part.kind) {
    case Kind::read:
        return empty ? QStringLiteral("Reading a file") : QStringLiteral("Reading ") + lastPathComponent(input);
    case Kind::edit:
        return empty ? QStringLiteral("Editing a file") : QStringLiteral("Editing ") + lastPathComponent(input);
    case Kind::list:
        return empty ? QStringLiteral("Listing files") : QStringLiteral("Listing ") + input;
    case Kind::search:
        return empty ? QStringLiteral("Searching") : QStringLiteral("Searching for ") + input;
    case Kind::plan:
        return QStringLiteral("Planning");
    case Kind::command:
        return QStringLiteral("Running command");
    case Kind::webSearch:
        return empty ? QStringLiteral("Searching the web") : QStringLiteral("Searching the web for ") + input;
    case Kind::webFetch:
        return empty ? QStringLiteral("Fetching a page") : QStringLiteral("Fetching ") + input;
    case Kind::tool:
        return empty ? QStringLiteral("Using a tool") : QStringLiteral("Using ") + input;
    case Kind::agent:
        return empty ? QStringLiteral("Running a subagent") : input;
    case Kind::imageGeneration:
        return QStringLiteral("Generating an image");
    default:
        return std::nullopt;
    }
}

} // namespace Vostrel
