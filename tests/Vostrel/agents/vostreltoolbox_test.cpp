#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/agents/agenttool.h"
#include "Vostrel/agents/vostreltoolbox.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

#include <QCoro/QCoroTask>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

QJsonObject rendered(const Schema &schema)
{
    return schema.jsonSchema().toJson().toObject();
}

} // namespace

TEST(AgentToolSchema, RendersEachCaseAsJsonSchema)
{
    struct Case
    {
        Schema schema;
        QByteArray expected;
    };
    const Case cases[] = {
        {Schema::string(QStringLiteral("Title.")), R"({"description":"Title.","type":"string"})"},
        {Schema::string(QStringLiteral("Due."), Schema::Format::iso8601),
         R"({"description":"Due. Format: ISO8601 without timezone.","type":"string"})"},
        {Schema::string(QString(), Schema::Format::uuid), R"({"description":" Format: uuid.","type":"string"})"},
        {Schema::string(std::nullopt, Schema::Format::uuid), R"({"description":"Format: uuid.","type":"string"})"},
        {Schema::string(QString()), R"({"type":"string"})"},
        {Schema::enumeration({QStringLiteral("b"), QStringLiteral("a")}), R"({"enum":["b","a"],"type":"string"})"},
        {Schema::integer(QStringLiteral("Count.")), R"({"description":"Count.","type":"integer"})"},
        {Schema::doubleNumber(), R"({"type":"number"})"},
        {Schema::boolean(), R"({"type":"boolean"})"},
        {Schema::object({}, {}), R"({"properties":{},"required":[],"type":"object"})"},
        {Schema::object({{QStringLiteral("title"), Schema::string()}, {QStringLiteral("due"), Schema::string()},
                         {QStringLiteral("list"), Schema::string()}},
                        {QStringLiteral("list"), QStringLiteral("ghost")}),
         R"({"properties":{"due":{"type":"string"},"list":{"type":"string"},"title":{"type":"string"}},"required":["due","title"],"type":"object"})"},
        {Schema::object({{QStringLiteral("a"), Schema::boolean()}}, {QStringLiteral("a")}),
         R"({"properties":{"a":{"type":"boolean"}},"required":[],"type":"object"})"},
        {Schema::array(Schema::object({{QStringLiteral("id"), Schema::string()}}), QStringLiteral("Items.")),
         R"({"description":"Items.","items":{"properties":{"id":{"type":"string"}},"required":["id"],"type":"object"},"type":"array"})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QJsonDocument(rendered(c.schema)).toJson(QJsonDocument::Compact), c.expected);
    EXPECT_EQ(Schema::formatFromRaw(QStringLiteral("uuid")), Schema::Format::uuid);
    EXPECT_EQ(Schema::formatFromRaw(QStringLiteral("date")), std::nullopt);
}

TEST(AgentToolSchema, StringArgumentsAreTrimmedAndOnlyStrings)
{
    const FunctionCallPart call{QStringLiteral("t"),
                                {{QStringLiteral("title"), JSONValue::string(QStringLiteral("  Milk\n"))},
                                 {QStringLiteral("blank"), JSONValue::string(QStringLiteral(" \n "))},
                                 {QStringLiteral("count"), JSONValue::number(3)}},
                                std::nullopt};
    EXPECT_EQ(call.stringArgument(QStringLiteral("title")), QStringLiteral("Milk"));
    EXPECT_EQ(call.stringArgument(QStringLiteral("blank")), QString());
    EXPECT_EQ(call.stringArgument(QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(call.stringArgument(QStringLiteral("missing")), std::nullopt);
}

namespace {

class VostrelToolboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::Settings::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
        manager = std::make_unique<AgentsManager>();
        manager->setDataManager(&dm);
    }

    std::expected<LocalRuntime::ToolServer::Result, QString> call(VostrelToolbox &toolbox, const QByteArray &arguments,
                                                                   std::optional<QString> agentId, const QString &name = QStringLiteral("create_task"))
    {
        auto task = toolbox.callTool(name, arguments, std::move(agentId));
        return QCoro::waitFor(task);
    }

    QTemporaryDir dir;
    DataManager dm;
    std::unique_ptr<AgentsManager> manager;
    std::vector<FunctionCallPart> calls;
    std::vector<Agent *> agents;
    VostrelToolbox::Outcome outcome{{{QStringLiteral("success"), JSONValue::boolean(true)},
                                     {QStringLiteral("id"), JSONValue::string(QStringLiteral("t1"))}},
                                    true};
    VostrelToolbox::Runner runner = [this](FunctionCallPart part, Agent *agent, AgentsManager &) -> QCoro::Task<VostrelToolbox::Outcome> {
        calls.push_back(part);
        agents.push_back(agent);
        co_return outcome;
    };
    VostrelToolbox::Catalogue catalogue = [](AgentsManager &) {
        return QList<AgentTool>{{QStringLiteral("create_task"), QStringLiteral("Creates a task."),
                                 {{QStringLiteral("title"), Schema::string()}, {QStringLiteral("due"), Schema::string()}},
                                 {QStringLiteral("due")}}};
    };
};

} // namespace

TEST_F(VostrelToolboxTest, ListsTheCatalogueWithEachToolsObjectSchema)
{
    VostrelToolbox toolbox(manager.get(), catalogue, runner);
    auto task = toolbox.listTools();
    const auto tools = QCoro::waitFor(task);
    ASSERT_EQ(tools.size(), 1);
    EXPECT_EQ(tools[0].name, "create_task");
    const QJsonObject schema = QJsonDocument::fromJson(tools[0].inputSchema.toUtf8()).object();
    EXPECT_EQ(schema.value("required").toArray(), QJsonArray{"title"});
}

TEST_F(VostrelToolboxTest, CallsRunForTheAgentAndItsCurrentReply)
{
    VostrelToolbox toolbox(manager.get(), catalogue, runner);
    Agent *agent = dm.addAgent(std::make_unique<Agent>(QStringLiteral("agent-1")));
    ASSERT_NE(agent, nullptr);
    const QUuid reply = QUuid::createUuid();
    agent->setTurn(new AgentTurn(QUuid::createUuid(), agent->conversation(), std::nullopt, std::nullopt, reply));

    const auto result = call(toolbox, R"({"title":"Milk"})", QStringLiteral("agent-1"));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->endsTurn);
    EXPECT_EQ(result->text, QStringLiteral("{\n    \"id\": \"t1\",\n    \"success\": true\n}"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sourceId, reply);
    EXPECT_EQ(calls[0].stringArgument(QStringLiteral("title")), QStringLiteral("Milk"));
    EXPECT_EQ(agents[0], agent);

    // Unknown agents and calls without an agent run without a reply to stamp.
    ASSERT_TRUE(call(toolbox, "{}", QStringLiteral("nobody")).has_value());
    ASSERT_TRUE(call(toolbox, "{}", std::nullopt).has_value());
    EXPECT_EQ(calls[1].sourceId, std::nullopt);
    EXPECT_EQ(agents[1], nullptr);
    EXPECT_EQ(agents[2], nullptr);
}

TEST_F(VostrelToolboxTest, SuccessFalseFailsWithTheWholeResultAndOtherSuccessValuesSucceed)
{
    VostrelToolbox toolbox(manager.get(), catalogue, runner);
    outcome = {{{QStringLiteral("success"), JSONValue::boolean(false)}, {QStringLiteral("error"), JSONValue::string(QStringLiteral("No list."))}}, false};
    const auto failed = call(toolbox, "{}", std::nullopt);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(QJsonDocument::fromJson(failed.error().toUtf8()).object().value("error").toString(), "No list.");
    outcome = {{{QStringLiteral("success"), JSONValue::string(QStringLiteral("false"))}}, false};
    EXPECT_TRUE(call(toolbox, "{}", std::nullopt).has_value());
}

TEST_F(VostrelToolboxTest, ArgumentsThatAreNotAnObjectRunNothing)
{
    VostrelToolbox toolbox(manager.get(), catalogue, runner);
    for (const QByteArray &arguments : {QByteArray("[1,2]"), QByteArray(), QByteArray("nope"), QByteArray("\"x\"")})
        EXPECT_FALSE(call(toolbox, arguments, std::nullopt).has_value()) << arguments.constData();
    EXPECT_TRUE(calls.empty());
}

TEST_F(VostrelToolboxTest, WithoutItsManagerItListsNothingAndRefusesCalls)
{
    VostrelToolbox toolbox(manager.get(), catalogue, runner);
    manager.reset();
    auto list = toolbox.listTools();
    EXPECT_TRUE(QCoro::waitFor(list).isEmpty());
    const auto refused = call(toolbox, "{}", std::nullopt);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), QStringLiteral("Vostrel isn't ready yet. Please try again."));
    EXPECT_TRUE(calls.empty());
}

TEST_F(VostrelToolboxTest, UntilTheAgentToolsLandEveryNameIsAnUnknownFunction)
{
    VostrelToolbox toolbox(manager.get());
    auto list = toolbox.listTools();
    EXPECT_TRUE(QCoro::waitFor(list).isEmpty());
    const auto unknown = call(toolbox, "{}", std::nullopt, QStringLiteral("create_task"));
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(QJsonDocument::fromJson(unknown.error().toUtf8()).object().value("error").toString(), "Unknown function");
}
