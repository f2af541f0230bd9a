#pragma once

#include "Vostrel/agents/agentharness.h"
#include "localruntime/usage/harnessusage.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <expected>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace LocalRuntime {
class RuntimeHost;
}

namespace Vostrel {

class AgentHarnessSetup;
class SegmentedControl;
class UserManager;

// The backend's answer to "agent-usage": the allowance of the current period.
struct AgentAllowance
{
    double limit = 0;
    double remaining = 0;
    double resetsAt = 0; // seconds since 1970 UTC

    // All three numbers are required; other keys are ignored. The error is a sentence for the user.
    static std::expected<AgentAllowance, QString> fromJson(const QByteArray &body);
    // Finite, a positive limit, and a remainder within it.
    bool isUsable() const;
};

// What one usage meter shows.
struct UsageMeter
{
    QString title;
    QString summary;
    std::optional<double> value; // of 100; none draws no bar
    std::optional<QString> footnote;

    // The allowance meter, from an allowance or else the failure text.
    static UsageMeter allowance(const std::optional<AgentAllowance> &allowance, const std::optional<QString> &failure,
                                const QLocale &locale, const QTimeZone &zone);
    // One usage window of a local harness: 100 minus the used percentage.
    static UsageMeter window(const LocalRuntime::HarnessUsage::Window &window, const QLocale &locale,
                             const QTimeZone &zone);
    // "N% remaining" for a remaining percentage, clamped to 0-100 and rounded down; NaN is 0.
    static QString remainingText(double percent);
    // "Resets " and the moment in the locale's short form, in the zone.
    static QString resetsText(const QDateTime &moment, const QLocale &locale, const QTimeZone &zone);
};

// The popover above the account button that shows how much of the AI allowance is left. It
// asks the backend each time it opens; a late answer after it closed or the account changed is
// dropped. When the default harness is a local one that is set up, a picker switches to that
// harness's own usage windows, read through the local runtime.
class SidebarUsagePopover : public QFrame
{
    Q_OBJECT
public:
    using HarnessUsageReply = std::expected<LocalRuntime::HarnessUsage, QString>;
    // Reads a local harness's usage and answers once, on the main thread, while `context` lives.
    using HarnessUsageFetch =
        std::function<void(AgentHarness, QObject *context, std::function<void(HarnessUsageReply)> answer)>;

    SidebarUsagePopover(UserManager *users, QWidget *parent);

    // The local harnesses' set-up (not owned) and how their usage is read.
    void setHarnesses(AgentHarnessSetup *setup, HarnessUsageFetch fetch);
    // Reads usage through the runtime host (not owned); a gone host answers with a failure.
    static HarnessUsageFetch runtimeFetch(LocalRuntime::RuntimeHost *host);

    // The picker's harnesses: the cloud one and the default local one while it is ready; else none.
    QList<AgentHarness> harnessList() const;
    AgentHarness harness() const { return m_harness; }
    // Switches the body to a harness and loads its usage afresh.
    void setHarness(AgentHarness harness);
    SegmentedControl *picker() const { return m_picker; }

    bool isLoading() const { return m_loading; }
    const UsageMeter &meter() const { return m_meter; }
    const std::optional<LocalRuntime::HarnessUsage> &usage() const { return m_usage; }
    const std::optional<QString> &failure() const { return m_failure; }
    // Starts a fresh load (the popover does so when it is shown).
    void reload();
    // Shows the outcome of a load: an allowance, or the failure text.
    void finish(const std::optional<AgentAllowance> &allowance, const std::optional<QString> &failure);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void renderHarnessBody(const QFont &medium);
    QLabel *textLabel(const QString &value, bool secondary, const QFont &font, QWidget *parent) const;
    QWidget *meterWidget(const UsageMeter &meter, const QFont &medium);
    void updatePicker();
    void finishHarness(quint64 generation, const HarnessUsageReply &reply);

    QPointer<UserManager> m_users;
    QPointer<AgentHarnessSetup> m_setup;
    HarnessUsageFetch m_fetch;
    AgentHarness m_harness = AgentHarness::vostrel;
    quint64 m_generation = 0;
    bool m_loading = true;
    UsageMeter m_meter;
    std::optional<LocalRuntime::HarnessUsage> m_usage;
    std::optional<QString> m_failure;
    QVBoxLayout *m_column;
    SegmentedControl *m_picker = nullptr;
    QWidget *m_bodyWidget;
    QVBoxLayout *m_body;
};

} // namespace Vostrel
