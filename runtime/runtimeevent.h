#pragma once

#include "runtime/runtimeapproval.h"
#include "runtime/runtimeitem.h"

#include <QtCore/QString>

#include <variant>

namespace AgentRuntime {

// What a running turn reports.
struct RuntimeEvent
{
    enum class Stream { assistantText, reasoning };

    struct SessionStarted { QString sessionId; };
    struct ContentDelta { QString itemId; Stream stream; QString text; };
    struct ItemStarted { RuntimeItem item; };
    struct ItemCompleted { RuntimeItem item; };
    struct ApprovalRequested { RuntimeApproval approval; };
    struct ContextCompacted {};

    using Payload = std::variant<SessionStarted, ContentDelta, ItemStarted, ItemCompleted, ApprovalRequested, ContextCompacted>;
    Payload payload;

    static RuntimeEvent sessionStarted(QString id) { return {SessionStarted{std::move(id)}}; }
    static RuntimeEvent contentDelta(QString itemId, Stream stream, QString text)
    {
        return {ContentDelta{std::move(itemId), stream, std::move(text)}};
    }
    static RuntimeEvent itemStarted(RuntimeItem item) { return {ItemStarted{std::move(item)}}; }
    static RuntimeEvent itemCompleted(RuntimeItem item) { return {ItemCompleted{std::move(item)}}; }
    static RuntimeEvent approvalRequested(RuntimeApproval approval) { return {ApprovalRequested{std::move(approval)}}; }
    static RuntimeEvent contextCompacted() { return {ContextCompacted{}}; }

    template<typename T> const T *as() const { return std::get_if<T>(&payload); }
};

} // namespace AgentRuntime
