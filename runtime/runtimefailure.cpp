#include "runtime/runtimefailure.h"

namespace AgentRuntime {

RuntimeFailure RuntimeFailure::needsSetup(RuntimeHarness harness)
{
    RuntimeFailure failure;
    failure.m_harness = harness;
    return failure;
}

RuntimeFailure RuntimeFailure::message(const QString &text)
{
    RuntimeFailure failure;
    failure.m_text = text;
    return failure;
}

QString RuntimeFailure::description() const
{
    if (m_harness)
        return displayName(*m_harness)
            + QStringLiteral(" isn't set up on this Mac yet. Set it up, then send your message again.");
    return m_text;
}

RuntimeError::RuntimeError(RuntimeFailure failure) : m_kind(Kind::failure), m_failure(std::move(failure)) {}

RuntimeError RuntimeError::cancelled()
{
    RuntimeError error;
    error.m_kind = Kind::cancelled;
    return error;
}

RuntimeError RuntimeError::external(const QString &domain, qint64 code, const QString &description)
{
    RuntimeError error;
    error.m_kind = Kind::external;
    error.m_domain = domain;
    error.m_code = code;
    error.m_description = description;
    return error;
}

std::optional<RuntimeFailure> RuntimeError::failure() const
{
    if (m_kind == Kind::failure)
        return m_failure;
    return std::nullopt;
}

QString RuntimeError::description() const
{
    switch (m_kind) {
    case Kind::failure: return m_failure.description();
    case Kind::cancelled: return QStringLiteral("The operation was cancelled.");
    case Kind::external: return m_description;
    }
    return {};
}

} // namespace AgentRuntime
