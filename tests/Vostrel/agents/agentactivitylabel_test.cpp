#include "Vostrel/agents/agentactivitylabel.h"

#include "platform/clock.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;
using Kind = AgentMessage::Part::Kind;
using PartStatus = AgentMessage::Part::Status;

namespace {

AgentMessage::Part step(Kind kind, const std::optional<QString> &input = std::nullopt,
                        PartStatus status = PartStatus::inProgress)
{
    AgentMessage::Part part;
    part.id = QStringLiteral("s");
    part.kind = kind;
    part.status = status;
    part.input = input;
    return part;
}

AgentMessage working(QList<AgentMessage::Part> parts)
{
    AgentMessage message;
    message.role = AgentMessage::Role::assistant;
    message.status = AgentMessage::Status::inProgress;
    message.parts = std::move(parts);
    return message;
}

} // namespace

TEST(AgentActivityLabel, ANewTextWaitsUntilTheShownOneHasStoodOneAndAHalfSeconds)
{
    Platform::ScopedManualClock clock;
    AgentActivityLabel label;
    QSignalSpy changed(&label, &AgentActivityLabel::textChanged);

    clock->advance(10s);
    label.update(working({step(Kind::plan)}));
    EXPECT_EQ(label.text(), QString()) << "not at once";
    clock->advance(0ms);
    EXPECT_EQ(label.text(), QStringLiteral("Planning")) << "on the next turn after a long quiet time";

    clock->advance(200ms);
    label.update(working({step(Kind::search, QStringLiteral("cats"))}));
    clock->advance(200ms);
    label.update(working({step(Kind::webSearch)}));
    clock->advance(1099ms);
    EXPECT_EQ(label.text(), QStringLiteral("Planning"));
    clock->advance(1ms);
    EXPECT_EQ(label.text(), QStringLiteral("Searching the web")) << "only the latest wanted text shows";
    EXPECT_EQ(changed.count(), 2);

    label.update(std::nullopt);
    clock->advance(1500ms);
    EXPECT_EQ(label.text(), QString());
}

TEST(AgentActivityLabel, TextsOfMessages)
{
    AgentMessage typing = working({step(Kind::read), AgentMessage::textPart(QStringLiteral("Hi"))});
    AgentMessage waiting = typing;
    waiting.parts.first().status = PartStatus::approvalRequested;
    AgentMessage withActivity = working({step(Kind::command, QStringLiteral("ls"))});
    withActivity.activity = QStringLiteral("Sorting your inbox");
    AgentMessage questionOnly = working({step(Kind::question)});
    AgentMessage agentStep = working({step(Kind::agent, QStringLiteral("  Research  "))});
    const struct
    {
        const char *name;
        AgentMessage message;
        QString text;
    } cases[] = {
        {"streaming", typing, QStringLiteral("Typing\u2026")},
        {"approval first", waiting, QStringLiteral("Waiting for approval")},
        {"a question is no step", questionOnly, QStringLiteral("Thinking")},
        {"subagent", agentStep, QStringLiteral("Coordinating the other agents")},
        {"tool by spaced name", working({step(Kind::tool, QStringLiteral("List Tasks"))}),
         QStringLiteral("Checking your tasks")},
        {"unknown tool", working({step(Kind::tool, QStringLiteral("frobnicate"))}), QStringLiteral("Using frobnicate")},
        {"rm through sudo", working({step(Kind::command, QStringLiteral("sudo rm -rf build"))}),
         QStringLiteral("Tidying up files")},
        {"env, full path, sudo", working({step(Kind::command, QStringLiteral("GIT_DIR=x sudo /usr/bin/git status"))}),
         QStringLiteral("Checking in with Git")},
        {"cd then npm", working({step(Kind::command, QStringLiteral("cd app && npm test"))}),
         QStringLiteral("Working on the project")},
        {"only cd", working({step(Kind::command, QStringLiteral("cd app"))}), QStringLiteral("Working on your computer")},
        {"relative script", working({step(Kind::command, QStringLiteral("./run.sh"))}),
         QStringLiteral("Working on your computer")},
        {"python3 by path", working({step(Kind::command, QStringLiteral("/usr/bin/python3 x.py"))}),
         QStringLiteral("Running a script")},
        {"read a padded path", working({step(Kind::read, QStringLiteral("  /tmp/notes/a.txt  "))}),
         QStringLiteral("Reading a.txt")},
        {"read blanks", working({step(Kind::read, QStringLiteral("   "))}), QStringLiteral("Reading a file")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AgentActivityLabel::messageActivityText(c.message), c.text) << c.name;
    EXPECT_EQ(AgentActivityLabel::stepText(agentStep.parts.first()), QStringLiteral("Research"));

    Platform::ScopedManualClock clock;
    AgentActivityLabel label;
    clock->advance(2s);
    label.update(withActivity);
    clock->advance(0ms);
    EXPECT_EQ(label.text(), QStringLiteral("Sorting your inbox"));
}
