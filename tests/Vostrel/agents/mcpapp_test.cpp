#include "Vostrel/agents/mcpapp.h"
#include "platform/notificationcenter.h"

#include <QtCore/QUrlQuery>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <cctype>

using namespace Vostrel;

namespace {

const QString server = MCPApp::serverURL().toString();

} // namespace

TEST(MCPApp, CatalogueTexts)
{
    struct Case
    {
        MCPApp app;
        const char *name;
        const char *logo;
        MCPApp::Setup::Kind setup;
        int steps;
    };
    using K = MCPApp::Setup::Kind;
    const Case cases[] = {
        {MCPApp::claude, "Claude", "ClaudeLogo", K::install, 3},
        {MCPApp::chatGPT, "ChatGPT", "OpenAILogo", K::connector, 3},
        {MCPApp::muse, "Muse", "MuseLogo", K::connector, 3},
        {MCPApp::grokBot, "Grok Bot", "GrokBotLogo", K::prompt, 3},
        {MCPApp::chatGPTDot, "ChatGPT Dot", "ChatGPTDotLogo", K::connector, 4},
        {MCPApp::claudeDuet, "Claude Duet", "ClaudeDuetLogo", K::install, 3},
        {MCPApp::hark, "Hark", "HarkLogo", K::connector, 3},
        {MCPApp::grok, "Grok", "GrokLogo", K::connector, 3},
        {MCPApp::cursor, "Cursor", "CursorLogo", K::install, 3},
        {MCPApp::gemini, "Gemini", "GeminiLogo", K::connector, 3},
    };
    ASSERT_EQ(MCPApp::allCases().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < MCPApp::allCases().size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(MCPApp::allCases()[i], c.app);
        EXPECT_EQ(c.app.displayName(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.app.icon(), Icon::logo(QString::fromUtf8(c.logo)));
        EXPECT_EQ(c.app.setup().kind(), c.setup) << c.name;
        const QStringList steps = c.app.setupSteps();
        EXPECT_EQ(steps.size(), c.steps) << c.name;
        EXPECT_EQ(steps.constLast(), "Click Allow when Vostrel asks.") << c.name;
    }
    EXPECT_EQ(MCPApp(MCPApp::chatGPTDot).setupSteps(),
              (QStringList{"Copy Vostrel's address.", "In ChatGPT, create an app with it.",
                           "Turn it on in your dot's Plugins.", "Click Allow when Vostrel asks."}));
    EXPECT_EQ(MCPApp(MCPApp::claudeDuet).setupSteps().constFirst(),
              "Open Claude's connectors, with Vostrel filled in. Duet uses them too.");
    EXPECT_EQ(MCPApp(MCPApp::grok).setupSteps()[1], "In Grok, add it under Connectors as a custom connector.");
}

TEST(MCPApp, ServerAddressIsASecureWebURL)
{
    EXPECT_TRUE(MCPApp::serverURL().isValid());
    EXPECT_EQ(MCPApp::serverURL().scheme(), "https");
    EXPECT_FALSE(MCPApp::serverURL().host().isEmpty());
}

TEST(MCPApp, ClaudeLinkCarriesTheEncodedServerAddress)
{
    // Every byte but letters and digits as "%" and two upper-case hex digits, "." and "-"
    // included: the link must read exactly so, not in a form a URL parser normalised.
    QString encoded;
    for (const char byte : server.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        encoded += std::isalnum(c) ? QString(QChar(c)) : QString::asprintf("%%%02X", c);
    }
    ASSERT_TRUE(encoded.contains("%2E")) << qPrintable(encoded);
    for (MCPApp app : {MCPApp(MCPApp::claude), MCPApp(MCPApp::claudeDuet)}) {
        const MCPApp::Setup setup = app.setup();
        EXPECT_EQ(setup.kind(), MCPApp::Setup::Kind::install);
        EXPECT_EQ(setup.link(), "https://claude.ai/customize/connectors"
                                "?modal=add-custom-connector&connectorName=Vostrel&connectorUrl="
                                    + encoded);
        EXPECT_EQ(QUrlQuery(setup.url()).queryItemValue("connectorUrl", QUrl::FullyDecoded), server);
    }
}

TEST(MCPApp, CursorLinkCarriesTheBase64ConfigurationAsIs)
{
    const QUrl url = MCPApp(MCPApp::cursor).setup().url();
    EXPECT_EQ(url.path(), "/install-mcp");
    const QString link = MCPApp(MCPApp::cursor).setup().link();
    const QByteArray config = QByteArray("{\"url\":\"") + server.toUtf8() + "\"}";
    const QByteArray expected = config.toBase64();
    EXPECT_TRUE(link.endsWith(QStringLiteral("?name=Vostrel&config=") + QString::fromLatin1(expected)))
        << qPrintable(link);
    EXPECT_EQ(QByteArray::fromBase64(link.section("config=", 1).toLatin1()),
              QByteArray("{\"url\":\"") + server.toUtf8() + "\"}");
}

TEST(MCPApp, OtherSetUpLinks)
{
    EXPECT_EQ(MCPApp(MCPApp::chatGPT).setup().url().path(), "/plugins");
    EXPECT_EQ(MCPApp(MCPApp::chatGPTDot).setup(), MCPApp(MCPApp::chatGPT).setup());
    EXPECT_EQ(MCPApp(MCPApp::grok).setup().url().path(), "/connectors");
    EXPECT_EQ(MCPApp(MCPApp::gemini).setup().url().path(), "/customize/connectors");
    EXPECT_EQ(MCPApp(MCPApp::muse).setup().url(), MCPApp(MCPApp::muse).appURL());
    EXPECT_EQ(MCPApp(MCPApp::hark).setup().url(), MCPApp(MCPApp::hark).appURL());
    EXPECT_EQ(MCPApp(MCPApp::grokBot).appURL().toString(), "grokbot:");
    EXPECT_EQ(MCPApp(MCPApp::grokBot).setup().promptText(),
              "Add " + server
                  + " as a custom MCP server named Vostrel. Once I have allowed it in Vostrel, call its identify "
                    "tool with app \"Grok Bot\" and your own name.");
    for (MCPApp app : MCPApp::allCases())
        EXPECT_TRUE(app.setup().url().isValid()) << qPrintable(app.displayName());
}

TEST(MCPApp, MatchingClientNames)
{
    struct Case
    {
        const char *name;
        std::optional<MCPApp> expected;
    };
    const Case cases[] = {
        {"Codex", MCPApp::chatGPT},
        {"codex", std::nullopt},
        {"Claude Duet", MCPApp::claudeDuet},
        {"ChatGPT Dot", MCPApp::chatGPTDot},
        {"grok bot", MCPApp::grokBot},
        {"Claude Code", MCPApp::claude},
        {"", std::nullopt},
        {"GROK", MCPApp::grok},
        {"My Cursor agent", MCPApp::cursor},
        {"Notion", std::nullopt},
        {"chatgpt", MCPApp::chatGPT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MCPApp::matchingClientName(QString::fromUtf8(c.name)), c.expected) << c.name;
}

TEST(MCPApp, WakeSetUps)
{
    const MCPAgent codex{"Codex", std::nullopt, std::nullopt};
    EXPECT_FALSE(MCPApp(MCPApp::chatGPT).wakeSetup(codex).has_value());
    const auto dot = MCPApp(MCPApp::chatGPTDot).wakeSetup(codex);
    ASSERT_TRUE(dot.has_value());
    EXPECT_EQ(dot->delivery, MCPAgent::Delivery::subscription);

    const MCPAgent ava{"Ava", QStringLiteral("Claude"), std::nullopt};
    for (MCPApp app : {MCPApp::hark, MCPApp::grok, MCPApp::cursor, MCPApp::gemini})
        EXPECT_FALSE(app.wakeSetup(ava).has_value()) << qPrintable(app.displayName());

    struct Case
    {
        MCPApp app;
        MCPAgent::Delivery delivery;
        const char *addressTitle;
        const char *secretTitle;
        const char *copyTitle;
        const char *requirement;
    };
    const Case cases[] = {
        {MCPApp::claude, MCPAgent::Delivery::webhook, "Fire URL", "Token", "Copy Task",
         "a scheduled task with an API trigger, on a paid Claude plan"},
        {MCPApp::chatGPT, MCPAgent::Delivery::subscription, "URL", "Key", "Copy Message",
         "a Work chat, on ChatGPT Plus or higher"},
        {MCPApp::muse, MCPAgent::Delivery::check, "URL", "Key", "Copy Message", "a hook, which Muse creates itself"},
        {MCPApp::grokBot, MCPAgent::Delivery::webhook, "URL", "Key", "Copy Message",
         "a routine with a webhook trigger in your bot"},
        {MCPApp::claudeDuet, MCPAgent::Delivery::check, "URL", "Key", "Copy Message",
         "a recurring check, which Duet creates itself"},
    };
    for (const Case &c : cases) {
        const auto wake = c.app.wakeSetup(ava);
        ASSERT_TRUE(wake.has_value()) << qPrintable(c.app.displayName());
        EXPECT_EQ(wake->delivery, c.delivery);
        EXPECT_EQ(wake->addressTitle, QString::fromUtf8(c.addressTitle));
        EXPECT_EQ(wake->secretTitle, QString::fromUtf8(c.secretTitle));
        EXPECT_EQ(wake->copyTitle, QString::fromUtf8(c.copyTitle));
        EXPECT_EQ(wake->requirement, QString::fromUtf8(c.requirement));
        EXPECT_EQ(wake->steps.size(), 3);
        // Every instruction names the agent the same way, application first.
        EXPECT_TRUE(wake->instructions.contains(R"(pass app "Claude" and name "Ava". For a delegated task)"))
            << qPrintable(wake->instructions);
    }
}

TEST(MCPApp, WakeInstructionTexts)
{
    const MCPAgent solo{"Muse", std::nullopt, std::nullopt};
    const QString common =
        "Vostrel starts you when I delegate a task to you or mention you in a comment. Use only the Vostrel MCP "
        "server and pass app \"Muse\". For a delegated task, call work_on_task with action start and the task's "
        "ID, do what is asked, call progress as you move through it, and call finish when it is done. If it is "
        "already closed, stop. For a comment, call answer_comment with the task's ID: pass activity while you "
        "work on your answer, then your answer as the comment. Don't start the task unless my comment asks you "
        "to take it on.";

    EXPECT_EQ(MCPApp(MCPApp::claude).wakeSetup(solo)->instructions,
              common + " The task, with its latest comments, and the reason are in the routine-fire-payload block.");
    EXPECT_EQ(MCPApp(MCPApp::grokBot).wakeSetup(solo)->instructions,
              "Create a routine named Listen to Vostrel with a webhook trigger and the instruction below. Then show "
              "me its webhook URL and key, and how to let it use Vostrel's tools without asking.\n\n"
                  + common + " The task, with its latest comments, and the reason are in the request body's text.");
    EXPECT_EQ(MCPApp(MCPApp::muse).wakeSetup(solo)->instructions,
              "Call Vostrel's identify tool with app \"Muse\". It returns a check_url. Create a hook that asks that "
              "address every 15 seconds, adding since= with the cursor from the last answer. Each answer lists the "
              "IDs of tasks waiting for you and a new cursor. When it lists any, wake yourself and read each one: "
              "it is either newly delegated or has a new comment from me. "
                  + common
                  + " If you can't create the hook, schedule a job that calls list_tasks with assigned_to_me true "
                    "and app \"Muse\" every 5 minutes instead, and tell me.");
    EXPECT_EQ(MCPApp(MCPApp::claudeDuet).wakeSetup(solo)->instructions,
              "Call Vostrel's identify tool with app \"Muse\". It returns a check_url. Set up a recurring check, "
              "every 5 minutes or as often as you can, that asks that address, adding since= with the cursor from "
              "the last answer. Each answer lists the IDs of tasks waiting for you and a new cursor. When it lists "
              "any, read each one: it is either newly delegated or has a new comment from me. "
                  + common
                  + " If you can't ask that address, call list_tasks with assigned_to_me true and app \"Muse\" on "
                    "the same schedule instead, and tell me.");
    const QString subscription = MCPApp(MCPApp::chatGPT).wakeSetup(solo)->instructions;
    EXPECT_TRUE(subscription.startsWith("Call Vostrel's identify tool with app \"Muse\", then subscribe to its "
                                        "task.waiting event with app \"Muse\", in this chat. "
                                        + common + " The event gives the task"));
    EXPECT_TRUE(subscription.endsWith(" or to a dot instead."));

    // An application name equal to the agent's name is not repeated.
    const MCPAgent same{"Muse", QStringLiteral("Muse"), std::nullopt};
    EXPECT_EQ(MCPApp(MCPApp::claude).wakeSetup(same), MCPApp(MCPApp::claude).wakeSetup(solo));
}

TEST(MCPApp, OpeningASetUpCopiesOnlyForConnectorsAndPrompts)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    struct Case
    {
        MCPApp app;
        QString copied; // empty: the pasteboard is left alone
    };
    const Case cases[] = {
        {MCPApp::claude, QString()},
        {MCPApp::cursor, QString()},
        {MCPApp::chatGPT, server},
        {MCPApp::gemini, server},
        {MCPApp::grokBot, MCPApp(MCPApp::grokBot).setup().promptText()},
    };
    for (const Case &c : cases) {
        clipboard->setText(QStringLiteral("untouched"));
        QObject context;
        int copies = 0;
        Platform::NotificationCenter::defaultCenter().observe(
            QStringLiteral("didCopy"), &context, [&](const Platform::Notification &) { ++copies; });
        QStringList opened;
        c.app.openSetup([&](const QString &link) { opened.append(link); });
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.constFirst(), c.app.setup().link());
        if (c.copied.isEmpty()) {
            EXPECT_EQ(clipboard->text(), "untouched") << qPrintable(c.app.displayName());
            EXPECT_EQ(copies, 0);
        } else {
            EXPECT_EQ(clipboard->text(), c.copied) << qPrintable(c.app.displayName());
            EXPECT_EQ(copies, 1);
        }
    }
}
