#include "Vostrel/ui/design/asyncbutton.h"

#include "Vostrel/values/colorscheme.h"
#include "Vostrel/ui/design/arcspinner.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QPointer>
#include <QtWidgets/QGraphicsOpacityEffect>

namespace Vostrel {

AsyncButton::AsyncButton(QWidget *label, Action action, QWidget *parent)
    : QWidget(parent), m_label(label), m_action(std::move(action)), m_spinner(new ArcSpinner(13, 1.5, QColor(), this))
{
    m_label->setParent(this);
    m_label->setGraphicsEffect(new QGraphicsOpacityEffect(m_label));
    m_spinner->hide();
    const int index = m_label->metaObject()->indexOfSignal("clicked()");
    if (index >= 0)
        connect(m_label, m_label->metaObject()->method(index), this,
                metaObject()->method(metaObject()->indexOfMethod("click()")));
    refresh();
}

void AsyncButton::click()
{
    if (isBusy())
        return;
    m_performing = true;
    const quint64 run = ++m_run;
    refresh();
    Q_EMIT busyChanged(true);
    QPointer<AsyncButton> self(this);
    // The action runs on the next turn, as a task would; its completion may come at any time.
    QMetaObject::invokeMethod(
        this,
        [self, run] {
            if (!self || !self->m_action)
                return;
            self->m_action([self, run] {
                if (!self || run != self->m_run)
                    return;
                self->m_performing = false;
                self->refresh();
                if (!self->isBusy())
                    Q_EMIT self->busyChanged(false);
            });
        },
        Qt::QueuedConnection);
}

void AsyncButton::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    const bool wasBusy = isBusy();
    m_loading = loading;
    refresh();
    if (wasBusy != isBusy())
        Q_EMIT busyChanged(isBusy());
}

void AsyncButton::setProgressColorScheme(std::optional<ColorScheme> scheme)
{
    m_spinner->setColorScheme(scheme);
}

QSize AsyncButton::sizeHint() const
{
    return m_label->sizeHint();
}

void AsyncButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void AsyncButton::refresh()
{
    const bool busy = isBusy();
    m_label->setGeometry(rect());
    static_cast<QGraphicsOpacityEffect *>(m_label->graphicsEffect())->setOpacity(busy ? 0 : 1);
    m_label->setEnabled(!busy);
    m_spinner->resize(m_spinner->sizeHint());
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    m_spinner->setVisible(busy);
    m_spinner->raise();
}

} // namespace Vostrel
