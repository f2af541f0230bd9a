#include "Vostrel/ui/sidebar/sidebarusagepopover.h"

#include "Vostrel/agents/agentharnesssetup.h"
#include "Vostrel/agents/defaultharness.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/vostrelfunctions.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/arcspinner.h"
#include "Vostrel/ui/design/segmentedcontrol.h"
#include "Vostrel/values/theme.h"
#include "localruntime/runtimehost.h"

#include <QCoro/QCoroTask>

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

// The runtime lists the same engines in the same order.
AgentRuntime::RuntimeHarness runtimeHarness(AgentHarness harness)
{
    return static_cast<AgentRuntime::RuntimeHarness>(static_cast<int>(harness));
}

QCoro::Task<void> readHarnessUsage(QPointer<LocalRuntime::RuntimeHost> host, AgentHarness harness,
                                   QPointer<QObject> context,
                                   std::function<void(SidebarUsagePopover::HarnessUsageReply)> answer)
{
    if (!host) {
        answer(std::unexpected(tr(unavailable)));
        co_return;
    }
    auto reading = host->usage(runtimeHarness(harness));
    const auto result = co_await reading;
    if (!context)
        co_return;
    if (result)
        answer(*result);
    else
        answer(std::unexpected(result.error().description()));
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
    meter.footnote = resetsText(resets, locale, zone);
    return meter;
}

QString UsageMeter::resetsText(const QDateTime &moment, const QLocale &locale, const QTimeZone &zone)
{
    return tr("Resets %1").arg(locale.toString(moment.toTimeZone(zone), QLocale::ShortFormat));
}

UsageMeter UsageMeter::window(const LocalRuntime::HarnessUsage::Window &window, const QLocale &locale,
                              const QTimeZone &zone)
{
    UsageMeter meter;
    meter.title = window.title;
    const double remaining = 100.0 - window.usedPercent;
    meter.summary = remainingText(remaining);
    meter.value = clampedPercent(remaining);
    if (window.resetsAt)
        meter.footnote = resetsText(window.resetsAt->toQDateTime(), locale, zone);
    return meter;
}

SidebarUsagePopover::SidebarUsagePopover(UserManager *users, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_users(users)
{
    setObjectName(QStringLiteral("usagePopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(185, 260);
    setFont(AppFont::style(AppFont::TextStyle::subheadline));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);
    m_bodyWidget = new QWidget(this);
    m_body = new QVBoxLayout(m_bodyWidget);
    m_body->setContentsMargins(16, 16, 16, 16);
    m_body->setSpacing(22);
    m_body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_column->addWidget(m_bodyWidget, 1);
    if (m_users)
        connect(m_users, &UserManager::authUserChanged, this, &SidebarUsagePopover::reload);
    render();
}

void SidebarUsagePopover::setHarnesses(AgentHarnessSetup *setup, HarnessUsageFetch fetch)
{
    if (m_setup)
        disconnect(m_setup, nullptr, this, nullptr);
    m_setup = setup;
    m_fetch = std::move(fetch);
    if (m_setup)
        connect(m_setup, &AgentHarnessSetup::statesChanged, this, &SidebarUsagePopover::updatePicker);
    if (m_users)
        connect(m_users, &UserManager::profileChanged, this, &SidebarUsagePopover::updatePicker, Qt::UniqueConnection);
    updatePicker();
}

SidebarUsagePopover::HarnessUsageFetch SidebarUsagePopover::runtimeFetch(LocalRuntime::RuntimeHost *host)
{
    return [host = QPointer<LocalRuntime::RuntimeHost>(host)](AgentHarness harness, QObject *context,
                                                              std::function<void(HarnessUsageReply)> answer) {
        readHarnessUsage(host, harness, context, std::move(answer));
    };
}

QList<AgentHarness> SidebarUsagePopover::harnessList() const
{
    const AgentHarness preferred = defaultHarness(m_users, m_setup);
    if (preferred != AgentHarness::vostrel && m_setup && m_setup->isUsable(preferred))
        return {AgentHarness::vostrel, preferred};
    return {};
}

void SidebarUsagePopover::setHarness(AgentHarness harness)
{
    if (m_harness == harness)
        return;
    m_harness = harness;
    if (m_picker)
        m_picker->setSelectedId(int(harness));
    reload();
}

void SidebarUsagePopover::updatePicker()
{
    const QList<AgentHarness> harnesses = harnessList();
    QList<AgentHarness> shown;
    if (m_picker) {
        for (const SegmentedTab &tab : m_picker->tabs())
            shown << AgentHarness(tab.id.toInt());
    }
    if (shown == harnesses)
        return;
    // The selection stays when the list empties: the body keeps the chosen harness.
    if (m_picker) {
        m_column->removeWidget(m_picker->parentWidget());
        m_picker->parentWidget()->deleteLater();
        m_picker = nullptr;
    }
    if (!harnesses.isEmpty()) {
        QList<SegmentedTab> tabs;
        for (AgentHarness harness : harnesses)
            tabs << SegmentedTab{int(harness), title(harness), icon(harness)};
        SegmentedControl::Options options;
        options.showsTitles = false;
        options.showsIcons = true;
        options.showsTrack = true;
        options.style = SegmentedControlStyle::rectangle;
        options.selectionFillName = QStringLiteral("Background2Transparent");
        options.height = 27;
        auto *holder = new QWidget(this);
        auto *row = new QVBoxLayout(holder);
        row->setContentsMargins(6, 6, 6, 0);
        m_picker = new SegmentedControl(tabs, int(m_harness), options, holder);
        m_picker->setObjectName(QStringLiteral("harnessPicker"));
        row->addWidget(m_picker);
        m_column->insertWidget(0, holder);
        connect(m_picker, &SegmentedControl::selectedIdChanged, this,
                [this](const QVariant &id) { setHarness(AgentHarness(id.toInt())); });
    }
    setFixedSize(185, m_picker ? 291 : 260);
    m_body->setContentsMargins(16, m_picker ? 0 : 16, 16, 16);
}

void SidebarUsagePopover::paintEvent(QPaintEvent *)
{
    // Drawn in the window's appearance, whatever the desktop's palette says.
    QPainter painter(this);
    const ColorScheme scheme = Theme::scheme(this);
    painter.fillRect(rect(), Theme::named(u"Background1", scheme));
    painter.setPen(QPen(Theme::named(u"Border1", scheme), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void SidebarUsagePopover::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    updatePicker();
    reload();
}

void SidebarUsagePopover::reload()
{
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_usage.reset();
    m_failure.reset();
    render();
    if (m_harness != AgentHarness::vostrel) {
        if (!m_fetch) {
            finishHarness(generation, std::unexpected(tr(unavailable)));
            return;
        }
        const QPointer<SidebarUsagePopover> self(this);
        m_fetch(m_harness, this, [self, generation](HarnessUsageReply reply) {
            if (self)
                self->finishHarness(generation, reply);
        });
        return;
    }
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

void SidebarUsagePopover::finishHarness(quint64 generation, const HarnessUsageReply &reply)
{
    // A late reading for another harness, an earlier opening or another account is dropped.
    if (generation != m_generation)
        return;
    if (reply)
        m_usage = *reply;
    else
        m_failure = reply.error();
    m_loading = false;
    render();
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
        auto *spinner = new ArcSpinner(13, 1.5, Theme::secondary(scheme), m_bodyWidget);
        spinner->setAccessibleName(tr("Loading usage"));
        m_body->addStretch(1);
        m_body->addWidget(spinner, 0, Qt::AlignCenter);
        m_body->addStretch(1);
        return;
    }
    QFont medium = font();
    medium.setWeight(QFont::Medium);
    if (m_harness != AgentHarness::vostrel) {
        renderHarnessBody(medium);
        return;
    }
    m_body->addWidget(meterWidget(m_meter, medium));
}

QLabel *SidebarUsagePopover::textLabel(const QString &value, bool secondary, const QFont &font, QWidget *parent) const
{
    // Backend, harness and failure texts are shown as plain text, never as markup.
    const ColorScheme scheme = Theme::scheme(this);
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(value);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondary ? Theme::secondary(scheme) : Theme::primary(scheme));
    label->setPalette(palette);
    return label;
}

QWidget *SidebarUsagePopover::meterWidget(const UsageMeter &meter, const QFont &medium)
{
    auto *widget = new QWidget(m_bodyWidget);
    widget->setObjectName(QStringLiteral("usageMeter"));
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel *title = textLabel(meter.title, false, medium, widget);
    title->setObjectName(QStringLiteral("usageTitle"));
    column->addWidget(title);
    QLabel *summary = textLabel(meter.summary, true, font(), widget);
    summary->setObjectName(QStringLiteral("usageSummary"));
    column->addWidget(summary);
    if (meter.value) {
        auto *bar = new QProgressBar(widget);
        bar->setObjectName(QStringLiteral("usageBar"));
        bar->setRange(0, 1000);
        bar->setValue(int(std::lround(*meter.value * 10)));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Highlight, Theme::accent(this));
        palette.setColor(QPalette::Base, Theme::named(u"Border1", Theme::scheme(this))); // the empty track
        bar->setPalette(palette);
        bar->setAccessibleName(meter.title);
        bar->setAccessibleDescription(meter.summary);
        column->addWidget(bar);
    }
    if (meter.footnote) {
        QLabel *footnote = textLabel(*meter.footnote, true, AppFont::style(AppFont::TextStyle::caption), widget);
        footnote->setObjectName(QStringLiteral("usageFootnote"));
        column->addWidget(footnote);
    }
    return widget;
}

void SidebarUsagePopover::renderHarnessBody(const QFont &medium)
{
    if (!m_usage) {
        QLabel *failure = textLabel(m_failure.value_or(tr(unavailable)), true, font(), m_bodyWidget);
        failure->setObjectName(QStringLiteral("usageFailure"));
        m_body->addWidget(failure);
        return;
    }
    QLabel *plan = textLabel(m_usage->plan, true, font(), m_bodyWidget);
    plan->setObjectName(QStringLiteral("usagePlan"));
    m_body->addWidget(plan);
    const QLocale locale;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const LocalRuntime::HarnessUsage::Window &window : std::as_const(m_usage->windows))
        m_body->addWidget(meterWidget(UsageMeter::window(window, locale, zone), medium));
    if (m_usage->note) {
        QLabel *note = textLabel(*m_usage->note, true, font(), m_bodyWidget);
        note->setObjectName(QStringLiteral("usageNote"));
        m_body->addWidget(note);
    }
}

} // namespace Vostrel
