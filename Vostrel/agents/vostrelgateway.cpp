#include "Vostrel/agents/vostrelgateway.h"

#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/agents/callbackresult.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/values/platformhelpers.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"

namespace Vostrel {

using AgentRuntime::GatewayRequest;
using AgentRuntime::RuntimeError;
using AgentRuntime::RuntimeFailure;

namespace {

RuntimeError signedOut()
{
    return RuntimeFailure::message(QStringLiteral("Sign in to Vostrel to use your agents."));
}

QByteArray effortHeader(AgentRuntime::RuntimeEffort effort)
{
    switch (effort) {
    case AgentRuntime::RuntimeEffort::low: return "low";
    case AgentRuntime::RuntimeEffort::medium: return "medium";
    case AgentRuntime::RuntimeEffort::high: return "high";
    case AgentRuntime::RuntimeEffort::extraHigh: return "xhigh";
    case AgentRuntime::RuntimeEffort::max: return "max";
    }
    return "medium";
}

} // namespace

VostrelGateway::VostrelGateway(AgentsManager *agentsManager) : m_agentsManager(agentsManager)
{
}

QCoro::Task<std::expected<GatewayRequest, RuntimeError>>
VostrelGateway::chatCompletionsRequest(QByteArray body, AgentRuntime::RuntimeEffort effort, bool isFast)
{
    if (!m_agentsManager)
        co_return std::unexpected(signedOut());
    UserManager *users = m_agentsManager->userManager();
    Platform::BackendClient *client = users ? users->backendClient() : nullptr;
    if (!client || !client->isConfigured())
        co_return std::unexpected(signedOut());
    auto session = client->currentSession();
    if (!session || session->accessToken.isEmpty())
        co_return std::unexpected(signedOut());
    // A token past its expiry (the machine slept through the timed refresh) is renewed
    // first; the backend would only refuse it.
    if (session->expiresAt && !session->refreshToken.isEmpty()
        && Platform::Clock::current().now() >= *session->expiresAt) {
        CallbackResult<std::expected<Platform::BackendSession, Platform::BackendError>> refreshed;
        client->refreshSession(client, refreshed.resolver());
        session = co_await refreshed;
        if (!session || session->accessToken.isEmpty())
            co_return std::unexpected(signedOut());
    }

    GatewayRequest request;
    QUrl url = client->baseUrl();
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/functions/v1/agent-gateway/v1/chat/completions"));
    request.url = url;
    request.method = "POST";
    request.body = std::move(body);
    request.timeout = timeout;
    request.headers = {
        {"Content-Type", "application/json"},
        {"Authorization", "Bearer " + session->accessToken.toUtf8()},
        {"apikey", client->publicKey().toUtf8()},
        {attestationHeader, QByteArray()},
        {"X-Vostrel-Version", PlatformHelpers::appVersion().toUtf8()},
        {"X-Vostrel-Reasoning-Effort", effortHeader(effort)},
    };
    if (isFast)
        request.headers.append(std::pair<QByteArray, QByteArray>("X-Vostrel-Fast", "true"));
    co_return request;
}

} // namespace Vostrel
