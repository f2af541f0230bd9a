#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <expected>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace Vostrel {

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
    // "N% remaining" for a remaining percentage, clamped to 0-100 and rounded down; NaN is 0.
    static QString remainingText(double percent);
};

// The popover above the account button that shows how much of the AI allowance is left. It
// asks the backend each time it opens; a late answer after it closed or the account changed is
// dropped.
class SidebarUsagePopover : public QFrame
{
    Q_OBJECT
public:
    SidebarUsagePopover(UserManager *users, QWidget *parent);

    bool isLoading() const { return m_loading; }
    const UsageMeter &meter() const { return m_meter; }
    // Starts a fresh load (the popover does so when it is shown).
    void reload();
    // Shows the outcome of a load: an allowance, or the failure text.
    void finish(const std::optional<AgentAllowance> &allowance, const std::optional<QString> &failure);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();

    QPointer<UserManager> m_users;
    quint64 m_generation = 0;
    bool m_loading = true;
    UsageMeter m_meter;
    QVBoxLayout *m_body;
};

} // namespace Vostrel
