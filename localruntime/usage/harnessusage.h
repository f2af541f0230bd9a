#pragma once

#include "platform/date.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace LocalRuntime {

class JSONValue;

// The plan of one harness account and how much of each allowance is used. `note` explains an
// empty `windows` and is present exactly then.
struct HarnessUsage
{
    struct Window
    {
        QString id;          // unique within one usage
        QString title;
        double usedPercent = 0; // as the harness reports it; always finite
        std::optional<Platform::Date> resetsAt;

        // 100 - used, kept within [0, 100].
        double remainingPercent() const;
        bool operator==(const Window &) const = default;
    };

    QString plan;
    QList<Window> windows;
    std::optional<QString> note;

    bool operator==(const HarnessUsage &) const = default;
};

// Seconds since 1970 as an instant, fractions kept; none when the value is not finite or lies
// outside what an instant can hold.
std::optional<Platform::Date> dateFromEpochSeconds(double seconds);

// Claude Code's "get_usage" response condensed: weekly windows in fixed order.
HarnessUsage claudeUsage(const JSONValue &response, const QString &plan);
// Codex's account and rate limits condensed: the weekly windows of its "codex" snapshot.
HarnessUsage codexUsage(const JSONValue &account, const JSONValue &rateLimits);
// The weekly ("primary" or "secondary") window of a Codex snapshot, when it lasts 10080 minutes.
std::optional<HarnessUsage::Window> codexWeeklyWindow(const QString &key, const JSONValue &snapshot);
// Cursor's current-period answer condensed: one monthly window.
HarnessUsage cursorUsage(const QString &plan, const JSONValue &body);

} // namespace LocalRuntime
