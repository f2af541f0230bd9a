#pragma once

#include "localruntime/failure.h"
#include "localruntime/processreaper.h"
#include "localruntime/toolserver.h"

#include "runtime/runtimesettings.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <optional>

namespace LocalRuntime {

// Everything one local OpenCode server needs for one agent session: its working folder, a private
// storage folder per user, workspace, agent and folder, the configuration document that points
// it at the loopback model gateway and the application's tools, and the child's environment.
// The document carries the gateway key and the tool server token, so it lives only in the
// child's environment and is never logged or written to disk.
class OpenCodeConfiguration
{
public:
    struct Inputs
    {
        AgentRuntime::RuntimeSettings settings;
        std::optional<MCPEndpoint> mcp;
        QUrl gateway;        // the loopback gateway's base URL with "v1" appended
        QString apiKey;      // the bearer token the gateway checks
        QString workspace;   // the agent's working folder
        QString root;        // the OpenCode installation root
        QString schemaURL = defaultSchemaURL();
    };

    static std::expected<OpenCodeConfiguration, Failure> make(const Inputs &inputs);

    const QString &directory() const { return m_directory; }
    const QString &storage() const { return m_storage; }
    const QByteArray &content() const { return m_content; }
    bool hasTools() const { return m_hasTools; }
    const QString &configHome() const { return m_configHome; }

    // The child's whole environment, computed from the application's environment at each call;
    // the server password and the reaper's tag are added by the server.
    Environment environment() const;

    static QString hexDigest(const QByteArray &digest);
    static QString defaultSchemaURL();

    static QString folderUnavailableText();
    static QString noModelText();

private:
    QString m_directory;
    QString m_storage;
    QByteArray m_content;
    bool m_hasTools = false;
    QString m_configHome;
};

} // namespace LocalRuntime
