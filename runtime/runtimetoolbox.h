#pragma once

#include "runtime/runtimefailure.h"
#include "runtime/runtimetool.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <qcoro/qcorotask.h>

#include <expected>
#include <optional>

namespace AgentRuntime {

// The application's tools as harnesses list and call them.
class RuntimeToolbox
{
public:
    virtual ~RuntimeToolbox() = default;
    virtual QCoro::Task<QList<RuntimeTool>> listTools() = 0;
    // `arguments` is the JSON text of an object; a failed tool is an error.
    virtual QCoro::Task<std::expected<RuntimeToolResult, RuntimeError>> callTool(QString name, QByteArray arguments, std::optional<QString> agentId) = 0;
};

} // namespace AgentRuntime
