#pragma once

#include "Vostrel/agents/mcpagent.h"
#include "Vostrel/values/icon.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

namespace Vostrel {

// The outside chat and agent applications known by name that connect to the hosted MCP
// server. Used like an enumeration (`MCPApp::claude`, `switch (app)`), with the
// catalogue's texts as members.
class MCPApp
{
public:
    enum Value { claude, chatGPT, muse, grokBot, chatGPTDot, claudeDuet, hark, grok, cursor, gemini };

    // How a client is connected to the server.
    class Setup
    {
    public:
        enum class Kind {
            connector, // a page where the user adds the server address by hand
            install,   // a link that installs the connector, the server address inside it
            prompt,    // opens the client; the text is pasted so its agent adds the server itself
        };
        static Setup connector(const QUrl &url) { return Setup(Kind::connector, textOf(url), {}); }
        // The link as written: an install link's query carries an encoded address that must
        // reach the client byte for byte.
        static Setup install(const QString &link) { return Setup(Kind::install, link, {}); }
        static Setup prompt(const QUrl &url, const QString &text) { return Setup(Kind::prompt, textOf(url), text); }

        Kind kind() const { return m_kind; }
        // The exact text of the link, which is what is opened.
        QString link() const { return m_link; }
        // The link parsed; QUrl decodes unreserved characters ("%2E" reads back as "."), so
        // its text may differ from link().
        QUrl url() const { return QUrl(m_link); }
        QString promptText() const { return m_text; } // empty unless prompt
        bool operator==(const Setup &) const = default;

    private:
        Setup(Kind kind, QString link, QString text) : m_kind(kind), m_link(std::move(link)), m_text(std::move(text)) {}
        static QString textOf(const QUrl &url) { return url.toString(QUrl::FullyEncoded); }
        Kind m_kind;
        QString m_link;
        QString m_text;
    };

    // How a client's agent is woken when a delegated task waits for it.
    struct WakeSetup
    {
        MCPAgent::Delivery delivery = MCPAgent::Delivery::webhook;
        QString addressTitle = QStringLiteral("URL");
        QString secretTitle = QStringLiteral("Key");
        QString copyTitle = QStringLiteral("Copy Message");
        QString requirement;
        QStringList steps;
        QString instructions;

        bool operator==(const WakeSetup &) const = default;
    };

    constexpr MCPApp(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }
    constexpr Value value() const { return m_value; }

    // Every application in declaration order.
    static const QList<MCPApp> &allCases();

    QString displayName() const;
    // A logo of the asset catalogue.
    Icon icon() const;
    QStringList setupSteps() const;
    Setup setup() const;
    // The client's own address: Muse's and Hark's web sites, and "grokbot:" for Grok Bot;
    // empty for the others.
    QUrl appURL() const;

    // Runs the set-up: a connector set-up copies the server address and a prompt set-up the
    // prompt (each followed by the "didCopy" notification) before opening the link; an install
    // set-up only opens its link. `openLink` gets the link's exact text.
    void openSetup(const std::function<void(const QString &link)> &openLink) const;

    // Which known application a client's name stands for: the one with the longest display
    // name that the name contains (case-insensitively), "Codex" standing for ChatGPT.
    static std::optional<MCPApp> matchingClientName(const QString &clientName);

    // How this application's agent is woken; none for applications that are not woken.
    std::optional<WakeSetup> wakeSetup(const MCPAgent &agent) const;

    // The hosted MCP server's address, the one value every set-up hands on.
    static QUrl serverURL();

private:
    Value m_value;
};

inline size_t qHash(MCPApp app, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(app.value()), seed);
}

} // namespace Vostrel
