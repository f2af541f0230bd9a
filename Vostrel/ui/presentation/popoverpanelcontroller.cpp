#include "Vostrel/ui/presentation/popoverpanelcontroller.h"

#include "Vostrel/ui/design/environment.h"
#include "Vostrel/ui/design/windowcompositing.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/keyablepanel.h"
#include "Vostrel/ui/presentation/popovercard.h"
#include "Vostrel/ui/presentation/popovershadowcontainer.h"
#include "Vostrel/ui/presentation/presentationeffect.h"
#include "platform/settings.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

namespace Vostrel {

namespace {

// Stiffness 500 and damping 30 at unit mass, as response and damping fraction.
const Animation showSpring = Animation::spring(0.2810, 0.6708);

} // namespace

PopoverPanelController::PopoverPanelController(QWidget *content, const QObject *environmentSource,
                                               QWidget *parentWindow, const QRectF &anchor, PopoverEdge edge,
                                               qreal spacing, bool takesKeyStatus, std::function<void()> onDismiss,
                                               QObject *parent)
    : QObject(parent), m_parentWindow(parentWindow ? parentWindow->window() : nullptr),
      m_environmentSource(environmentSource), m_edge(edge), m_spacing(spacing), m_takesKeyStatus(takesKeyStatus),
      m_onDismiss(std::move(onDismiss)), m_presence(0), m_opacity(0)
{
    QWidget *window = m_parentWindow;
    if (window) {
        m_anchor = QRectF(window->mapToGlobal(anchor.topLeft()), anchor.size());
        if (QScreen *screen = window->screen())
            m_screenFrame = QRectF(screen->availableGeometry());
    } else {
        m_anchor = anchor;
    }
    if (!m_screenFrame) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            m_screenFrame = QRectF(screen->availableGeometry());
    }

    m_panel = new KeyablePanel(window, takesKeyStatus);
    m_container = new PopoverShadowContainer(m_panel);
    if (!m_panel->isComposited()) {
        // An opaque panel cut to the card: its own background is the card's, so the edge of
        // the cut blends into the card.
        m_container->setDrawsShadow(false);
        QPalette palette = m_panel->palette();
        palette.setColor(QPalette::Window, PopoverCard::fillColor(Theme::scheme(m_panel)));
        m_panel->setPalette(palette);
    }
    m_effect = new PresentationEffect(m_container);
    m_container->setGraphicsEffect(m_effect);
    prepareContent(content);
    m_card = new PopoverCard(content, contentAlignment(edge));
    m_container->setCard(m_card);
    connect(m_card, &PopoverCard::cardSizeChanged, this, &PopoverPanelController::contentSizeChanged);
    connect(&m_presence, &AnimatedValue::valueChanged, this, &PopoverPanelController::applyPresence);
    connect(&m_opacity, &AnimatedValue::valueChanged, this, &PopoverPanelController::applyPresence);
    connect(m_panel, &KeyablePanel::hiddenUnexpectedly, this, [this] {
        // Closed from outside (the window system ends popups too): no animation is left to run.
        m_dismissing = true;
        finishDismiss();
    });
    show();
}

PopoverPanelController::~PopoverPanelController()
{
    qApp->removeEventFilter(this);
    if (m_parentWindow)
        m_parentWindow->removeEventFilter(this);
    if (m_panel) {
        m_panel->setClosed(true);
        delete m_panel.data();
    }
}

KeyablePanel *PopoverPanelController::panel() const
{
    return m_panel;
}

void PopoverPanelController::prepareContent(QWidget *content)
{
    if (!content)
        return;
    Environment::injectAppEnvironment(content, m_environmentSource, Platform::Settings::standard());
    QPointer<PopoverPanelController> self(this);
    Environment::setAction(content, Environment::dismissPopover, [self] {
        if (self)
            self->dismiss();
    });
}

void PopoverPanelController::updateContent(QWidget *content)
{
    if (m_dismissing) {
        delete content;
        return;
    }
    prepareContent(content);
    m_card->setContent(content);
}

QRectF PopoverPanelController::panelFrame(const QSizeF &size) const
{
    return panelFrame(size, m_anchor, m_edge, m_spacing, m_screenFrame);
}

QRectF PopoverPanelController::panelFrame(const QSizeF &size, const QRectF &a, PopoverEdge edge, qreal s,
                                          const std::optional<QRectF> &screenFrame)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal midX = a.center().x();
    const qreal midY = a.center().y();
    qreal x = 0;
    qreal y = 0;
    switch (edge) {
    case PopoverEdge::top:
        x = midX - w / 2;
        y = a.top() - s - h;
        break;
    case PopoverEdge::topLeading:
        x = a.left();
        y = a.top() - s - h;
        break;
    case PopoverEdge::bottom:
        x = midX - w / 2;
        y = a.bottom() + s;
        break;
    case PopoverEdge::bottomLeading:
        x = a.left();
        y = a.bottom() + s;
        break;
    case PopoverEdge::bottomTrailing:
        x = a.right() - w;
        y = a.bottom() + s;
        break;
    case PopoverEdge::leading:
        x = a.left() - w - s;
        y = midY - h / 2;
        break;
    case PopoverEdge::trailing:
        x = a.right() + s;
        y = midY - h / 2;
        break;
    }
    if (screenFrame) {
        // Moved along the edge back inside the visible area, never flipped across the anchor: a
        // card that overflows meets the visible area's edge, even over its anchor. A card wider
        // than the visible area starts at its left edge, and one taller than it ends at its
        // bottom edge.
        const QRectF &v = *screenFrame;
        x = qMin(qMax(x, v.left()), qMax(v.left(), v.right() - w));
        y = qMax(qMin(y, v.bottom() - h), qMin(v.top(), v.bottom() - h));
    }
    return QRectF(x, y, w, h).adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin);
}

QPointF PopoverPanelController::pivot(PopoverEdge edge)
{
    switch (edge) {
    case PopoverEdge::top:
        return {0.5, 1};
    case PopoverEdge::topLeading:
        return {0, 1};
    case PopoverEdge::bottom:
        return {0.5, 0};
    case PopoverEdge::bottomLeading:
        return {0, 0};
    case PopoverEdge::bottomTrailing:
        return {1, 0};
    case PopoverEdge::leading:
        return {1, 0.5};
    case PopoverEdge::trailing:
        return {0, 0.5};
    }
    return {0.5, 0.5};
}

QPointF PopoverPanelController::hiddenOffset(PopoverEdge edge)
{
    switch (edge) {
    case PopoverEdge::top:
    case PopoverEdge::topLeading:
        return {0, 6};
    case PopoverEdge::bottom:
    case PopoverEdge::bottomLeading:
    case PopoverEdge::bottomTrailing:
        return {0, -6};
    case PopoverEdge::leading:
        return {6, 0};
    case PopoverEdge::trailing:
        return {-6, 0};
    }
    return {};
}

Qt::Alignment PopoverPanelController::contentAlignment(PopoverEdge edge)
{
    switch (edge) {
    case PopoverEdge::top:
    case PopoverEdge::topLeading:
        return Qt::AlignBottom;
    case PopoverEdge::bottom:
    case PopoverEdge::bottomLeading:
    case PopoverEdge::bottomTrailing:
        return Qt::AlignTop;
    case PopoverEdge::leading:
    case PopoverEdge::trailing:
        return Qt::AlignVCenter;
    }
    return Qt::AlignTop;
}

QRectF PopoverPanelController::cardGeometry() const
{
    if (!m_panel)
        return {};
    return QRectF(m_panel->geometry()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void PopoverPanelController::show()
{
    if (!m_takesKeyStatus)
        m_panel->setCursor(Qt::ArrowCursor);
    m_panel->setGeometry(panelFrame(m_card->cardSize()).toAlignedRect());
    m_container->setGeometry(m_panel->rect());
    applyPresence();
    m_panel->show();
    m_panel->raise();
    if (m_takesKeyStatus) {
        m_panel->activateWindow();
        if (QWidget *first = m_card->content()) {
            if (QWidget *next = first->nextInFocusChain(); next && first->isAncestorOf(next))
                next->setFocus(Qt::PopupFocusReason);
        }
    }
    // Keys and clicks are judged as each window receives them, once per event.
    qApp->installEventFilter(this);
    if (m_parentWindow)
        m_parentWindow->installEventFilter(this);
    m_presence.animateTo(1, showSpring);
    m_opacity.animateTo(1, Animation::cubic(0.2, 0.9, 0.3, 1.0, closeSeconds));
}

void PopoverPanelController::contentSizeChanged(const QSizeF &size)
{
    if (m_dismissing || !m_panel)
        return;
    m_panel->setGeometry(panelFrame(size).toAlignedRect());
    m_container->setGeometry(m_panel->rect());
    applyPresence();
}

void PopoverPanelController::applyPresence()
{
    const qreal p = m_presence.value();
    const QRectF card = m_container->cardRect();
    const QPointF unit = pivot(m_edge);
    m_effect->setPivot(QPointF(card.left() + card.width() * unit.x(), card.top() + card.height() * unit.y()));
    m_effect->setScale(0.85 + 0.15 * p);
    m_effect->setOffset(hiddenOffset(m_edge) * (1 - p));
    if (m_panel && !m_panel->isComposited()) {
        // Nothing blends an opaque window with what lies under it: the card grows and shrinks
        // without fading, and the window's shape follows the card as it is drawn.
        m_effect->setOpacity(1);
        const QRectF drawn(m_effect->map(card.topLeft()), m_effect->map(card.bottomRight()));
        const QRegion shape = WindowCompositing::roundedRegion(drawn, PopoverCard::cornerRadius * m_effect->scale());
        if (m_panel->mask() != shape)
            m_panel->setMask(shape);
        return;
    }
    m_effect->setOpacity(m_opacity.value());
}

void PopoverPanelController::dismiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    const Animation close = Animation::easeIn(closeSeconds);
    connect(&m_opacity, &AnimatedValue::finished, this, &PopoverPanelController::finishDismiss);
    m_presence.animateTo(0, close);
    m_opacity.animateTo(0, close);
    if (!m_opacity.isRunning())
        finishDismiss();
}

void PopoverPanelController::finishDismiss()
{
    if (m_gone)
        return;
    m_gone = true;
    m_dismissing = true;
    qApp->removeEventFilter(this);
    if (m_parentWindow)
        m_parentWindow->removeEventFilter(this);
    if (m_panel) {
        m_panel->setClosed(true);
        m_panel->hide();
    }
    if (m_onDismiss) {
        // The handler may release this controller.
        const auto onDismiss = std::move(m_onDismiss);
        m_onDismiss = nullptr;
        onDismiss();
    }
}

bool PopoverPanelController::ownsKeyboard() const
{
    if (m_takesKeyStatus)
        return m_panel && (QApplication::activePopupWidget() == m_panel || m_panel->isActiveWindow());
    return m_parentWindow && m_parentWindow->isActiveWindow();
}

bool PopoverPanelController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_dismissing)
        return false;
    if (watched == m_parentWindow && event->type() == QEvent::Move) {
        dismiss();
        return false;
    }
    // Only the window's own delivery counts, so each press is judged once.
    if (!watched->isWindowType())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && ownsKeyboard()) {
            dismiss();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            return false;
        if (cardGeometry().contains(mouse->globalPosition()))
            return false;
        dismiss();
        return m_takesKeyStatus;
    }
    return false;
}

} // namespace Vostrel
