#include "Vostrel/ui/presentation/windowaccessor.h"

#include <QtCore/QPointer>

namespace Vostrel {

WindowAccessor::WindowAccessor(OnWindow onWindow, QWidget *parent) : QWidget(parent), m_onWindow(std::move(onWindow))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    QMetaObject::invokeMethod(
        this,
        [this] {
            // In a window by now: a parent chain that ends in a shown top-level widget.
            QWidget *top = window();
            if (top && top != this && top->isVisible() && m_onWindow)
                m_onWindow(top);
        },
        Qt::QueuedConnection);
}

WindowAccessor *WindowCornerRadiusModifier::apply(QWidget *view, qreal radius)
{
    return new WindowAccessor([radius](QWidget *window) { window->setProperty(propertyName, radius); }, view);
}

} // namespace Vostrel
