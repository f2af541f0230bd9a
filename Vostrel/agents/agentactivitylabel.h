#pragma once

#include "Vostrel/agents/agentmessage.h"
#include "platform/clock.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace Vostrel {

// The one line of status a conversation shows while its agent works ("Running a script").
// A new text never replaces the shown one sooner than minimumDisplayTime after the last
// change, so fast steps do not flicker: intermediate texts are skipped and the latest wanted
// text shows when the time is up. Waits run on the injectable clock.
class AgentActivityLabel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
public:
    static constexpr std::chrono::milliseconds minimumDisplayTime{1500};

    explicit AgentActivityLabel(QObject *parent = nullptr);

    QString text() const { return m_text; }
    QString nextText() const { return m_nextText; }
    bool hasPendingUpdate() const { return m_pendingUpdate.isActive(); }

    // Takes the message being worked on (or none) and shows its text once the shown one has
    // stood long enough.
    void update(const std::optional<AgentMessage> &message);

    // The status text of a message.
    static QString messageActivityText(const AgentMessage &message);
    // The text of one step part; none for parts that carry no step.
    static std::optional<QString> stepText(const AgentMessage::Part &part);
    // The text of a command line, by the first command it runs.
    static QString commandText(const std::optional<QString> &commandLine);
    // The text of a tool by name; the generic tool text for unknown names.
    static QString toolText(const AgentMessage::Part &part);

Q_SIGNALS:
    void textChanged();

private:
    void applyNextText();

    QString m_text;
    QString m_nextText;
    std::chrono::nanoseconds m_shownAt;
    Platform::TimerHandle m_pendingUpdate;
};

} // namespace Vostrel
