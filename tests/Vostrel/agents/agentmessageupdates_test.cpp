#include "Vostrel/agents/agentjson.h"
#include "Vostrel/agents/agentmessage.h"

#include "runtime/runtimeapproval.h"
#include "runtime/runtimeitem.h"

#include <gtest/gtest.h>

using namespace Vostrel;
using Kind = AgentMessage::Part::Kind;
using Status = AgentMessage::Part::Status;
using Item = AgentRuntime::RuntimeItem;

namespace {

Item item(const QString &id, Item::Kind kind)
{
    Item result;
    result.id = id;
    result.kind = kind;
    return result;
}

AgentRuntime::RuntimeApproval approval(std::optional<QString> itemId, const QString &title)
{
    return AgentRuntime::RuntimeApproval(std::move(itemId), title, [](bool) {});
}

} // namespace

TEST(AgentMessageUpdates, EveryItemKindMapsToItsPartKindAndStatusItemsToNone)
{
    const std::pair<Item::Kind, std::optional<Kind>> table[] = {
        {Item::Kind::message, Kind::text},       {Item::Kind::reasoning, Kind::reasoning},
        {Item::Kind::read, Kind::read},          {Item::Kind::edit, Kind::edit},
        {Item::Kind::list, Kind::list},          {Item::Kind::search, Kind::search},
        {Item::Kind::plan, Kind::plan},          {Item::Kind::command, Kind::command},
        {Item::Kind::webSearch, Kind::webSearch}, {Item::Kind::webFetch, Kind::webFetch},
        {Item::Kind::tool, Kind::tool},          {Item::Kind::subagent, Kind::agent},
        {Item::Kind::image, Kind::imageGeneration}, {Item::Kind::status, std::nullopt},
    };
    for (const auto &[from, to] : table) {
        EXPECT_EQ(agentMessagePartKind(item(u"i"_qs, from)), to) << int(from);
        AgentMessage message;
        message.applyItem(item(u"i"_qs, from), true);
        if (to) {
            ASSERT_EQ(message.parts.size(), 1);
            EXPECT_EQ(message.parts[0].kind, *to);
        } else {
            EXPECT_TRUE(message.parts.isEmpty());
        }
    }
}

TEST(AgentMessageUpdates, StreamedTextGrowsOnePartPerIdAndKeepsItsKind)
{
    AgentMessage message;
    message.appendDelta(u"Hel"_qs, u"a"_qs, Kind::text);
    message.appendDelta(u"Think"_qs, u"b"_qs, Kind::reasoning);
    message.appendDelta(u"lo"_qs, u"a"_qs, Kind::reasoning); // the kind of a known part stays
    ASSERT_EQ(message.parts.size(), 2);
    EXPECT_EQ(message.parts[0].text, u"Hello"_qs);
    EXPECT_EQ(message.parts[0].kind, Kind::text);
    EXPECT_EQ(message.parts[0].status, Status::inProgress);
    EXPECT_EQ(message.parts[1].text, u"Think"_qs);
    EXPECT_EQ(message.parts[1].kind, Kind::reasoning);
}

TEST(AgentMessageUpdates, ACompletionEndsThePartByItsExitCode)
{
    const struct
    {
        std::optional<qint64> exitCode;
        Status status;
    } cases[] = {{2, Status::failed}, {-1, Status::failed}, {0, Status::completed}, {std::nullopt, Status::completed}};
    for (const auto &c : cases) {
        AgentMessage message;
        Item command = item(u"c"_qs, Item::Kind::command);
        command.subject = u"make"_qs;
        message.applyItem(command, false);
        ASSERT_EQ(message.parts.size(), 1);
        EXPECT_EQ(message.parts[0].status, Status::inProgress);
        command.subject.reset();
        command.exitCode = c.exitCode;
        message.applyItem(command, true);
        ASSERT_EQ(message.parts.size(), 1);
        EXPECT_EQ(message.parts[0].status, c.status);
        EXPECT_EQ(message.parts[0].exitCode, c.exitCode);
        EXPECT_EQ(message.parts[0].input, u"make"_qs) << "an absent subject keeps the input";
    }
}

TEST(AgentMessageUpdates, ACompletionKeepsWhatItDoesNotCarryAndNeverUndoesADenial)
{
    AgentMessage message;
    Item started = item(u"t"_qs, Item::Kind::tool);
    started.text = u"Reading the calendar"_qs;
    started.subject = u"calendar"_qs;
    started.parentId = u"p"_qs;
    message.applyItem(started, false);
    const QString key = message.addApproval(approval(u"t"_qs, u"Read calendar?"_qs));
    message.resolveApproval(key, false);
    ASSERT_EQ(message.parts[0].status, Status::denied);

    Item done = item(u"t"_qs, Item::Kind::command); // the kind of a known part stays
    done.text = QString();
    done.output = u"3 events"_qs;
    done.exitCode = 1;
    message.applyItem(done, true);
    ASSERT_EQ(message.parts.size(), 1);
    const AgentMessage::Part &part = message.parts[0];
    EXPECT_EQ(part.status, Status::denied);
    EXPECT_EQ(part.kind, Kind::tool);
    EXPECT_EQ(part.text, u"Reading the calendar"_qs);
    EXPECT_EQ(part.input, u"calendar"_qs);
    EXPECT_EQ(part.parentId, u"p"_qs);
    EXPECT_EQ(part.output, u"3 events"_qs);
    EXPECT_EQ(part.exitCode, 1);
}

TEST(AgentMessageUpdates, ApprovalsMarkTheirItemOrBecomeTheirOwnToolPart)
{
    AgentMessage message;
    message.applyItem(item(u"edit-1"_qs, Item::Kind::edit), false);
    const auto known = approval(u"edit-1"_qs, u"Edit notes.md?"_qs);
    const QString knownKey = message.addApproval(known);
    EXPECT_EQ(knownKey, AgentJson::uuidText(known.id()).toUpper());
    EXPECT_EQ(knownKey, knownKey.toUpper());
    ASSERT_EQ(message.parts.size(), 1);
    EXPECT_EQ(message.parts[0].status, Status::approvalRequested);
    EXPECT_EQ(message.parts[0].approvalId, knownKey);

    for (const std::optional<QString> &itemId : {std::optional<QString>(u"not-yet"_qs), std::optional<QString>()}) {
        const auto request = approval(itemId, u"Run rm -rf build?"_qs);
        const QString key = message.addApproval(request);
        const AgentMessage::Part &part = message.parts.last();
        EXPECT_EQ(part.id, key);
        EXPECT_EQ(part.kind, Kind::tool);
        EXPECT_EQ(part.status, Status::approvalRequested);
        EXPECT_EQ(part.input, u"Run rm -rf build?"_qs);
        EXPECT_EQ(part.approvalId, key);
        EXPECT_TRUE(part.text.isEmpty());
    }
    EXPECT_EQ(message.parts.size(), 3);
}

TEST(AgentMessageUpdates, ResolvingAnApprovalActsOnceOnTheWaitingPart)
{
    AgentMessage message;
    const QString key = message.addApproval(approval(std::nullopt, u"Send mail?"_qs));
    message.resolveApproval(u"unknown"_qs, false);
    EXPECT_EQ(message.parts[0].status, Status::approvalRequested);
    message.resolveApproval(key, true);
    EXPECT_EQ(message.parts[0].status, Status::inProgress);
    message.resolveApproval(key, false); // no longer waiting: nothing changes
    EXPECT_EQ(message.parts[0].status, Status::inProgress);
}
