#include "Vostrel/ui/presentation/fadingoverflowlayout.h"

#include <QtWidgets/QWidget>

#include <cmath>

namespace Vostrel {

FadingOverflowLayout::FadingOverflowLayout(std::optional<qreal> maxWidth, QWidget *parent)
    : QLayout(parent), m_maxWidth(maxWidth)
{
    setContentsMargins(0, 0, 0, 0);
}

FadingOverflowLayout::~FadingOverflowLayout()
{
    delete m_item;
    qDeleteAll(m_ignored);
}

void FadingOverflowLayout::addItem(QLayoutItem *item)
{
    if (!m_item)
        m_item = item;
    else
        m_ignored.append(item);
}

QLayoutItem *FadingOverflowLayout::itemAt(int index) const
{
    if (index == 0)
        return m_item;
    return m_ignored.value(index - 1);
}

QLayoutItem *FadingOverflowLayout::takeAt(int index)
{
    if (index == 0) {
        QLayoutItem *item = m_item;
        m_item = m_ignored.isEmpty() ? nullptr : m_ignored.takeFirst();
        return item;
    }
    if (index > 0 && index - 1 < m_ignored.size())
        return m_ignored.takeAt(index - 1);
    return nullptr;
}

int FadingOverflowLayout::count() const
{
    return (m_item ? 1 : 0) + int(m_ignored.size());
}

QSize FadingOverflowLayout::sizeHint() const
{
    const QSize child = m_item ? m_item->sizeHint() : QSize(0, 0);
    const int width = m_maxWidth ? int(std::ceil(std::min<qreal>(*m_maxWidth, child.width()))) : 10;
    return QSize(std::max(0, width), child.height());
}

QSize FadingOverflowLayout::minimumSize() const
{
    const QSize hint = sizeHint();
    return QSize(m_maxWidth ? hint.width() : 0, hint.height());
}

QSize FadingOverflowLayout::maximumSize() const
{
    const QSize hint = sizeHint();
    return QSize(m_maxWidth ? hint.width() : QLAYOUTSIZE_MAX, hint.height());
}

Qt::Orientations FadingOverflowLayout::expandingDirections() const
{
    return m_maxWidth ? Qt::Orientations() : Qt::Horizontal;
}

void FadingOverflowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (!m_item)
        return;
    const QSize natural = m_item->sizeHint();
    const int height = std::min(rect.height(), natural.height());
    // The child keeps its natural width even past the trailing edge; the parent clips it.
    m_item->setGeometry(QRect(rect.left(), rect.top() + (rect.height() - height) / 2, natural.width(), height));
    for (QLayoutItem *item : m_ignored)
        item->setGeometry(QRect());
}

} // namespace Vostrel
