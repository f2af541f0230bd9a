#include "Vostrel/records/taskactivity.h"

#include "platform/jsoncoder.h"
#include "platform/rowcursor.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using Platform::Date;
using Platform::RowCursor;
using Vostrel::StatusCategory;
using Vostrel::TaskActivity;
using Vostrel::TaskActivityStep;
using Vostrel::TaskAgentActivity;
using Vostrel::TaskAgentIdentity;
using Vostrel::TaskUserActivity;

namespace {

const Date startedAt = Date::fromMicrosecondsSinceEpoch(1'767'258'000'000'000);  // 2026-01-01T09:00:00Z
const Date finishedAt = Date::fromMicrosecondsSinceEpoch(1'767'258'600'250'000); // 2026-01-01T09:10:00.250Z

const char *agentDocument = R"({"identity":{"name":"Scout","agentId":"a1"},"steps":[{"text":"Read the task","date":"2026-01-01T09:01:00Z"},{"text":"Done","date":"2026-01-01T09:09:59.5Z"}],"statusCategory":"review","unknown":[1,2]})";

// A `task_activities` row; a column given as nullptr is NULL, one named in `drop` is absent.
RowCursor row(const char *kind, const char *data, const char *finished = nullptr, const char *userId = "u1",
              const char *created = "2026-01-01T09:00:00.000Z", const QString &drop = {})
{
    const auto text = [](const char *value) { return value ? QVariant(QString::fromUtf8(value)) : QVariant(); };
    const QStringList names{"id", "task_id", "workspace_id", "user_id", "kind", "data", "created_at", "finished_at"};
    const QVariantList values{text("act-1"), text("task-1"), text("ws-1"), text(userId), text(kind),
                              text(data),    text(created),  text(finished)};
    QStringList columns;
    QVariantList kept;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i] == drop)
            continue;
        columns.append(names[i]);
        kept.append(values[i]);
    }
    return RowCursor(columns, kept);
}

} // namespace

TEST(TaskActivityRow, ReadsAgentWork)
{
    const auto activity = TaskActivity::fromRow(row("agent", agentDocument, "2026-01-01T09:10:00.250Z"));
    ASSERT_TRUE(activity.has_value()) << activity.error().message.toStdString();
    EXPECT_EQ(activity->id(), QStringLiteral("act-1"));
    EXPECT_EQ(activity->taskId(), QStringLiteral("task-1"));
    EXPECT_EQ(activity->userId(), QStringLiteral("u1"));
    EXPECT_EQ(activity->createdAt(), startedAt);
    EXPECT_EQ(activity->finishedAt(), finishedAt);
    EXPECT_EQ(activity->kind().rawValue(), QStringLiteral("agent"));

    const TaskAgentActivity expected(
        TaskAgentIdentity(QStringLiteral("Scout"), QStringLiteral("a1")),
        {TaskActivityStep(QStringLiteral("Read the task"), startedAt.addingSeconds(60)),
         TaskActivityStep(QStringLiteral("Done"), startedAt.addingSeconds(599.5))},
        StatusCategory::review);
    ASSERT_NE(activity->kind().agentActivity(), nullptr);
    EXPECT_EQ(*activity->kind().agentActivity(), expected);
    EXPECT_EQ(activity->kind(), TaskActivity::Kind::agent(expected));
}

TEST(TaskActivityRow, ReadsByKindAndDocument)
{
    const struct
    {
        const char *what;
        RowCursor row;
        std::optional<TaskActivity::Kind> kind; // none: the row fails
    } cases[] = {
        {"user event with category", row("user", R"({"event":"statusChanged","statusCategory":"done"})"),
         TaskActivity::Kind::user(TaskUserActivity(TaskUserActivity::Event::statusChanged, StatusCategory::done))},
        {"user event only", row("user", R"({"event":"created"})"),
         TaskActivity::Kind::user(TaskUserActivity(TaskUserActivity::Event::created))},
        {"any other kind is a user event", row("comment", R"({"event":"created"})"),
         TaskActivity::Kind::user(TaskUserActivity(TaskUserActivity::Event::created))},
        {"kind in another letter case is a user event", row("Agent", R"({"event":"created"})"),
         TaskActivity::Kind::user(TaskUserActivity(TaskUserActivity::Event::created))},
        {"agent work with empty steps", row("agent", R"({"identity":{"name":"Scout"},"steps":[]})"),
         TaskActivity::Kind::agent(TaskAgentActivity(TaskAgentIdentity(QStringLiteral("Scout"))))},
        {"agent work that failed", row("agent", R"({"identity":{"name":"Cursor","app":"Cursor"},"steps":[],"failure":"Timed out","statusCategory":"active"})"),
         TaskActivity::Kind::agent(TaskAgentActivity(
             TaskAgentIdentity(QStringLiteral("Cursor"), std::nullopt, QStringLiteral("Cursor")), {},
             StatusCategory::active, QStringLiteral("Timed out")))},
        {"an agent document under another kind", row("Agent", agentDocument), std::nullopt},
        {"agent work without steps", row("agent", R"({"identity":{"name":"Scout"}})"), std::nullopt},
        {"agent work without identity", row("agent", R"({"steps":[]})"), std::nullopt},
        {"identity without name", row("agent", R"({"identity":{"agentId":"a1"},"steps":[]})"), std::nullopt},
        {"step without date", row("agent", R"({"identity":{"name":"S"},"steps":[{"text":"x"}]})"), std::nullopt},
        {"step without text", row("agent", R"({"identity":{"name":"S"},"steps":[{"date":"2026-01-01T09:00:00Z"}]})"), std::nullopt},
        {"step with a bad date", row("agent", R"({"identity":{"name":"S"},"steps":[{"text":"x","date":"noon"}]})"), std::nullopt},
        {"steps not a list", row("agent", R"({"identity":{"name":"S"},"steps":{}})"), std::nullopt},
        {"unknown status category", row("agent", R"({"identity":{"name":"S"},"steps":[],"statusCategory":"paused"})"), std::nullopt},
        {"failure of the wrong type", row("agent", R"({"identity":{"name":"S"},"steps":[],"failure":3})"), std::nullopt},
        {"unknown event", row("user", R"({"event":"deleted"})"), std::nullopt},
        {"user event without event", row("user", R"({"statusCategory":"done"})"), std::nullopt},
        {"user event with an unknown category", row("user", R"({"event":"created","statusCategory":"later"})"), std::nullopt},
        {"data is not JSON", row("user", "{event:created"), std::nullopt},
        {"data is not an object", row("user", "[]"), std::nullopt},
    };
    for (const auto &c : cases) {
        const auto activity = TaskActivity::fromRow(c.row);
        ASSERT_EQ(activity.has_value(), c.kind.has_value()) << c.what;
        if (activity) {
            EXPECT_EQ(activity->kind(), *c.kind) << c.what;
        }
    }
}

TEST(TaskActivityRow, ReadsOptionalColumnsAndRefusesBadOnes)
{
    const char *userDocument = R"({"event":"created"})";
    const auto nulls = TaskActivity::fromRow(row("user", userDocument, nullptr, nullptr));
    ASSERT_TRUE(nulls.has_value());
    EXPECT_EQ(nulls->userId(), std::nullopt);
    EXPECT_EQ(nulls->finishedAt(), std::nullopt);

    const struct
    {
        const char *what;
        RowCursor row;
    } failing[] = {
        {"no id", row("user", userDocument, nullptr, "u1", "2026-01-01T09:00:00Z", QStringLiteral("id"))},
        {"no task_id", row("user", userDocument, nullptr, "u1", "2026-01-01T09:00:00Z", QStringLiteral("task_id"))},
        {"no kind", row("user", userDocument, nullptr, "u1", "2026-01-01T09:00:00Z", QStringLiteral("kind"))},
        {"no data", row("user", userDocument, nullptr, "u1", "2026-01-01T09:00:00Z", QStringLiteral("data"))},
        {"no user_id", row("user", userDocument, nullptr, "u1", "2026-01-01T09:00:00Z", QStringLiteral("user_id"))},
        {"no finished_at", row("user", userDocument, nullptr, "u1", "2026-01-01T09:00:00Z", QStringLiteral("finished_at"))},
        {"no created_at", row("user", userDocument, nullptr, "u1", "2026-01-01T09:00:00Z", QStringLiteral("created_at"))},
        {"null kind", row(nullptr, userDocument)},
        {"null data", row("user", nullptr)},
        {"null created_at", row("user", userDocument, nullptr, "u1", nullptr)},
        {"bad created_at", row("user", userDocument, nullptr, "u1", "1 January 2026")},
        {"bad finished_at", row("user", userDocument, "soon")},
    };
    for (const auto &c : failing)
        EXPECT_FALSE(TaskActivity::fromRow(c.row).has_value()) << c.what;

    // The workspace column is not read.
    EXPECT_TRUE(TaskActivity::fromRow(row("user", userDocument, nullptr, "u1", "2026-01-01T09:00:00Z",
                                          QStringLiteral("workspace_id")))
                    .has_value());
}

TEST(TaskActivityCoding, WritesAgentWorkWithSortedKeysAndIsoTimes)
{
    const struct
    {
        TaskAgentActivity activity;
        const char *text;
    } cases[] = {
        {TaskAgentActivity(TaskAgentIdentity(QStringLiteral("Scout"), QStringLiteral("a1"))),
         R"({"identity":{"agentId":"a1","name":"Scout"},"steps":[]})"},
        {TaskAgentActivity(TaskAgentIdentity(QStringLiteral("Grok"), std::nullopt, QStringLiteral("Grok")),
                           {TaskActivityStep(QStringLiteral("Started"), finishedAt)}, StatusCategory::done,
                           QStringLiteral("Lost connection")),
         R"({"failure":"Lost connection","identity":{"app":"Grok","name":"Grok"},"statusCategory":"done","steps":[{"date":"2026-01-01T09:10:00.250Z","text":"Started"}]})"},
    };
    for (const auto &c : cases) {
        const auto text = Platform::encodeJSONText(c.activity.toJson(Platform::JsonCoder::row()));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->toStdString(), c.text);
        const auto back = TaskAgentActivity::fromJson(c.activity.toJson(Platform::JsonCoder::row()),
                                                      Platform::JsonCoder::row());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.activity);
    }
}

TEST(TaskActivityEquality, CoversEveryFieldDownToAStepsTime)
{
    const TaskAgentActivity work(TaskAgentIdentity(QStringLiteral("Scout")),
                                 {TaskActivityStep(QStringLiteral("Step"), startedAt)});
    const TaskActivity base(QStringLiteral("act-1"), QStringLiteral("task-1"), QStringLiteral("u1"),
                            TaskActivity::Kind::agent(work), startedAt, finishedAt);

    TaskAgentActivity laterStep = work;
    laterStep.setSteps({TaskActivityStep(QStringLiteral("Step"), startedAt.addingMicroseconds(1))});
    TaskAgentActivity failed = work;
    failed.setFailure(QStringLiteral("x"));

    const TaskActivity different[] = {
        TaskActivity(QStringLiteral("act-2"), QStringLiteral("task-1"), QStringLiteral("u1"), TaskActivity::Kind::agent(work), startedAt, finishedAt),
        TaskActivity(QStringLiteral("act-1"), QStringLiteral("task-2"), QStringLiteral("u1"), TaskActivity::Kind::agent(work), startedAt, finishedAt),
        TaskActivity(QStringLiteral("act-1"), QStringLiteral("task-1"), std::nullopt, TaskActivity::Kind::agent(work), startedAt, finishedAt),
        TaskActivity(QStringLiteral("act-1"), QStringLiteral("task-1"), QStringLiteral("u1"), TaskActivity::Kind::agent(laterStep), startedAt, finishedAt),
        TaskActivity(QStringLiteral("act-1"), QStringLiteral("task-1"), QStringLiteral("u1"), TaskActivity::Kind::agent(failed), startedAt, finishedAt),
        TaskActivity(QStringLiteral("act-1"), QStringLiteral("task-1"), QStringLiteral("u1"), TaskActivity::Kind::user(TaskUserActivity()), startedAt, finishedAt),
        TaskActivity(QStringLiteral("act-1"), QStringLiteral("task-1"), QStringLiteral("u1"), TaskActivity::Kind::agent(work), finishedAt, finishedAt),
        TaskActivity(QStringLiteral("act-1"), QStringLiteral("task-1"), QStringLiteral("u1"), TaskActivity::Kind::agent(work), startedAt, std::nullopt),
    };
    for (const TaskActivity &other : different)
        EXPECT_NE(base, other);

    TaskActivity same = different[7];
    same.setFinishedAt(finishedAt);
    EXPECT_EQ(same, base);
    EXPECT_EQ(qHash(same), qHash(base));
}

TEST(TaskActivityEquality, AgentWorkIsUpdatedThroughItsKind)
{
    TaskActivity activity(QStringLiteral("act-1"), QStringLiteral("task-1"), std::nullopt,
                          TaskActivity::Kind::agent(TaskAgentActivity(TaskAgentIdentity(QStringLiteral("Scout")))),
                          startedAt);
    const TaskActivity before = activity;

    TaskActivity::Kind kind = activity.kind();
    ASSERT_NE(kind.agentActivity(), nullptr);
    EXPECT_EQ(kind.userActivity(), nullptr);
    kind.agentActivity()->setSteps({TaskActivityStep(QStringLiteral("Next"), finishedAt)});
    kind.agentActivity()->setStatusCategory(StatusCategory::done);
    activity.setKind(kind);

    EXPECT_NE(activity, before);
    EXPECT_EQ(activity.kind().agentActivity()->steps().size(), 1);
    EXPECT_EQ(activity.kind().agentActivity()->statusCategory(), StatusCategory::done);
    EXPECT_EQ(activity.kind().agentActivity()->identity(), before.kind().agentActivity()->identity());
}
