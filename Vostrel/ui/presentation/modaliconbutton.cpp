#include "Vostrel/ui/presentation/modaliconbutton.h"

#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>

namespace Vostrel {

namespace {

// The pencil badge, over the content.
class Badge : public QWidget
{
public:
    explicit Badge(ModalIconButton *owner) : QWidget(owner), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF badge(2, 1, ModalIconButton::badgeSize, ModalIconButton::badgeSize);
        const ColorScheme s = m_owner->scheme();
        // A small soft shadow, one point down.
        painter.setPen(Qt::NoPen);
        for (int i = 2; i >= 1; --i) {
            painter.setBrush(QColor(0, 0, 0, 20 * (3 - i)));
            painter.drawEllipse(badge.translated(0, 1).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5));
        }
        painter.setBrush(Theme::named(u"Background1", s));
        painter.drawEllipse(badge);
        ButtonGlyph::paint(painter, badge.adjusted(5, 5, -5, -5), QStringLiteral("ryx.pencil.fill"), 9.9,
                           m_owner->named(u"ControlLabel"));
    }

private:
    ModalIconButton *m_owner;
};

} // namespace

ModalIconButton::ModalIconButton(QWidget *content, std::function<void()> action, QWidget *parent)
    : StyledWidget(parent), m_content(content), m_action(std::move(action))
{
    setTracksHover(false);
    m_content->setParent(this);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto children = m_content->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_content->move(0, 0);
    m_badge = new Badge(this);
    connect(this, &StyledWidget::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

QSize ModalIconButton::sizeHint() const
{
    return m_content->sizeHint() + QSize(int(badgeShift), int(badgeShift));
}

QRectF ModalIconButton::badgeRect() const
{
    const QRectF content(m_content->geometry());
    return QRectF(content.right() - badgeSize + badgeShift, content.bottom() - badgeSize + badgeShift, badgeSize,
                  badgeSize);
}

void ModalIconButton::resizeEvent(QResizeEvent *event)
{
    StyledWidget::resizeEvent(event);
    m_content->resize(width() - int(badgeShift), height() - int(badgeShift));
    m_badge->setGeometry(badgeRect().toAlignedRect().adjusted(-2, -1, 2, 3));
    m_badge->raise();
}

void ModalIconButton::paintEvent(QPaintEvent *)
{
    // The content and the badge draw themselves.
}

} // namespace Vostrel
