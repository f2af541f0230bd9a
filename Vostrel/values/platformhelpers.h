#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace Vostrel {

// Small facts about the running program and its machine, and two text helpers shared by views.
class PlatformHelpers
{
public:
    // The name of the notification copy actions post after writing to the clipboard.
    static QString didCopyNotification() { return QStringLiteral("didCopy"); }

    // The application's version text, "1.0" when none is set.
    static QString appVersion();
    // The machine's model name as the firmware reports it (for example "ThinkPad X1 Carbon"),
    // else the processor architecture.
    static QString hardwareModelIdentifier();
    // True when a design-time preview host renders the views ("VOSTREL_RUNNING_FOR_PREVIEWS" or
    // "VOSTREL_RUNNING_FOR_PLAYGROUNDS" set to "1"): nothing is then sent anywhere.
    static bool isRunningInPreviews();
    // Folders and documents may be opened; scripts and programs never, nor anything whose type
    // cannot be read (a missing file).
    static bool isOpenableContent(const QUrl &url);
    // The first `maxCount` texts, skipping empty ones, up to the first that would take the total
    // past `budget` characters (user-perceived characters).
    static QStringList prefixWithinCharacterBudget(int maxCount, int budget, const QStringList &texts);
};

} // namespace Vostrel
