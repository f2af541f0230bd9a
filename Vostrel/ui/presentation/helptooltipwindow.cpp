#include "Vostrel/ui/presentation/helptooltipwindow.h"

#include "Vostrel/ui/design/tooltiplook.h"
#include "Vostrel/ui/design/windowcompositing.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QCursor>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <cmath>

namespace Vostrel {

namespace {

QPointer<HelpTooltipWindow> sharedWindow;

constexpr qreal stackSpacing = 4;
constexpr int riseDistance = 6;

} // namespace

HelpTooltipWindow *HelpTooltipWindow::existing()
{
    return sharedWindow;
}

HelpTooltipWindow &HelpTooltipWindow::shared()
{
    // Parented to the window of the view it last described, so it dies with that window; made
    // again on the next use.
    if (!sharedWindow)
        sharedWindow = new HelpTooltipWindow;
    return *sharedWindow;
}

HelpTooltipWindow::HelpTooltipWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_presence(0)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("helpTooltipWindow"));
    // Rounded corners: clear pixels where something composites the window, else a window cut
    // to the bubble's shape (clear pixels would show black).
    m_composited = WindowCompositing::isActive();
    if (m_composited)
        setAttribute(Qt::WA_TranslucentBackground);
    qApp->installEventFilter(this);
    connect(&m_presence, &AnimatedValue::valueChanged, this, [this] { applyProgress(); });
}

QRectF HelpTooltipWindow::bubbleGeometry(const QRectF &a, const QRectF &v, qreal width, HelpTooltipAnchor anchor,
                                         qreal spacing)
{
    const qreal x = std::max(v.left() + 4, std::min(v.right() - width - 4, a.center().x() - width / 2));
    const qreal below = a.bottom() + spacing;
    const qreal above = a.top() - spacing - bubbleHeight;
    qreal y;
    if (anchor == HelpTooltipAnchor::bottom)
        y = below + bubbleHeight > v.bottom() - 4 ? above : below;
    else
        y = above < v.top() + 4 ? below : above;
    return {x, y, width, bubbleHeight};
}

void HelpTooltipWindow::scheduleShow(const HelpTooltipContent &content, QWidget *view)
{
    m_showTimer.cancel();
    m_pendingHandOver = false;
    ++m_handOverTicket;
    if (!view || !view->isVisible() || view == m_suppressedView)
        return;
    m_trackingView = view;
    const auto now = Platform::Clock::current().monotonic();
    const bool quick = isVisible() || now - m_lastHideTime < std::chrono::milliseconds(500);
    QPointer<QWidget> target(view);
    if (quick) {
        const quint64 ticket = m_handOverTicket;
        m_pendingHandOver = true;
        fadeOut([this, ticket, content, target] {
            if (ticket == m_handOverTicket && m_pendingHandOver) {
                m_pendingHandOver = false;
                show(content, target);
            }
        });
    } else {
        m_showTimer = Platform::Clock::current().schedule(std::chrono::milliseconds(500), this,
                                                          [this, content, target] { show(content, target); });
    }
}

void HelpTooltipWindow::show(const HelpTooltipContent &content, QPointer<QWidget> view)
{
    if (!view || !view->isVisible()) {
        m_trackingView = nullptr;
        return;
    }
    const QRect anchor(view->mapToGlobal(QPoint(0, 0)), view->size());
    if (!anchor.contains(QCursor::pos())) {
        m_trackingView = nullptr;
        return;
    }
    const quint64 generation = ++m_hideGeneration;
    m_text = content.text.toUpper();
    m_shortcut = content.shortcut ? content.shortcut->toUpper() : QString();
    QWidget *host = view->window();
    if (parentWidget() != host) {
        setParent(host, windowFlags());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Theme::setScheme(this, Theme::scheme(view));
    const QScreen *screen = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
    const QRectF visible = screen ? QRectF(screen->availableGeometry()) : QRectF();
    const QSize size = sizeHint();
    m_final = bubbleGeometry(QRectF(anchor), visible, size.width(), content.anchor, content.spacing).toRect();
    m_presence.setValue(0);
    applyProgress();
    QWidget::show();
    // The rise starts on the next turn, and only if nothing newer happened in between.
    Platform::Clock::current().schedule(std::chrono::milliseconds(0), this, [this, generation] {
        if (generation == m_hideGeneration && m_trackingView)
            m_presence.animateTo(1, Animation::cubic(0.16, 1.0, 0.3, 1.0, 0.25));
    });
}

void HelpTooltipWindow::viewLeft(QWidget *view)
{
    if (m_suppressedView == view)
        m_suppressedView = nullptr;
    if (m_trackingView == view)
        hide();
}

void HelpTooltipWindow::hide()
{
    m_showTimer.cancel();
    m_pendingHandOver = false;
    ++m_handOverTicket;
    m_trackingView = nullptr;
    fadeOut();
}

void HelpTooltipWindow::fadeOut(std::function<void()> completion)
{
    if (!isVisible()) {
        if (completion)
            completion();
        return;
    }
    if (completion)
        m_fadeOutCompletions.push_back(std::move(completion));
    if (m_fadingOut)
        return;
    m_fadingOut = true;
    m_lastHideTime = Platform::Clock::current().monotonic();
    const quint64 generation = m_hideGeneration;
    const auto finish = [this, generation] {
        m_fadingOut = false;
        if (generation == m_hideGeneration)
            QWidget::hide();
        auto completions = std::exchange(m_fadeOutCompletions, {});
        for (auto &done : completions)
            done();
    };
    if (m_presence.value() == 0 && !m_presence.isRunning()) {
        finish();
        return;
    }
    connect(&m_presence, &AnimatedValue::finished, this, finish, Qt::SingleShotConnection);
    m_presence.animateTo(0, Animation::easeIn(0.15));
}

void HelpTooltipWindow::applyProgress()
{
    const qreal p = m_presence.value();
    setGeometry(m_final.translated(0, qRound(riseDistance * (1 - p))));
    // The offscreen platform has no window opacity (and says so on every call).
    static const bool hasOpacity = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (hasOpacity)
        setWindowOpacity(p);
}

QSize HelpTooltipWindow::sizeHint() const
{
    qreal width = QFontMetricsF(TooltipLook::textFont()).horizontalAdvance(m_text);
    if (!m_shortcut.isEmpty())
        width += stackSpacing + QFontMetricsF(TooltipLook::shortcutFont()).horizontalAdvance(m_shortcut);
    return QSize(int(std::ceil(width + 2 * TooltipLook::sidePadding)), int(bubbleHeight));
}

void HelpTooltipWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_composited)
        setMask(WindowCompositing::roundedRegion(QRectF(rect()), TooltipLook::cornerRadius));
}

void HelpTooltipWindow::paintEvent(QPaintEvent *)
{
    const ColorScheme scheme = Theme::scheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    TooltipLook::paintBubble(painter, QRectF(rect()), scheme);
    const QFont textFont = TooltipLook::textFont();
    const qreal textWidth = QFontMetricsF(textFont).horizontalAdvance(m_text);
    qreal x = TooltipLook::sidePadding;
    painter.setFont(textFont);
    painter.setPen(TooltipLook::textColor(scheme));
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    if (!m_shortcut.isEmpty()) {
        x += textWidth + stackSpacing;
        painter.setFont(TooltipLook::shortcutFont());
        painter.setPen(TooltipLook::shortcutColor(scheme));
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_shortcut);
    }
}

bool HelpTooltipWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            // The clicked view shows no tooltip again until the pointer has left it.
            if (m_trackingView)
                m_suppressedView = m_trackingView;
            if (m_trackingView || isVisible() || isPending())
                hide();
        }
        break;
    }
    case QEvent::Show:
        if (qobject_cast<QMenu *>(watched))
            hide();
        break;
    default:
        break;
    }
    return false;
}

} // namespace Vostrel
