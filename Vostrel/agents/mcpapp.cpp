#include "Vostrel/agents/mcpapp.h"

#include "platform/notificationcenter.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace Vostrel {

namespace {

// Plain literals, not QString globals: other files' static initialisers may ask for these.
constexpr auto serverAddress = u"https://mcp.vostrel.app/mcp";
constexpr auto claudeWeb = u"https://claude.ai";
constexpr auto chatGPTHost = u"chatgpt.com";
constexpr auto grokWeb = u"https://grok.com";
constexpr auto cursorWeb = u"https://cursor.com";
constexpr auto geminiWeb = u"https://gemini.google.com";
constexpr auto museWeb = u"https://muse.chat";
constexpr auto harkWeb = u"https://hark.ai";

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The server address with everything but letters and digits percent-encoded, for carrying
// inside another link's query.
QString encodedServerAddress()
{
    const QString address = QString::fromUtf16(serverAddress);
    const QByteArray encoded = QUrl::toPercentEncoding(address, QByteArray(), QByteArrayLiteral("-._~"));
    return encoded.isEmpty() ? address : QString::fromLatin1(encoded);
}

// {"url":"<server>"} as Base64, the configuration that Cursor's install link carries.
QString installConfiguration()
{
    const QByteArray json = QByteArrayLiteral("{\"url\":\"") + QString::fromUtf16(serverAddress).toUtf8() + QByteArrayLiteral("\"}");
    return QString::fromLatin1(json.toBase64());
}

QString grokBotPrompt()
{
    return QStringLiteral("Add ") + QString::fromUtf16(serverAddress)
        + QStringLiteral(" as a custom MCP server named Vostrel. Once I have allowed it in Vostrel, "
                         "call its identify tool with app ")
        + quoted(QStringLiteral("Grok Bot")) + QStringLiteral(" and your own name.");
}

// Built as text: a QUrl would turn the encoded "%2E" of a query value back into ".".
QString link(QStringView base, const QString &path, const QString &query = {})
{
    QString text = base.toString() + path;
    if (!query.isEmpty())
        text += u'?' + query;
    return text;
}

void copyToPasteboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
    Platform::NotificationCenter::defaultCenter().post(QStringLiteral("didCopy"));
}

} // namespace

const QList<MCPApp> &MCPApp::allCases()
{
    static const QList<MCPApp> apps{claude, chatGPT, muse, grokBot, chatGPTDot,
                                    claudeDuet, hark, grok, cursor, gemini};
    return apps;
}

QUrl MCPApp::serverURL()
{
    return QUrl(QString::fromUtf16(serverAddress));
}

QString MCPApp::displayName() const
{
    switch (m_value) {
    case claude:
        return QStringLiteral("Claude");
    case chatGPT:
        return QStringLiteral("ChatGPT");
    case muse:
        return QStringLiteral("Muse");
    case grokBot:
        return QStringLiteral("Grok Bot");
    case chatGPTDot:
        return QStringLiteral("ChatGPT Dot");
    case claudeDuet:
        return QStringLiteral("Claude Duet");
    case hark:
        return QStringLiteral("Hark");
    case grok:
        return QStringLiteral("Grok");
    case cursor:
        return QStringLiteral("Cursor");
    case gemini:
        return QStringLiteral("Gemini");
    }
    return {};
}

Icon MCPApp::icon() const
{
    switch (m_value) {
    case claude:
        return Icon::logo(QStringLiteral("ClaudeLogo"));
    case chatGPT:
        return Icon::logo(QStringLiteral("OpenAILogo"));
    case muse:
        return Icon::logo(QStringLiteral("MuseLogo"));
    case grokBot:
        return Icon::logo(QStringLiteral("GrokBotLogo"));
    case chatGPTDot:
        return Icon::logo(QStringLiteral("ChatGPTDotLogo"));
    case claudeDuet:
        return Icon::logo(QStringLiteral("ClaudeDuetLogo"));
    case hark:
        return Icon::logo(QStringLiteral("HarkLogo"));
    case grok:
        return Icon::logo(QStringLiteral("GrokLogo"));
    case cursor:
        return Icon::logo(QStringLiteral("CursorLogo"));
    case gemini:
        return Icon::logo(QStringLiteral("GeminiLogo"));
    }
    return Icon::circle();
}

QStringList MCPApp::setupSteps() const
{
    const QString allow = QStringLiteral("Click Allow when Vostrel asks.");
    const QString copyAddress = QStringLiteral("Copy Vostrel's address.");
    switch (m_value) {
    case claude:
        return {QStringLiteral("Open Claude's connectors, with Vostrel filled in."),
                QStringLiteral("Click Add there."), allow};
    case chatGPT:
        return {copyAddress, QStringLiteral("In ChatGPT, turn on Developer mode and create an app with it."), allow};
    case muse:
        return {copyAddress, QStringLiteral("Ask Muse to add it as a custom connector."), allow};
    case grokBot:
        return {QStringLiteral("Copy the message."), QStringLiteral("Send it to your bot so it adds Vostrel."), allow};
    case chatGPTDot:
        return {copyAddress, QStringLiteral("In ChatGPT, create an app with it."),
                QStringLiteral("Turn it on in your dot's Plugins."), allow};
    case claudeDuet:
        return {QStringLiteral("Open Claude's connectors, with Vostrel filled in. Duet uses them too."),
                QStringLiteral("Click Add there."), allow};
    case hark:
        return {copyAddress, QStringLiteral("Ask Hark to add it as an MCP server."), allow};
    case grok:
        return {copyAddress, QStringLiteral("In Grok, add it under Connectors as a custom connector."), allow};
    case cursor:
        return {QStringLiteral("Open Cursor to install Vostrel."), QStringLiteral("Confirm the install there."), allow};
    case gemini:
        return {copyAddress, QStringLiteral("In Gemini, add it under Connectors as a custom connector."), allow};
    }
    return {};
}

QUrl MCPApp::appURL() const
{
    switch (m_value) {
    case muse:
        return QUrl(QString::fromUtf16(museWeb));
    case hark:
        return QUrl(QString::fromUtf16(harkWeb));
    case grokBot:
        return QUrl(QStringLiteral("grokbot:"));
    default:
        break;
    }
    return {};
}

MCPApp::Setup MCPApp::setup() const
{
    switch (m_value) {
    case claude:
    case claudeDuet:
        return Setup::install(link(claudeWeb, QStringLiteral("/customize/connectors"),
                                   QStringLiteral("modal=add-custom-connector&connectorName=Vostrel&connectorUrl=")
                                       + encodedServerAddress()));
    case chatGPT:
    case chatGPTDot:
        return Setup::connector(QUrl(link(QString(QStringLiteral("https://") + QString::fromUtf16(chatGPTHost)), QStringLiteral("/plugins"))));
    case muse:
    case hark:
        return Setup::connector(appURL());
    case grokBot:
        return Setup::prompt(appURL(), grokBotPrompt());
    case grok:
        return Setup::connector(QUrl(link(grokWeb, QStringLiteral("/connectors"))));
    case cursor:
        return Setup::install(link(cursorWeb, QStringLiteral("/install-mcp"),
                                   QStringLiteral("name=Vostrel&config=") + installConfiguration()));
    case gemini:
        return Setup::connector(QUrl(link(geminiWeb, QStringLiteral("/customize/connectors"))));
    }
    return Setup::connector(serverURL());
}

void MCPApp::openSetup(const std::function<void(const QString &link)> &openLink) const
{
    const Setup built = setup();
    switch (built.kind()) {
    case Setup::Kind::connector:
        copyToPasteboard(QString::fromUtf16(serverAddress));
        break;
    case Setup::Kind::install:
        break;
    case Setup::Kind::prompt:
        copyToPasteboard(built.promptText());
        break;
    }
    if (openLink)
        openLink(built.link());
}

std::optional<MCPApp> MCPApp::matchingClientName(const QString &clientName)
{
    std::optional<MCPApp> best;
    for (MCPApp app : allCases()) {
        if (!clientName.contains(app.displayName(), Qt::CaseInsensitive))
            continue;
        if (!best || app.displayName().size() > best->displayName().size())
            best = app;
    }
    if (clientName == u"Codex")
        return MCPApp(chatGPT);
    return best;
}

std::optional<MCPApp::WakeSetup> MCPApp::wakeSetup(const MCPAgent &agent) const
{
    const QString appName = agent.clientName();
    QString identity = QStringLiteral("app ") + quoted(appName);
    if (appName != agent.name)
        identity += QStringLiteral(" and name ") + quoted(agent.name);

    const QString common =
        QStringLiteral("Vostrel starts you when I delegate a task to you or mention you in a comment. "
                       "Use only the Vostrel MCP server and pass ")
        + identity
        + QStringLiteral(". For a delegated task, call work_on_task with action start and the task's ID, "
                         "do what is asked, call progress as you move through it, and call finish when it "
                         "is done. If it is already closed, stop. For a comment, call answer_comment with "
                         "the task's ID: pass activity while you work on your answer, then your answer as "
                         "the comment. Don't start the task unless my comment asks you to take it on.");

    WakeSetup wake;
    switch (m_value) {
    case claude:
        wake.delivery = MCPAgent::Delivery::webhook;
        wake.addressTitle = QStringLiteral("Fire URL");
        wake.secretTitle = QStringLiteral("Token");
        wake.copyTitle = QStringLiteral("Copy Task");
        wake.requirement = QStringLiteral("a scheduled task with an API trigger, on a paid Claude plan");
        wake.steps = {QStringLiteral("Copy the task."),
                      QStringLiteral("Create it in Claude's scheduled tasks, with an API trigger."),
                      QStringLiteral("Enter its Fire URL and token.")};
        wake.instructions = common
            + QStringLiteral(" The task, with its latest comments, and the reason are in the "
                             "routine-fire-payload block.");
        return wake;
    case chatGPT:
    case chatGPTDot:
        // Codex signs in as a ChatGPT client but is not woken through a chat.
        if (m_value == chatGPT && appName == u"Codex")
            return std::nullopt;
        wake.delivery = MCPAgent::Delivery::subscription;
        wake.requirement = QStringLiteral("a Work chat, on ChatGPT Plus or higher");
        wake.steps = {QStringLiteral("Copy the message."), QStringLiteral("In ChatGPT, switch to Work, not Chat."),
                      QStringLiteral("Send it there or to your dot, and keep that chat.")};
        wake.instructions = QStringLiteral("Call Vostrel's identify tool with ") + identity
            + QStringLiteral(", then subscribe to its task.waiting event with ") + identity
            + QStringLiteral(", in this chat. ") + common
            + QStringLiteral(" The event gives the task, with its latest comments, and the reason. If this "
                             "chat can't subscribe to events, say so and tell me to send this message in a "
                             "Work chat on ")
            + QString::fromUtf16(chatGPTHost) + QStringLiteral(" or to a dot instead.");
        return wake;
    case muse:
        wake.delivery = MCPAgent::Delivery::check;
        wake.requirement = QStringLiteral("a hook, which Muse creates itself");
        wake.steps = {QStringLiteral("Copy the message."), QStringLiteral("Send it to Muse."),
                      QStringLiteral("Muse then starts within seconds of you delegating a task.")};
        wake.instructions = QStringLiteral("Call Vostrel's identify tool with ") + identity
            + QStringLiteral(". It returns a check_url. Create a hook that asks that address every 15 "
                             "seconds, adding since= with the cursor from the last answer. Each answer lists "
                             "the IDs of tasks waiting for you and a new cursor. When it lists any, wake "
                             "yourself and read each one: it is either newly delegated or has a new comment "
                             "from me. ")
            + common
            + QStringLiteral(" If you can't create the hook, schedule a job that calls list_tasks with "
                             "assigned_to_me true and ")
            + identity + QStringLiteral(" every 5 minutes instead, and tell me.");
        return wake;
    case grokBot:
        wake.delivery = MCPAgent::Delivery::webhook;
        wake.requirement = QStringLiteral("a routine with a webhook trigger in your bot");
        wake.steps = {QStringLiteral("Copy the message."), QStringLiteral("Send it to your bot."),
                      QStringLiteral("Enter the webhook URL and key it gives you.")};
        wake.instructions =
            QStringLiteral("Create a routine named Listen to Vostrel with a webhook trigger and the "
                           "instruction below. Then show me its webhook URL and key, and how to let it use "
                           "Vostrel's tools without asking.\n\n")
            + common + QStringLiteral(" The task, with its latest comments, and the reason are in the request body's text.");
        return wake;
    case claudeDuet:
        wake.delivery = MCPAgent::Delivery::check;
        wake.requirement = QStringLiteral("a recurring check, which Duet creates itself");
        wake.steps = {QStringLiteral("Copy the message."), QStringLiteral("Send it to Duet."),
                      QStringLiteral("Duet then picks up delegated tasks at its next check.")};
        wake.instructions = QStringLiteral("Call Vostrel's identify tool with ") + identity
            + QStringLiteral(". It returns a check_url. Set up a recurring check, every 5 minutes or as often "
                             "as you can, that asks that address, adding since= with the cursor from the last "
                             "answer. Each answer lists the IDs of tasks waiting for you and a new cursor. When "
                             "it lists any, read each one: it is either newly delegated or has a new comment "
                             "from me. ")
            + common
            + QStringLiteral(" If you can't ask that address, call list_tasks with assigned_to_me true and ")
            + identity + QStringLiteral(" on the same schedule instead, and tell me.");
        return wake;
    case hark:
    case grok:
    case cursor:
    case gemini:
        break;
    }
    return std::nullopt;
}

} // namespace Vostrel
