#pragma once

#include "runtime/runtimegateway.h"

#include <QtCore/QPointer>

namespace Vostrel {

class AgentsManager;

// The application's way for its own harness to reach the backend's models: it builds the
// request to the backend's agent-gateway function with the signed-in user's session, the
// project key, the (empty) attestation header and the turn's reasoning settings. It sends
// nothing itself and keeps no state but the weak link to the agents manager.
class VostrelGateway final : public AgentRuntime::RuntimeGateway
{
public:
    explicit VostrelGateway(AgentsManager *agentsManager);

    // Fails with "Sign in to Vostrel to use your agents." when nobody is signed in (or the
    // managers are gone), before anything else is asked.
    QCoro::Task<std::expected<AgentRuntime::GatewayRequest, AgentRuntime::RuntimeError>>
    chatCompletionsRequest(QByteArray body, AgentRuntime::RuntimeEffort effort, bool isFast) override;

    static constexpr std::chrono::seconds timeout{300};
    // The attestation service's request header; there is no such service here, so it is sent
    // empty.
    static constexpr auto attestationHeader = "X-Firebase-AppCheck";

private:
    QPointer<AgentsManager> m_agentsManager;
};

} // namespace Vostrel
