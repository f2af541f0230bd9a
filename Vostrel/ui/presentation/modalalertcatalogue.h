#pragma once

#include "Vostrel/ui/presentation/alertcontent.h"

namespace Vostrel {

// The application's confirmation alerts and notices, built from the values they are raised
// with. Names are quoted as they are; the operations are the caller's.
class ModalAlertCatalogue
{
public:
    using Action = std::function<void()>;
    enum class Harness { vostrel, claudeCode, codex, cursor };
    enum class Span { thisEvent, futureEvents };

    static QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }
    static QString harnessName(Harness harness);

    static AlertContent clientConsent(const QString &clientName, Action allow, Action deny);
    static AlertContent unresponsiveAgent(const QString &agentName);
    static AlertContent deleteList(const QString &listTitle, Action remove);
    static AlertContent archiveList(const QString &listTitle, Action archive);
    static AlertContent deleteAgent(const QString &agentName, Action remove);
    static AlertContent deleteGroup(const QString &groupTitle, Action remove);
    static AlertContent resetAgent(const QString &agentName, Action reset);
    static AlertContent archiveAgent(const QString &agentName, Action archive);
    static AlertContent delegateTask(const QString &taskTitle, const QString &agentName, Action delegate);
    static AlertContent harnessNotSetUp(Harness harness);
    static AlertContent fileRefused(const QString &fileName, const QString &limitMessage);
    static AlertContent deleteRepeatingEvent(Action onlyThis, Action future, Action cancel);
    static AlertContent changeRepeatingEvent(const QList<Span> &spans, Action onlyThis, Action following,
                                             Action cancel);
    static AlertContent deleteEventWithAttendees(bool declining, Action confirm, Action cancel);
    static AlertContent deleteCalendarTasks(qsizetype count, Action unschedule, Action remove, Action cancel);
    // "Attachments are single files up to 50 MB." for the limit in bytes.
    static QString attachmentLimitMessage(qint64 limitBytes = 52'428'800);
};

} // namespace Vostrel
