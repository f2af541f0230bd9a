#include "Vostrel/records/taskcomment.h"

#include "platform/rowcursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::Date;
using Platform::RowCursor;
using Vostrel::Mention;
using Vostrel::TaskAgentIdentity;
using Vostrel::TaskComment;
using Vostrel::TaskCommentSegment;

namespace taskcomment_test {

const Date createdAt = Date::fromMicrosecondsSinceEpoch(1'767'258'000'000'000); // 2026-01-01T09:00:00Z

TaskComment comment(const QString &text)
{
    return TaskComment(QStringLiteral("c1"), QStringLiteral("t1"), text, std::nullopt, std::nullopt, createdAt);
}

std::string describe(const Mention &mention)
{
    return QString(Vostrel::toString(mention.kind) + u'/' + mention.id + u'/' + mention.title).toStdString();
}

// "text:<run>" or "mention:<kind>/<id>/<title>", one entry per segment.
std::vector<std::string> describe(const QList<TaskCommentSegment> &segments)
{
    std::vector<std::string> out;
    for (const TaskCommentSegment &segment : segments) {
        if (const QString *text = segment.textValue())
            out.push_back("text:" + text->toStdString());
        else if (const Mention *mention = segment.mentionValue())
            out.push_back("mention:" + describe(*mention));
    }
    return out;
}

// A `task_comments` row; a column given as nullptr is NULL, one named in `drop` is absent.
RowCursor row(const char *agent, const char *userId = "u1", const char *text = "Looks good",
              const char *created = "2026-01-01T09:00:00Z", const QString &drop = {})
{
    const auto value = [](const char *v) { return v ? QVariant(QString::fromUtf8(v)) : QVariant(); };
    const QStringList names{"id", "task_id", "workspace_id", "text", "user_id", "agent", "created_at"};
    const QVariantList values{value("c1"), value("t1"), value("ws"), value(text), value(userId), value(agent),
                              value(created)};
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

TEST(TaskCommentSegments, SplitTheTextAtMentionLinks)
{
    const struct
    {
        const char *what;
        const char *text;
        std::vector<std::string> segments;
    } cases[] = {
        {"only a link", "[Alice](vostrel://member/u1)", {"mention:member/u1/Alice"}},
        {"a link between spaces", " [Alice](vostrel://member/u1) ", {"text: ", "mention:member/u1/Alice", "text: "}},
        {"no text", "", {}},
        {"no links", "Plain words", {"text:Plain words"}},
        {"two adjacent links", "[A](vostrel://list/L1)[B](vostrel://task/T1)",
         {"mention:list/L1/A", "mention:task/T1/B"}},
        {"a repeated link", "[Plan](vostrel://note/N1) and [Plan v2](vostrel://note/N1)",
         {"mention:note/N1/Plan", "text: and ", "mention:note/N1/Plan v2"}},
        {"an escaped space in the id", "see [Doc](vostrel://task/a%20b)!", {"text:see ", "mention:task/a b/Doc", "text:!"}},
        {"a broken escape stays as written", "[X](vostrel://task/a%zz)", {"mention:task/a%zz/X"}},
        {"the title is not decoded", "[a%20b](vostrel://agent/A1)", {"mention:agent/A1/a%20b"}},
        {"an outside agent by name", "ask [Claude](vostrel://mcpAgent/Claude%20Code)",
         {"text:ask ", "mention:mcpAgent/Claude Code/Claude"}},
        {"an unknown kind stays text", "[P](vostrel://project/1) next", {"text:[P](vostrel://project/1) next"}},
        {"an id with a space stays text", "[t](vostrel://task/a b)", {"text:[t](vostrel://task/a b)"}},
        {"a title with a line break stays text", "[a\nb](vostrel://task/1)", {"text:[a\nb](vostrel://task/1)"}},
        {"a bracket before the title", "[a[b](vostrel://task/1)", {"text:[a", "mention:task/1/b"}},
        {"another scheme stays text", "[x](https://task/1)", {"text:[x](https://task/1)"}},
        {"text outside the Basic Latin range", "žluťoučký kůň [Kůň](vostrel://list/L%C5%AF) ✓",
         {"text:žluťoučký kůň ", "mention:list/Lů/Kůň", "text: ✓"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(comment(QString::fromUtf8(c.text)).segments()), c.segments) << c.what;
}

TEST(TaskCommentMentions, KeepTheFirstOfEachKindAndId)
{
    const struct
    {
        const char *what;
        const char *text;
        std::vector<std::string> mentions;
    } cases[] = {
        {"none", "nothing here", {}},
        {"an unknown kind", "[P](vostrel://project/1)", {}},
        {"the same note twice keeps the first title", "[Plan](vostrel://note/N1) then [Plan v2](vostrel://note/N1)",
         {"note/N1/Plan"}},
        {"same id, other kinds", "[A](vostrel://agent/x) [B](vostrel://mcpAgent/x) [C](vostrel://agent/x)",
         {"agent/x/A", "mcpAgent/x/B"}},
        {"order of first appearance", "[2](vostrel://task/t2) [1](vostrel://task/t1) [2b](vostrel://task/t2)",
         {"task/t2/2", "task/t1/1"}},
        {"escapes decoded before comparing", "[a](vostrel://member/u%201) [b](vostrel://member/u 1) [c](vostrel://member/u%201)",
         {"member/u 1/a"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> mentions;
        for (const Mention &mention : comment(QString::fromUtf8(c.text)).mentions())
            mentions.push_back(describe(mention));
        EXPECT_EQ(mentions, c.mentions) << c.what;
    }
}

TEST(TaskCommentRow, ReadsEveryColumn)
{
    const auto read = TaskComment::fromRow(row(R"({"name":"Scout","agentId":"a1","extra":0})"));
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    EXPECT_EQ(*read, TaskComment(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Looks good"),
                                 QStringLiteral("u1"), TaskAgentIdentity(QStringLiteral("Scout"), QStringLiteral("a1")),
                                 createdAt));

    const auto plain = TaskComment::fromRow(row(nullptr, nullptr, "", "2026-01-01T09:00:00.000Z"));
    ASSERT_TRUE(plain.has_value()) << plain.error().message.toStdString();
    EXPECT_EQ(plain->agent(), std::nullopt);
    EXPECT_EQ(plain->userId(), std::nullopt);
    EXPECT_EQ(plain->text(), QString());
    EXPECT_EQ(plain->createdAt(), createdAt);
}

TEST(TaskCommentRow, RefusesRowsThatDoNotRead)
{
    const QString date = QStringLiteral("2026-01-01T09:00:00Z");
    const struct
    {
        const char *what;
        RowCursor row;
    } cases[] = {
        {"agent is not JSON", row("Scout")},
        {"agent without name", row(R"({"agentId":"a1"})")},
        {"agent of the wrong shape", row(R"(["Scout"])")},
        {"null text", row(nullptr, "u1", nullptr)},
        {"null created_at", row(nullptr, "u1", "x", nullptr)},
        {"created_at not ISO 8601", row(nullptr, "u1", "x", "2026-01-01 09:00")},
        {"no id", row(nullptr, "u1", "x", "2026-01-01T09:00:00Z", QStringLiteral("id"))},
        {"no task_id", row(nullptr, "u1", "x", "2026-01-01T09:00:00Z", QStringLiteral("task_id"))},
        {"no text", row(nullptr, "u1", "x", "2026-01-01T09:00:00Z", QStringLiteral("text"))},
        {"no user_id", row(nullptr, "u1", "x", "2026-01-01T09:00:00Z", QStringLiteral("user_id"))},
        {"no agent", row(nullptr, "u1", "x", "2026-01-01T09:00:00Z", QStringLiteral("agent"))},
        {"no created_at", row(nullptr, "u1", "x", "2026-01-01T09:00:00Z", QStringLiteral("created_at"))},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(TaskComment::fromRow(c.row).has_value()) << c.what;
}

TEST(TaskCommentEquality, CoversAllSixFields)
{
    const TaskComment base(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Hi"), QStringLiteral("u1"),
                           TaskAgentIdentity(QStringLiteral("Scout")), createdAt);
    const TaskComment different[] = {
        TaskComment(QStringLiteral("c2"), QStringLiteral("t1"), QStringLiteral("Hi"), QStringLiteral("u1"), TaskAgentIdentity(QStringLiteral("Scout")), createdAt),
        TaskComment(QStringLiteral("c1"), QStringLiteral("t2"), QStringLiteral("Hi"), QStringLiteral("u1"), TaskAgentIdentity(QStringLiteral("Scout")), createdAt),
        TaskComment(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Hi!"), QStringLiteral("u1"), TaskAgentIdentity(QStringLiteral("Scout")), createdAt),
        TaskComment(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Hi"), std::nullopt, TaskAgentIdentity(QStringLiteral("Scout")), createdAt),
        TaskComment(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Hi"), QStringLiteral("u1"), TaskAgentIdentity(QStringLiteral("Scout"), QStringLiteral("a1")), createdAt),
        TaskComment(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Hi"), QStringLiteral("u1"), std::nullopt, createdAt),
        TaskComment(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Hi"), QStringLiteral("u1"), TaskAgentIdentity(QStringLiteral("Scout")), createdAt.addingMicroseconds(1)),
    };
    for (const TaskComment &other : different)
        EXPECT_NE(base, other) << other.text().toStdString();

    TaskComment edited = different[2];
    edited.setText(QStringLiteral("Hi"));
    EXPECT_EQ(edited, base);
    EXPECT_EQ(qHash(edited), qHash(base));
}

} // namespace taskcomment_test
