#pragma once

#include "runtime/runtimeharness.h"

#include <QtCore/QString>

#include <optional>
#include <variant>

namespace AgentRuntime {

// The runtime's own error: a harness that is not set up, or a message shown as it stands.
class RuntimeFailure
{
public:
    static RuntimeFailure needsSetup(RuntimeHarness harness);
    static RuntimeFailure message(const QString &text);

    bool isNeedsSetup() const { return m_harness.has_value(); }
    std::optional<RuntimeHarness> harness() const { return m_harness; }
    QString description() const;

    bool operator==(const RuntimeFailure &) const = default;

private:
    std::optional<RuntimeHarness> m_harness;
    QString m_text;
};

// Whatever can end a turn's stream or fail an operation: a runtime failure, a cancellation,
// or another component's error carried with its readable description (an HTTP status, a
// JSON-RPC error code).
class RuntimeError
{
public:
    enum class Kind { failure, cancelled, external };

    RuntimeError(RuntimeFailure failure); // NOLINT: a failure is an error as it stands
    static RuntimeError cancelled();
    static RuntimeError external(const QString &domain, qint64 code, const QString &description);

    Kind kind() const { return m_kind; }
    bool isCancelled() const { return m_kind == Kind::cancelled; }
    std::optional<RuntimeFailure> failure() const;
    QString domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    QString description() const;

    bool operator==(const RuntimeError &) const = default;

private:
    RuntimeError() = default;
    Kind m_kind = Kind::failure;
    RuntimeFailure m_failure = RuntimeFailure::message({});
    QString m_domain;
    qint64 m_code = 0;
    QString m_description;
};

} // namespace AgentRuntime
