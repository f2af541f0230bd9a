#include "Vostrel/ui/sidebar/sidebarusagepopover.h"

#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/vostrelfunctions.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/arcspinner.h"
#include "Vostrel/ui/design/theme.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimeZone>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Vostrel {

namespace {

const char *const unavailable = QT_TRANSLATE_NOOP("SidebarUsagePopover", "Usage unavailable. Reopen to retry.");

QString tr(const char *text)
{
    return QCoreApplication::translate("SidebarUsagePopover", text);
}

double clampedPercent(double percent)
{
    if (std::isnan(percent))
        return 0;
    return std::clamp(percent, 0.0, 100.0);
}

} // namespace

std::expected<AgentAllowance, QString> AgentAllowance::fromJson(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(tr("The usage reply could not be read."));
    const QJsonObject object = document.object();
    AgentAllowance allowance;
    for (const auto &[key, field] : {std::pair{"limit", &allowance.limit}, std::pair{"remaining", &allowance.remaining},
                                     std::pair{"resetsAt", &allowance.resetsAt}}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isDouble())
            return std::unexpected(tr("The usage reply has no number \"%1\".").arg(QLatin1String(key)));
        *field = value.toDouble();
    }
    return allowance;
}

bool AgentAllowance::isUsable() const
{
    return std::isfinite(limit) && limit > 0 && std::isfinite(remaining) && remaining >= 0 && remaining <= limit
        && std::isfinite(resetsAt);
}

QString UsageMeter::remainingText(double percent)
{
    // Clamped before the floor, so the conversion to an integer stays in range.
    return tr("%1% remaining").arg(int(std::floor(clampedPercent(percent))));
}

UsageMeter UsageMeter::allowance(const std::optional<AgentAllowance> &allowance,
                                 const std::optional<QString> &failure, const QLocale &locale, const QTimeZone &zone)
{
    UsageMeter meter;
    meter.title = tr("AI allowance · This week");
    if (!allowance) {
        meter.summary = failure.value_or(tr(unavailable));
        return meter;
    }
    // Multiplied before dividing: 29 of 100 is exactly 29, not 28.999....
    const double percent = allowance->remaining * 100.0 / allowance->limit;
    meter.summary = remainingText(percent);
    meter.value = clampedPercent(percent);
    const QDateTime resets = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(allowance->resetsAt * 1000.0)),
                                                            QTimeZone::utc())
                                 .toTimeZone(zone);
    meter.footnote = tr("Resets %1").arg(locale.toString(resets, QLocale::ShortFormat));
    return meter;
}

SidebarUsagePopover::SidebarUsagePopover(UserManager *users, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_users(users)
{
    setObjectName(QStringLiteral("usagePopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(185, 260);
    setFont(AppFont::style(AppFont::TextStyle::subheadline));
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(16, 16, 16, 16);
    m_body->setSpacing(8);
    m_body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    if (m_users)
        connect(m_users, &UserManager::authUserChanged, this, &SidebarUsagePopover::reload);
    render();
}

void SidebarUsagePopover::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    reload();
}

void SidebarUsagePopover::reload()
{
    const quint64 generation = ++m_generation;
    m_loading = true;
    render();
    const std::optional<AuthUser> user = m_users ? m_users->authUser() : std::nullopt;
    Platform::BackendClient *client = m_users ? m_users->backendClient() : nullptr;
    if (!user || !client) {
        finish(std::nullopt, tr("Sign in to view your usage."));
        return;
    }
    const QPointer<SidebarUsagePopover> self(this);
    VostrelFunctions::invokeRaw(QStringLiteral("agent-usage"), QByteArrayLiteral("{}"), std::nullopt, *client, this,
                                [self, generation](VostrelFunctions::RawReply reply) {
                                    // A reply to an earlier load, or after closing, changes nothing.
                                    if (!self || generation != self->m_generation)
                                        return;
                                    if (!reply) {
                                        self->finish(std::nullopt, reply.error().message);
                                        return;
                                    }
                                    const auto allowance = AgentAllowance::fromJson(*reply);
                                    if (!allowance)
                                        self->finish(std::nullopt, allowance.error());
                                    else if (!allowance->isUsable())
                                        self->finish(std::nullopt, tr(unavailable));
                                    else
                                        self->finish(*allowance, std::nullopt);
                                });
}

void SidebarUsagePopover::finish(const std::optional<AgentAllowance> &allowance, const std::optional<QString> &failure)
{
    m_meter = UsageMeter::allowance(allowance, failure, QLocale(), QTimeZone::systemTimeZone());
    m_loading = false;
    render();
}

void SidebarUsagePopover::render()
{
    while (QLayoutItem *item = m_body->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ColorScheme scheme = Theme::scheme(this);
    if (m_loading) {
        auto *spinner = new ArcSpinner(13, 1.5, Theme::secondary(scheme), this);
        spinner->setAccessibleName(tr("Loading usage"));
        m_body->addStretch(1);
        m_body->addWidget(spinner, 0, Qt::AlignCenter);
        m_body->addStretch(1);
        return;
    }
    // Backend and failure texts are shown as plain text, never as markup.
    const auto text = [this, scheme](const QString &value, bool secondary, QFont font) {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setText(value);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, secondary ? Theme::secondary(scheme) : Theme::primary(scheme));
        label->setPalette(palette);
        m_body->addWidget(label);
        return label;
    };
    QFont medium = font();
    medium.setWeight(QFont::Medium);
    text(m_meter.title, false, medium)->setObjectName(QStringLiteral("usageTitle"));
    text(m_meter.summary, true, font())->setObjectName(QStringLiteral("usageSummary"));
    if (m_meter.value) {
        auto *bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("usageBar"));
        bar->setRange(0, 1000);
        bar->setValue(int(std::lround(*m_meter.value * 10)));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        bar->setAccessibleName(m_meter.title);
        bar->setAccessibleDescription(m_meter.summary);
        m_body->addWidget(bar);
    }
    if (m_meter.footnote)
        text(*m_meter.footnote, true, AppFont::style(AppFont::TextStyle::caption))->setObjectName(QStringLiteral("usageFootnote"));
}

} // namespace Vostrel
