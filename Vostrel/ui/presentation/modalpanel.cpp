#include "Vostrel/ui/presentation/modalpanel.h"

#include "Vostrel/ui/design/environment.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/customsheetbackground.h"
#include "Vostrel/ui/presentation/keyablepanel.h"
#include "Vostrel/ui/presentation/presentationeffect.h"
#include "platform/settings.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>

namespace Vostrel {

// Draws the card behind the content; a press outside the card belongs to the backdrop.
class SheetHost : public QWidget
{
public:
    explicit SheetHost(ModalPanel *panel) : QWidget(panel), m_panel(panel) {}

protected:
    bool event(QEvent *event) override
    {
        // The content's size hint changed.
        if (event->type() == QEvent::LayoutRequest)
            m_panel->layoutCard();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_panel->paintCard(painter);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_panel->cardRect().contains(event->position()))
            m_panel->dismiss();
        event->accept();
    }

private:
    ModalPanel *m_panel;
};

namespace {

// Stiffness 400 and damping 22 at unit mass, as response and damping fraction.
const Animation showSpring = Animation::spring(0.3142, 0.55);

} // namespace

ModalPanel *ModalPanel::present(QWidget *content, const QObject *environmentSource, QWidget *window,
                                std::function<void()> onDismiss)
{
    if (!content || !window)
        return nullptr;
    Environment::injectAppEnvironment(content, environmentSource, Platform::Settings::standard());
    return new ModalPanel(content, window->window(), std::move(onDismiss));
}

ModalPanel::ModalPanel(QWidget *content, QWidget *window, std::function<void()> onDismiss)
    : QWidget(window), m_content(content), m_window(window), m_onDismiss(std::move(onDismiss)),
      m_shadow(QColor(), 30, QPointF(0, 10)), m_presence(0), m_opacity(0)
{
    setObjectName(QStringLiteral("modalPanel"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_square = window->isFullScreen();
    m_host = new SheetHost(this);
    m_effect = new PresentationEffect(m_host);
    m_host->setGraphicsEffect(m_effect);
    content->setParent(m_host);

    QPointer<ModalPanel> self(this);
    Environment::setAction(content, Environment::dismissSheet, [self] {
        if (self)
            self->dismiss();
    });

    connect(&m_presence, &AnimatedValue::valueChanged, this, &ModalPanel::applyPresence);
    connect(&m_opacity, &AnimatedValue::valueChanged, this, &ModalPanel::applyPresence);

    m_previousFocus = QApplication::focusWidget();
    setGeometry(window->rect());
    m_host->setGeometry(rect());
    content->installEventFilter(this);
    window->installEventFilter(this);
    qApp->installEventFilter(this);
    layoutCard();
    applyPresence();
    show();
    raise();
    content->show();
    // The keyboard goes to the sheet's first control.
    QWidget *target = (content->focusPolicy() & Qt::TabFocus) ? content : nullptr;
    for (QWidget *w = content->nextInFocusChain(); !target && w && w != content && content->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            target = w;
    }
    (target ? target : content)->setFocus(Qt::OtherFocusReason);
    m_presence.animateTo(1, showSpring);
    m_opacity.animateTo(1, Animation::cubic(0.2, 0.9, 0.3, 1.0, 0.2));
}

void ModalPanel::registerOnWillDismiss(const QWidget *view, std::function<bool()> handler)
{
    if (ModalPanel *panel = enclosing(view))
        panel->setOnWillDismiss(std::move(handler));
}

ModalPanel *ModalPanel::enclosing(const QWidget *view)
{
    for (QObject *object = const_cast<QWidget *>(view); object; object = object->parent()) {
        if (auto *panel = qobject_cast<ModalPanel *>(object))
            return panel;
    }
    return nullptr;
}

QRectF ModalPanel::cardRect() const
{
    if (!m_content)
        return {};
    return QRectF(m_content->geometry());
}

bool ModalPanel::isKeySheet() const
{
    if (!m_window || m_closed)
        return false;
    const auto sheets = m_window->findChildren<ModalPanel *>(Qt::FindDirectChildrenOnly);
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it) {
        if (!(*it)->isClosed() && (*it)->isVisible())
            return *it == this;
    }
    return false;
}

QColor ModalPanel::backdropColor() const
{
    return CustomSheetBackground::backdrop(Theme::scheme(this));
}

void ModalPanel::layoutCard()
{
    if (!m_content)
        return;
    if (QLayout *layout = m_content->layout())
        layout->activate();
    // The content's own size, never more than the window less the margin on each side.
    const QSizeF room(qMax<qreal>(0, width() - 2 * margin), qMax<qreal>(0, height() - 2 * margin));
    // The size the content will accept: its hint within its own limits.
    const QSize hint = m_content->sizeHint()
                           .expandedTo(m_content->minimumSizeHint())
                           .expandedTo(m_content->minimumSize())
                           .boundedTo(m_content->maximumSize());
    qreal w = qMin<qreal>(hint.width(), room.width());
    qreal h = hint.height();
    if (m_content->hasHeightForWidth())
        h = qMax<qreal>(h, m_content->heightForWidth(int(w)));
    h = qMin<qreal>(h, room.height());
    const QRectF card((width() - w) / 2, (height() - h) / 2, w, h);
    m_content->setGeometry(card.toAlignedRect());
    m_host->update();
}

void ModalPanel::applyPresence()
{
    const QRectF bounds = m_host->rect();
    m_effect->setPivot(bounds.center());
    m_effect->setScale(0.95 + 0.05 * m_presence.value());
    m_effect->setOpacity(m_opacity.value());
    update();
}

void ModalPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor dim = backdropColor();
    dim.setAlphaF(dim.alphaF() * m_opacity.value());
    painter.fillRect(rect(), dim);
}

void ModalPanel::paintCard(QPainter &painter)
{
    const QRectF card = cardRect();
    if (card.isEmpty())
        return;
    const ColorScheme scheme = Theme::scheme(this);
    const std::optional<qreal> corner = m_square ? std::optional<qreal>(0) : std::nullopt;
    const qreal radius = CustomSheetBackground::cornerRadius(corner);
    const QRectF outer = card.adjusted(-CustomSheetBackground::outset, -CustomSheetBackground::outset,
                                       CustomSheetBackground::outset, CustomSheetBackground::outset);
    m_shadow.setColor(CustomSheetBackground::shadowColor(scheme));
    m_shadow.setBlurRadius(CustomSheetBackground::shadowRadius(scheme));
    m_shadow.paint(painter, outer, radius);
    CustomSheetBackground::paint(painter, card, scheme, corner);
}

void ModalPanel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ModalPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_host->setGeometry(rect());
    layoutCard();
    applyPresence();
}

void ModalPanel::dismiss(bool force)
{
    if (m_dismissing)
        return;
    if (!force && m_onWillDismiss && !m_onWillDismiss())
        return;
    m_dismissing = true;
    const Animation close = Animation::easeIn(closeSeconds);
    connect(&m_opacity, &AnimatedValue::finished, this, &ModalPanel::finishDismiss);
    m_presence.animateTo(0, close);
    m_opacity.animateTo(0, close);
    if (!m_opacity.isRunning())
        finishDismiss();
}

void ModalPanel::finishDismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    qApp->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
    const bool hadFocus = m_content && m_content->isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadFocus && m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    if (m_onDismiss) {
        const auto onDismiss = std::move(m_onDismiss);
        m_onDismiss = nullptr;
        onDismiss();
    }
}

bool ModalPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (m_closed)
        return false;
    if (watched == m_window && event->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
        return false;
    }
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        layoutCard();
        return false;
    }
    // Escape, judged once per press as the window receives it.
    if (event->type() == QEvent::KeyPress && watched->isWindowType() && m_window
        && watched == static_cast<QObject *>(m_window->windowHandle())) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !isKeySheet())
            return false;
        if (QApplication::activePopupWidget() || KeyablePanel::hasPopoverChild(m_window))
            return false;
        dismiss();
        return true;
    }
    return false;
}

} // namespace Vostrel
