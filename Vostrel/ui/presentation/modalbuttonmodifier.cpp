#include "Vostrel/ui/presentation/modalbuttonmodifier.h"

#include "Vostrel/ui/design/asyncbutton.h"
#include "Vostrel/ui/design/mainbutton.h"

#include <QtGui/QKeySequence>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QGraphicsEffect>

namespace Vostrel {

namespace {

// The bottom of the content fades: opaque, 0.2 at 35 % of the band, clear from 60 % on.
class BottomFadeEffect : public QGraphicsEffect
{
public:
    explicit BottomFadeEffect(const ModalButtonModifier *owner) : m_owner(owner) {}

protected:
    void draw(QPainter *painter) override
    {
        QPoint origin;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &origin, QGraphicsEffect::NoPad);
        if (source.isNull())
            return;
        QPixmap faded(source.size());
        faded.setDevicePixelRatio(source.devicePixelRatio());
        faded.fill(Qt::transparent); // gives the pixmap its alpha channel
        {
            QPainter p(&faded);
            p.drawPixmap(0, 0, source);
            // One gradient over the band (the opacity is piecewise linear): a fill per row
            // cost a pass of the raster engine each, on every frame.
            const qreal height = source.height() / source.devicePixelRatio();
            const qreal bandTop = qMax<qreal>(0, height - ModalButtonModifier::fadeHeight);
            QLinearGradient mask(0, height - ModalButtonModifier::fadeHeight, 0, height);
            for (const qreal stop : {0.0, 0.35, 0.6, 1.0})
                mask.setColorAt(stop, QColor(0, 0, 0, int(m_owner->contentOpacityAt(
                                                         height - ModalButtonModifier::fadeHeight * (1 - stop)) *
                                                         255 + 0.5)));
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.fillRect(QRectF(0, bandTop, source.width() / source.devicePixelRatio(), height - bandTop), mask);
        }
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->drawPixmap(origin, faded);
        painter->restore();
    }

private:
    const ModalButtonModifier *m_owner;
};

} // namespace

ModalButtonModifier::ModalButtonModifier(QWidget *content, const QString &title, Action action, QWidget *parent)
    : QWidget(parent), m_content(content)
{
    m_content->setParent(this);
    m_content->setGraphicsEffect(new BottomFadeEffect(this));
    // The hint names the keys as this desktop does.
    m_label = new MainButton(title + QStringLiteral("  Ctrl+⏎"), MainButton::Importance::primary(),
                             MainButton::Size::large);
    m_label->setFullWidth(true);
    m_button = new AsyncButton(m_label, std::move(action), this);
    m_button->setProgressColorScheme(ColorScheme::dark);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ControlModifier | key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, m_button, &AsyncButton::click);
    }
}

qreal ModalButtonModifier::contentOpacityAt(qreal y) const
{
    const qreal bandTop = m_content->height() - fadeHeight;
    if (y < bandTop)
        return 1;
    const qreal t = (y - bandTop) / fadeHeight;
    if (t <= 0.35)
        return 1 - 0.8 * (t / 0.35);
    if (t <= 0.6)
        return 0.2 * (1 - (t - 0.35) / 0.25);
    return 0;
}

QSize ModalButtonModifier::sizeHint() const
{
    const QSize content = m_content->sizeHint();
    const int bar = m_button->sizeHint().height() + int(2 * barPadding);
    return {qMax(content.width(), m_button->sizeHint().width() + int(2 * barPadding)), content.height() + bar};
}

void ModalButtonModifier::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The content runs to the bottom edge, behind the bar.
    m_content->setGeometry(rect());
    const int buttonHeight = m_button->sizeHint().height();
    m_button->setGeometry(int(barPadding), height() - int(barPadding) - buttonHeight, width() - int(2 * barPadding),
                          buttonHeight);
    m_button->raise();
}

} // namespace Vostrel
